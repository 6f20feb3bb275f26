#include "dom/text/segments.h"

#include "dom/element.h"
#include "dom/text/char_classes.h"

#include <cstdint>

namespace dom {
namespace {

constexpr wchar_t zero_width_space = 0x200B;
constexpr wchar_t left_to_right_mark = 0x200E;
constexpr wchar_t right_to_left_mark = 0x200F;
constexpr wchar_t first_east_asian = 0x3000;

char_class::mask segment_class(wchar_t unit) {
    return tool::char_properties(unit, char_class::mn | char_class::pe | char_class::any_bidi);
}

/// Hangul syllables, and the surrogates that follow them in the code chart, stay together.
bool is_ideographic(wchar_t unit) {
    return (unit >= first_east_asian && unit < 0xAC00) || (unit >= 0xE000 && unit <= 0xFAFF);
}

/// Layout gives these a meaning of their own, so they must not take their neighbours with them.
bool stands_alone(wchar_t unit) {
    return is_placeholder(unit) || unit == L'\r' || unit == L'\n' || unit == soft_hyphen;
}

} // namespace

bool segment_boundary(wchar_t unit, char_class::mask& previous) {
    const char_class::mask current = segment_class(unit);
    if (current == previous)
        return (current & char_class::pe) != 0 || is_ideographic(unit);
    if (current & char_class::mn)
        return false;
    previous = current;
    return true;
}

int segment_length(std::wstring_view text) {
    const wchar_t first = text.front();
    if (stands_alone(first) || first == left_to_right_mark || first == right_to_left_mark)
        return 1;

    char_class::mask previous = segment_class(first);
    int length = 1;
    while (length < std::ssize(text) && !stands_alone(text[length]) && !segment_boundary(text[length], previous))
        ++length;
    return length;
}

bool is_rtl_segment(std::wstring_view segment) {
    return !segment.empty() && tool::char_has_property(segment.front(), char_class::right_to_left);
}

bool allows_break_after(std::wstring_view segment) {
    if (segment.empty())
        return false;
    // Every run is asked, at each layout: the ASCII units that allow a break are bits of one word.
    constexpr auto ascii_breaks = [] {
        std::uint64_t low = 0, high = 0;
        for (const char unit : std::string_view(" \n\r)-/\\!?")) {
            const auto code = static_cast<unsigned char>(unit);
            (code < 64 ? low : high) |= std::uint64_t{1} << (code % 64);
        }
        return std::pair(low, high);
    }();
    const wchar_t last = segment.back();
    if (last < 128)
        return (((last < 64 ? ascii_breaks.first : ascii_breaks.second) >> (last % 64)) & 1) != 0;
    return last >= first_east_asian || last == soft_hyphen || last == zero_width_space;
}

} // namespace dom
