#pragma once

// Printf-style formatting that allocates nothing and depends on no locale. It differs from the C library's:
//  - %s and %c take text of the format's own width, %S and %C text of the other width; null text is "<NULL>";
//  - %e, %E, %g and %G take their number and write nothing; %f rounds halves up and keeps at most 16 decimals;
//  - '#' changes nothing, and '0' pads an integer even beside '-' or a precision;
//  - between the widths, units 0 to 255 are the bytes of the same value, and other units have no narrow form.

#include <cstdarg>
#include <cstddef>
#include <type_traits>

namespace tool {

/// Stores at most `size` - 1 characters and a terminator (nothing when `size` is 0), and answers the length of the
/// whole output, which may be more.
std::size_t format_narrow(char* buffer, std::size_t size, const char* format, std::va_list arguments);
std::size_t format_wide(wchar_t* buffer, std::size_t size, const wchar_t* format, std::va_list arguments);

/// What to put on a variable argument list for `argument`: a string's characters, an enumerator's number, or itself.
template <class T>
auto format_argument(const T& argument) noexcept {
    if constexpr (requires { argument.c_str(); }) {
        return argument.c_str();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(argument);
    } else {
        static_assert(std::is_scalar_v<std::decay_t<T>>, "a format takes numbers and zero-terminated text");
        return argument;
    }
}

} // namespace tool
