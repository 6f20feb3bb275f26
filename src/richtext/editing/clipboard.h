#pragma once

#include "richtext/editing/editor.h"

namespace richtext {

enum class paste_mode {
    rich,   ///< HTML or a link where there is one, else text.
    text,   ///< Only text.
    source, ///< Text, read as HTML.
};

/// Puts the selection on the clipboard, as HTML and as text.
void copy(const editor& source);
/// Puts the HTML of the selection on the clipboard as text.
void copy_source_as_text(const editor& source);

/// Needs an editable editor. A bitmap is taken only when there is nothing else, and the editor allows it.
bool paste(editor& target, paste_mode mode = paste_mode::rich);

/// The selection as the clipboard's "HTML Format" has it, and the way back, which needs an editable editor. An edit
/// made for the paste goes into the history with it.
tool::string html_format_text(const editor& source);
bool paste_html_format(editor& target, std::string_view text, std::unique_ptr<edit_action> prior = nullptr);

} // namespace richtext
