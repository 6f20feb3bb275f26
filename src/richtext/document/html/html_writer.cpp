#include "richtext/document/html/html_writer.h"

#include "richtext/document/document.h"
#include "richtext/document/html/markers.h"
#include "richtext/document/urls.h"
#include "tool/bytes.h"
#include "tool/narrow_url.h"

#include <cstdio>

namespace richtext {
namespace {

constexpr std::string_view line_end = "\r\n";

/// The reference that a character is written as in text and in attribute values; null for most.
const char* escape_of(wchar_t unit) {
    switch (unit) {
    case L'&': return "&amp;";
    case L'<': return "&lt;";
    case L'>': return "&gt;";
    case L'"': return "&quot;";
    default: return nullptr;
    }
}

/// How many elements lie above this one.
int level_of(const element& node) {
    int level = 0;
    for (const element* above = node.parent(); above; above = above->parent())
        ++level;
    return level;
}

bool is_embedded(const tool::string& url, embedding_level level) {
    return level == embedding_level::all || url.starts_with(embedded_scheme) || url.starts_with("file:");
}

/// How the characters of a line are written.
enum class text_mode {
    flowing,      ///< All but the first of several spaces are no-break spaces.
    preformatted, ///< Spaces and line feeds are themselves.
    raw,          ///< There are neither tags nor references: the content of PLAINTEXT.
};

/// The routines that write an element start where the walker enters it, and leave the walker at the element's end, or
/// on nothing when the range ends first. They close their tags either way.
class html_writer {
public:
    html_writer(caret_walker& walker, const bookmark& start, const bookmark& end, const image_giving& gives)
        : walker_(walker), start_(start), end_(end), document_(*start.element->document()), root_(*document_.root()),
          gives_(gives) {}

    tool::string write(std::string_view generator, embedding_level level) {
        const range& covered = walker_.range();
        const bool is_plain = root_.tag() == tag::plaintext;
        if (covered.writes_full_document()) {
            write_head(generator, level);
            if (element* table = covered.is_cell_range() ? covered.common_ancestor() : nullptr)
                write_table(*table, true);
            else if (is_plain)
                write_lines(root_, text_mode::raw);
            else
                write_children(nullptr);
            write_tail();
        } else if (is_plain) {
            write_lines(root_, text_mode::flowing);
        } else {
            put(start_fragment_marker);
            write_children(nullptr);
            put(end_fragment_marker);
        }
        return out_.text().to_utf8();
    }

private:
    const bookmark& position() const { return walker_.position(); }
    bool is_inside(const element& node) const { return position().element && !is_at_end_of(&node); }
    bool is_at_end_of(const element* node) const { return position().element == node && position().at_end(); }

    // Output

    void put(std::string_view ascii) { out_.write_bytes(ascii); }
    void put(wchar_t unit) { out_.write_units({&unit, 1}); }

    void put_escaped(std::wstring_view text) {
        for (const wchar_t unit : text) {
            if (const char* reference = escape_of(unit))
                put(reference);
            else
                put(unit);
        }
    }

    void new_line(int level) {
        put(line_end);
        for (int i = 0; i < level; ++i)
            put("  ");
    }

    /// Nothing for an empty value.
    void put_attribute(std::string_view name, std::wstring_view value) {
        if (value.empty())
            return;
        put(tool::string::concat(" ", name) + "=\"");
        put_escaped(value);
        put("\"");
    }

    void put_attribute(std::string_view name, std::string_view value) {
        put_attribute(name, tool::ustring::from_ansi(value).view());
    }

    void start_tag(tag id, const dom::attribute_list& attributes, std::string_view closer = ">") {
        put("<");
        put(tag_name(id));
        for (const auto& [atom, text] : attributes) {
            const bool is_url = atom == html::attr::href || atom == html::attr::src;
            if (text.empty())
                put(tool::string::concat(" ", html::attribute_name(atom)));
            else
                put_attribute(html::attribute_name(atom),
                              (is_url ? relative_url(document_.base_url(), text) : text).view());
        }
        put(closer);
    }

