#include "tool/narrow_url.h"

#include <charconv>
#include <optional>

namespace tool {
namespace {

constexpr range escape_prefix = "%u";
constexpr std::size_t escape_length = 6;

/// Nothing unless the text comes back as it was: Windows puts look-alikes and '?' for what a code page lacks.
std::optional<string> exactly_narrowed(wrange text) {
    const string narrow = string::from_wide(text);
    return ustring::from_ansi(narrow.view()) == text ? std::optional(narrow) : std::nullopt;
}

std::optional<wchar_t> leading_escape(range text) {
    if (!text.starts_with(escape_prefix) || text.size() < escape_length)
        return {};
    const char* const end = text.data() + escape_length;
    std::uint16_t number = 0;
    if (std::from_chars(text.data() + escape_prefix.size(), end, number, 16).ptr != end)
        return {};
    const wchar_t unit = number;
    return exactly_narrowed({&unit, 1}) ? std::nullopt : std::optional(unit);
}

/// Hands over the text piece by piece: plain bytes, and the units that the escapes after them stand for.
template <class Take>
void split_at_escapes(range text, Take take) {
    while (!text.empty()) {
        std::size_t plain = text.find(escape_prefix);
        while (plain != text.npos && !leading_escape(text.substr(plain)))
            plain = text.find(escape_prefix, plain + 1);
        const range bytes = text.substr(0, plain);
        text.remove_prefix(bytes.size());
        ustring units;
        for (; const auto unit = leading_escape(text); text.remove_prefix(escape_length))
            units += *unit;
        take(bytes, units);
    }
}

} // namespace

string narrow_url(wrange text) {
    if (const auto whole = exactly_narrowed(text))
        return *whole;
    string narrow;
    for (const wchar_t unit : text) {
        const auto bytes = exactly_narrowed({&unit, 1});
        narrow += bytes ? *bytes : string::format("%%u%04X", unsigned{unit});
    }
    return narrow;
}

ustring wide_url(range text) {
    ustring wide;
    split_at_escapes(text, [&](range bytes, const ustring& units) { wide += ustring::from_ansi(bytes) + units; });
    return wide;
}

string url_with_utf8_escapes(range text) {
    string encoded;
    split_at_escapes(text, [&](range bytes, const ustring& units) {
        encoded += bytes;
        for (const char byte : units.to_utf8())
            encoded += string::format("%%%02X", unsigned{static_cast<unsigned char>(byte)});
    });
    return encoded;
}

} // namespace tool
