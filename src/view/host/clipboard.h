#pragma once

// The engine's only way to the Windows clipboard. Each function opens and closes it, and gives up quietly when it
// cannot be opened. The setters add their formats to what is there.

#include "dom/bit_set.h"
#include "dom/fwd.h"
#include "tool/object.h"
#include "tool/string.h"

#include <optional>

namespace view::clipboard {

enum class formats : unsigned { none = 0, text = 1, html = 2, image = 4, url = 8 };
DECLARE_BIT_SET(formats)

struct link {
    tool::string url, title; ///< In the ANSI code page.
};

formats available_formats();
void empty();

/// Puts a whole "HTML Format" block, header and terminator included.
void set_data(tool::byte_range block);
bool put_text(tool::wrange text);

/// Replaces the clipboard's content by a range of the tree, as text and as HTML.
void copy_selection(const dom::bookmark& start, const dom::bookmark& end);

/// At most 65535 characters, with a question mark for each control character other than tab, CR and LF. A tab is left
/// to the reader, so that tab-separated data stays apart.
std::optional<tool::ustring> get_text();

/// The "HTML Format" block with its header, up to its terminator.
std::optional<tool::string> get_html();
std::optional<link> get_url();
tool::handle<gfx::image> get_bitmap();

/// The "HTML Format" block around a UTF-8 fragment, which may have its own fragment comments.
tool::string html_block(tool::range fragment);

} // namespace view::clipboard
