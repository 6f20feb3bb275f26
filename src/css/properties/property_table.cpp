// The one table of properties: how each is declared, reset, and read back as text and as a value.

#include <algorithm>
#include <iterator>

#include "css/properties/property.h"
#include "css/properties/shorthands.h"
#include "css/properties/value_readers.h"
#include "css/values/image_transformation.h"
#include "css/values/keyword_text.h"
#include "tool/eval/program.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"

namespace css {

namespace {

using dom::event_script;
using dom::image_layer;
using dom::side;
using dom::style;

// Text forms

tool::ustring widened(const tool::string& text) {
    // Gives wide_url the signature that a row's text form needs. The rows of font-family and
    // accept-drop name it directly, and the functions below use it for the narrow strings that a
    // style keeps.
    return tool::wide_url(text);
}

tool::ustring image_to_text(const dom::image_ref& image) {
    // The text is the bare key of the image, with no url() around it, unlike that of a context
    // menu below.
    return widened(image.key());
}

tool::ustring corner_colors_to_text(const std::array<color, 4>& corners) {
    tool::ustring text = color_to_text(corners[0]);
    // One colour stands for all four corners when they are equal. Otherwise the four are written
    // out: with three red corners and a blue one the count is 3, which is less than 4, so even the
    // repeated reds appear.
    if (std::ranges::count(corners, corners[0]) < std::ssize(corners)) {
        // The first corner is already in the text, so the loop starts at the second and puts a
        // space before each further one. The order is that of the array.
        for (const color corner : std::span(corners).subspan(1))
            text += L' ' + color_to_text(corner);
    }
    return text;
}

/// From the left, unlike a declaration, which starts at the top.
tool::ustring sides_to_text(const dom::sides<length>& lengths) {
    // With a left of 1, a top of 2, a right of 3 and a bottom of 4, the lengths come out in the
    // order 1 2 3 4, where a declaration would list them as 2 3 4 1. The text must therefore not
    // be fed back as a declaration. Equal sides are not merged, so there are four places in every
    // case, unlike the corner colours above.
    return length_to_text(lengths.left) + L' ' + length_to_text(lengths.top) + L' ' + length_to_text(lengths.right) +
           L' ' + length_to_text(lengths.bottom);
}

tool::ustring image_position_to_text(const image_layer::offsets& position) {
    // The position passes as its four sides, and its extra length follows as a fifth place. Code
    // that splits this text has to expect five places, in the order left, top, right, bottom,
    // extra.
    return sides_to_text(position) + L' ' + length_to_text(position.extra);
}

tool::ustring behavior_list_to_text(const style& source) {
    // The function takes the whole style and not a field, because the behavior row is written out
    // by hand: it resets two fields, the list and its sources, and reads back just the list.
    return widened(source.behavior_list);
}

tool::ustring context_menu_to_text(const style& source) {
    // The URL wins if both it and a selector are set, so the text names one menu at most. The
    // wrapping word tells a reader of the text which of the two it is. With neither set, the text
    // is empty.
    if (!source.context_menu_url.empty())
        return L"url(" + widened(source.context_menu_url) + L')';
    if (!source.context_menu_selector.empty())
        return L"selector(" + widened(source.context_menu_selector) + L')';
    return {};
}

tool::ustring opacity_to_text(int opacity) {
    // An opacity is kept as a whole number, scaled by opacity_scale, with opacity_unset as the
    // mark for none. The mark has to be tested before the division, or it would come out as if it
    // were an opacity.
    return opacity == opacity_unset ? tool::ustring() : tool::real_to_text(opacity / opacity_scale);
}

tool::value opacity_to_value(int opacity) {
    // An unset opacity reads as 1, fully opaque, and so does a stored value equal to
    // opacity_scale. Just the text form tells the two apart, since it is empty for the unset one.
    // The 1.0 also makes the result a real number in both cases.
    return opacity == opacity_unset ? 1.0 : opacity / opacity_scale;
}

// Fields

using background = field<&style::background_layer>;
using foreground = field<&style::foreground_layer>;

// Stands in for a field wherever a template asks for one, as it offers the same static of(). A row
// can thus read, write and reset one side and leave the other three alone:
// side_of<field<&style::margins>, side::left> is the left margin.
template <class Sides, side Side>
struct side_of {
    // The parameter is auto so that one function serves both a style being written and a const one
    // being read, and the reference that comes back is const or not to match.
    static auto& of(auto& source) { return Sides::of(source)[Side]; }
};

template <event_script Event>
struct script_of {
    // The enumerator is the index, so the values of event_script must stay within the bounds of
    // event_scripts, and two events must not share a value, or one would overwrite the other's
    // script.
    static auto& of(auto& source) { return source.event_scripts[static_cast<int>(Event)]; }
};

/// The four sides of a layer's position, without its extra length.
template <class Layer>
void unset_position(style& target) {
    // The cast narrows the assignment to the base part that holds the four sides. Assigning to the
    // position itself would clear the extra length too: from sides 1 2 3 4 with an extra of 5,
    // this leaves the 5 in place.
    static_cast<dom::sides<length>&>(Layer::of(target).position) = {};
}

/// What the layer's shorthand can set.
template <class Layer, class... Others>
void unset_layer(style& target) {
    // The position goes through its own function and not through unset_fields, which would copy
    // the whole field from the unresolved style, extra length included.
    unset_position<Layer>(target);
    // Size and transformation are left as they are, and so are the offsets, which live outside the
    // layer. Whatever else a shorthand sets comes in through Others: the background passes its
    // colours, the foreground passes nothing.
    unset_fields<typename Layer::template at<&image_layer::image>, typename Layer::template at<&image_layer::repeat>,
                 typename Layer::template at<&image_layer::attachment>, Others...>(target);
}

// Kinds of rows

template <class Field>
constexpr auto length_property = field_property<Field, parse_length_value, length_to_text, length_to_value>;

// This names a function that still waits for its property name, which is why a row reads
// color_property<...>("color"). The make_color_value at the end gives such a property a typed
// value, so get_style_property does not fall back to the text for it.
template <class Field>
constexpr auto color_property = field_property<Field, parse_color_value, color_to_text, make_color_value>;

// There is no typed form here, so get_style_property answers with the text of the line style.
template <class Field>
constexpr auto line_style_property = field_property<Field, parse_border_style, border_style_to_text>;

// The null in third place leaves the row without a text form. One side of a position thus reads as
// empty text through property_to_text, while get_style_property still gives its length. The field
// is built in two steps: first the position within the layer, then one side of that.
template <class Layer, side Side>
constexpr auto position_side_property =
    field_property<side_of<typename Layer::template at<&image_layer::position>, Side>, parse_position_component,
                   nullptr, length_to_value>;

template <class Layer>
constexpr property position_property(std::string_view name) {
    using position = typename Layer::template at<&image_layer::position>;
    // The row is a copy that can still be changed, since its reset is replaced on the next line.
    // As field_property makes it, reset would restore the whole position, the extra length
    // included.
    property row = field_property<position, read_position, image_position_to_text>(name);
    // With this, resetting the position by itself and resetting the layer's shorthand leave the
    // same state behind: four sides unset, the extra length untouched.
    row.reset = unset_position<Layer>;
    return row;
}

// Makes the row of one side's shorthand, such as border-left. It has no text or value form, so
// both reads of it give empty text; the colour, style and width have rows of their own for that.
template <side Side>
constexpr property border_property(std::string_view name) {
    // The lambda captures nothing, because Side is a template argument, and so it converts to the
    // plain function pointer that a row holds. The reset names the three fields by hand and has to
    // stay in step with what parse_border_shorthand can set, or a reset would leave part of the
    // border behind.
    return {name, [](style& target, const declaration& source) { parse_border_shorthand(target, Side, source.terms); },
            unset_fields<side_of<field<&style::border_colors>, Side>, side_of<field<&style::border_styles>, Side>,
                         side_of<field<&style::border_widths>, Side>>};
}

/// Any term but a compiled script clears the slot.
void read_script(tool::handle<tool::eval::program>& out, const tool::value& term) {
    // The slot is overwritten in either case, so of several declarations applied to one style the
    // last decides, even if it holds no script.
    out = program_of(term);
}

// read_script takes a term and not a declaration, so field_property hands it the first term;
// further ones are ignored. Without text and value forms, a script cannot be read back through the
// property functions, which answer with empty text.
template <event_script Event>
constexpr auto event_property = field_property<script_of<Event>, read_script>;

/// In the order of `property_id`. A row with only a name is accepted, and changes nothing.
constexpr property properties[] = {
    field_property<field<&style::direction>, parse_direction>("direction"),
    property{"font", parse_font_shorthand,
             unset_fields<field<&style::font_family>, field<&style::font_size>, field<&style::font_style>,
                          field<&style::font_weight>, field<&style::line_height>>}
        .with(name_reading::lengths),
    field_property<field<&style::font_family>, read_font_family, widened>("font-family").with(name_reading::text),
    length_property<field<&style::font_size>>("font-size"),
    field_property<field<&style::font_style>, parse_font_style, font_style_to_text>("font-style"),
    {"font-variant"},
    field_property<field<&style::font_weight>, parse_font_weight, int_to_text>("font-weight"),
    {"letter-spacing"},
    length_property<field<&style::line_height>>("line-height"),
    field_property<field<&style::min_height>, parse_length_value, length_to_text>("min-height"),
    field_property<field<&style::min_width>, parse_length_value, length_to_text>("min-width"),
    field_property<field<&style::max_height>, parse_length_value, length_to_text>("max-height"),
    field_property<field<&style::max_width>, parse_length_value, length_to_text>("max-width"),
    field_property<field<&style::text_align>, parse_text_align, alignment_to_text>("text-align"),
    field_property<field<&style::text_decoration>, read_text_decoration, text_decoration_to_text>("text-decoration"),
    field_property<field<&style::text_indent>, parse_length_value, length_to_text>("text-indent"),
    field_property<field<&style::text_overflow>, parse_text_overflow, text_overflow_to_text>("text-overflow"),
    field_property<field<&style::vertical_align>, parse_vertical_align, alignment_to_text>("vertical-align"),
    field_property<field<&style::white_space>, parse_white_space, white_space_to_text>("white-space"),
    {"background", parse_background_shorthand, unset_layer<background, field<&style::background_colors>>},
    field_property<background::at<&image_layer::attachment>, parse_background_attachment, attachment_to_text>(
        "background-attachment"),
    field_property<field<&style::background_colors>, read_corner_colors, corner_colors_to_text>("background-color"),
    field_property<background::at<&image_layer::image>, read_image, image_to_text>("background-image"),
    position_property<background>("background-position"),
    position_side_property<background, side::top>("background-position-top"),
    position_side_property<background, side::left>("background-position-left"),
    position_side_property<background, side::right>("background-position-right"),
    position_side_property<background, side::bottom>("background-position-bottom"),
    field_property<background::at<&image_layer::repeat>, read_repeat, background_repeat_to_text>("background-repeat"),
    field_property<field<&style::background_offsets>, read_offsets, sides_to_text>("background-offset"),
    length_property<side_of<field<&style::background_offsets>, side::top>>("background-offset-top"),
    length_property<side_of<field<&style::background_offsets>, side::left>>("background-offset-left"),
    length_property<side_of<field<&style::background_offsets>, side::right>>("background-offset-right"),
    length_property<side_of<field<&style::background_offsets>, side::bottom>>("background-offset-bottom"),
    field_property<background::at<&image_layer::size>, read_size>("background-size"),
    color_property<field<&style::color>>("color"),
    {"border", parse_all_borders_shorthand,
     unset_fields<field<&style::border_colors>, field<&style::border_styles>, field<&style::border_widths>>},
    border_property<side::bottom>("border-bottom"),
    color_property<side_of<field<&style::border_colors>, side::bottom>>("border-bottom-color"),
    line_style_property<side_of<field<&style::border_styles>, side::bottom>>("border-bottom-style"),
    length_property<side_of<field<&style::border_widths>, side::bottom>>("border-bottom-width"),
    {"border-collapse"},
    field_property<field<&style::border_colors>, read_side_colors>("border-color"),
    border_property<side::left>("border-left"),
    color_property<side_of<field<&style::border_colors>, side::left>>("border-left-color"),
    line_style_property<side_of<field<&style::border_styles>, side::left>>("border-left-style"),
    length_property<side_of<field<&style::border_widths>, side::left>>("border-left-width"),
    border_property<side::right>("border-right"),
    color_property<side_of<field<&style::border_colors>, side::right>>("border-right-color"),
    line_style_property<side_of<field<&style::border_styles>, side::right>>("border-right-style"),
    length_property<side_of<field<&style::border_widths>, side::right>>("border-right-width"),
    field_property<field<&style::border_styles>, read_side_styles>("border-style"),
    border_property<side::top>("border-top"),
    color_property<side_of<field<&style::border_colors>, side::top>>("border-top-color"),
    line_style_property<side_of<field<&style::border_styles>, side::top>>("border-top-style"),
    length_property<side_of<field<&style::border_widths>, side::top>>("border-top-width"),
    field_property<field<&style::border_widths>, read_side_lengths>("border-width"),
    field_property<field<&style::clear_side>, parse_clear_side, clear_side_to_text>("clear"),
    field_property<field<&style::float_side>, parse_float_side, float_side_to_text>("float"),
    field_property<field<&style::margins>, read_side_lengths>("margin"),
    length_property<side_of<field<&style::margins>, side::bottom>>("margin-bottom"),
    length_property<side_of<field<&style::margins>, side::left>>("margin-left"),
    length_property<side_of<field<&style::margins>, side::right>>("margin-right"),
    length_property<side_of<field<&style::margins>, side::top>>("margin-top"),
    field_property<field<&style::paddings>, read_side_lengths_always>("padding"),
    length_property<side_of<field<&style::paddings>, side::bottom>>("padding-bottom"),
    length_property<side_of<field<&style::paddings>, side::left>>("padding-left"),
    length_property<side_of<field<&style::paddings>, side::right>>("padding-right"),
    length_property<side_of<field<&style::paddings>, side::top>>("padding-top"),
    {"list-style", parse_list_style,
     unset_fields<field<&style::list_style_image>, field<&style::list_style_position>, field<&style::list_style_type>>},
    field_property<field<&style::list_style_image>, read_image, image_to_text>("list-style-image"),
    field_property<field<&style::list_style_position>, parse_list_style_position, list_position_to_text>(
        "list-style-position"),
    field_property<field<&style::list_style_type>, parse_list_style_type, list_style_type_to_text>("list-style-type"),
    length_property<field<&style::height>>("height"),
    length_property<field<&style::width>>("width"),
    {"overflow", parse_overflow_shorthand, unset_fields<field<&style::overflow_x>, field<&style::overflow_y>>},
    field_property<field<&style::overflow_x>, parse_overflow, overflow_to_text>("overflow-x"),
    field_property<field<&style::overflow_y>, parse_overflow, overflow_to_text>("overflow-y"),
    field_property<field<&style::cursor>, read_cursor, cursor_to_text>("cursor"),
    field_property<field<&style::display>, parse_display, display_to_text>("display"),
    field_property<field<&style::flow>, parse_flow, flow_to_text>("flow"),
    property{"behavior", read_behavior_list,
             unset_fields<field<&style::behavior_list>, field<&style::behavior_sources>>, behavior_list_to_text}
        .with(name_reading::text),
    field_property<field<&style::visibility>, parse_visibility, visibility_to_text>("visibility"),
    color_property<field<&style::outline_color>>("outline-color"),
    length_property<field<&style::outline_width>>("outline-width"),
    line_style_property<field<&style::outline_style>>("outline-style"),
    length_property<field<&style::outline_offset>>("outline-offset"),
    {"outline", parse_outline_shorthand,
     unset_fields<field<&style::outline_color>, field<&style::outline_width>, field<&style::outline_style>,
                  field<&style::outline_offset>>},
    {"foreground", parse_foreground_shorthand, unset_layer<foreground>},
    field_property<foreground::at<&image_layer::attachment>, parse_background_attachment, attachment_to_text>(
        "foreground-attachment"),
    {"foreground-color"},
    field_property<foreground::at<&image_layer::image>, read_image, image_to_text>("foreground-image"),
    position_property<foreground>("foreground-position"),
    position_side_property<foreground, side::top>("foreground-position-top"),
    position_side_property<foreground, side::left>("foreground-position-left"),
    position_side_property<foreground, side::right>("foreground-position-right"),
    position_side_property<foreground, side::bottom>("foreground-position-bottom"),
    field_property<foreground::at<&image_layer::repeat>, read_repeat, background_repeat_to_text>("foreground-repeat"),
    field_property<field<&style::foreground_offsets>, read_offsets, sides_to_text>("foreground-offset"),
    length_property<side_of<field<&style::foreground_offsets>, side::top>>("foreground-offset-top"),
    length_property<side_of<field<&style::foreground_offsets>, side::left>>("foreground-offset-left"),
    length_property<side_of<field<&style::foreground_offsets>, side::right>>("foreground-offset-right"),
    length_property<side_of<field<&style::foreground_offsets>, side::bottom>>("foreground-offset-bottom"),
    field_property<foreground::at<&image_layer::size>, read_size>("foreground-size"),
    field_property<field<&style::role>, read_role>("role").with(name_reading::text),
    field_property<field<&style::z_index>, read_z_index, int_to_text>("z-index"),
    field_property<field<&style::transition>, parse_transition, transition_to_text>("transition"),
    {"prototype"},
    field_property<field<&style::foreground_image_cursor>, read_cursor, cursor_to_text>("foreground-image-cursor"),
    field_property<background::at<&image_layer::transformation>, parse_image_transformation>(
        "background-image-transformation"),
    field_property<foreground::at<&image_layer::transformation>, parse_image_transformation>(
        "foreground-image-transformation"),
    field_property<field<&style::position>, parse_position, position_to_text>("position"),
    length_property<field<&style::left>>("left"),
    length_property<field<&style::right>>("right"),
    length_property<field<&style::top>>("top"),
    length_property<field<&style::bottom>>("bottom"),
    field_property<field<&style::content>, read_content>("content"),
    field_property<field<&style::vertical_scrollbar>, read_set_name>("vertical-scrollbar").with(name_reading::text),
    field_property<field<&style::horizontal_scrollbar>, read_set_name>("horizontal-scrollbar").with(name_reading::text),
    length_property<field<&style::border_spacing>>("border-spacing"),
    {"context-menu", parse_context_menu,
     unset_fields<field<&style::context_menu_url>, field<&style::context_menu_source>,
                  field<&style::context_menu_selector>>,
     context_menu_to_text},
    field_property<field<&style::opacity>, read_opacity, opacity_to_text, opacity_to_value>("opacity"),
    field_property<field<&style::page_break_before>, parse_page_break>("page-break-before"),
    field_property<field<&style::page_break_after>, parse_page_break>("page-break-after"),
    field_property<field<&style::page_break_inside>, parse_page_break>("page-break-inside"),
    field_property<field<&style::style_set>, read_set_name>("style-set").with(name_reading::text),
    field_property<field<&style::display_model>, parse_display_model>("display-model"),
    field_property<field<&style::hit_margins>, read_side_lengths_always>("hit-margin"),
    field_property<field<&style::text_transform>, parse_text_transform, text_transform_to_text>("text-transform"),
    field_property<field<&style::accept_drop>, read_accept_drop, widened>("accept-drop"),
    field_property<field<&style::draggable>, parse_drag_mode, drag_mode_to_text>("draggable"),
    field_property<field<&style::drop>, parse_insert_mode, insert_mode_to_text>("drop"),
    {"outline-shift", parse_outline_shift,
     unset_fields<field<&style::outline_shift_x>, field<&style::outline_shift_y>>},
    length_property<field<&style::outline_shift_x>>("outline-shift-x"),
    length_property<field<&style::outline_shift_y>>("outline-shift-y"),
    color_property<field<&style::list_marker_color>>("list-marker-color"),
    length_property<field<&style::list_marker_size>>("list-marker-size"),
    line_style_property<field<&style::list_marker_style>>("list-marker-style"),
    event_property<event_script::hover_on>("hover-on!"),
    event_property<event_script::hover_off>("hover-off!"),
    event_property<event_script::active_on>("active-on!"),
    event_property<event_script::active_off>("active-off!"),
    event_property<event_script::focus_on>("focus-on!"),
    event_property<event_script::focus_off>("focus-off!"),
    event_property<event_script::click>("click!"),
    event_property<event_script::value_changed>("value-changed!"),
    event_property<event_script::size_changed>("size-changed!"),
    event_property<event_script::assigned>("assigned!"),
    event_property<event_script::validate>("validate!"),
    event_property<event_script::key_on>("key-on!"),
    event_property<event_script::key_off>("key-off!"),
    event_property<event_script::double_click>("double-click!"),
    event_property<event_script::timer>("timer!"),
    event_property<event_script::animation_step>("animation-step!"),
    event_property<event_script::animation_end>("animation-end!"),
    event_property<event_script::animation_start>("animation-start!"),
};
// Catches a row that was added or removed without its property_id, but not two rows that changed
// places. A lookup by name would still find the right row then, because ids are taken from the
// rows' own order, yet the enumerators of property_id would point at the wrong ones. A new row
// therefore has to go in at the position of its enumerator.
static_assert(std::size(properties) == property_count);

} // namespace

property_id property_id_by_name(std::string_view name) {
    // The table of names is built on the first call and kept for the life of the program. C++ runs
    // such an initialiser once even if several threads arrive together, and the table is const
    // afterwards, so later calls do nothing but look up.
    static const tool::atom_table ids = [] {
        tool::atom_table names;
        // The names go in by row order, and property_by_name uses the number found as an index
        // into the same array. Sorting or filtering the names here would break that link.
        for (const property& row : properties)
            names.add(row.name);
        return names;
    }();
    // The cast also carries a miss: what find answers for a name it does not hold has to equal
    // property_id::unknown, since property_by_name tests for that value. Letter case is not folded
    // here, so accepting a name in any case rests on the atom table.
    return static_cast<property_id>(ids.find(name));
}

const property& property_by_name(std::string_view name) {
    // The function returns a reference, so this row needs static storage to outlive the call. Its
    // operations are null and its name is empty, which lets callers treat an unknown property like
    // one that lacks the operation they want.
    static constexpr property unknown;
    const property_id id = property_id_by_name(name);
    // The test has to come before the array access, because unknown is not the index of a row.
    // Both branches are const rows with a lasting address, so the result refers to the row itself
    // and not to a copy.
    return id == property_id::unknown ? unknown : properties[static_cast<int>(id)];
}

} // namespace css
