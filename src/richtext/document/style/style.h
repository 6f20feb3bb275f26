#pragma once

#include "css/values/color.h"
#include "css/values/keywords.h"
#include "css/values/length.h"
#include "gfx/font.h"
#include "tool/object.h"
#include "tool/string.h"

#include <array>
#include <cstdint>
#include <tuple>

namespace richtext {

/// The indexes of a `four_sides`.
namespace side {
enum : std::size_t { left, top, right, bottom };
}

template <class T>
using four_sides = std::array<T, 4>;

template <class T>
four_sides<T> all_sides(const T& value) {
    return {value, value, value, value};
}

// The parts of a style record. Every field starts unset, and `fields` lists them for merging, comparing and hashing.

/// What both elements and runs of characters inherit.
struct character_part {
    tool::string font_family;
    css::length font_size; ///< In points once the style is computed.
    css::font_style font_style = css::font_style::unset;
    int font_weight = css::int_unset;
    css::length line_height;
    css::text_decoration text_decoration = css::text_decoration::unset;
    css::white_space white_space = css::white_space::unset;
    css::color color = css::color_unset;
    css::alignment vertical_align = css::alignment::unset;

    static auto fields(auto& s) {
        return std::tie(s.font_family, s.font_size, s.font_style, s.font_weight, s.line_height, s.text_decoration,
                        s.white_space, s.color, s.vertical_align);
    }
};

/// What only elements inherit.
struct paragraph_part {
    css::length text_indent;
    css::list_position list_style_position = css::list_position::unset;
    css::list_style_type list_style_type = css::list_style_type::unset;
    css::direction direction = css::direction::unset;

    static auto fields(auto& s) {
        return std::tie(s.text_indent, s.list_style_position, s.list_style_type, s.direction);
    }
};

/// What is not inherited.
struct block_part {
    /// Equal colours fill; different ones are the corners of a gradient, clockwise from the top left.
    std::array<css::color, 4> background_colors = all_sides(css::color_unset);
    css::attachment background_attachment = css::attachment::unset;
    css::background_repeat background_repeat = css::background_repeat::unset;
    four_sides<css::length> border_widths;
    four_sides<css::color> border_colors = all_sides(css::color_unset);
    four_sides<css::border_style> border_styles = all_sides(css::border_style::unset);
    four_sides<css::length> paddings;
    four_sides<css::length> margins;
    css::length border_spacing;
    css::float_side float_side = css::float_side::unset;

    static auto fields(auto& s) {
        return std::tie(s.background_colors, s.background_attachment, s.background_repeat, s.border_widths,
                        s.border_colors, s.border_styles, s.paddings, s.margins, s.border_spacing, s.float_side);
    }
};

/// What none of the three merges carries: a rule may declare these, but most elements get them from their attributes
/// alone. Tables and cells take a rule's width and height as well (`merge_sizes`), which their attributes replace.
struct local_part {
    css::alignment text_align = css::alignment::unset;
    css::length width;
    css::length height;

    static auto fields(auto& s) { return std::tie(s.text_align, s.width, s.height); }
};

/// The declarations of a rule or of a tag, or a computed style. Computed styles are interned by the style sheet, and
/// never change afterwards.
class style : public tool::object, public character_part, public paragraph_part, public block_part, public local_part {
public:
    /// Each copies the fields that `source` sets.
    void merge_character_part(const style& source);
    void merge_paragraph_part(const style& source);
    void merge_block_part(const style& source);
    /// All three parts.
    void merge(const style& source);
    /// The width and the height.
    void merge_sizes(const style& source);

    /// Gives every field that says "inherit" the value of `parent`, and turns the font size into points.
    void resolve_against(const style& parent);

    bool equals(const style& other) const;
    std::uint32_t hash() const;

    /// The font of a computed style; it lives as long as the process.
    gfx::font* get_font() const;

private:
    mutable gfx::font* font_ = nullptr;
};

/// The record that sets nothing.
const style& empty_style();

} // namespace richtext
