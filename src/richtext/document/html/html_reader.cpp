/*
 * Reads HTML by recursive descent: the scanner hands out tokens, and the routines turn those of an
 * element into calls on the builder, which fills the document. A routine that meets a token of an
 * outer element pushes it back and returns, so the token climbs until a caller claims it; the
 * stack of open tags tells which end tags have such a caller. The entry functions set marks at
 * byte offsets, which become bookmarks while the text around them is built. A fragment's range is
 * then widened until it cuts no table grid.
 */
#include "richtext/document/html/html_reader.h"

#include "richtext/document/html/html_builder.h"
#include "richtext/document/html/html_scanner.h"
#include "richtext/document/html/markers.h"

#include <algorithm>

namespace richtext {
namespace {

/// Block tags below this many open ones are ignored, which bounds the depth of the tree and of every walk over it.
constexpr std::size_t max_open_tags = 600;

// The start tags that end a container whose own end tag is optional.
constexpr tag cell_terminators[] = {tag::tr, tag::th, tag::td, tag::caption};
constexpr tag definition_terminators[] = {tag::dd, tag::dt};
// The blocks that an item can't hold, which stand after it.
constexpr tag blocks_beside_items[] = {tag::ul,       tag::ol,  tag::blockquote, tag::legend,
                                       tag::fieldset, tag::pre, tag::hr,         tag::table};

bool contains(std::span<const tag> tags, tag id) {
    return std::ranges::find(tags, id) != tags.end();
}

bool is_start(html_token token) {
    return token == html_token::start_tag || token == html_token::empty_tag;
}

bool is_inline(tag id) {
    return tag_category(id) == category::inline_ || tag_category(id) == category::phrase;
}

bool is_paragraph(tag id) {
    return id == tag::p || id == tag::dt || id == tag::li || (id >= tag::h1 && id <= tag::address);
}

/// The field of the format word that a tag sets; null for a tag that is no character format.
int format_word::*format_field(tag id) {
    // Both range tests lean on the order of the enumerators. The two groups set different fields,
    // so STRONG inside A leaves both in effect.
    if (id >= tag::tt && id <= tag::strong)
        return &format_word::format_a;
    return (id >= tag::dfn && id <= tag::cite) || id == tag::a ? &format_word::format_b : nullptr;
}

/// Each routine starts after the start tag of its element, and reads until that element ends. A token that belongs to
/// an element further out is pushed back.
class html_reader {
public:
    html_reader(document& target, std::string_view html, bool is_utf8)
        : document_(target), builder_(target), scanner_(html, is_utf8) {}

    // The callback keeps a reference to `target` and runs during a later read, so `target` must
    // live until reading is done.
    void mark(std::size_t offset, bookmark& target) {
        scanner_.set_mark(offset, [this, &target] { builder_.mark_position(target); });
    }

    void read_document() {
        for (html_token token; next(token);) {
            if (is_start(token) && current() == tag::html)
                read_html();
            else if (is_start(token) && current() == tag::plaintext)
                read_body();
            else if (token == html_token::text || (is_start(token) && current() != tag::unknown))
                read_implied_body();
        }
    }

    void read_first_element() {
        for (html_token token; next(token);) {
            if (is_start(token))
                return current() == tag::html ? read_html() : read_implied_body();
        }
    }

private:
    // At the end of the input the scanner answers `end` each time it is asked, so all nested loops
    // finish in turn, and the containers they opened still get their end_element.
    bool next(html_token& token) { return (token = scanner_.next_token()) != html_token::end; }
    // After text or spaces this is still the tag that was read last, so test the token before
    // relying on it.
    tag current() const { return scanner_.tag(); }
    const dom::attribute_list& attributes() const { return scanner_.attributes(); }
    tool::ustring attribute(std::string_view name) const { return attributes().get(dom::attribute_name_atom(name)); }
    bool is_end_of(html_token token, tag id) const { return token == html_token::end_tag && current() == id; }

    // The frame of the document

    void read_html() {
        for (html_token token; next(token) && !is_end_of(token, tag::html);) {
            if (token == html_token::text)
                return read_implied_body();
            if (!is_start(token))
                continue;
            switch (current()) {
            case tag::unknown: break;
            case tag::body:
            case tag::plaintext: read_body(); break;
            case tag::basefont:
            case tag::base:
            case tag::style:
            case tag::script: read_head_element(); break;
            case tag::head: read_head(); break;
            case tag::meta: read_meta(); break;
            default: read_implied_body();
            }
        }
    }

