#pragma once

// The clipboard's "HTML Format": a header of byte offsets, and then UTF-8 HTML with a fragment in it.

#include "tool/string.h"

#include <optional>

namespace richtext {

/// The block for a whole document that the editor has written. The fragment lies between the document's fragment
/// markers, and is else the content of its root.
tool::string make_html_format(std::string_view document);

/// The block for bare markup, which may have its own fragment markers.
tool::string wrap_html_format(std::string_view markup);

/// Views of a block's text.
struct html_format_parts {
    tool::string source_url;
    /// Empty when the header names none.
    std::string_view context;
    /// Lies inside the context, if there is one.
    std::string_view fragment;
};

/// Nothing for a text without a header. Offsets that lead outside the text count as missing; without its own, the
/// fragment is the whole context, or all that follows the header.
std::optional<html_format_parts> parse_html_format(std::string_view block);

} // namespace richtext
