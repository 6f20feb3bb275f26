/*
 * Supplies the default handling behind a behaviour's hooks, plus small helpers that query an
 * element for it. A script call is offered by name first and falls back to the general method
 * hook. State changes go through the view when there is one and straight to the element otherwise.
 */
#include "dom/behavior/event_handler.h"

#include "dom/behavior/method_call.h"
#include "dom/element.h"
#include "gfx/graphics.h"
#include "tool/scoped_value.h"

namespace behavior {

bool event_handler::handle_method_call(view::view& view, dom::element& element, method_call& call) {
    if (call.kind == method_kind::script) {
        // The downcast relies on `kind`: a call marked as script must be a `script_call`.
        auto& named = static_cast<script_call&>(call);
        // Null arguments give an empty span, whatever the count says.
        const std::span arguments(named.arguments, named.arguments ? named.argument_count : 0);
        const tool::scoped_value caller(script_caller_, named.caller);
        if (named.name && on_script_call(view, element, named.name, arguments, named.result))
            return true;
    }
    return on_method_call(view, element, call);
}

bool event_handler::set_state(view::view* view, dom::element&, dom::element& target, dom::element_state& bits) {
    // The change goes to `target`, not to the behaviour's own element. Without a view the bits are
    // stored directly, so the styles below `target` must be reset by hand.
    if (view)
        return target.set_state(*view, bits);
    target.store_state(bits);
    target.reset_style_deep();
    return true;
}

bool event_handler::clear_state(view::view* view, dom::element&, dom::element& target, dom::element_state& bits) {
    if (view)
        return target.clear_state(*view, bits);
    target.erase_state(bits);
    target.reset_style_deep();
    return true;
}

std::optional<tool::ustring> style_attribute(dom::element& element, std::string_view name) {
    return element.style_attribute(name);
}

bool is_read_only(const dom::element& element) {
    return element.has_state(dom::element_state::read_only);
}

bool is_disabled(const dom::element& element) {
    return element.is_disabled();
}

int edit_baseline(view::view& view, dom::element& element) {
    // The baseline lies below the top outer edge by the font's ascent: an edge of 3 and an ascent
    // of 12 give 15.
    return element.outer_edges().top + dom::element_measure_graphics(view, element).text_metrics().ascent;
}

} // namespace behavior
