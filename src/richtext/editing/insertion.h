#pragma once

// Putting outside content in the place of the selection, as one action.

#include "richtext/editing/editor.h"

namespace richtext {

/// An edit that was made for the insertion just before it, such as the removal of what a drag moves, and that goes into
/// the history with it, so that one undo takes both back. Where nothing goes in, it enters the history alone.
using prior_edit = std::unique_ptr<edit_action>;

/// Enters a prior edit into the history on its own, for an insertion that cannot be made. Answers false.
bool record_alone(editor& target, prior_edit prior);

/// The `length` bytes from `offset` on of a UTF-8 document, or all of it for a length of 0. At the edge of a row, the
/// rows of a table join that row's table.
bool insert_html(editor& target, const tool::string& source_url, std::string_view html, std::size_t offset = 0,
                 std::size_t length = 0, prior_edit prior = nullptr);

/// Bare UTF-8 markup.
bool insert_html_source(editor& target, const tool::string& source_url, std::string_view markup,
                        prior_edit prior = nullptr);

/// Unformatted; each line is a paragraph.
bool insert_text(editor& target, std::wstring_view text);

} // namespace richtext
