/*
 * Wraps a styled_scrollbar as an element and keeps its values in step with a target, a host or a
 * script. Every way of setting values changes the bar first and then lays out and redraws its
 * parts. A scroll event is offered to the target, and if that takes it, the bar reads its values
 * afresh; otherwise the event goes on to the parent.
 */
#include "builtin_behaviors/gauges/scroll_bar.h"

#include "dom/behavior/method_call.h"
#include "view/view.h"

namespace behavior {
namespace {

/// The values by their names in scripts, in the order of the arguments of "setValues".
constexpr struct {
    std::string_view name;
    int scroll_values::*member;
    int fallback; ///< For an argument that is no number.
} script_values[] = {
    {"position", &scroll_values::position, 0}, {"min", &scroll_values::min, 0},    {"max", &scroll_values::max, 100},
    {"page", &scroll_values::page, 25},        {"step", &scroll_values::step, 10},
};

/// The block of `get_scroll_values` and `set_scroll_values`.
struct scroll_values_params : method_call {
    scroll_values values;
};
// The five values and a base as large as one int must fill the block without padding. A change to
// either that alters the size stops the build.
static_assert(sizeof(scroll_values_params) == 6 * sizeof(int));

constexpr int steps_per_page = 10;

// An element that is its own target counts as having none, which keeps it from sending events to
// itself.
tool::handle<dom::element> target_of(dom::element& element) {
    dom::element& target = element.for_target(false);
    return &target == &element ? nullptr : &target;
}

scroll_values values_along(const dom::scroll_info& info, bool vertical) {
    const gfx::span content = vertical ? info.extent.rows() : info.extent.columns();
    const int page = vertical ? info.client.height : info.client.width;
    // The last pixel of the content is part of it, so the maximum lies one beyond. Rows 0 to 999
    // in a client area 200 high give a maximum of 1000, a page of 200 and a step of 20.
    return {vertical ? info.position.y : info.position.x, content.first, content.last + 1, page, page / steps_per_page};
}

} // namespace

void scroll_bar::on_attached(view::view&, dom::element& element) {
    // Any other type makes a horizontal bar.
    bar_.set_vertical(tool::same_ignoring_case(element.attributes.get(html::attr::type).view(), "vscrollbar"));
}

void scroll_bar::show_values(view::view& view, dom::element& element) {
    bar_.set_area(gfx::rect(element.size));
    bar_.layout_parts(view, element);
    bar_.refresh(view, element);
}

/// A target that scrolls without bars of its own has this one follow it.
void scroll_bar::on_size(view::view& view, dom::element& element) {
    // on_scroll() also calls this after the target has moved, to fetch its new position.
    const tool::handle<dom::element> target = target_of(element);
    if (target && target->computed_style(view).max_overflow() == css::overflow::hidden_scroll)
        bar_.set_values(values_along(target->scroll_info(view), bar_.is_vertical()));
    bar_.set_area(gfx::rect(element.size));
    bar_.layout_parts(view, element);
}

bool scroll_bar::draw_content(view::view& view, dom::element& element, gfx::graphics& surface, const gfx::rect& area) {
    bar_.paint(view, element, surface, area);
    return true;
}

// The header's max_intrinsic_width() reuses this for vertical bars only, which fixes their width,
// while a horizontal bar has just this minimum and may be wider.
bool scroll_bar::min_intrinsic_width(view::view& view, dom::element&, int& pixels) {
    pixels = view.vertical_scroll_bar_width();
    return true;
}

bool scroll_bar::intrinsic_height(view::view& view, dom::element&, int& pixels) {
    pixels = view.horizontal_scroll_bar_height();
    return true;
}

bool scroll_bar::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    return bar_.on_mouse(view, element, event);
}

bool scroll_bar::on_scroll(view::view& view, dom::element& element, view::scroll_event& event) {
    if (event.sinking() || event.handled())
        return false;

    // Two bars may name each other.
    const tool::handle<dom::element> target = std::exchange(is_passing_on_, true) ? nullptr : target_of(element);
    const bool is_taken = target && target->on_scroll_request(view, event);
    is_passing_on_ = false;
    if (is_taken) {
        on_size(view, element);
        bar_.refresh(view, element);
        return true;
    }
    return element.parent && view::route_scroll_capture_first(view, element.parent, event);
}

bool scroll_bar::on_method_call(view::view& view, dom::element& element, method_call& call) {
    // The kind is all that tells which block this is, so a caller that uses these two kinds must
    // pass a scroll_values_params.
    if (call.kind == method_kind::get_scroll_values) {
        static_cast<scroll_values_params&>(call).values = bar_.values();
    } else if (call.kind == method_kind::set_scroll_values) {
        bar_.set_values(static_cast<scroll_values_params&>(call).values);
        show_values(view, element);
    } else {
        return false;
    }
    return true;
}

bool scroll_bar::on_script_call(view::view& view, dom::element& element, std::string_view name,
                                std::span<const tool::value> arguments, tool::value& result) {
    // All five arguments are required, and one that is no number gets its fallback: 10, 0, "x",
    // 50, 5 sets the maximum to 100. With another count the name matches nothing below either, and
    // the call is refused.
    if (tool::equals_ignore_case(name, "setValues") && arguments.size() == std::size(script_values)) {
        scroll_values values;
        for (std::size_t i = 0; const auto& field : script_values)
            values.*field.member = arguments[i++].to_int(field.fallback);
        bar_.set_values(values);
        show_values(view, element);
        return true;
    }
    for (const auto& field : script_values) {
        if (tool::equals_ignore_case(name, field.name)) {
            result = bar_.values().*field.member;
            return true;
        }
    }
    return false;
}

bool scroll_bar::get_value(dom::element&, tool::value& value) {
    value = bar_.position();
    return true;
}

bool scroll_bar::set_value(dom::element& element, const tool::value& value) {
    // The value is kept even outside a view, where there is nothing to lay out or draw.
    bar_.set_position(value.to_int());
    if (view::view* const view = element.view())
        show_values(*view, element);
    return true;
}

} // namespace behavior
