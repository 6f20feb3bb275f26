/*
 * Carries content between the editor and the system clipboard, as HTML and as plain text. A paste
 * chooses among the offered formats by mode and by whether the position preserves white space.
 * Markup of every kind ends in `paste_html_format`, bare markup after being wrapped into that
 * format, while plain text goes to `insert_text`. Copying builds the HTML from the selection
 * before it empties the clipboard.
 */
#include "richtext/editing/clipboard.h"

#include "richtext/document/html/html_writer.h"
#include "richtext/document/html/markers.h"
#include "richtext/document/urls.h"
#include "richtext/editing/html_format.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/plain_text.h"
#include "tool/entities.h"
#include "view/host/clipboard.h"

namespace richtext {
namespace {

namespace clipboard = view::clipboard;

bool paste_markup(editor& target, std::string_view markup) {
    return paste_html_format(target, wrap_html_format(markup));
}

bool paste_link(editor& target, const clipboard::link& link) {
    // Address and title become part of markup, so a title such as "A & B" has to be escaped to be
    // read back as the same text.
    const auto escaped = [](const tool::string& text) {
        return tool::xml_escape(tool::ustring::from_ansi(text.view())).to_utf8();
    };
    return paste_markup(target, "<a href=\"" + escaped(link.url) + "\">" + escaped(link.title) + "</a>");
}

bool paste_bitmap(editor& target) {
    const tool::handle<gfx::image> bitmap = clipboard::get_bitmap();
    // A new id for each paste keeps two bitmaps from sharing an address. The image is registered
    // under it first, and without that no markup that refers to it is inserted.
    const tool::string url = embedded_scheme + tool::string::unique_id();
    return target.document()->register_image(url, bitmap, target.handed_source()) &&
           paste_markup(target, "<img src=\"" + url + "\">");
}

} // namespace

tool::string html_format_text(const editor& source) {
    caret_walker walker = source.selection().walker();
    return make_html_format(write_document(walker, source.generator_name()));
}

bool paste_html_format(editor& target, std::string_view text, prior_edit prior) {
    const std::optional<html_format_parts> parts = parse_html_format(text);
    // The edit in `prior` has already been made, so it is handed on for recording even when the
    // paste itself can't go ahead.
    if (!parts || !target.is_editable())
        return record_alone(target, std::move(prior));
    const auto& [source_url, context, fragment] = *parts;
    if (context.empty())
        return insert_html_source(target, source_url, fragment, std::move(prior));
    const bool is_whole = fragment.size() == context.size();
    // The subtraction is valid only because the fragment is a view into the context. A fragment of
    // 20 bytes that starts at byte 40 of a context of 100 gives 40 and 20; one that fills the
    // context gives 0 and 0.
    return insert_html(target, source_url, context, fragment.data() - context.data(), is_whole ? 0 : fragment.size(),
                       std::move(prior));
}

void copy(const editor& source) {
    const tool::string html = html_format_text(source);
    caret_walker walker = source.selection().walker();
    clipboard::empty();
    // The extra byte takes the terminating null along: 10 bytes of text are put as 11.
    clipboard::set_data(tool::as_bytes(std::string_view(html.c_str(), html.length() + 1)));
    clipboard::put_text(plain_text(walker));
}

void copy_source_as_text(const editor& source) {
    const tool::string html = html_format_text(source);
    // This is a view into `html`, which therefore has to live until the text has been put on the
    // clipboard.
    std::string_view fragment = parse_html_format(html)->fragment;
    if (fragment.starts_with(start_fragment_marker))
        fragment.remove_prefix(start_fragment_marker.size());
    clipboard::empty();
    clipboard::put_text(tool::ustring::from_utf8(fragment));
}

bool paste(editor& target, paste_mode mode) {
    const bookmark position = target.selection().start();
    if (!target.is_editable() || !position.is_attached())
        return false;
    const bool takes_markup = !position.element->preserves_white_space();

    // An image that comes with any other format, such as text, is passed over here, and the other
    // format is used.
    if (!any(clipboard::available_formats() & ~clipboard::formats::image))
        return takes_markup && target.allows_clipboard_images() && paste_bitmap(target);

    const auto paste_html = [&target](const tool::string& html) {
        // Text that parses as the clipboard format is pasted as it stands; anything else is taken
        // as bare markup and wrapped first.
        return parse_html_format(html) ? paste_html_format(target, html) : paste_markup(target, html);
    };
    if (takes_markup && mode == paste_mode::rich) {
        // HTML comes before the link, so where both are offered the link is not looked at.
        if (const std::optional<tool::string> html = clipboard::get_html())
            return paste_html(*html);
        if (const std::optional<clipboard::link> link = clipboard::get_url())
            return paste_link(target, *link);
    }
    const tool::ustring text = clipboard::get_text().value_or(tool::ustring());
    if (text.empty()) {
        // Preformatted text takes the text of what is offered; where only markup is, it takes the lines of that.
        const std::optional<tool::string> html =
            !takes_markup && mode == paste_mode::rich ? clipboard::get_html() : std::nullopt;
        return html && paste_html(*html);
    }
    if (mode == paste_mode::source)
        return paste_markup(target, text.to_utf8());
    // Outside preformatted text the editor holds no tab: it parts what it parted as a blank.
    std::wstring plain(text.view());
    if (takes_markup)
        std::ranges::replace(plain, L'\t', L' ');
    return insert_text(target, plain);
}

} // namespace richtext