    void read_head() {
        for (html_token token; next(token) && !is_end_of(token, tag::head);) {
            if (!is_start(token))
                continue;
            switch (current()) {
            case tag::body: return scanner_.push_back();
            case tag::title: document_.set_title(read_text()); break;
            case tag::meta: read_meta(); break;
            default: read_head_element();
            }
        }
    }

    void read_head_element() {
        if (current() == tag::style) {
            scanner_.skip_style();
        } else if (current() == tag::script) {
            // Taken out of the input before the type is looked at, so a script of any other type
            // is skipped as well.
            const std::string_view body = scanner_.read_script_body();
            if (tool::equals_ignore_case(attributes().get(html::attr::type).view(), embedded_resource_type))
                document_.load_resource(attributes().get_narrow(html::attr::id), attribute("content-disposition"),
                                        body);
        }
    }

    void read_meta() {
        meta_record record = {attributes().get(html::attr::name), attribute("http-equiv"), attribute("content")};
        if (!tool::equals_ignore_case(record.http_equiv.view(), "content-type"))
            return document_.add_meta(std::move(record));

        constexpr std::string_view key = "charset=";
        const tool::string content = tool::string::from_wide(record.content.view()).lower_cased();
        // In `text/html; charset=ISO-8859-1` the key is found at 11, so the name starts at 19 and
        // runs to the end of the value. It applies only to bytes not yet read.
        if (const int at = content.find(key); at >= 0)
            scanner_.set_charset(tool::trim(content.view().substr(at + key.size())));
    }

    void read_body() {
        builder_.begin_body(current(), attributes());
        if (current() == tag::plaintext)
            read_preformatted(scan_mode::raw);
        else
            read_container();
        builder_.end_element();
    }

    /// It ends at a stray end tag of the last tag that was read before it.
    void read_implied_body() {
        // The token that showed the body to be missing is its first content, so read_content has
        // to get it once more.
        scanner_.push_back();
        builder_.begin_body(tag::body, {});
        read_container();
        builder_.end_element();
    }

    // Containers and paragraphs

    void read_container(std::span<const tag> terminators = {}) {
        open_tags_.push_back(current());
        read_content(current(), terminators);
        open_tags_.pop_back();
    }

    // Text and inline tags directly in a container are gathered into an implied text block, which
    // lasts until the next block tag. The start tags in `terminators` count only here, not in
    // containers nested further in.
    void read_content(tag own, std::span<const tag> terminators) {
        bool in_implied_block = false;
        for (html_token token; next(token);) {
            const bool is_tag = is_start(token) || token == html_token::end_tag;
            if (is_tag && tag_category(current()) == category::block) {
                // Comes before any decision about the tag, since even a block tag that is then
                // ignored parts the text on its two sides.
                if (std::exchange(in_implied_block, false))
                    builder_.end_block();
                if (is_end_of(token, own))
                    return;
                // An end tag that an outer container waits for is handed back; one without a match
                // is ignored below. For TABLE, TR, TD, text, /TABLE the stack holds table, tr and
                // td, so /TABLE goes back, read_row closes the cell and passes it on too, and
                // read_table ends with it. A start tag goes back only if it is a terminator, as TD
                // is within a TD.
                if (contains(is_start(token) ? terminators : open_tags_, current()))
                    return scanner_.push_back();
                if (is_start(token))
                    read_block(token);
                continue;
            }
            if (!in_implied_block && (token == html_token::text || (is_start(token) && is_inline(current())))) {
                builder_.begin_block(tag::text);
                in_implied_block = true;
            }
            // Spaces outside a block are dropped, but a tag that opened none is still passed on,
            // so that read_inline can take out a SCRIPT or STYLE.
            if (in_implied_block || is_tag)
                read_inline(token);
        }
    }

    void read_block(html_token token) {
        const tag id = current();
        if (open_tags_.size() > max_open_tags)
            return;
        if (is_paragraph(id))
            return read_paragraph();
        switch (id) {
        case tag::ul:
        case tag::ol:
        case tag::blockquote:
        case tag::legend:
        case tag::fieldset:
        case tag::pre:
            builder_.begin_container(id, attributes());
            id == tag::pre ? read_preformatted(scan_mode::preformatted) : read_container();
            builder_.end_element();
            break;
        case tag::hr: builder_.add_rule(attributes()); break;
        case tag::table: read_table(); break;
        case tag::widget: skip_element(token); break;
        case tag::dd: read_container(definition_terminators); break;
        // The content is read in place by the caller, which ignores the end tag because no stack
        // entry matches it.
        case tag::form: break;
        default: read_container();
        }
    }

