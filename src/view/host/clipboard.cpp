/*
 * Moves text, HTML, links and bitmaps between the engine and the Windows clipboard. Readers fetch
 * a handle while the clipboard is open and build their result before it closes. Copying a
 * selection renders it twice, as plain text and as a marked HTML fragment, and then hands both to
 * the same setters that other callers use.
 */
#include "view/host/clipboard.h"

#include "dom/html_writer.h"
#include "gfx/image/bitmap.h"
#include "platform/clipboard_access.h"
#include "tool/text_sink.h"

#include <shlobj.h>

namespace view::clipboard {
namespace {

using platform::locked_block;
using platform::open_clipboard;
using platform::put_on_clipboard;
using platform::with_terminator;

constexpr std::size_t longest_text = 65535;

UINT html_format() {
    static const UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}

UINT url_format() {
    static const UINT format = RegisterClipboardFormatW(L"UniformResourceLocator");
    return format;
}

UINT file_group_format() {
    static const UINT format = RegisterClipboardFormatW(L"FileGroupDescriptor");
    return format;
}

// Formats with no counterpart here give none, which adds nothing when the results are combined.
formats kind_of(UINT format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return formats::text;
    if (format == CF_BITMAP || format == CF_DIB)
        return formats::image;
    if (format == url_format() || format == file_group_format())
        return formats::url;
    return format == html_format() ? formats::html : formats::none;
}

} // namespace

formats available_formats() {
    formats found = formats::none;
    if (const open_clipboard clipboard; clipboard) {
        // Zero both starts the enumeration and ends it.
        for (UINT format = 0; (format = EnumClipboardFormats(format)) != 0;)
            found = found | kind_of(format);
    }
    return found;
}

void empty() {
    if (const open_clipboard clipboard; clipboard)
        EmptyClipboard();
}

void set_data(tool::byte_range block) {
    if (const open_clipboard clipboard; clipboard)
        put_on_clipboard(html_format(), block);
}

bool put_text(tool::wrange text) {
    const open_clipboard clipboard;
    if (!clipboard)
        return false;
    // The ANSI form is put beside the wide one for readers that know only CF_TEXT.
    put_on_clipboard(CF_UNICODETEXT, with_terminator(tool::ustring(text)));
    put_on_clipboard(CF_TEXT, with_terminator(tool::string::from_wide(text)));
    return true;
}

void copy_selection(const dom::bookmark& start, const dom::bookmark& end) {
    tool::ustring_sink text;
    dom::html_writer::write_range_text(text, start, end);
    tool::byte_array fragment;
    tool::utf8_sink markup(fragment);
    dom::html_writer::write_range_fragment(markup, start, end);

    // Emptying has to come before the setters, which add to what is there; afterwards it would
    // erase them. Each of these calls opens the clipboard for itself, so none is held open here.
    empty();
    put_text(text.text());
    set_data(with_terminator(html_block(tool::as_text(fragment))));
}

std::optional<tool::ustring> get_text() {
    // The wide text is preferred, and the ANSI text is read only when there is none. This query
    // needs no open clipboard.
    const bool is_wide = IsClipboardFormatAvailable(CF_UNICODETEXT);
    if (!is_wide && !IsClipboardFormatAvailable(CF_TEXT))
        return std::nullopt;
    const open_clipboard clipboard;
    if (!clipboard)
        return std::nullopt;

    // The text is cut before it is copied or converted, so a huge block costs no more than the
    // limit.
    const locked_block block(GetClipboardData(is_wide ? CF_UNICODETEXT : CF_TEXT));
    tool::ustring text = is_wide ? tool::ustring(block.text<wchar_t>().substr(0, longest_text))
                                 : tool::ustring::from_ansi(block.text<char>().substr(0, longest_text));
    std::ranges::replace_if(
        std::span(text.make_unique(), text.length()),
        [](wchar_t c) { return c < ' ' && c != '\t' && c != '\r' && c != '\n'; }, L'?');
    return text;
}

std::optional<tool::string> get_html() {
    if (const open_clipboard clipboard; clipboard) {
        if (const locked_block block{GetClipboardData(html_format())})
            return block.text<char>();
    }
    return std::nullopt;
}

std::optional<link> get_url() {
    const open_clipboard clipboard;
    // A clipboard that did not open and a missing address both end as a null block, so one test
    // covers them.
    const locked_block address(clipboard ? GetClipboardData(url_format()) : nullptr);
    if (!address)
        return std::nullopt;

    const tool::range url = address.text<char>();
    const locked_block files(url.empty() ? nullptr : GetClipboardData(file_group_format()));
    // The title is the file name in the first descriptor of the group: fgd lies at offset 4 and
    // cFileName at 72 within it, so the name starts at byte 76.
    tool::range title = files.text<char>(offsetof(FILEGROUPDESCRIPTORA, fgd) + offsetof(FILEDESCRIPTORA, cFileName));
    // A name such as "News.url" becomes "News". A bare ".url" becomes empty, and the address then
    // serves as the title.
    if (constexpr tool::range shortcut = ".url"; title.ends_with(shortcut))
        title.remove_suffix(shortcut.size());
    return link{url, title.empty() ? url : title};
}

tool::handle<gfx::image> get_bitmap() {
    const open_clipboard clipboard;
    if (!clipboard)
        return {};
    if (const locked_block packed{GetClipboardData(CF_DIB)}) {
        if (const auto bitmap = gfx::bitmap_from_packed_dib(packed.bytes()))
            return bitmap;
    }
    // Reached when there is no packed DIB or it could not be turned into a bitmap. CF_BITMAP gives
    // a GDI handle instead of a memory block, so nothing is locked.
    if (const HANDLE device_bitmap = GetClipboardData(CF_BITMAP))
        return gfx::ddb_bitmap::to_dib(static_cast<HBITMAP>(device_bitmap));
    return {};
}

tool::string html_block(tool::range fragment) {
    constexpr tool::range start_marker = "<!--StartFragment-->", end_marker = "<!--EndFragment-->";
    const auto header = [](int start_html, int end_html, int start_fragment, int end_fragment) {
        return tool::string::format("Version:1.0\r\nStartHTML:%08u\r\nEndHTML:%08u\r\n"
                                    "StartFragment:%08u\r\nEndFragment:%08u\r\n",
                                    start_html, end_html, start_fragment, end_fragment);
    };

    const bool is_marked = fragment.find(start_marker) != tool::range::npos;
    tool::string body = "<html><body>";
    body.append(is_marked ? "" : start_marker).append(fragment).append("\r\n").append(is_marked ? "" : end_marker);
    // The last end marker counts, so an earlier one inside the fragment does not cut it short. A
    // fragment with only a start marker ends where the body does at this point, before the closing
    // tags.
    const int end_of_content = body.contains(end_marker) ? body.find_last(end_marker) : body.length();
    body += "</body></html>";

    // The offsets count from the start of the header, whose own length must therefore be known
    // first. The eight-digit fields keep that length at 97 for offsets below 100,000,000. The
    // unmarked fragment "<b>x</b>" gives StartHTML 97, StartFragment 97 + 32 = 129, EndFragment 97
    // + 42 = 139 and EndHTML 97 + 74 = 171.
    const int base = header(0, 0, 0, 0).length();
    const int start_of_content = body.find(start_marker) + static_cast<int>(start_marker.size());
    return header(base, base + body.length(), base + start_of_content, base + end_of_content) + body;
}

} // namespace view::clipboard
