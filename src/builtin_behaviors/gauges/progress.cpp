/*
 * Paints a bar whose whole state is in its "value" and "maxvalue" attributes, which are read anew
 * for each drawing, query or change. Drawing turns their ratio into a part of the content box and
 * clips the foreground image to it, while setting a value limits it, writes the attribute and
 * refreshes the bar.
 */
#include "builtin_behaviors/gauges/progress.h"

#include "gfx/graphics.h"
#include "tool/numbers.h"
#include "view/view.h"

#include <algorithm>

namespace behavior {
namespace {

double attribute_as_double(const dom::element& element, html::attr atom, double fallback) {
    const tool::ustring text = element.attributes.get(atom);
    // Text that the number does not cover counts as missing, so a bad value is 0 and a bad maximum
    // 100.
    const tool::number_read<double> number = tool::read_real(text.view());
    return number.covers(text) ? number.value : fallback;
}

double value_of(const dom::element& bar) {
    return attribute_as_double(bar, html::attr::value, 0);
}

/// It grows to a value beyond it.
double maximum_of(const dom::element& bar) {
    constexpr double default_maximum = 100;
    // A value of 150 with a maximum of 100 gives 150, a full bar. The maximum is thus never below
    // the value, and dividing by it is sound for every value above 0.
    return std::max(attribute_as_double(bar, html::attr::maxvalue, default_maximum), value_of(bar));
}

/// A bar fills from the left, and one that is no wider than tall from the bottom.
gfx::rect filled_part(const dom::element& bar, gfx::rect box) {
    // The edges of a rectangle belong to it, hence the 1 taken off or added. In a box from 10 that
    // is 200 wide, 30 of 120 fills 50 pixels, 10 to 59. A value of 0 puts the right edge before
    // the left, which leaves the part empty.
    const double value = value_of(bar), maximum = maximum_of(bar);
    const auto share_of = [&](int length) {
        return value > 0 ? std::clamp(tool::truncate_to_int(length * value / maximum), 0, std::max(length, 0)) : 0;
    };
    if (box.height() < box.width())
        box.right = box.left + share_of(box.width()) - 1;
    else
        box.top = box.bottom - share_of(box.height()) + 1;
    return box;
}

} // namespace

bool progress::draw_foreground(view::view& view, dom::element& bar, gfx::graphics& surface,
                               const gfx::rect& border_box) {
    const dom::style_handle style = &bar.computed_style(view);
    if (!style->foreground_layer.image)
        return false;
    const gfx::rect content = dom::shrunk(border_box, bar.border + bar.padding);
    const gfx::rect filled = filled_part(bar, content);
    if (filled.empty())
        return true;

    // The image is squeezed or tiled into the filled part, unless that is to uncover it.
    const bool uncovers = tool::equals_ignore_case(bar.style_attribute("-bar").value_or(L"").view(), "clip");
    const gfx::scoped_clip clip(surface, filled);
    bar.draw_image_layer(surface, view, style->foreground_layer, uncovers ? content : filled, true);
    return true;
}

bool progress::get_value(dom::element& bar, tool::value& value) {
    value = value_of(bar);
    return true;
}

bool progress::set_value(dom::element& bar, const tool::value& value) {
    // Values beyond the maximum are cut to it, and negative ones and NaN fail the comparison with
    // 0 and are stored as 0.
    const double wanted = std::min(value.to_double(), maximum_of(bar));
    bar.attributes.set(html::attr::value, tool::ustring::format(L"%f", wanted > 0 ? wanted : 0.0));
    if (view::view* const view = bar.view())
        view->refresh_element_area(bar);
    return true;
}

} // namespace behavior
