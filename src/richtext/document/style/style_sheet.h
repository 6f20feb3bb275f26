#pragma once

#include "richtext/document/style/style.h"
#include "richtext/document/tags.h"
#include "tool/hash_map.h"

#include <optional>
#include <string_view>
#include <vector>

namespace richtext {

/// All that the editor's dialect can select by.
struct selector {
    std::optional<richtext::tag> tag; ///< None matches every tag.
    tool::ustring class_name;         ///< Compared with the whole class attribute; empty matches any.
};

struct style_rule {
    richtext::selector selector;
    tool::handle<const style> declared; ///< Shared by the rules of one selector group.
};

/// An editor's content style sheet, and the computed styles that its document shares.
class style_sheet {
public:
    /// Replaces all rules by those of `text`. Errors go to the diagnostic output, and what they concern is skipped.
    /// A document that uses the sheet needs `document::reset_styles` afterwards.
    void parse(std::wstring_view text, const tool::string& source_name);

    /// Merges the matching rules into `target`, weakest first, and answers their number. `with_sizes` carries their
    /// widths and heights too.
    int apply_rules(style& target, tag id, std::wstring_view class_name, bool with_sizes = false) const;

    /// The shared record that equals `computed`.
    tool::handle<const style> intern_style(const style& computed);

private:
    std::vector<style_rule> rules_;
    tool::handle_map<const style> style_cache_;
};

} // namespace richtext
