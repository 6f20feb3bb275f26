/*
 * Spreads the terms of a shorthand declaration over the style fields they belong to, mostly by
 * offering each term to one reader after another until one takes it. A reader answers whether it
 * took the term, so the order of the tests decides which field a term reaches when several would
 * accept it. Background and foreground share one walk over the terms and differ in the layer they
 * fill and in where a colour goes. Results mostly go straight into the style, and nothing is
 * rolled back when a later term is refused.
 */
#include "css/properties/shorthands.h"

#include "css/properties/value_readers.h"
#include "css/values/interned_text.h"
#include "css/values/keyword_text.h"
#include "gfx/font.h"
#include "view/document.h"

namespace css {

namespace {

void inherit_font(dom::style& style) {
    style.font_family = inherit_string();
    style.font_size = style.line_height = length::inherit();
    style.font_style = font_style::inherit;
    style.font_weight = int_inherit;
}

// Leaves the style alone and answers false when there is no system font of that name, which lets
// the caller go on to read the term as a weight, a style or a size. The line height is not among
// the fields set here.
bool parse_system_font(dom::style& style, const tool::value& term) {
    const auto font = gfx::system_font(narrow_text(term));
    if (font) {
        style.font_family = intern_font_family(font->face);
        style.font_size = length::px(font->height);
        style.font_weight = font->bold ? font_weight_bold : font_weight_normal;
        style.font_style = font->italic ? font_style::italic : font_style::normal;
    }
    return font.has_value();
}

/// `take_color` is offered every term that may be a colour, and answers whether it took it.
void parse_layer(dom::image_layer& layer, const declaration& source, const auto& take_color) {
    int positions = 0;
    for (std::size_t index = 0; index < source.terms.size(); ++index) {
        const tool::value& term = source.terms[index];
        length position;
        if (is_url_term(term)) {
            layer.image = source.image_at(narrow_text(term));
        } else if (parse_position_component(position, term)) {
            // For `top right`, the first term gives left 0% and top 50%. The second has both terms
            // read again as a pair, which notices the reversed order and ends with top 0% and left
            // 100%. A third position term is counted but changes nothing.
            if (++positions == 1)
                start_position(layer.position, position);
            else if (positions == 2)
                parse_position_pair(layer.position, source.terms[index - 1], term);
        } else if (!parse_background_attachment(layer.attachment, term) && !take_color(term)) {
            parse_background_repeat(layer.repeat, term);
        }
    }
}

} // namespace

void parse_font_shorthand(dom::style& style, const declaration& source) {
    if (source.is_just(length_keyword::inherit))
        return inherit_font(style);
    term_list terms = source.terms;
    // A lone term that names no system font falls through, so `bold` by itself can still set the
    // weight.
    if (terms.size() == 1 && parse_system_font(style, terms[0]))
        return;

    // Weight and style may come in either order. Dropping a term narrows only this view, not the
    // declaration. Once `bold` is taken from `bold 12px 14px serif`, three terms are left: size,
    // line height and family. From `bold 12px serif` two are left, and the line height keeps its
    // value.
    while (!terms.empty() &&
           (parse_font_weight(style.font_weight, terms[0]) || parse_font_style(style.font_style, terms[0])))
        terms = terms.subspan(1);
    // A weight or style taken above stays set even when the rest is empty or too long to read.
    if (terms.empty() || terms.size() > 3)
        return;

    parse_length_value(style.font_size, terms[0]);
    if (terms.size() == 3)
        parse_length_value(style.line_height, terms[1]);
    if (terms.size() > 1)
        style.font_family = intern_font_family(narrow_text(terms.back()));
}

void parse_background_shorthand(dom::style& style, const declaration& source) {
    auto& corners = style.background_colors;
    std::size_t count = 0;
    parse_layer(style.background_layer, source, [&](const tool::value& term) {
        // The count is tested first, so that the index stays inside the array. Once each corner
        // has had its colour, further ones are refused.
        if (count == corners.size() || !parse_color_value(corners[count], term))
            return false;
        // The first colour goes to every corner and later ones replace their own, so `red blue`
        // gives red, blue, red, red. Filling from a copy keeps the value apart from the elements
        // being overwritten.
        if (++count == 1)
            corners.fill(color{corners[0]});
        return true;
    });
}

void parse_foreground_shorthand(dom::style& style, const declaration& source) {
    parse_layer(style.foreground_layer, source,
                [&](const tool::value& term) { return parse_color_value(style.color, term); });
}

void parse_border_shorthand(dom::style& style, dom::side side, term_list terms) {
    // Inherit counts here only as the sole term, and each of the three fields has its own marker
    // for it.
    if (terms.size() == 1 && is_inherit_value(terms[0])) {
        style.border_styles[side] = border_style::inherit;
        style.border_widths[side] = length::inherit();
        style.border_colors[side] = color_inherit;
        return;
    }
    for (const tool::value& term : terms) {
        if (!parse_border_style(style.border_styles[side], term) &&
            !parse_length_value(style.border_widths[side], term))
            parse_color_value(style.border_colors[side], term);
    }
}

void parse_all_borders_shorthand(dom::style& style, const declaration& source) {
    parse_border_shorthand(style, dom::side::left, source.terms);
    // The copies are made whatever the terms held. With `solid` alone, the width and colour that
    // the left side already had reach the other sides too.
    style.border_styles = dom::sides<border_style>::all(style.border_styles.left);
    style.border_widths = dom::sides<length>::all(style.border_widths.left);
    style.border_colors = dom::sides<color>::all(style.border_colors.left);
}

void parse_outline_shorthand(dom::style& style, const declaration& source) {
    bool has_width = false;
    for (const tool::value& term : source.terms) {
        if (parse_border_style(style.outline_style, term))
            continue;
        // The first length is the width and the next one the offset: `2px solid 4px` gives width
        // 2px and offset 4px. A further length would replace the offset.
        if (parse_length_value(has_width ? style.outline_offset : style.outline_width, term))
            has_width = true;
        else
            parse_color_value(style.outline_color, term);
    }
}

void parse_list_style(dom::style& style, const declaration& source) {
    for (const tool::value& term : source.terms) {
        if (is_url_term(term))
            style.list_style_image = source.image_at(narrow_text(term));
        if (!parse_list_style_position(style.list_style_position, term))
            parse_list_style_type(style.list_style_type, term);
    }
}

void parse_overflow_shorthand(dom::style& style, const declaration& source) {
    overflow code = overflow::unset;
    // The answer needs no check: the local starts as unset, and that is what both axes get if the
    // term is refused.
    parse_overflow(code, source.first());
    style.overflow_x = style.overflow_y = code;
}

void parse_outline_shift(dom::style& style, const declaration& source) {
    if (source.terms.size() > 2)
        return;
    parse_length_value(style.outline_shift_x, source.first());
    // The vertical shift follows the horizontal one even when the single term was refused, so the
    // axes end up equal.
    if (source.terms.size() == 1)
        style.outline_shift_y = style.outline_shift_x;
    else
        parse_length_value(style.outline_shift_y, source.terms[1]);
}

void parse_context_menu(dom::style& style, const declaration& source) {
    const tool::value& term = source.first();
    if (is_none_value(term)) {
        // None is kept as a text, not as an empty field, and the source goes because no address is
        // left for it to belong to.
        style.context_menu_url = style.context_menu_selector = intern_text("none");
        style.context_menu_source.clear();
    } else if (is_url_term(term)) {
        // The address is completed against the base of this declaration, and the declaring source
        // is stored beside it; the two must change together.
        style.context_menu_url = intern_text(net::combine_url(source.base_url, narrow_text(term)));
        style.context_menu_source = intern_text(source.source);
    } else if (term.is_string())
        style.context_menu_selector = intern_text(narrow_text(term));
}

} // namespace css
