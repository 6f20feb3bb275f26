/*
 * Keeps one starting style for each tag, plus one for links, in a table that is built on first use
 * and not changed afterwards. Four passes fill it, each adding its own fields to entries that
 * other passes may have touched too; `pre` gets its font family, margins and box from three of
 * them. Tags that no pass mentions keep a plain default style. Lookups return references into the
 * table, which lasts until the program ends.
 */
#include "richtext/document/style/default_styles.h"

#include "css/cascade/heading_defaults.h"

namespace richtext {
namespace {

using css::length;

// As compile-time constants these can only name system colours; they cannot hold the values that
// the user has set.
constexpr css::color shadow = css::system_color(COLOR_BTNSHADOW);
constexpr css::color light = css::system_color(COLOR_3DLIGHT);

void set_vertical_margins(style& s, const length& margin) {
    s.margins[side::top] = s.margins[side::bottom] = margin;
}

// Colours go in by position, so the left and top sides must be the first two of the four. Light
// above and shadow below looks raised, the reverse sunken. Widths are left to the caller.
void set_bevel(style& s, css::color top_left, css::color bottom_right) {
    s.border_styles = all_sides(css::border_style::solid);
    s.border_colors = {top_left, top_left, bottom_right, bottom_right};
}

class default_style_table {
public:
    // No two passes set the same field of the same tag, so their order is free; an overlap would
    // make it matter.
    default_style_table() {
        define_phrases();
        define_paragraphs();
        define_containers();
        define_tables();
    }

    // Clamping keeps the index inside the array: an id below `unknown` gets the style of
    // `unknown`, one above `cells` that of `cells`.
    const style& of(tag id) const {
        return by_tag_[static_cast<std::size_t>(std::clamp(id, tag::unknown, tag::cells))];
    }
    const style& link() const { return link_; }

private:
    // Has no clamp, so it is for named tags only.
    style& at(tag id) { return by_tag_[static_cast<std::size_t>(id)]; }

    void define_phrases() {
        for (tag id : {tag::b, tag::strong})
            at(id).font_weight = css::font_weight_bold;
        for (tag id : {tag::i, tag::em, tag::dfn, tag::var, tag::cite})
            at(id).font_style = css::font_style::italic;
        for (tag id : {tag::s, tag::strike, tag::del})
            at(id).text_decoration = css::text_decoration::line_through;
        for (tag id : {tag::tt, tag::code, tag::samp, tag::kbd, tag::pre})
            at(id).font_family = "monospace";
        at(tag::u).text_decoration = link_.text_decoration = css::text_decoration::underline;
        link_.color = css::rgb(0, 0, 255);
        at(tag::big).font_size = length::step(+1);
        at(tag::small).font_size = length::step(-1);
        at(tag::sub).vertical_align = css::alignment::sub;
        at(tag::sup).vertical_align = css::alignment::super;
        at(tag::sub).font_size = at(tag::sup).font_size = length::em(750);
    }

    void define_paragraphs() {
        for (tag id : {tag::p, tag::pre, tag::blockquote, tag::ul, tag::ol, tag::dl, tag::dir, tag::menu})
            set_vertical_margins(at(id), length::px(10));

        // Paired with the heading defaults by position, so the tags have to run from the top level
        // down: index 0 is h1.
        constexpr tag headings[css::heading_levels] = {tag::h1, tag::h2, tag::h3, tag::h4, tag::h5, tag::h6};
        for (std::size_t level = 0; level < css::heading_levels; ++level) {
            const css::heading_default& heading = css::heading_defaults()[level];
            style& it = at(headings[level]);
            set_vertical_margins(it, heading.margin);
            it.font_size = heading.font_size;
            it.font_weight = css::font_weight_bold;
        }

        style& rule = at(tag::hr);
        set_vertical_margins(rule, length::px(6));
        set_bevel(rule, shadow, light);
        rule.border_widths = all_sides(length::px(1));
    }

    void define_containers() {
        at(tag::html).color = css::rgb(0, 0, 0);
        at(tag::body).margins = all_sides(length::px(0));
        at(tag::body).paddings = all_sides(length::px(10));
        at(tag::plaintext).white_space = css::white_space::normal;
        at(tag::plaintext).margins = all_sides(length::px(4));

        style& pre = at(tag::pre);
        pre.font_size = length::keyword(css::length_keyword::x_small);
        pre.white_space = css::white_space::pre;
        pre.paddings = all_sides(length::pt(4000));
        pre.background_colors = all_sides(css::rgb(255, 250, 240));
        pre.border_widths = all_sides(length::px(1));
        pre.border_styles = all_sides(css::border_style::dotted);
        pre.border_colors = all_sides(css::rgb(192, 192, 192));

        // The text starts 20 pixels in: 10 of margin, 2 of bar and 8 of padding.
        style& quote = at(tag::blockquote);
        quote.margins[side::left] = length::px(10);
        quote.border_widths[side::left] = length::px(2);
        quote.border_styles[side::left] = css::border_style::solid;
        quote.border_colors[side::left] = css::rgb(204, 204, 204);
        quote.paddings[side::left] = length::px(8);

        at(tag::ul).list_style_type = css::list_style_type::disc;
        at(tag::ol).list_style_type = css::list_style_type::decimal;
        // The indent of these lists is padding, inside their box, while `dir` and `menu` below are
        // moved by a margin and so carry their box with them.
        for (tag id : {tag::ul, tag::ol})
            at(id).paddings[side::left] = length::px(40);
        for (tag id : {tag::dd, tag::dir, tag::menu})
            at(id).margins[side::left] = length::px(40);

        at(tag::fieldset).border_colors = all_sides(css::system_color(COLOR_3DDKSHADOW));
        at(tag::legend).margins[side::left] = length::px(10);
        at(tag::legend).color = css::system_color(COLOR_GRADIENTINACTIVECAPTION);
    }

    /// The table looks raised and its cells sunken; the widths of the borders come from its "border" attribute.
    void define_tables() {
        set_bevel(at(tag::table), light, shadow);
        at(tag::table).border_spacing = length::px(1);
        at(tag::table).paddings = all_sides(length::px(1));
        for (tag id : {tag::td, tag::th}) {
            set_bevel(at(id), shadow, light);
            at(id).paddings = all_sides(length::px(1));
            at(id).vertical_align = css::alignment::middle;
        }
        at(tag::th).font_weight = css::font_weight_bold;
    }

    std::array<style, static_cast<std::size_t>(tag::total)> by_tag_;
    style link_;
};

} // namespace

const style& tag_default_style(tag id, const dom::attribute_list& attributes) {
    static const default_style_table table;
    // An anchor with an empty href is treated as a plain one, whose entry no pass fills.
    return id == tag::a && !attributes.get(html::attr::href).empty() ? table.link() : table.of(id);
}

} // namespace richtext
