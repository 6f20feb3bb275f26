/*
 * Walks a range of the tree place by place and writes it as markup, as plain text or as a
 * clipboard fragment. A position_walker yields the opening of an element, its characters and its
 * closing, and each kind of place goes to its own writer. The markup writers share one depth by
 * reference, which a block-level opening tag raises and its closing tag lowers, so they have to be
 * called in tree order. Plain text has no depth: a separator function picks what follows each
 * closed element.
 */
#include "dom/html_writer.h"

#include "dom/control_element.h"
#include "tool/text_sink.h"

namespace dom::html_writer {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr wchar_t no_break_space = 0xA0;

// Text elements and unknown elements get no tags, but the walk still passes through them, so their
// characters and children are written.
bool is_written(html::tag tag) {
    return tag != html::tag::unknown && tag != html::tag::text;
}

bool holds_only_text_child(const element& parent) {
    return parent.children.size() == 1 && parent.children[0] && parent.children[0]->tag == html::tag::text;
}

bool has_content(const element& source) {
    return !source.text().empty() || !source.children.empty();
}

/// Where white space is kept, a line end and tabs before the closing tag would read back as one more line: each line
/// of a PRE already ends with its own line end.
bool closes_on_new_line(element& source) {
    // A DIV with two block children closes on a line of its own; one that holds a single text
    // child closes right behind the text, as in <div>abc</div>.
    if (source.is_text_block() || source.is_inline_tag() || holds_only_text_child(source) ||
        source.preserves_white_space())
        return false;
    return has_content(source);
}

/// A reader drops the line end right after a PRE's start tag, so one is written there: a first line that is empty
/// then reads back as one.
bool opens_with_line_end(const element& source) {
    return source.tag == html::tag::pre && has_content(source);
}

void start_line(tool::text_sink& sink, int depth) {
    sink.write_bytes(line_end);
    // The depth must not be negative: as a string length it would turn into a huge number.
    // write_close_tag stops it at 0 for this reason.
    sink.write_bytes(std::string(depth, '\t'));
}

void write_attribute(tool::text_sink& sink, const attribute_pair& attribute) {
    sink.write_bytes(" ");
    sink.write_bytes(html::attribute_name(attribute.atom));
    sink.write_bytes("=\"");
    // A no-break space is passed as normal text and becomes &nbsp;, while other units are passed
    // as preformatted. A line feed in a value so stays a line end instead of turning into a space,
    // and a carriage return is dropped instead of becoming a <br/> inside the quotes.
    for (const wchar_t unit : attribute.text)
        write_char(sink, unit, unit != no_break_space);
    sink.write_bytes("\" ");
}

/// A line break of the text's own, as a BR makes, stays a BR where white space is kept too: written as nothing it
/// would be lost, and as a line end it would read back as the end of one of the block's lines.
void write_text_char(tool::text_sink& sink, element& source, wchar_t unit) {
    const bool preformatted = source.preserves_white_space();
    if (unit == L'\r' && preformatted)
        sink.write_bytes("<br/>");
    else
        write_char(sink, unit, preformatted);
}

void write_markup_at(tool::text_sink& sink, const bookmark& place, int& depth) {
    element& source = *place.element;
    if (place.is_opening())
        write_open_tag(source, sink, depth);
    else if (place.is_closing())
        write_close_tag(source, sink, depth);
    else if (place.is_char_position())
        write_text_char(sink, source, source.char_at(place.offset));
}

// Nothing is escaped here, and a line feed goes out as it is; just the break of a BR and the
// no-break space are replaced.
void write_plain_char(tool::text_sink& sink, wchar_t unit) {
    if (unit == L'\r')
        sink.write_bytes(line_end);
    else if (unit == no_break_space)
        sink.write_bytes(" ");
    else
        sink.write_units({&unit, 1});
}

bool is_paragraph(element& source) {
    return source.is_text_block() && source.computed_style().display == css::display::block;
}

std::string_view separator_in_pre_text(element& closed) {
    // The line end separates paragraphs and doesn't end them: three in one parent come out as A,
    // line end, B, line end, C, with none after C.
    return is_paragraph(closed) && !closed.is_last_child() ? line_end : "";
}

std::string_view separator_in_text(element& closed) {
    if (holds_only_text_child(closed))
        return closed.is_last_child() ? "\t" : "";
    if (is_paragraph(closed))
        return separator_in_pre_text(closed);
    return closed.tag == html::tag::tr || closed.preserves_white_space() ? line_end : "";
}

void write_plain(tool::text_sink& sink, position_walker& walker, std::string_view (*separator)(element& closed)) {
    // The reference follows the walker, so each step of the loop changes what `place` shows.
    for (const bookmark& place = walker.to_start(); place; walker.next()) {
        if (place.is_char_position())
            write_plain_char(sink, walker.char_at());
        else if (place.is_closing())
            sink.write_bytes(separator(*place.element));
    }
}

/// The elements that are open at `place` below `limit`, innermost first.
std::vector<element*> open_elements(const bookmark& place, const element* limit) {
    std::vector<element*> chain;
    for (element* node = place.element; node && node != limit; node = node->parent) {
        // An element is not yet open at its own opening place. For the start of a range, the walk
        // itself writes that tag, and counting it here would write it twice.
        if (node != place.element || !place.is_opening())
            chain.push_back(node);
    }
    return chain;
}

} // namespace