    /// An item whose content starts with a block keeps its place, and its number, in the list: it takes the text of a
    /// first paragraph, and stands empty before a block that it can't hold.
    void read_paragraph() {
        const tag own = current();
        // The end tag to wait for, which changes once an item takes in a P. In a list with LI, P,
        // a, /P, b, /LI the item ends at /P with the text a, b becomes an implied block beside it,
        // and /LI matches nothing.
        tag end = own;
        builder_.begin_block(own, attributes());
        for (html_token token; next(token) && !is_end_of(token, end);) {
            if ((is_start(token) || token == html_token::end_tag) && tag_category(current()) == category::block) {
                if (own == tag::li && is_start(token) && !builder_.holds_content()) {
                    if (current() == tag::p && end == own) {
                        builder_.drop_spaces();
                        end = tag::p;
                        continue;
                    }
                    // No character has arrived to make the item, so it is made here: LI, UL yields
                    // an empty item followed by the inner list.
                    if (contains(blocks_beside_items, current()))
                        builder_.open_block();
                }
                // Any block tag ends a paragraph, and read_content decides what it means. Thus P,
                // a, P, b gives two paragraphs without a /P.
                scanner_.push_back();
                break;
            }
            read_inline(token);
        }
        builder_.end_block();
    }

    /// Every line is a text block. Block tags, SCRIPT and STYLE have no effect here.
    void read_preformatted(scan_mode mode) {
        const tag own = current();
        scanner_.set_mode(mode);
        builder_.begin_block(tag::text);
        // True until the first line end. A first line with text has had its block made by that
        // text, so only an empty one goes without. Later empty lines need open_block: PRE, line
        // end, line end, x gives an empty line and then x.
        bool at_start = true;
        for (html_token token; next(token);) {
            // In raw mode the scanner makes no tags, and a '<' starts a new text run. The end tag
            // therefore arrives as a run of its own, which has to match letter for letter and be
            // followed by white space, another '<', a mark or the end of the input.
            if (is_end_of(token, own) ||
                (mode == scan_mode::raw && token == html_token::text && scanner_.text() == L"</plaintext>")) {
                builder_.end_block();
                break;
            }
            if (token == html_token::newline) {
                // A line end directly after the start tag makes no line.
                if (!std::exchange(at_start, false))
                    builder_.open_block();
                builder_.end_block();
            } else if (!is_start(token) || is_inline(current())) {
                read_inline(token);
            }
        }
        scanner_.set_mode(scan_mode::normal);
    }

    /// One token that is no block tag.
    void read_inline(html_token token) {
        if (token == html_token::text)
            return builder_.add_text(scanner_.text());
        if (token == html_token::space)
            return builder_.add_space(scanner_.text());
        if (const auto field = format_field(current()))
            return is_start(token) ? builder_.begin_format(field, current(), attributes())
                                   : builder_.end_format(field, current());
        if (!is_start(token))
            return;
        switch (current()) {
        case tag::br: builder_.add_line_break(); break;
        case tag::img: builder_.add_image(attributes()); break;
        case tag::select: skip_element(token); break;
        case tag::textarea: read_text(); break;
        default: read_head_element();
        }
    }

    /// The text up to the next end tag of a known element.
    tool::ustring read_text() {
        const tag own = current();
        tool::ustring text;
        for (html_token token; next(token) && !is_end_of(token, own);) {
            if (token == html_token::text) {
                text += scanner_.text();
            } else if (token == html_token::space || token == html_token::newline) {
                text += L' ';
            } else if (token == html_token::end_tag && current() != tag::unknown) {
                // Keeps an unclosed element from swallowing what follows: for HEAD, TITLE, x,
                // /HEAD the title is x, and read_head still gets its end tag.
                scanner_.push_back();
                break;
            }
        }
        return text;
    }

    void skip_element(html_token token) {
        const tag own = current();
        if (token == html_token::empty_tag)
            return;
        while (next(token) && !is_end_of(token, own)) {
        }
    }

