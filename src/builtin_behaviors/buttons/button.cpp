#include "builtin_behaviors/buttons/button.h"

#include "dom/behavior/method_call.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;

/// Buttons give this reason for every click and change of state, whatever caused it.
constexpr int click_reason = static_cast<int>(press_reason::keyboard);

/// Moves the focus to the next or the previous tab stop among all that the element's parent holds, round at the ends.
bool focus_neighbour(view::view& view, dom::element& element, bool forward) {
    if (!element.parent)
        return false;
    dom::element_list stops;
    const auto collect = [&](dom::element& node) {
        if (&node != element.parent && node.tab_index() != dom::no_tab_index)
            stops.push(&node);
        return false;
    };
    element.parent->visit(collect, [&](dom::element& node) {
        return node.has_state(element_state::disabled) || !node.is_visible_in(view);
    });
    if (stops.empty())
        return false;

    const int last = stops.size() - 1;
    const int place = stops.index_of(&element);
    dom::element* const next = forward ? stops[place == last ? 0 : place + 1] : stops[place <= 0 ? last : place - 1];
    return next != &element && view.set_focus(next, forward ? view::focus_reason::tab : view::focus_reason::shift_tab);
}

void announce_state(view::view& view, dom::element& element, dom::element& source) {
    view.post_behavior_event({&source, &element, event_code::state_changed, click_reason});
}

} // namespace

void set_checked(dom::element& element, bool checked) {
    if (view::view* const view = element.view())
        checked ? element.set_state(*view, element_state::checked) : element.clear_state(*view, element_state::checked);
    else
        checked ? element.store_state(element_state::checked) : element.erase_state(element_state::checked);
}

// ---- clickable ----

bool clickable::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    if (event.buttons != view::mouse_button::main)
        return false;
    if (event.is(mouse_code::down)) {
        element.store_state(element_state::pressed);
        view.post_element_event(element, event_code::press);
        view.focus_moved = true;
    } else if (event.is(mouse_code::double_click)) {
        view.post_element_event(element, event_code::press);
    } else if (event.is(mouse_code::up) && element.has_state(element_state::pressed)) {
        view.post_element_event(element, event_code::click);
    } else {
        return false;
    }
    return true;
}

bool clickable::on_method_call(view::view& view, dom::element& element, method_call& call) {
    if (call.kind != method_kind::click)
        return false;
    view.post_element_event(element, event_code::click);
    return true;
}

// ---- button ----

void button::on_attached(view::view&, dom::element& element) {
    // The "value" of a check box or a radio button is what a form submits, and no caption.
    if (control_type() == control_type::button && element.text().empty() && element.children.empty()) {
        if (const tool::ustring caption = element.attributes.get(html::attr::value); !caption.empty())
            element.append_text_run(caption);
    }
    if (element.attributes.contains(html::attr::checked))
        element.store_state(element_state::checked);
    else
        element.erase_state(element_state::checked);
    element.forget_style();
}

bool button::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    if (event.is_bubbling(view::focus_code::lost))
        element.erase_state(element_state::pressed);
    view.refresh_element_area(element);
    return false;
}

bool button::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (event.is(view::key_code::up))
        return end_key_press(view, element, event);
    if (!event.is(view::key_code::down) || event.key_state != 0)
        return false;
    if (event.key == VK_LEFT || event.key == VK_RIGHT)
        return element.tag == html::tag::input && focus_neighbour(view, element, event.key == VK_RIGHT);
    return begin_key_press(view, element, event);
}

bool button::get_value(dom::element& element, tool::value& value) {
    value = element.has_state(element_state::checked);
    return true;
}

bool button::press(view::view& view, dom::element& element, dom::element& source, bool pressed, press_reason by) {
    if (pressed)
        view.post_behavior_event({&element, &source, event_code::press, static_cast<int>(by)});
    view.flush(&element);
    return true;
}

bool button::click(view::view& view, dom::element& element, dom::element& source, press_reason) {
    view.post_behavior_event({&element, &source, event_code::click, click_reason});
    return true;
}

// ---- check ----

bool check::set_value(dom::element& element, const tool::value& value) {
    set_checked(element, value.to_bool());
    return true;
}

bool check::click(view::view& view, dom::element& element, dom::element& source, press_reason by) {
    set_checked(element, !element.has_state(element_state::checked));
    element.request_update(false);
    announce_state(view, element, source);
    return button::click(view, element, source, by);
}

// ---- radio ----

bool radio::set_value(dom::element& element, const tool::value& value) {
    if (value.to_bool())
        check_in_group(element);
    else
        set_checked(element, false);
    return true;
}

bool radio::click(view::view& view, dom::element& element, dom::element& source, press_reason by) {
    if (!element.has_state(element_state::checked)) {
        check_in_group(element);
        announce_state(view, element, source);
    }
    return button::click(view, element, source, by);
}

void radio::check_in_group(dom::element& element) const {
    const tool::ustring group = element.attributes.get(html::attr::name);
    dom::element_list others;
    const auto collect = [&](dom::element& member) {
        if (&member != &element && member.has_state(element_state::checked) && !member.behaviors().empty() &&
            member.behaviors().first()->name() == name() && member.attributes.get(html::attr::name) == group)
            others.push(&member);
        return false;
    };
    if (view::document* const document = group.empty() ? nullptr : element.document())
        document->visit(collect, [](dom::element& child) { return child.is_document(); });
    for (const auto& other : others)
        set_checked(*other, false);
    set_checked(element, true);
}

} // namespace behavior
