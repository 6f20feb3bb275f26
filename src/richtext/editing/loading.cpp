#include "richtext/editing/loading.h"

#include "richtext/document/html/html_reader.h"
#include "richtext/document/text/text_block.h"
#include "tool/mm_file.h"
#include "tool/narrow_url.h"

namespace richtext {
namespace {

constexpr std::string_view file_prefix = "file://";
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

/// UTF-16 input as UTF-8. It is known by its byte-order mark, or else by the zero bytes among its first characters.
std::optional<tool::string> from_utf16(std::string_view bytes) {
    constexpr std::size_t examined_length = 10;
    const bool is_marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    // A zero at the very end may be the terminator of narrow text.
    const std::size_t zero = bytes.substr(0, std::min(examined_length, bytes.size() - 1)).find('\0');
    if (bytes.size() % 2 != 0 || (!is_marked && zero == bytes.npos))
        return std::nullopt;

    const std::size_t high = (is_marked ? bytes.front() == '\xFE' : zero % 2 == 0) ? 0 : 1;
    const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
    tool::ustring text;
    for (std::size_t at = is_marked ? 2 : 0; at < bytes.size(); at += 2)
        text += static_cast<wchar_t>(byte(at + high) << 8 | byte(at + 1 - high));
    return text.to_utf8();
}

/// The editor holds the document while it is read, because the resources that it asks for may come back at once.
/// What the document names is asked for as the origin of whoever handed it over.
document& start_document(editor& target, std::string_view base_url) {
    const auto started = tool::make_handle<document>(target, base_url);
    started->set_markup_source(target.handed_source());
    target.attach_document(started);
    return *target.document();
}

bool load_bytes(editor& target, std::string_view bytes, std::string_view base_url, bool is_utf8) {
    if (bytes.empty())
        return false;
    std::optional<tool::string> converted;
    if (bytes.starts_with(utf8_mark)) {
        bytes.remove_prefix(utf8_mark.size());
        is_utf8 = true;
    } else if (!is_utf8 && (converted = from_utf16(bytes))) {
        bytes = converted->view();
        is_utf8 = true;
    }

    const marked_range selected = parse_document(start_document(target, base_url), bytes, is_utf8);
    if (!target.root()) {
        load_blank(target);
        return false;
    }
    target.create_object_views();
    target.document_changed();
    if (selected.start.is_attached() && selected.end.is_attached()) {
        target.selection().set_caret(selected.start, false, caret_lean::as_given);
        target.selection().set_caret(selected.end, true, caret_lean::as_given);
    }
    return true;
}

tool::string write_with_base(const editor& source, caret_walker& walker, const tool::url& base, embedding_level level) {
    document& whole = *source.document();
    const tool::url own = whole.base_url();
    whole.set_base_url(base);
    // What the document embeds is only what whoever has it written may read.
    const image_giving gives = [&source](const tool::string& url) { return source.may_give_image(url); };
    tool::string html = write_document(walker, source.generator_name(), level, gives);
    whole.set_base_url(own);
    return html;
}

} // namespace

bool load_html_buffer(editor& target, std::string_view bytes, std::string_view base_url, bool is_utf8) {
    const bool loaded = load_bytes(target, bytes, base_url, is_utf8);
    target.set_untitled(loaded);
    return loaded;
}

bool load_file_url(editor& target, std::string_view url) {
    const tool::string path = url.substr(url.starts_with(file_prefix) ? file_prefix.size() : 0);
    tool::mm_file file;
    if (!file.open(tool::wide_url(path).c_str()))
        return false;
    const bool loaded = load_bytes(target, tool::as_text(file.bytes()), file_prefix + path, false);
    target.set_untitled(!loaded);
    return loaded;
}

void load_blank(editor& target) {
    load_html_buffer(target, "<HTML><BODY>&nbsp;</BODY></HTML>", "resource://blank", false);
}

void load_plain_text(editor& target, std::wstring_view text) {
    if (text.ends_with(L'\0'))
        text.remove_suffix(1);
    body_element& root = start_document(target, {}).make_root(tag::plaintext);
    for (;;) {
        const std::size_t end = text.find_first_of(L"\r\n");
        const auto line = tool::make_handle<text_block>();
        line->insert_text(0, text.substr(0, end));
        root.append_child(line);
        if (end == text.npos)
            break;
        text.remove_prefix(end + (text.substr(end).starts_with(L"\r\n") ? 2 : 1));
    }
    target.set_untitled(true);
    target.document_changed();
}

tool::string document_html(const editor& source, std::wstring_view base_url, embedding_level level) {
    document* whole = source.document();
    if (!whole)
        return {};
    caret_walker walker;
    walker.walk_marked_document(*whole, source.selection().start(), source.selection().end());
    const tool::url base = base_url.empty() ? whole->base_url() : tool::url(tool::narrow_url(base_url));
    return write_with_base(source, walker, base, level);
}

tool::string fragment_html(const editor& source) {
    if (!source.document())
        return {};
    caret_walker walker;
    walker.walk_marked_fragment(*source.document(), {}, {});
    return write_document(walker, source.generator_name());
}

bool save_file(editor& source, const tool::string& path, bool clear_history) {
    if (!source.root())
        return false;
    caret_walker walker;
    walker.walk_document(*source.document());
    const tool::url base(file_prefix + path);
    if (!write_file(path, write_with_base(source, walker, base, embedding_level::none)))
        return false;

    source.document()->set_base_url(base);
    if (clear_history && source.is_editable())
        source.history()->clear();
    return true;
}

} // namespace richtext