    // Tables

    void read_table() {
        open_tags_.push_back(tag::table);
        builder_.begin_table(attributes());
        for (html_token token; next(token) && !is_end_of(token, tag::table);) {
            if (!is_start(token) || !contains(cell_terminators, current()))
                continue;
            // A cell outside a row implies one, which takes the cell's attributes.
            if (current() != tag::tr)
                scanner_.push_back();
            read_row();
        }
        builder_.end_element();
        open_tags_.pop_back();
    }

    /// A caption has its row to itself.
    void read_row() {
        const bool is_caption = current() == tag::caption;
        open_tags_.push_back(tag::tr);
        builder_.begin_row(attributes());
        for (html_token token; next(token) && !is_end_of(token, tag::tr) && !is_end_of(token, tag::caption);) {
            // A caption in an ordinary row goes back to read_table, which pushes it back once more
            // and calls read_row anew, now with `is_caption` set. There the same token must open
            // the cell; taken for a row start again, it would go back and forth forever.
            const bool starts_row =
                is_start(token) && (current() == tag::tr || (current() == tag::caption && !is_caption));
            if (starts_row || is_end_of(token, tag::table)) {
                scanner_.push_back();
                break;
            }
            if (is_start(token) && contains(cell_terminators, current())) {
                builder_.begin_cell(current(), attributes());
                // Besides its own end tag, a terminator or an outer end tag ends the cell. That
                // token comes round again, so the cell has to be closed before the next one is
                // read.
                read_container(cell_terminators);
                builder_.end_element();
                if (is_caption)
                    break;
            }
        }
        builder_.end_element();
        open_tags_.pop_back();
    }

    document& document_;
    html_builder builder_;
    html_scanner scanner_;
    /// Of the containers being read, innermost last; also of those that make no element.
    std::vector<tag> open_tags_;
};

/// The outermost table around `position` whose grid the range would cut; the two ends meet in `common`.
element* table_cut_at(const bookmark& position, element& common) {
    // `common` is a row when the ends lie in two of its cells. The table above is cut then, so the
    // walk has to include it. When `common` is a cell or lies in one, the tables around that cell
    // are left alone, as the range stays inside it.
    element* limit = common.kind() == element_kind::row ? common.parent() : &common;
    element* outermost = nullptr;
    for (element* node = position.element; node != limit->parent(); node = node->parent()) {
        if (node->kind() == element_kind::table)
            outermost = node;
    }
    return outermost;
}

void widen_to_whole_tables(marked_range& range) {
    element &first = *range.start.element, &last = *range.end.element;
    element& common = &first == &last ? first : *element::common_ancestor(first, last);
    if (element* table = table_cut_at(range.start, common))
        range.start = table->start_position();
    // The end goes behind the table, in its parent: for a table at index 2 that is position 3.
    // `common` still stems from the ends as they were before either moved.
    if (element* table = table_cut_at(range.end, common))
        range.end = {table->parent(), table->index() + 1};
}

} // namespace

marked_range parse_document(document& target, std::string_view html, bool is_utf8) {
    marked_range selection;
    html_reader reader(target, html, is_utf8);
    // A missing marker gives npos, an offset that the cursor never reaches, so its bookmark stays
    // empty. Marks are reported on the way, hence set before reading.
    reader.mark(html.find(start_selection_marker), selection.start);
    reader.mark(html.find(end_selection_marker), selection.end);
    reader.read_document();
    return selection;
}

std::optional<marked_range> parse_fragment(document& target, std::string_view html, std::size_t offset,
                                           std::size_t length) {
    marked_range range;
    html_reader reader(target, html, true);
    if (length != 0) {
        reader.mark(offset, range.start);
        reader.mark(offset + length, range.end);
    }
    reader.read_first_element();

    body_element* root = target.root();
    // Past this test the root has a child to start from, as end_element gives an empty container a
    // text block.
    if (!root)
        return std::nullopt;
    // Without its mark the range starts in the first paragraph, whose text then joins that around the caret.
    if (element* first = root->child_at(0); !range.start.is_attached())
        range.start = first->accepts_text() ? bookmark{first, 0} : first->start_position();
    if (!range.end.is_attached())
        range.end = root->end_position();
    // Runs last, since it needs an element at both ends.
    widen_to_whole_tables(range);
    return range;
}

} // namespace richtext
