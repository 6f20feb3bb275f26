#pragma once

// The editor's HTML dialect is small and forgiving: any input is read, by fixed rules. Missing BODY, paragraph and row
// tags are implied; forms, fonts, scripts and style sheets are dropped; DIV and its like make no element.

#include "richtext/document/document.h"

#include <optional>
#include <string_view>

namespace richtext {

struct marked_range {
    bookmark start;
    bookmark end;
};

/// Reads HTML into a new document, which is left without a root when the input has no content. Answers where the
/// selection markers stood; a bookmark is empty when its marker is missing. Input that is not known to be UTF-8
/// follows its META character set; without one it is UTF-8 when it is valid as such, and else ANSI.
marked_range parse_document(document& target, std::string_view html, bool is_utf8);

/// Reads the first top-level element of UTF-8 HTML into a new document, and answers the range that the `length` bytes
/// from `offset` on became: everything for a length of 0, and never a part of a table's grid. Nothing without content.
std::optional<marked_range> parse_fragment(document& target, std::string_view html, std::size_t offset = 0,
                                           std::size_t length = 0);

} // namespace richtext
