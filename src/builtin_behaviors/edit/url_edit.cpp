// The escapes of an address stand for bytes of the ANSI code page, and for UTF-8 where that has no such character.

#include "builtin_behaviors/edit/url_edit.h"

#include "builtin_behaviors/edit/marks.h"
#include "tool/link_detection.h"
#include "tool/url.h"
#include "view/view.h"

namespace behavior {
namespace {

bool is_ascii(wchar_t unit) {
    return unit < 0x80;
}

/// These are unsafe within a part of a URL, but an address needs them between its parts.
bool is_separator(wchar_t unit) {
    return unit == L'@' || unit == L'#';
}

bool fits_code_page(std::wstring_view character) {
    // A character outside the code page does not survive the way there and back. In code page 1252
    // "é" does, but "Ж" does not.
    return tool::ustring::from_ansi(tool::string::from_wide(character).view()) == character;
}

bool is_escaped(std::wstring_view text) {
    std::wstring parts(text);
    // The separators are removed before the test, so that an address is not taken for unescaped
    // merely because it has them.
    std::erase_if(parts, is_separator);
    return std::ranges::all_of(parts, is_ascii) && tool::url::is_escaped(tool::string::from_wide(parts));
}

tool::string escaped(std::wstring_view text) {
    // Escaping a second time would turn "%20" into "%2520".
    if (is_escaped(text))
        return tool::string::from_wide(text);
    tool::string address;
    while (!text.empty()) {
        // Both halves of a surrogate pair must be converted together, as neither is a character
        // alone.
        const bool is_pair = text.size() > 1 && tool::is_high_surrogate(text[0]) && tool::is_low_surrogate(text[1]);
        const tool::ustring character = text.substr(0, is_pair ? 2 : 1);
        text.remove_prefix(character.length());

        const tool::string bytes = fits_code_page(character) ? tool::string::from_wide(character) : character.to_utf8();
        if (is_ascii(character[0])) {
            address += is_separator(character[0]) ? bytes : tool::url::escape(bytes);
        } else {
            // With code page 1252, "é" becomes %E9, while "Ж" takes its UTF-8 form %D0%96. The
            // unsigned type keeps bytes from 0x80 up from being formatted as negative numbers.
            for (const unsigned char byte : bytes)
                address += tool::string::format("%%%02X", byte);
        }
    }
    return address;
}

/// Takes the first character off `bytes`.
tool::ustring take_character(std::string_view& bytes) {
    // The leading one bits of the first byte give the length of a UTF-8 sequence: 0xD0 has two, an
    // ASCII byte none. The bytes must not be empty.
    const int utf8_length = std::countl_one(static_cast<unsigned char>(bytes[0]));
    std::string_view taken = bytes.substr(0, std::max(utf8_length, 1));
    tool::ustring character = tool::ustring::from_utf8(taken);
    // UTF-8 is accepted only if it converts back to the same bytes and the code page lacks the
    // character, which mirrors the choice in escaped. In code page 1252, C3 A9 is therefore read
    // as two ANSI characters and not as "é".
    if (utf8_length < 2 || character.to_utf8() != taken || fits_code_page(character)) {
        taken = bytes.substr(0, IsDBCSLeadByte(bytes[0]) ? 2 : 1);
        character = tool::ustring::from_ansi(taken);
    }
    // At least one byte is taken each time, so the loop in unescaped comes to an end.
    bytes.remove_prefix(taken.size());
    return character;
}

std::wstring unescaped(std::wstring_view text) {
    std::wstring plain;
    for (auto next = text.begin(); next != text.end();) {
        // A whole run of ASCII is unescaped at once, so that neighbouring escapes can join into
        // one character. Characters beyond ASCII are copied unchanged.
        const auto ascii_end = std::find_if_not(next, text.end(), is_ascii);
        const tool::string bytes = tool::url::unescape(std::string(next, ascii_end));
        for (std::string_view rest = bytes; !rest.empty();)
            plain += take_character(rest).view();
        next = std::find_if(ascii_end, text.end(), is_ascii);
        plain.append(ascii_end, next);
    }
    return plain;
}

} // namespace

bool url::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    if (event.is_bubbling(view::focus_code::got)) {
        set_mark(element, mark::invalid, false);
        // The address is made readable for editing, and escaped again on leaving if there is
        // something to undo.
        store_text(element, unescaped(edit_text(element)));
        scroll_to_caret(view, element);
    } else if (event.is_bubbling(view::focus_code::lost) && can_undo(element)) {
        const tool::string link = tool::detect_link(escaped(edit_text(element)), tool::path_escapes::accepted);
        set_mark(element, mark::invalid, link.empty());
        store_text(element, tool::ustring::from_ansi(link.view()));
        scroll_to_caret(view, element);
    }
    return edit::on_focus(view, element, event);
}

} // namespace behavior