void write_char(tool::text_sink& sink, wchar_t unit, bool preformatted) {
    // `preformatted` matters for line ends, breaks and no-break spaces; the markup characters are
    // escaped either way, and a zero unit writes nothing.
    switch (unit) {
    case 0: break;
    case L'\n': sink.write_bytes(preformatted ? line_end : " "); break;
    case L'\r': sink.write_bytes(preformatted ? "" : "<br/>"); break;
    case L'"': sink.write_bytes("&quot;"); break;
    case L'&': sink.write_bytes("&amp;"); break;
    case L'<': sink.write_bytes("&lt;"); break;
    case L'>': sink.write_bytes("&gt;"); break;
    case no_break_space: sink.write_bytes(preformatted ? " " : "&nbsp;"); break;
    default: sink.write_units({&unit, 1});
    }
}

void write_open_tag(element& source, tool::text_sink& sink, int& depth) {
    if (!is_written(source.tag))
        return;
    // Inline tags neither start a line nor change the depth. At depth 2 a DIV starts a line with
    // two tabs and leaves 3 for its children; a void element leaves 2, since write_close_tag
    // returns early for it and would never lower the depth again.
    if (!source.is_inline_tag()) {
        start_line(sink, depth);
        depth += source.is_void() ? 0 : 1;
    }
    sink.write_bytes("<");
    sink.write_bytes(html::tag_name(source.tag));
    for (const attribute_pair& attribute : source.attributes)
        write_attribute(sink, attribute);
    sink.write_bytes(source.is_void() ? "/>" : ">");
    if (opens_with_line_end(source))
        sink.write_bytes(line_end);
}

void write_close_tag(element& source, tool::text_sink& sink, int& depth) {
    // Has to come before the test for written tags: a text element has no closing tag, yet its
    // line in a PRE must end.
    if (source.tag == html::tag::text && source.preserves_white_space())
        sink.write_bytes(line_end);
    if (source.is_void() || !is_written(source.tag))
        return;
    // Lowered before the line starts, so that the closing tag stands under its opening tag. A
    // range that begins inside an element can close more than it opened, hence the floor of 0.
    if (!source.is_inline_tag())
        depth = std::max(depth - 1, 0);
    if (closes_on_new_line(source))
        start_line(sink, depth);
    sink.write_bytes("</");
    sink.write_bytes(html::tag_name(source.tag));
    sink.write_bytes(">");
}

void write_markup(tool::text_sink& sink, position_walker& walker) {
    int depth = 0;
    for (const bookmark& place = walker.to_start(); place; walker.next()) {
        // Jumps to the end of a service element, and the loop's own step goes on from there, so
        // neither its tags nor its content are written.
        if (place.is_opening() && place.element->tag == html::tag::service)
            walker.set_position(place.element->end_bookmark());
        else
            write_markup_at(sink, place, depth);
    }
}

void write_text(tool::text_sink& sink, position_walker& walker) {
    write_plain(sink, walker, separator_in_text);
}

void write_pre_text(tool::text_sink& sink, position_walker& walker) {
    write_plain(sink, walker, separator_in_pre_text);
}

void write_range_text(tool::text_sink& sink, const bookmark& start, const bookmark& end) {
    position_walker walker(start, end);
    write_text(sink, walker);
}

void write_range_fragment(tool::text_sink& sink, const bookmark& start, const bookmark& end) {
    const element* limit = common_ancestor(start.element, end.element);
    int depth = 0;
    // The list runs from the innermost element outwards, so the start tags are written in reverse
    // and the end tags below in list order. With a range from a B in one P to a second P of the
    // same DIV, <p><b> goes before the start comment and </p> after the end comment; the DIV is
    // the limit and is left out.
    const std::vector<element*> opened = open_elements(start, limit);
    std::for_each(opened.rbegin(), opened.rend(), [&](element* node) { write_open_tag(*node, sink, depth); });

    sink.write_bytes("<!--StartFragment-->");
    for (position_walker walker(start, end); walker.position(); walker.next())
        write_markup_at(sink, walker.position(), depth);
    sink.write_bytes("<!--EndFragment-->");

    for (element* node : open_elements(end, limit))
        write_close_tag(*node, sink, depth);
}

} // namespace dom::html_writer

namespace dom {

void element::write_markup(tool::text_sink& sink, bool outer) {
    // A style may rewrite the text, and with it the range.
    computed_style();
    position_walker walker(*this, outer);
    html_writer::write_markup(sink, walker);
}

void element::write_text(tool::text_sink& sink) {
    // Preformatted content uses the separator that adds line ends just between paragraphs;
    // otherwise table rows and elements that keep white space end a line too.
    const auto write =
        computed_style().white_space == css::white_space::pre ? html_writer::write_pre_text : html_writer::write_text;
    position_walker walker(*this, false);
    write(sink, walker);
}

void control_element::write_text(tool::text_sink& sink) {
    // A control with a text of its own writes that in place of its children, with the same
    // replacements as other plain text.
    if (text().empty())
        return block::write_text(sink);
    for (const wchar_t unit : text())
        html_writer::write_plain_char(sink, unit);
}

tool::ustring element::inner_text() {
    tool::ustring_sink sink;
    write_text(sink);
    return sink.text();
}

} // namespace dom
