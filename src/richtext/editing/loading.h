#pragma once

// Replacing an editor's document, and saving it. A load that has no input, or cannot read it, keeps the document; one
// whose input has no content shows the blank document. Both answer false.

#include "richtext/document/html/html_writer.h"
#include "richtext/editing/editor.h"

namespace richtext {

/// HTML in UTF-8, in UTF-16 of either byte order, or in the character set that it names. Selection markers are obeyed.
bool load_html_buffer(editor& target, std::string_view bytes, std::string_view base_url, bool is_utf8);
/// A path as `tool::narrow_url` has it, with or without "file://".
bool load_file_url(editor& target, std::string_view url);
void load_blank(editor& target);
/// A PLAINTEXT document with a paragraph for each line.
void load_plain_text(editor& target, std::wstring_view text);

/// The whole document as UTF-8, with selection markers. Its URLs are relative to `base_url` when that is given.
tool::string document_html(const editor& source, std::wstring_view base_url = {},
                           embedding_level level = embedding_level::none);
/// The content alone, between fragment markers.
tool::string fragment_html(const editor& source);

/// The file becomes the document's base. When it cannot be written, nothing changes.
bool save_file(editor& source, const tool::string& path, bool clear_history);

} // namespace richtext
