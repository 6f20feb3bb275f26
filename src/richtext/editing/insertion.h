#pragma once

// Putting outside content in the place of the selection, as one action.

#include "richtext/editing/editor.h"

namespace richtext {

/// The `length` bytes from `offset` on of a UTF-8 document, or all of it for a length of 0. At the edge of a row, the
/// rows of a table join that row's table.
bool insert_html(editor& target, const tool::string& source_url, std::string_view html, std::size_t offset = 0,
                 std::size_t length = 0);

/// Bare UTF-8 markup.
bool insert_html_source(editor& target, const tool::string& source_url, std::string_view markup);

/// Unformatted; each line is a paragraph.
bool insert_text(editor& target, std::wstring_view text);

} // namespace richtext
