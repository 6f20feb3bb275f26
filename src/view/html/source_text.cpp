/*
 * Brings the bytes of a document to UTF-8 when a byte order mark or a pattern of zero bytes shows
 * their form, and otherwise leaves them alone with is_utf8_ false. The constructor tries the UTF-8
 * mark before convert_utf16, and bytes_ ends up viewing either the caller's bytes or converted_.
 * escape_for_markup stands apart and keeps no state.
 */
#include "view/html/source_text.h"

#include "tool/entities.h"
#include "view/html/charset.h"

#include <optional>

namespace html {
namespace {

constexpr std::size_t probed_bytes = 10;

struct utf16_form {
    std::string_view mark;
    std::size_t high_byte; ///< Its place within a unit.
};

constexpr utf16_form utf16_forms[] = {{"\xFF\xFE", 1}, {"\xFE\xFF", 0}};

/// Markup begins with ASCII, so that unmarked UTF-16 begins with every other byte zero.
bool starts_with_ascii_units(std::string_view bytes, const utf16_form& form) {
    const std::string_view probe = bytes.substr(0, probed_bytes);
    for (std::size_t i = 0; i < probe.size(); ++i) {
        // A zero is required at the high places and refused at the others: 3C 00 68 00 fits
        // high_byte 1 and fails high_byte 0.
        if ((probe[i] == 0) != (i % 2 == form.high_byte))
            return false;
    }
    return !probe.empty();
}

std::optional<tool::string> convert_utf16(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        return {};
    for (const utf16_form& form : utf16_forms) {
        if (bytes.starts_with(form.mark))
            bytes.remove_prefix(form.mark.size());
        else if (!starts_with_ascii_units(bytes, form))
            continue;

        const tool::byte_range raw = tool::as_bytes(bytes);
        tool::ustring text;
        // With high_byte 1, the bytes 3C 00 give 00 << 8 | 3C, the unit 003C; with 0, the two
        // indexes trade places.
        for (std::size_t i = 0; i < raw.size(); i += 2)
            text += static_cast<wchar_t>(raw[i + form.high_byte] << 8 | raw[i + 1 - form.high_byte]);
        return text.to_utf8();
    }
    return {};
}

} // namespace

source_text::source_text(std::string_view bytes) : bytes_(bytes) {
    if (bytes.starts_with(utf8_byte_order_mark)) {
        bytes_.remove_prefix(utf8_byte_order_mark.size());
    } else if (std::optional<tool::string> utf8 = convert_utf16(bytes)) {
        // Must be filled before bytes_ is made a view of it.
        converted_ = std::move(*utf8);
        bytes_ = converted_;
    } else {
        is_utf8_ = false;
    }
}

tool::string escape_for_markup(std::string_view text) {
    // Each byte travels as the unit of its own value, so that no code page is assumed.
    tool::ustring units;
    for (const std::uint8_t byte : tool::as_bytes(text))
        units += static_cast<wchar_t>(byte);
    tool::string escaped;
    for (const wchar_t unit : tool::xml_escape(units))
        escaped += static_cast<char>(unit);
    return escaped;
}

} // namespace html
