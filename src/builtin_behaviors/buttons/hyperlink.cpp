#include "builtin_behaviors/buttons/hyperlink.h"

#include "view/view.h"

namespace behavior {

bool hyperlink::is_focusable(dom::element& element) {
    return !element.attributes.contains(html::attr::disabled);
}

bool hyperlink::on_focus(view::view& view, dom::element& element, view::focus_event&) {
    view.refresh_element_area(element);
    return true;
}

bool hyperlink::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (event.key_state != 0)
        return false;
    if (event.is(view::key_code::down))
        return begin_key_press(view, element, event);
    if (!event.is(view::key_code::up))
        return false;
    const bool clicked = end_key_press(view, element, event);
    press_key = 0;
    return clicked;
}

bool hyperlink::press(view::view& view, dom::element& element, dom::element&, bool, press_reason) {
    view.flush(&element);
    return true;
}

bool hyperlink::click(view::view& view, dom::element& element, dom::element& source, press_reason by) {
    view.post_behavior_event({&source, &element, event_code::hyperlink_click, static_cast<int>(by)});
    return true;
}

} // namespace behavior