    void start_tag(const element& node, std::string_view closer = ">") {
        start_tag(node.tag(), node.get_attributes(), closer);
    }

    void end_tag(tag id) {
        put(tool::string::concat("</", tag_name(id)) + ">");
        after_bare_text_ = false;
    }

    // The frame of a whole document

    void write_head(std::string_view generator, embedding_level level) {
        put("<html>");
        new_line(1);
        put("<head>");
        write_meta({L"generator", {}, tool::ustring::from_ansi(generator)});
        for (const meta_record& record : document_.metas()) {
            if (!tool::equals_ignore_case(record.name.view(), "generator"))
                write_meta(record);
        }
        if (!document_.title().empty()) {
            new_line(2);
            put("<title>");
            put_escaped(document_.title());
            put("</title>");
        }
        if (level != embedding_level::none)
            write_resources(level);
        new_line(1);
        put("</head>");
        new_line(0);
        start_tag(root_);
    }

    void write_meta(const meta_record& record) {
        new_line(2);
        put("<meta");
        put_attribute("name", record.name.view());
        put_attribute("http-equiv", record.http_equiv.view());
        put_attribute("content", record.content.view());
        put("/>");
    }

    void write_resources(embedding_level level) {
        document_.assign_resource_ids();
        const std::vector<tool::string> urls = document_.resource_urls();
        for (auto url = urls.rbegin(); url != urls.rend(); ++url) {
            if (gfx::image* image = document_.find_image(*url); image && is_embedded(*url, level) && gives(*url))
                write_resource(*image);
        }
    }

    bool gives(const tool::string& url) const { return !gives_ || gives_(url); }

    void write_resource(gfx::image& image) {
        const auto [bytes, mime_type] = image.encoded_bytes();
        if (bytes.empty() || !mime_type)
            return;
        new_line(2);
        put("<script");
        put_attribute("type", embedded_resource_type);
        put_attribute("content-type", mime_type);
        put_attribute("content-disposition", tool::wide_url(image.url()).view());
        put_attribute("id", image.id().view());
        put(">");
        new_line(0);
        tool::base64_encode(bytes, out_);
        new_line(2);
        put("</script>");
    }

    void write_tail() {
        if (root_.tag() == tag::body)
            new_line(0);
        end_tag(root_.tag());
        new_line(0);
        put("</html>");
    }

    // Elements

    /// Up to the end of `container`, or without one of the range.
    void write_children(const element* container) {
        space_count_ = 0;
        while (position().element && !is_at_end_of(container)) {
            if (position().at_start())
                write_in_own_list(*position().element, container);
            else if (position().element->accepts_text() && holds_no_character(*position().element))
                write_text_block(*position().element);
            else if (position().element->accepts_text())
                write_bare_text(*position().element);
            walker_.next();
        }
    }

    /// A range that starts inside a list brings the list with the items that it holds whole, so that they stay items.
    void write_in_own_list(element& node, const element* container) {
        element* list = node.parent();
        if (!list || list == container || !is_list(list->tag()))
            return write_element(node);
        new_line(level_of(*list));
        start_tag(*list);
        after_bare_text_ = false;
        write_children(list);
        end_tag(list->tag());
    }

    void write_element(element& node) {
        if (node.accepts_text())
            write_text_block(node);
        else if (node.kind() == element_kind::table)
            write_table(node, false);
        else if (&node != &root_)
            write_container(node);
    }

    /// Whether the range holds none of the characters of a block that it starts in, ends in or holds.
    bool holds_no_character(const element& block) const {
        const int from = position().element == &block ? std::max(position().offset, 0) : 0;
        const int to = end_.element == &block ? end_.offset : block.last_index() + 1;
        return from >= to;
    }

