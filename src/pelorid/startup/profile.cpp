#include "pelorid/startup/profile.h"

#include "pelorid/resource/file.h"
#include "tool/chars.h"
#include "tool/string.h"

#include <cstring>

namespace pelorid {
namespace {

constexpr std::wstring_view line_end = L"\r\n";
constexpr std::string_view utf16_mark = "\xFF\xFE";

std::wstring_view TrimBlanks(std::wstring_view text) {
    return tool::trim_if(text, [](wchar_t c) { return c == L' ' || c == L'\t'; });
}

std::wstring ReadText(const wchar_t* path) {
    std::string bytes;
    const HRESULT result = ReadWholeFile(path, [&](UINT size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (FAILED(result))
        return {};
    if (!bytes.starts_with(utf16_mark))
        return tool::ustring::from_ansi(tool::range(bytes)).c_str();
    std::wstring text((bytes.size() - utf16_mark.size()) / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data() + utf16_mark.size(), text.size() * sizeof(wchar_t));
    return text.c_str();
}

std::wstring_view FindValue(std::wstring_view text, std::wstring_view section, std::wstring_view key) {
    bool in_section = false;
    while (!text.empty()) {
        const std::size_t length = std::min(text.find(line_end), text.size());
        std::wstring_view line = TrimBlanks(text.substr(0, length));
        text.remove_prefix(std::min(length + line_end.size(), text.size()));

        if (line.starts_with(L'[')) {
            line.remove_suffix(line.ends_with(L']') ? 1 : 0);
            in_section = tool::equals_ignore_case(TrimBlanks(line.substr(1)), section);
            continue;
        }
        // A comment's mark is part of what stands before the sign, so it matches no key.
        const std::size_t sign = line.find(L'=');
        if (in_section && tool::equals_ignore_case(TrimBlanks(line.substr(0, sign)), key)) {
            const std::wstring_view value = sign == line.npos ? L"" : line.substr(sign + 1);
            return TrimBlanks(value.substr(0, value.find(L'\r')));
        }
    }
    return {};
}

} // namespace

std::wstring ReadProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback,
                               const wchar_t* path) {
    const std::wstring text = ReadText(path);
    const std::wstring_view value = FindValue(text, section, key);
    return std::wstring(value.empty() ? fallback : value);
}

} // namespace pelorid
