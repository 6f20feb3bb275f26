/*
 * Turns the lengths and outline text gathered for one SVG element into a path, a canvas viewport
 * or a gradient's geometry. Values enter through set(), which files them in eight shared slots,
 * and the building methods read them back by name, so the attributes must be set first. Faulty
 * outline data is absorbed here, while a missing or negative size leaves as
 * render_logic_exception.
 */
#include "gfx/svg/element_record.h"

#include "gfx/svg/exceptions.h"
#include "gfx/svg/path_data.h"

namespace agg_svg {
namespace {

// The values index the slots_ array, so no_slot must stay last: its number is the count of real
// slots.
enum slot : std::size_t { x_slot, y_slot, x2_slot, y2_slot, r_slot, ry_slot, width_slot, height_slot, no_slot };

// One slot serves attributes that no single shape needs together. rx shares with r, but ry has its
// own, because an ellipse or a rounded rect reads both radii.
slot slot_of(attribute name) {
    static constexpr struct {
        attribute name;
        slot place;
    } rows[] = {
        {attribute::x, x_slot},   {attribute::cx, x_slot},        {attribute::x1, x_slot},
        {attribute::y, y_slot},   {attribute::cy, y_slot},        {attribute::y1, y_slot},
        {attribute::x2, x2_slot}, {attribute::fx, x2_slot},       {attribute::y2, y2_slot},
        {attribute::fy, y2_slot}, {attribute::r, r_slot},         {attribute::rx, r_slot},
        {attribute::ry, ry_slot}, {attribute::width, width_slot}, {attribute::height, height_slot},
    };
    for (const auto& row : rows) {
        if (row.name == name)
            return row.place;
    }
    return no_slot;
}

double checked_size(double size) {
    if (size < 0)
        throw render_logic_exception();
    return size;
}

gfx::real_box box_at(gfx::real_point origin, gfx::real_point size) {
    return {origin.x, origin.y, origin.x + checked_size(size.x), origin.y + checked_size(size.y)};
}

void add_ellipse(gfx::vector_path& path, const element_lengths& lengths, attribute x_radius, attribute y_radius) {
    // Both radii are read before either is tested, so a missing ry throws even when rx is 0. A
    // circle passes r twice.
    const double rx = lengths.required_size(x_radius), ry = lengths.required_size(y_radius);
    if (rx > 0 && ry > 0)
        path.add_ellipse(lengths.point_or(attribute::cx, attribute::cy), rx, ry,
                         gfx::vector_path::direction::increasing_angles);
}

void add_line(gfx::vector_path& path, const element_lengths& lengths) {
    path.move_to(lengths.point_or(attribute::x1, attribute::y1));
    path.line_to(lengths.point_or(attribute::x2, attribute::y2));
}

void add_rect(gfx::vector_path& path, const element_lengths& lengths) {
    const gfx::real_point size{lengths.required_size(attribute::width), lengths.required_size(attribute::height)};
    if (size.x == 0 || size.y == 0)
        return;

    const gfx::real_box box = box_at(lengths.point_or(attribute::x, attribute::y), size);
    const auto rx = lengths.find(attribute::rx), ry = lengths.find(attribute::ry);
    if (!rx && !ry)
        return path.add_rectangle(box);
    // An absent radius takes the other's value before each is limited to half of its own side.
    // With rx 8, no ry and a 10 by 40 box, the corners get radii 5 and 8.
    path.add_rounded_rectangle(box, std::min(checked_size(rx ? *rx : *ry), size.x / 2),
                               std::min(checked_size(ry ? *ry : *rx), size.y / 2));
}

void add_outline(gfx::vector_path& path, attribute kind, std::string_view data) {
    try {
        if (kind == attribute::points)
            add_points(path, data);
        else
            path_builder(path).build(path_tokenizer(data));
    } catch (const parse_exception&) {
        // A fault ends only the outline: the shape is drawn as far as it goes, and so is the rest of the document.
    }
}

} // namespace

bool element_lengths::holds(attribute name) {
    static_assert(no_slot == slot_count);
    return slot_of(name) != no_slot;
}

// The name must be one that holds() accepts: any other maps to no_slot, which is one past the
// array's last index.
void element_lengths::set(attribute name, double value) {
    slots_[slot_of(name)] = value;
    seen_.set(static_cast<std::size_t>(name));
}

std::optional<double> element_lengths::find(attribute name) const {
    // The bit belongs to the exact name although the slot is shared, so a cx alone does not answer
    // a request for x.
    if (!seen_.test(static_cast<std::size_t>(name)))
        return std::nullopt;
    return slots_[slot_of(name)];
}

gfx::real_point element_lengths::point_or(attribute x, attribute y, gfx::real_point fallback) const {
    return {value_or(x, fallback.x), value_or(y, fallback.y)};
}

double element_lengths::required_size(attribute name) const {
    const auto size = find(name);
    if (!size)
        throw render_logic_exception();
    return checked_size(*size);
}

void element_record::build_path(gfx::vector_path& path) const {
    // Resetting first leaves an empty path for kinds without an outline and for shapes that return
    // early.
    path.reset_path();
    switch (kind) {
    case element::circle: return add_ellipse(path, lengths, attribute::r, attribute::r);
    case element::ellipse: return add_ellipse(path, lengths, attribute::rx, attribute::ry);
    case element::line: return add_line(path, lengths);
    case element::rect: return add_rect(path, lengths);
    case element::path:
    case element::polyline: return add_outline(path, outline_kind, outline);
    // A parse fault in the points is caught inside add_outline, so the polygon is still closed
    // after it.
    case element::polygon: add_outline(path, outline_kind, outline); return path.close_polygon();
    default: return;
    }
}

void element_record::setup_viewport(gfx::vector_canvas& canvas, const drawing_frame& frame,
                                    const root_element* outermost) const {
    const gfx::real_point origin = lengths.point_or(attribute::x, attribute::y);
    // This box is computed even when outermost replaces it, so a negative width or height on the
    // element throws in both cases.
    gfx::real_box own = box_at(origin, lengths.point_or(attribute::width, attribute::height, frame.own_size));
    if (outermost) {
        // The document's own width and height are the image's size only where they are pixels; in any other unit
        // the drawing fills the image.
        own =
            box_at(origin, {outermost->width.value_or(frame.own_size.x), outermost->height.value_or(frame.own_size.y)});
    }
    const gfx::real_box device = frame.on_canvas(own);
    if (view_box)
        canvas.viewport(box_at(view_box->origin, view_box->size), device, fit);
    else
        canvas.viewport(own, device, {gfx::viewport_alignment::none});
}

gradient::geometry element_record::gradient_geometry() const {
    if (kind == element::linear_gradient) {
        const gfx::linear_geometry usual;
        return gfx::linear_geometry{lengths.point_or(attribute::x1, attribute::y1, usual.from),
                                    lengths.point_or(attribute::x2, attribute::y2, usual.to)};
    }
    const gfx::radial_geometry usual;
    // The focus falls back to the centre as resolved here, not to the default one: cx 0.3 without
    // fx puts the focus at 0.3 too.
    const gfx::real_point center = lengths.point_or(attribute::cx, attribute::cy, usual.center);
    return gfx::radial_geometry{center, lengths.value_or(attribute::r, usual.radius),
                                lengths.point_or(attribute::fx, attribute::fy, center)};
}

} // namespace agg_svg
