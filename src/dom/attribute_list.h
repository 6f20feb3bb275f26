#pragma once

#include "css/values/color.h"
#include "css/values/keywords.h"
#include "dom/dictionary.h"
#include "tool/slim_vector.h"
#include "tool/string.h"

#include <string_view>
#include <vector>

namespace dom {

/// The atom of an attribute name in any letter case; a new name is added.
inline html::attr attribute_name_atom(std::string_view name) {
    return html::attribute_atom(name);
}

struct attribute_pair {
    html::attr atom = html::attr::unknown;
    tool::ustring text;

    friend bool operator==(const attribute_pair&, const attribute_pair&) = default;
};

/// Attributes in the order in which they were first added; an atom occurs at most once. Changing an element's list
/// directly runs none of its hooks and restyles nothing.
class attribute_list {
public:
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const attribute_pair& operator[](int index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    /// Null when the attribute is absent.
    const tool::ustring* find(html::attr atom) const {
        for (const auto& item : items_) {
            if (item.atom == atom)
                return &item.text;
        }
        return nullptr;
    }
    bool contains(html::attr atom) const { return find(atom) != nullptr; }

    /// The empty text for an absent attribute.
    tool::ustring get(html::attr atom) const;
    tool::ustring get_or_default(html::attr atom, std::wstring_view fallback) const;

    /// In the ANSI code page.
    tool::string get_narrow(html::attr atom) const;

    /// A number in the base that its prefix names, which ends the text or is followed by a percent sign.
    int get_int(html::attr atom, int fallback) const;
    /// A text read as `get_int` reads an attribute's.
    static int int_of(const tool::ustring& text, int fallback);

    /// As `css::parse_int_or_percent_wtext` reads it: a percentage is negative.
    int get_length(html::attr atom) const;

    /// The "align" attribute as a horizontal alignment.
    css::alignment get_align() const;

    /// Unset when the attribute is absent or no colour.
    css::color get_color(html::attr atom) const;

    /// The text of `atom`, appended as an empty one when absent.
    tool::ustring& find_or_add(html::attr atom);
    void set(html::attr atom, tool::ustring text) { find_or_add(atom) = std::move(text); }

    /// For a builder that knows where each atom is: appends one that is absent, and gives the text at a place.
    tool::ustring& append(html::attr atom) { return items_.emplace_back(attribute_pair{atom, {}}).text; }
    tool::ustring& text_at(int index) { return items_[index].text; }

    /// False when the attribute is absent.
    bool remove(html::attr atom);
    attribute_pair remove_at(int index);
    void clear() { items_.clear(); }

    /// Order matters: the same attributes in another order differ.
    friend bool operator==(const attribute_list&, const attribute_list&) = default;

private:
    tool::slim_vector<attribute_pair> items_;
};

} // namespace dom
