#include "script/element_properties.h"

namespace css {
namespace {

using dom::element_state;

constexpr std::pair<tool::wrange, element_state> state_flags[] = {
    {L"link", element_state::link},
    {L"hover", element_state::hover},
    {L"active", element_state::active},
    {L"visited", element_state::visited},
    {L"focus", element_state::focus},
    {L"popup", element_state::popup},
    {L"current", element_state::current},
    {L"checked", element_state::checked},
    {L"expanded", element_state::expanded},
    {L"collapsed", element_state::collapsed},
    {L"disabled", element_state::disabled},
    {L"incomplete", element_state::incomplete},
    {L"busy", element_state::busy},
    {L"animating", element_state::animating},
    {L"focusable", element_state::focusable},
    {L"read-only", element_state::read_only},
    {L"empty", element_state::empty},
    {L"anchor", element_state::anchor},
    {L"synthetic", element_state::synthetic},
    {L"owns-popup", element_state::owns_popup},
    {L"tab-focus", element_state::tab_focus},
    {L"has-child", element_state::has_child},
    {L"has-children", element_state::has_children},
    {L"rtl", element_state::rtl},
    {L"ltr", element_state::ltr},
    {L"drag-over", element_state::drag_over},
    {L"drop-target", element_state::drop_target},
    {L"moving", element_state::moving},
    {L"copying", element_state::copying},
    {L"drag-source", element_state::drag_source},
    {L"drop-marker", element_state::drop_marker},
};

/// None for a name that is no state flag.
element_state state_bits_by_name(tool::wrange name) {
    for (const auto& [flag_name, bits] : state_flags) {
        if (name == flag_name)
            return bits;
    }
    return element_state::none;
}

/// The element itself takes it when the view delivers it, and only if it can have the focus then.
void post_focus_request(view::view& view, dom::element& element) {
    dom::behavior_event request(&element, &element, behavior::event_code::take_focus);
    request.direct = true;
    view.post_behavior_event(request, true);
}

void set_state_flag(view::view& view, dom::element& element, element_state bits, focus_timing timing) {
    if (bits != element_state::focus || timing == focus_timing::at_once)
        element.request_set_state(bits, &view);
    else
        post_focus_request(view, element);
}

} // namespace

const tool::ustring* find_script_attribute(const dom::element& element, tool::wrange name) {
    return element.attributes.find(html::attribute_atom(tool::string::from_wide(name)));
}

void set_script_attribute(const script_run_scope& scope, dom::element& element, tool::wrange name,
                          const tool::value& value) {
    scope.mark_written(element);
    const html::attr atom = html::attribute_atom(tool::string::from_wide(name));
    if (!value.is_undefined()) {
        if (tool::ustring text = value.to_text(); text != element.attributes.get(atom))
            element.set_attribute(atom, std::move(text));
    } else if (element.attributes.contains(atom)) {
        element.remove_attribute(atom);
    }
}

void set_script_style(dom::element& element, tool::wrange name, const tool::value& value) {
    if (value.is_undefined())
        element.clear_style_property(tool::string::from_wide(name));
    else
        element.set_style_property(tool::string::from_wide(name), value);
}

bool is_script_property(tool::wrange name) {
    return name == L"value" || name == L"index" || any(state_bits_by_name(name));
}

bool get_script_property(dom::element& element, tool::wrange name, tool::value& result) {
    if (name == L"value") {
        element.get_value(result);
    } else if (name == L"index") {
        result = element.index + 1;
    } else if (const element_state bits = state_bits_by_name(name); any(bits)) {
        const element_state known = any(bits & element_state::storable) ? element.state : element.get_state();
        result = (known & bits) == bits;
    } else {
        return false;
    }
    return true;
}

bool set_script_property(view::view& view, dom::element& element, tool::wrange name, const tool::value& value,
                         focus_timing timing) {
    if (name == L"value")
        element.set_value(value);
    else if (const element_state bits = state_bits_by_name(name); !any(bits))
        return name == L"index";
    else if (value.to_bool())
        set_state_flag(view, element, bits, timing);
    else
        element.request_clear_state(bits, &view);
    return true;
}

} // namespace css