    void write_text_block(element& block) {
        const bool is_anonymous = block.tag() == tag::text;
        const bool is_only_child = block.parent()->child_count() == 1;
        const bool is_empty = holds_no_character(block);
        if (is_anonymous && !after_bare_text_ && (!is_empty || is_only_child))
            return write_bare_text(block);

        // A DIV reads back as an anonymous paragraph. It keeps one apart from the text before it, and an empty one in
        // being. The filling of an empty paragraph is trimmed when it is read. A range that starts at the end of a
        // paragraph, or ends at the start of one, has an empty part of it, which brings the paragraph break along.
        const tag id = is_anonymous ? tag::div : block.tag();
        new_line(level_of(block));
        start_tag(id, is_anonymous ? dom::attribute_list() : block.get_attributes());
        write_characters(block, text_mode::flowing);
        set_format({});
        if (is_empty)
            put(is_anonymous ? "<br/>" : " ");
        end_tag(id);
    }

    void write_bare_text(const element& block, bool closed = false) {
        write_characters(block, text_mode::flowing, closed);
        set_format({});
        after_bare_text_ = true;
    }

    void write_container(element& container) {
        new_line(level_of(container));
        start_tag(container, container.children().empty() ? "/>" : ">");
        after_bare_text_ = false;
        walker_.next();
        if (container.children().empty())
            return;
        if (is_preformatted(container.tag()))
            write_lines(container, text_mode::preformatted);
        else
            write_children(&container);
        end_tag(container.tag());
    }

    /// The text of a PRE or PLAINTEXT, without the tags of the elements in it.
    void write_lines(const element& container, text_mode mode) {
        // The reader drops a line end after the start tag, and makes no line of what follows the last one.
        const element* first = container.child_at(0);
        const bool at_first = position().element == first || position().element == &container;
        if (mode != text_mode::flowing && at_first && container.child_count() > 1 && first->is_empty())
            put(line_end);
        space_count_ = 0;
        for (; is_inside(container); walker_.next()) {
            const tool::handle<element> line = position().element;
            if (!line->accepts_text())
                continue;
            write_characters(*line, mode);
            const bool is_last = line->parent() == &container && line->index() == container.last_index();
            const bool ends_raw_text = mode == text_mode::raw && is_last && (!line->is_empty() || line->index() == 0);
            if (position().element && !ends_raw_text)
                put(line_end);
        }
        set_format({});
    }

    /// Only the cells that the walker enters are written. As a cell range the table lies between fragment markers.
    void write_table(const element& table, bool is_cell_range) {
        const int level = level_of(table);
        new_line(level);
        start_tag(table);
        if (is_cell_range)
            put(start_fragment_marker);

        const element* open_row = nullptr;
        for (; is_inside(table); walker_.next()) {
            const tool::handle<element> cell = position().element;
            if (!position().at_start() || cell->kind() != element_kind::cell)
                continue;
            if (cell->parent() != open_row) {
                if (open_row)
                    end_tag(tag::tr);
                open_row = cell->parent();
                new_line(level + 1);
                start_tag(*open_row);
            }
            new_line(level + 2);
            write_cell(*cell);
        }
        if (open_row)
            end_tag(tag::tr);
        if (is_cell_range)
            put(end_fragment_marker);
        end_tag(tag::table);
    }

    /// A paragraph that is all of a cell is written without its tags.
    void write_cell(const element& cell) {
        start_tag(cell);
        after_bare_text_ = false;
        walker_.next();
        if (cell.child_count() == 1 && cell.child_at(0)->accepts_text()) {
            write_bare_text(*cell.child_at(0), true);
            walker_.next();
        } else {
            write_children(&cell);
        }
        end_tag(cell.tag());
    }

    // Characters

