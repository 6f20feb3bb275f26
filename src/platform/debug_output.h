#pragma once

// The engine's diagnostics: style-sheet and script errors. They are dropped, unformatted, unless a hook is set.

#include "tool/format.h"

#include <string_view>

namespace api {

/// Is given the output character by character. Bytes arrive sign-extended, 16-bit units as they are.
struct debug_output_hook {
    void (*callback)(void* parameter, int character) = nullptr;
    void* parameter = nullptr;
};

/// Answers the hook that was set before. Not locked: set it while no other thread can print.
debug_output_hook set_debug_output_hook(debug_output_hook hook) noexcept;

namespace detail {
void debug_print_plain(const char* format, ...);
} // namespace detail

/// Prints the first 2047 bytes of a `tool::format_narrow` text (%S takes 16-bit text). A string may stand for its
/// `c_str()`.
template <class... Arguments>
void debug_print(const char* format, const Arguments&... arguments) {
    detail::debug_print_plain(format, tool::format_argument(arguments)...);
}

/// Prints at most 2047 units of `text`, up to a zero, and ends the message with "\n\f".
void debug_print_wide(std::wstring_view text);

} // namespace api
