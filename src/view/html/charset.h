#pragma once

#include <array>
#include <string_view>

namespace html {

inline constexpr unsigned ansi_code_page = 0;
inline constexpr unsigned utf8_code_page = 65001;
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

/// The Windows code page of a character-set name in any letter case; `ansi_code_page` for an unknown name.
unsigned charset_code_page(std::string_view name);

/// Reads characters, one at a time, from bytes in one code page. It filters nothing.
class char_decoder {
public:
    /// What a byte gives that starts no well-formed UTF-8 sequence.
    static constexpr char32_t malformed = 2;

    /// A code page that the system lacks is read as its installed equivalent, or else as the ANSI code page.
    explicit char_decoder(unsigned code_page = ansi_code_page);

    bool is_utf8() const { return form_ == form::utf8; }

    /// The character at `cursor`, which is before `end` and moves on by at least one byte, never beyond `end`.
    /// Outside UTF-8, a byte that the code page doesn't know stands for itself.
    char32_t read(const char*& cursor, const char* end) const {
        const auto lead = static_cast<unsigned char>(*cursor);
        if (const wchar_t unit = single_bytes_[lead]; unit != starts_sequence) {
            ++cursor;
            return unit;
        }
        return is_utf8() ? read_utf8(cursor, end) : read_multi_byte(cursor, end);
    }

    /// The character of a byte that is one by itself, or U+FFFF for a byte that starts a sequence.
    wchar_t single_byte(char byte) const { return single_bytes_[static_cast<unsigned char>(byte)]; }

private:
    enum class form { utf8, single_byte, multi_byte };

    static constexpr wchar_t starts_sequence = 0xFFFF;

    static char32_t read_utf8(const char*& cursor, const char* end);
    char32_t read_multi_byte(const char*& cursor, const char* end) const;

    unsigned code_page_;
    form form_ = form::utf8;
    /// The character of each byte that is one by itself, and `starts_sequence` for the others.
    std::array<wchar_t, 256> single_bytes_;
};

} // namespace html
