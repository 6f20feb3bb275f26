// The conversions of lengths that need an element.

#include "css/values/length.h"

#include "dom/element.h"
#include "tool/value.h"
#include "view/view.h"

namespace css {

namespace {

enum class axis { horizontal, vertical };

/// What percentages refer to in an element that has neither a parent nor a view.
constexpr gfx::size detached_base = {300, 150};

// The common path of both axes. The keywords and calc() are settled first, since they need
// measured sizes or a script; what remains is a plain unit conversion. `base` is what 100% stands
// for.
int pixels(const length& source, dom::element& element, int base, axis along) {
    const dom::intrinsic_sizes& measured = element.intrinsic;
    const bool horizontal = along == axis::horizontal;
    // Auto counts as the smallest content width across, but as the one measured height down. A
    // size that has not been measured counts as 0.
    if (source.is_auto() || source.is_min_intrinsic())
        return (horizontal ? measured.min_width : measured.height).value_or(0);
    if (source.is_max_intrinsic())
        return (horizontal ? measured.max_width : measured.max_height).value_or(0);
    if (source.is_calc()) {
        // The script may restyle the element, which frees the record that holds `source`.
        const length held = source;
        const tool::value result = element.evaluate_script(*held.program(), horizontal, base);
        length measure;
        if (result.is_length())
            parse_length_value(measure, result);
        // A result without a usable unit is taken as a number of pixels. One with a unit goes
        // through this function again, so a script may answer in em or percent.
        const bool is_bare_number = !measure.is_set() || measure.is_share() || measure.unit == length_unit::count;
        return is_bare_number ? result.to_int() : pixels(measure, element, base, along);
    }
    // Only these units depend on the font, so the computed style is not asked for with other
    // lengths.
    if (source.unit == length_unit::em || source.unit == length_unit::ex)
        return length_to_pixels(source, element.computed_style().font_size, base);
    return length_to_pixels(source, {}, base);
}

// The parent comes first; the view's size serves an element without one.
gfx::size percent_base(dom::element& element) {
    if (element.parent)
        return element.parent->size;
    view::view* view = element.view();
    return view ? view->size() : detached_base;
}

} // namespace

int length::pixels_x(dom::element& element, int base) const {
    return std::clamp(pixels(*this, element, base, axis::horizontal), -largest_element_pixels, largest_element_pixels);
}

int length::pixels_y(dom::element& element, int base) const {
    return std::clamp(pixels(*this, element, base, axis::vertical), -largest_element_pixels, largest_element_pixels);
}

int length::pixels_x_in(dom::element& element) const {
    // Other kinds of length do not use the base, so the parent and view are not consulted for
    // them.
    return pixels_x(element, is_percent() || is_calc() ? percent_base(element).width : 0);
}

int length::pixels_y_in(dom::element& element) const {
    return pixels_y(element, is_percent() || is_calc() ? percent_base(element).height : 0);
}

} // namespace css
