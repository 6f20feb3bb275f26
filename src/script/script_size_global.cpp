/*
 * Serves a calc() script, for which one object is both the global and `self`. Attributes are
 * parsed into lengths, properties come from the shared helper, and calls run through a chain of
 * handlers until one accepts the name. length_to_pixels() resolves em, ex and percentages against
 * the script's element. Every path tests whether the run has ended before it uses that element.
 */
#include "script/script_size_global.h"

#include "gfx/image.h"
#include "gfx/theme/theme_renderer.h"
#include "script/element_methods.h"
#include "script/element_properties.h"
#include "tool/eval/length_text.h"

namespace css {
namespace {

using gfx::theme_renderer;

// Pairs each name with the theme_renderer method that measures it; the plain and the 3d border
// width share one. A further metric needs just a row here.
constexpr std::pair<tool::wrange, int (theme_renderer::*)() const> system_metrics[] = {
    {L"system-scrollbar-height", &theme_renderer::hscrollbar_height},
    {L"system-scrollbar-width", &theme_renderer::vscrollbar_width},
    {L"system-border-width", &theme_renderer::border_width},
    {L"system-3d-border-width", &theme_renderer::border_width},
    {L"system-small-icon-height", &theme_renderer::small_icon_box_height},
    {L"system-small-icon-width", &theme_renderer::small_icon_box_width},
};

// `extent` points to the member of the image's size that is read, so one loop serves widths and
// heights.
constexpr struct {
    tool::wrange name;
    bool of_foreground;
    int gfx::size::*extent;
} image_metrics[] = {
    {L"foreground-image-width", true, &gfx::size::width},
    {L"foreground-image-height", true, &gfx::size::height},
    {L"background-image-width", false, &gfx::size::width},
    {L"background-image-height", false, &gfx::size::height},
};

bool call_metric(const script_call& call) {
    for (const auto& [name, metric] : system_metrics) {
        if (call.name == name) {
            call.result = (*theme_renderer::instance().*metric)();
            return true;
        }
    }
    for (const auto& [name, of_foreground, extent] : image_metrics) {
        if (call.name == name) {
            const gfx::image* image =
                of_foreground ? call.element.foreground_image(call.view()) : call.element.background_image(call.view());
            // With no image the name still counts as handled, and the result is undefined rather
            // than 0px.
            call.result =
                image ? tool::value::make_length(image->size().*extent, tool::length_unit::px) : tool::value();
            return true;
        }
    }
    return false;
}

} // namespace

bool script_size_global::get_attribute(tool::wrange name, tool::value& result) {
    // Cleared first, so a missing attribute or an ended run cannot leave an earlier value behind.
    result.clear();
    if (const tool::ustring* text = truth() ? find_script_attribute(*scope_->element, name) : nullptr) {
        const tool::value length = tool::eval::script_parse_length(*text);
        // Text that parses to something with a unit becomes that length; everything else goes
        // through from_text.
        result = length.as_length_unit() != tool::eval::no_unit ? length : tool::value::from_text(*text);
    }
    return true;
}

bool script_size_global::get_property(tool::wrange name, tool::value& result) {
    return scope_->has_ended() || get_script_property(*scope_->element, name, result);
}

bool script_size_global::call(tool::wrange name, script_arguments arguments, tool::value& result) {
    if (scope_->has_ended())
        return true;
    // "intrinsic-height" is an alias, replaced before any handler sees it.
    const script_call call{*scope_, *scope_->element, name == L"intrinsic-height" ? L"min-intrinsic-height" : name,
                           arguments, result};
    // The order sets precedence: a name that the queries or metrics accept never reaches the
    // behaviours, and the window's handlers come last.
    return call_query_method(call) || call_metric(call) || call_behaviors(call) || call_window_handlers(call);
}

bool script_size_global::length_to_pixels(const tool::value& relative, int& pixels) {
    if (scope_->has_ended())
        return false;
    dom::element& element = *scope_->element;
    // `pixels` is written only where true is returned.
    switch (relative.as_length_unit()) {
    case tool::length_unit::em: pixels = length::em(relative.as_int()).pixels_x(element, 0); return true;
    case tool::length_unit::ex: pixels = length(length_unit::ex, relative.as_int()).pixels_x(element, 0); return true;
    case tool::length_unit::percent: {
        const length part = length::percent(relative.as_int());
        // Tests whether a base was given, not its value, so a base of 0 is used as it is instead
        // of falling back to the parent's size.
        if (percent_base_)
            pixels = horizontal_ ? part.pixels_x(element, *percent_base_) : part.pixels_y(element, *percent_base_);
        else
            pixels = horizontal_ ? part.pixels_x_in(element) : part.pixels_y_in(element);
        return true;
    }
    default: return false;
    }
}

} // namespace css
