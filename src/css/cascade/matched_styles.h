#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "dom/dictionary.h"
#include "dom/style.h"

namespace css {

struct rule;

/// What decides the computed style of a plain element, one whose attributes are its id and classes alone: its tag and
/// that tag's defaults, the style of its parent, whether that parent holds lines, and the rules that match it, those of
/// the master sheet first and then, after a null, those of the document's sheet.
struct matched_key {
    html::tag tag{};
    bool in_text_block = false;
    // Held, so that no other record can take the place of either while the key lives.
    dom::style_handle defaults;
    dom::style_handle parent;
    std::vector<const rule*> rules;

    bool operator==(const matched_key& other) const = default;
};

/// The computed styles of the document's plain elements by what decides them, so that elements that meet the same
/// rules under the same parent style take the record that the first of them computed, without the cascade.
class matched_styles {
public:
    /// Null when no element has computed a style under that key.
    dom::style_handle find(const matched_key& key) const;
    void add(matched_key key, dom::style_handle computed);
    void clear() { styles_.clear(); }

private:
    /// Past this many keys the cache starts again, so that a document that keeps making styles keeps no more.
    static constexpr std::size_t max_keys = 8192;

    struct key_hash {
        std::size_t operator()(const matched_key& key) const;
    };
    std::unordered_map<matched_key, dom::style_handle, key_hash> styles_;
};

} // namespace css
