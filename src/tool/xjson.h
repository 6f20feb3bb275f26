#pragma once

// The value text format: JSON, and beyond it bare names, 'single quotes', (raw text), #colours, 12$5 currency,
// 0d2008-03-04 dates, hexadecimal and octal integers, comments, and ';' or nothing at all as a separator.

#include "tool/text_sink.h"
#include "tool/value.h"

#include <optional>

namespace tool::xjson {

struct parse_result {
    /// Undefined after an error.
    value parsed;
    /// Where the first error was found, in units from the start of the text.
    std::optional<int> error_offset;

    explicit operator bool() const noexcept { return !error_offset; }
};

/// Reads one value and ignores what follows it. With `body`, the text is the pairs of a map without its braces.
parse_result parse(wrange text, bool body = false);

/// With `body`, a map is written without its braces. A container inside itself, or too deep, is written "undefined".
void write(const value& source, text_sink& out, bool body = false);
ustring to_text(const value& source, bool body = false);

} // namespace tool::xjson
