#pragma once

// HTML character references. A body is what stands between the '&' and the ';'.

#include "tool/string.h"

namespace tool {

/// The code point of a named reference (case matters), or 0.
wchar_t html_entity_lookup(range name) noexcept;

/// The code point of a named, decimal ("#65") or hexadecimal ("#x41") reference; 0 when it cannot be read, and '?' for
/// a body of fewer than two characters. 128 to 159 have their Windows-1252 meanings. `utf16_put` appends it to text.
char32_t html_entity_code_point(range body) noexcept;

/// The same where there is room for one unit only: a code point above U+FFFF gives 0.
wchar_t html_entity_code(range body) noexcept;

/// `text` with " & ' < > written as references.
ustring xml_escape(wrange text);

} // namespace tool