    /// From the walker's position to the end of the block. `closed`: a tag follows the characters, or the range goes on
    /// past them.
    void write_characters(const element& block, text_mode mode, bool closed = true) {
        bool ends_in_break = false;
        for (; position().element == &block; walker_.next()) {
            if (mode != text_mode::raw && walker_.range().writes_full_document()) {
                if (walker_.at_selection_start())
                    put(start_selection_marker);
                if (walker_.at_selection_end())
                    put(end_selection_marker);
            }
            if (position().at_end())
                break;
            if (!position().has_char())
                continue;
            const int offset = position().offset;
            ends_in_break = block.char_at(offset) == line_break_char && !block.format_at(offset).is_object();
            mode == text_mode::raw ? write_raw_char(block) : write_char(block, mode);
        }
        // The reader takes the last line break of a paragraph for none, as a browser shows it; a second one keeps the
        // empty line that it ends with. A range that ends there without a tag after it ends in that line break, which
        // is kept.
        const bool writes_end = position().element == &block || closed;
        if (ends_in_break && writes_end && mode != text_mode::raw)
            put("<br/>");
    }

    void write_raw_char(const element& block) {
        const wchar_t unit = block.char_at(position().offset);
        if (unit == line_break_char || unit == L'\n')
            put(line_end);
        else if (!block.format_at(position().offset).is_object())
            put(unit);
    }

    void write_char(const element& block, text_mode mode) {
        const int offset = position().offset;
        const wchar_t unit = block.char_at(offset);
        set_format(block.format_at(offset));
        if (unit == L' ') {
            // The reader trims the ends of a paragraph, and what is copied becomes one; it also drops a space that
            // follows a line break, in preformatted text too.
            const bool is_at_edge = position() == start_ || bookmark{position().element, offset + 1} == end_ ||
                                    offset == block.last_index();
            const bool follows_break =
                offset > 0 && block.char_at(offset - 1) == line_break_char && !block.format_at(offset - 1).is_object();
            const bool is_plain =
                mode == text_mode::preformatted ? !follows_break : space_count_ == 0 && !is_at_edge && !follows_break;
            ++space_count_;
            return put(is_plain ? " " : "&nbsp;");
        }
        if (unit == L'\n')
            return put(mode == text_mode::preformatted ? line_end : "");

        space_count_ = 0;
        // Outside preformatted text only a reference keeps a tab when it is read.
        if (unit == tab_char && mode == text_mode::flowing)
            return put("&#9;");
        if (const element* object = block.element_at(offset))
            start_tag(*object, "/>");
        else if (unit == line_break_char)
            put("<br/>");
        else
            put_escaped({&unit, 1});
    }

    /// The second field is the outer one: a link goes around bold text.
    void set_format(format_word wanted) {
        const bool outer_changes = wanted.format_b != format_.format_b;
        if (!outer_changes && wanted.format_a == format_.format_a)
            return;
        close_format(format_.format_a);
        if (outer_changes) {
            close_format(format_.format_b);
            open_format(wanted.format_b);
        }
        open_format(wanted.format_a);
        format_ = wanted;
    }

    void open_format(int index) {
        if (const attribute_holder* entry = document_.format_entry(index))
            start_tag(entry->tag(), entry->attributes());
    }

    void close_format(int index) {
        if (const attribute_holder* entry = document_.format_entry(index))
            end_tag(entry->tag());
    }

    caret_walker& walker_;
    const bookmark start_, end_;
    document& document_;
    element& root_;
    const image_giving& gives_;
    tool::ustring_sink out_;
    /// The character formats whose tags are open.
    format_word format_;
    /// The spaces just written.
    int space_count_ = 0;
    /// The last thing written was a paragraph without tags, which another one would run into.
    bool after_bare_text_ = false;
};

} // namespace

tool::string write_document(caret_walker& walker, std::string_view generator, embedding_level level,
                            const image_giving& gives) {
    const bookmark end = walker.to_end();
    const bookmark start = walker.first();
    if (!start.is_attached())
        return {};
    if (start == end)
        walker.set_position({});
    return html_writer(walker, start, end, gives).write(generator, level);
}

bool write_file(const tool::string& path, std::string_view bytes) {
    std::FILE* file = _wfopen(tool::wide_url(path).c_str(), L"wb+");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace richtext
