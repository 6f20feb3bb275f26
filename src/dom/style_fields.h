#pragma once

// The one list of a style record's fields, with what merging, inheriting and layout need to know of each.

#include "dom/style.h"

#include <type_traits>

namespace dom {

enum class field_traits : unsigned {
    none = 0,
    layout = 1,          ///< A change may move or resize boxes.
    inheritable = 2,     ///< Its inherit marker takes the parent's value.
    inherits_unset = 4,  ///< So does its unset marker.
    background_only = 8, ///< `style_groups::frame` leaves it out.
    name_list = 16,      ///< Merging may extend it instead of replacing it.
    /// Who declared the value of the field before it: merging takes it with that value, and joins it where that list
    /// is extended. It keeps the record apart from one whose value came from another origin.
    declaring_source = 32,
};
DECLARE_BIT_SET(field_traits)

namespace detail {

/// Calls `visit(traits, field...)` for each plain value that the fields consist of.
template <typename Visitor, typename Field, typename... Others>
void visit_values(Visitor& visit, field_traits traits, Field& field, Others&... others) {
    if constexpr (std::is_same_v<std::remove_const_t<Field>, image_layer>) {
        visit(traits, field.image, others.image...);
        visit(traits, field.repeat, others.repeat...);
        visit(traits, field.attachment, others.attachment...);
        visit_values(visit, traits, field.position, others.position...);
        visit(traits, field.position.extra, others.position.extra...);
        visit(traits, field.size.width, others.size.width...);
        visit(traits, field.size.height, others.size.height...);
        visit(traits, field.transformation, others.transformation...);
    } else if constexpr (requires { field[side::left]; }) {
        for (const side which : all_sides)
            visit(traits, field[which], others[which]...);
    } else if constexpr (requires { std::tuple_size<Field>::value; }) {
        for (std::size_t i = 0; i < field.size(); ++i)
            visit(traits, field[i], others[i]...);
    } else {
        visit(traits, field, others...);
    }
}

} // namespace detail

/// Calls `visit(traits, value...)` for every value in the chosen groups, with that value of each of the records. A
/// field with sides, corners or parts is visited value by value. The event scripts are not among them.
template <typename Visitor, typename... Records>
void for_each_field(style_groups groups, Visitor visit, Records&... records) {
    using enum field_traits;
    constexpr field_traits inherited = inheritable | inherits_unset;
    constexpr field_traits geometry = layout | inheritable;

#define FIELD(name, traits) detail::visit_values(visit, traits, records.name...)
    if (any(groups & style_groups::font)) {
        FIELD(font_family, layout | inherited);
        FIELD(font_size, layout); // This and the line height are resolved against the parent's font size.
        FIELD(font_style, layout | inherited);
        FIELD(font_weight, layout | inherited);
        FIELD(line_height, layout);
        FIELD(white_space, layout | inherited);
        FIELD(color, inherited);
        FIELD(cursor, inherited);
        FIELD(direction, layout);
    }
    if (any(groups & style_groups::text)) {
        FIELD(text_align, geometry);
        FIELD(text_indent, geometry);
        FIELD(list_style_image, none);
        FIELD(list_style_position, geometry);
        FIELD(list_style_type, inheritable);
        FIELD(list_marker_color, inheritable);
        FIELD(list_marker_size, inheritable);
        FIELD(list_marker_style, inheritable);
        FIELD(style_set, none);
    }
    if (any(groups & style_groups::box)) {
        FIELD(background_colors, background_only | inheritable);
        FIELD(background_layer, background_only);
        FIELD(foreground_layer, none);
        FIELD(border_widths, geometry);
        FIELD(border_colors, inheritable);
        FIELD(border_styles, geometry);
        FIELD(paddings, geometry);
        FIELD(margins, geometry);
        FIELD(hit_margins, none);
        FIELD(background_offsets, background_only);
        FIELD(foreground_offsets, inheritable);
        FIELD(outline_color, inheritable);
        FIELD(outline_width, inheritable);
        FIELD(outline_style, inheritable);
        FIELD(outline_offset, inheritable);
        FIELD(outline_shift_x, inheritable);
        FIELD(outline_shift_y, inheritable);
        FIELD(width, geometry);
        FIELD(height, geometry);
        FIELD(min_width, geometry);
        FIELD(min_height, geometry);
        FIELD(max_width, geometry);
        FIELD(max_height, geometry);
        FIELD(display, geometry);
        FIELD(display_model, inheritable);
        FIELD(visibility, geometry);
        FIELD(float_side, geometry);
        FIELD(vertical_align, geometry);
        FIELD(flow, geometry);
        FIELD(overflow_x, geometry);
        FIELD(overflow_y, geometry);
        FIELD(transition, inheritable);
        FIELD(text_decoration, background_only | inheritable);
        FIELD(clear_side, geometry);
        FIELD(behavior_list, name_list);
        FIELD(behavior_sources, declaring_source);
        FIELD(context_menu_selector, none);
        FIELD(context_menu_url, none);
        FIELD(context_menu_source, declaring_source);
        FIELD(role, none);
        FIELD(text_overflow, inheritable);
        FIELD(foreground_image_cursor, inheritable);
        FIELD(position, geometry);
        FIELD(vertical_scrollbar, none);
        FIELD(horizontal_scrollbar, none);
        FIELD(border_spacing, geometry);
        FIELD(opacity, background_only | inheritable);
        FIELD(page_break_before, none);
        FIELD(page_break_after, none);
        FIELD(page_break_inside, none);
        FIELD(left, layout);
        FIELD(top, layout);
        FIELD(right, layout);
        FIELD(bottom, layout);
        FIELD(z_index, none);
        FIELD(content, layout);
        FIELD(text_transform, geometry);
        FIELD(draggable, none);
        FIELD(accept_drop, none);
        FIELD(drop, none);
    }
#undef FIELD
}

} // namespace dom
