/*
 * Stores a parsed declaration in the fields of a style. The entry point looks the property name up
 * in a table and calls the function beside it with the terms; many entries share two templates
 * that pass the first term to the parser of one field, while shorthands split or spread their
 * terms. Parsers write through a reference and answer whether the term fitted. Several
 * declarations can be applied to the same style in turn, so later ones build on what earlier ones
 * left there.
 */
#include "richtext/document/style/declarations.h"

#include "css/properties/property_id.h"
#include "css/values/interned_text.h"
#include "css/values/keyword_text.h"

#include <algorithm>

namespace richtext {
namespace {

using css::term_list;
using id = css::property_id;

template <class T>
using term_parser = bool (*)(T&, const tool::value&);

bool is_only_inherit(term_list terms) {
    return terms.size() == 1 && css::is_inherit_value(terms[0]);
}

// The sheet parser delivers `inherit` as a length term, so it is caught here and stored as the
// colour's own inherit value.
bool parse_color(css::color& color, const tool::value& term) {
    if (!css::is_inherit_value(term))
        return css::parse_color_value(color, term);
    color = css::color_inherit;
    return true;
}

bool parse_family(tool::string& family, const tool::value& term) {
    family = css::is_inherit_value(term) ? css::inherit_string()
                                         : css::intern_font_family(tool::string::from_wide(term.to_text()));
    return true;
}

/// A property that reads its first term into one field.
template <auto Field, auto Parse>
void set_field(style& s, term_list terms) {
    Parse(s.*Field, terms[0]);
}

template <auto Field, std::size_t Side, auto Parse>
void set_side(style& s, term_list terms) {
    Parse((s.*Field)[Side], terms[0]);
}

/// One to four terms, in the order top, right, bottom, left.
template <class T>
void set_box(four_sides<T>& box, term_list terms, term_parser<T> parse) {
    // A lone term is parsed into the left side and spread only if accepted, so that a refused one
    // leaves the other sides alone.
    if (terms.size() == 1) {
        if (parse(box[side::left], terms[0]))
            box = all_sides(box[side::left]);
    } else if (terms.size() <= 4) {
        // Two terms `1px 2px` give 1px at top and bottom and 2px at the sides; a third replaces
        // the bottom, and left still follows the second. Each term is judged alone, so a refused
        // one affects only the sides that it feeds. Five or more change nothing.
        parse(box[side::top], terms[0]);
        parse(box[side::right], terms[1]);
        parse(box[side::bottom], terms[terms.size() > 2 ? 2 : 0]);
        parse(box[side::left], terms[terms.size() > 3 ? 3 : 1]);
    }
}

void set_padding(style& s, term_list terms) {
    set_box(s.paddings, terms, css::parse_length_value);
    // Unlike the other shorthands, a single term that is refused still spreads the left side.
    if (terms.size() == 1)
        s.paddings = all_sides(s.paddings[side::left]);
}

void set_border_color(style& s, term_list terms) {
    const auto is_color = [](const tool::value& term) {
        css::color ignored;
        return parse_color(ignored, term);
    };
    // Two terms count only when both are colours; with another number, up to four, each term is
    // judged by itself.
    if (terms.size() != 2 || std::ranges::all_of(terms, is_color))
        set_box(s.border_colors, terms, parse_color);
}

template <std::size_t Side>
void set_border_side(style& s, term_list terms) {
    // Handled apart, because the loop below gives each term to a single field and `inherit` has to
    // reach all three.
    if (is_only_inherit(terms)) {
        s.border_styles[Side] = css::border_style::inherit;
        s.border_widths[Side] = css::length::inherit();
        s.border_colors[Side] = css::color_inherit;
        return;
    }
    // Terms may come in any order: `1px solid red` is sorted out by the first parser that accepts
    // each. Parts that are not named keep their earlier values, and of two widths the later one
    // wins.
    for (const tool::value& term : terms) {
        if (!css::parse_border_style(s.border_styles[Side], term) &&
            !css::parse_length_value(s.border_widths[Side], term))
            parse_color(s.border_colors[Side], term);
    }
}

// The left side is filled first and then copied, so a part that the terms leave out also comes
// from the left: `solid` after a left width of 3px gives all four sides 3px.
void set_border(style& s, term_list terms) {
    set_border_side<side::left>(s, terms);
    s.border_styles = all_sides(s.border_styles[side::left]);
    s.border_widths = all_sides(s.border_widths[side::left]);
    s.border_colors = all_sides(s.border_colors[side::left]);
}

void set_background_color(style& s, term_list terms) {
    // Four terms go to the four corners in order; with any other number only the first counts, and
    // it fills all four.
    if (terms.size() == 4) {
        for (std::size_t corner = 0; corner < s.background_colors.size(); ++corner)
            parse_color(s.background_colors[corner], terms[corner]);
    } else {
        parse_color(s.background_colors[0], terms[0]);
        s.background_colors = all_sides(s.background_colors[0]);
    }
}

void set_background_repeat(style& s, term_list terms) {
    // The first refused term ends the reading, and those accepted before it stay in effect.
    for (const tool::value& term : terms) {
        if (!css::parse_background_repeat(s.background_repeat, term))
            break;
    }
}

void set_list_style(style& s, term_list terms) {
    for (const tool::value& term : terms) {
        if (!css::parse_list_style_position(s.list_style_position, term))
            css::parse_list_style_type(s.list_style_type, term);
    }
}

bool set_system_font(style& s, const tool::value& term) {
    // An unknown name answers false before any field is touched, so `set_font` can go on to read
    // the term as a size. A known one leaves the line height alone.
    const auto font = gfx::system_font(tool::string::from_wide(term.as_text()));
    if (!font)
        return false;
    s.font_family = font->face;
    s.font_size = css::length::px(font->height);
    s.font_weight = font->bold ? css::font_weight_bold : css::font_weight_normal;
    s.font_style = font->italic ? css::font_style::italic : css::font_style::normal;
    return true;
}

void set_font(style& s, term_list terms) {
    if (is_only_inherit(terms)) {
        s.font_family = css::inherit_string();
        s.font_size = s.line_height = css::length::inherit();
        s.font_weight = css::int_inherit;
        s.font_style = css::font_style::inherit;
        return;
    }
    if (terms.size() == 1 && set_system_font(s, terms[0]))
        return;

    // Weight and style may lead in either order and are stored as they are taken off, so they stay
    // even when the rest has too many terms. From `bold 12px serif` two terms remain, which become
    // size and family.
    while (!terms.empty() &&
           (css::parse_font_weight(s.font_weight, terms[0]) || css::parse_font_style(s.font_style, terms[0])))
        terms = terms.subspan(1);
    // What is left is a size, a size and a family, or a size, a line height and a family.
    if (terms.empty() || terms.size() > 3)
        return;
    css::parse_length_value(s.font_size, terms[0]);
    if (terms.size() == 3)
        css::parse_length_value(s.line_height, terms[1]);
    // The family is a single term, since the sheet parser joins names between commas into one
    // text.
    if (terms.size() >= 2)
        parse_family(s.font_family, terms.back());
}

struct property {
    css::property_id id;
    void (*apply)(style&, term_list);
};

constexpr auto length = css::parse_length_value;
constexpr auto color = parse_color;
constexpr auto border_style = css::parse_border_style;

// The first row with a matching id is used, so an id belongs here once; the order is otherwise
// free. `border-style` passes on only its first term: `solid dotted` makes all four sides solid.
constexpr property properties[] = {
    {id::direction, set_field<&style::direction, css::parse_direction>},
    {id::font, set_font},
    {id::font_family, set_field<&style::font_family, parse_family>},
    {id::font_size, set_field<&style::font_size, length>},
    {id::font_style, set_field<&style::font_style, css::parse_font_style>},
    {id::font_weight, set_field<&style::font_weight, css::parse_font_weight>},
    {id::line_height, set_field<&style::line_height, length>},
    {id::text_align, set_field<&style::text_align, css::parse_text_align>},
    {id::text_decoration, [](style& s, term_list terms) { css::parse_text_decoration(s.text_decoration, terms); }},
    {id::text_indent, set_field<&style::text_indent, length>},
    {id::vertical_align, set_field<&style::vertical_align, css::parse_vertical_align>},
    {id::white_space, set_field<&style::white_space, css::parse_white_space>},
    {id::color, set_field<&style::color, color>},

    {id::background_attachment, set_field<&style::background_attachment, css::parse_background_attachment>},
    {id::background_color, set_background_color},
    {id::background_repeat, set_background_repeat},

    {id::border, set_border},
    {id::border_left, set_border_side<side::left>},
    {id::border_top, set_border_side<side::top>},
    {id::border_right, set_border_side<side::right>},
    {id::border_bottom, set_border_side<side::bottom>},
    {id::border_color, set_border_color},
    {id::border_left_color, set_side<&style::border_colors, side::left, color>},
    {id::border_top_color, set_side<&style::border_colors, side::top, color>},
    {id::border_right_color, set_side<&style::border_colors, side::right, color>},
    {id::border_bottom_color, set_side<&style::border_colors, side::bottom, color>},
    {id::border_style, [](style& s, term_list terms) { set_box(s.border_styles, terms.first(1), border_style); }},
    {id::border_left_style, set_side<&style::border_styles, side::left, border_style>},
    {id::border_top_style, set_side<&style::border_styles, side::top, border_style>},
    {id::border_right_style, set_side<&style::border_styles, side::right, border_style>},
    {id::border_bottom_style, set_side<&style::border_styles, side::bottom, border_style>},
    {id::border_width, [](style& s, term_list terms) { set_box(s.border_widths, terms, length); }},
    {id::border_left_width, set_side<&style::border_widths, side::left, length>},
    {id::border_top_width, set_side<&style::border_widths, side::top, length>},
    {id::border_right_width, set_side<&style::border_widths, side::right, length>},
    {id::border_bottom_width, set_side<&style::border_widths, side::bottom, length>},
    {id::border_spacing, set_field<&style::border_spacing, length>},

    {id::margin, [](style& s, term_list terms) { set_box(s.margins, terms, length); }},
    {id::margin_left, set_side<&style::margins, side::left, length>},
    {id::margin_top, set_side<&style::margins, side::top, length>},
    {id::margin_right, set_side<&style::margins, side::right, length>},
    {id::margin_bottom, set_side<&style::margins, side::bottom, length>},
    {id::padding, set_padding},
    {id::padding_left, set_side<&style::paddings, side::left, length>},
    {id::padding_top, set_side<&style::paddings, side::top, length>},
    {id::padding_right, set_side<&style::paddings, side::right, length>},
    {id::padding_bottom, set_side<&style::paddings, side::bottom, length>},

    {id::float_, set_field<&style::float_side, css::parse_float_side>},
    {id::list_style, set_list_style},
    {id::list_style_position, set_field<&style::list_style_position, css::parse_list_style_position>},
    {id::list_style_type, set_field<&style::list_style_type, css::parse_list_style_type>},
    {id::width, set_field<&style::width, length>},
    {id::height, set_field<&style::height, length>},
};

} // namespace

void apply_declaration(style& target, std::string_view property_name, css::term_list terms) {
    const auto found = std::ranges::find(properties, css::property_id_by_name(property_name), &property::id);
    // An empty list is refused here, which lets the setters read their first term without a check.
    if (found != std::end(properties) && !terms.empty())
        found->apply(target, terms);
}

} // namespace richtext
