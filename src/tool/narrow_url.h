#pragma once

// The engine keeps URLs and paths as 8-bit text in the ANSI code page. A unit that the page lacks is written "%uXXXX",
// so that it survives parsing and joining, and comes back wherever the text is widened again.

#include "tool/string.h"

namespace tool {

string narrow_url(wrange text);

/// The reverse. An escape of a unit that the code page has was written by the URL's author, and stays.
ustring wide_url(range text);

/// For a server: the escaped units as percent-encoded UTF-8.
string url_with_utf8_escapes(range text);

} // namespace tool
