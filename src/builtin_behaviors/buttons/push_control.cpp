/*
 * Turns mouse and key events into the press and click calls that derived classes implement. A
 * mouse press captures the mouse when it goes down and gives it back when it comes up. A key press
 * runs through begin_key_press and end_key_press, which a derived class has to call for its key
 * events. The pressed state, and press_key for keys, link the two halves, so a release without its
 * press clicks nothing.
 */
#include "builtin_behaviors/buttons/push_control.h"

#include "dom/behavior/method_call.h"
#include "view/view.h"

namespace behavior {

using dom::element_state;
using view::mouse_code;

bool push_control::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    if (event.buttons != view::mouse_button::main)
        return false;
    if (event.is(mouse_code::down) || event.is(mouse_code::double_click)) {
        view.refresh_element_area(element);
        // Not where the press's script has placed the focus.
        if (takes_focus_when_pressed() && !view.focus_moved)
            view.set_focus(&element, view::focus_reason::mouse);
        view.set_capture_element(&element);
        return press(view, element, element, true, press_reason::pointer);
    }
    if (!event.is(mouse_code::up))
        return false;

    view.refresh_element_area(element);
    view.set_capture_element(nullptr);
    // Both states are read before the next line erases pressed. A release away from the element
    // lacks hover, and then neither the closing press nor the click is called.
    const bool ends_on_element = element.has_state(element_state::pressed) && element.has_state(element_state::hover);
    element.erase_state(element_state::pressed);
    if (!ends_on_element)
        return false;
    press(view, element, element, false, press_reason::pointer);
    return click(view, element, element, press_reason::pointer);
}

bool push_control::on_method_call(view::view& view, dom::element& element, method_call& call) {
    return call.kind == method_kind::click && click(view, element, element, press_reason::pointer);
}

bool push_control::begin_key_press(view::view& view, dom::element& element, const view::key_event& event) {
    if (event.key != VK_SPACE && event.key != VK_RETURN)
        return false;
    press_key = event.key;
    element.set_state(view, element_state::active);
    element.store_state(element_state::pressed);
    press(view, element, event.target ? *event.target : element, true, press_reason::keyboard);
    return true;
}

bool push_control::end_key_press(view::view& view, dom::element& element, const view::key_event& event) {
    // While press_key holds Space, the release of another key changes nothing. A press that has
    // lost its pressed state meanwhile ends without a click.
    if (press_key == 0 || event.key != press_key || !element.has_state(element_state::pressed))
        return false;
    press_key = 0;
    element.clear_state(view, element_state::active);
    element.erase_state(element_state::pressed);
    dom::element& source = event.target ? *event.target : element;
    press(view, element, source, false, press_reason::keyboard);
    click(view, element, source, press_reason::keyboard);
    return true;
}

} // namespace behavior
