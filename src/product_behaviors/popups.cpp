/*
 * Opens and closes popups in answer to mouse, key, focus and timer events, and mirrors an
 * element's visibility onto its previous sibling. Apart from running timers, what the handlers
 * remember lies in the elements themselves: the owns_popup state tells whether a popup is open,
 * and for side popups the attributes "popup-side" and "focusable" hold the chosen side and whether
 * Tab has moved on to the buttons. Focus events of a side popup are passed on as mouse events, so
 * keyboard and mouse share the same steps to open and close it.
 */
#include "product_behaviors/popups.h"

#include "api/window.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/host_window.h"
#include "tool/chars.h"

#include <algorithm>
#include <cwchar>

namespace product {
namespace {

namespace state = api::element_state;

/// The idle time after which an open side popup closes when the keyboard delay setting is 0.
constexpr std::uint32_t shortest_idle_period = 250;

element popup_child(const element& owner) {
    return select_first_fmt(owner, ".popup,popup");
}

bool owns_popup(const element& target) {
    return target.has_state(state::owns_popup);
}

bool is_button(const element& target) {
    const wchar_t* const type = target.attribute("type");
    return type && tool::same_ignoring_case(std::wstring_view(type), "button");
}

/// A number from the start of a text; 0 when there is none.
int leading_number(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// Between two key presses the attribute is the only record that Tab has entered the popup's
// buttons; on_key tests for its presence.
void set_focusable(const element& item, bool on) {
    item.set_attribute("focusable", on ? L"1" : nullptr);
    popup_child(item).update(true);
}

// Both attributes are cleared along with the hiding, so that the next opening and the next Tab
// start afresh.
void close_side_popup(const element& item) {
    api::element_hide_popup(popup_child(item).handle());
    item.remove_attribute("popup-side");
    set_focusable(item, false);
}

// The event is posted, not sent, so the current handler can finish first. Without an heir the root
// itself is named as the source.
void click_from_root(const element& item, const element& heir) {
    const element root = root_of(item);
    root.post_event(api::behavior_code::button_click, heir ? heir.handle() : root.handle());
}

// Windows gives a setting from 0 to 3: 1 yields 500, 2 yields 1500 and 3 yields 2500. A failed
// call leaves the 0, which must not enter the formula, since 0 - 500 would wrap to a huge unsigned
// number.
std::uint32_t idle_period() {
    int setting = 0;
    SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &setting, 0);
    return setting > 0 ? static_cast<std::uint32_t>(setting) * 1000 - 500 : shortest_idle_period;
}

} // namespace

bool behavior_hover_click::on_mouse(element_handle handle, element_handle, std::uint32_t command, POINT, std::uint32_t,
                                    std::uint32_t) {
    const element owner(handle);
    if (command == api::mouse_code::move) {
        if (!owns_popup(owner) && is_in_active_window(owner.window())) {
            // The timer is set again at each move while no popup is open. Without a "delay" the
            // wait is a little longer than a double click; a negative number or a text without one
            // gives 0, the value that stops the timer on leave.
            const wchar_t* delay = owner.attribute("delay");
            owner.set_timer(delay ? static_cast<std::uint32_t>(std::max(0L, std::wcstol(delay, nullptr, 10)))
                                  : GetDoubleClickTime() + 10);
        }
    } else if (command == api::mouse_code::leave) {
        owner.set_timer(0);
        api::element_hide_popup(select_first_fmt(owner, ":popup").handle());
    }
    return false;
}

bool behavior_hover_click::on_timer(element_handle handle) {
    api::method_params click;
    element(handle).call_method(click);
    return false;
}

bool behavior_dropdown::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                                 std::uint32_t, std::uint32_t) {
    if (command != api::mouse_code::down)
        return false;
    const element owner(handle);
    const element popup = popup_child(owner);
    // A press inside the popup can reach its owner too and must not open it again, nor does a
    // press while it is open.
    if (popup && !is_ancestor_or_self(popup, target) && !owns_popup(owner))
        api::element_show_popup(popup.handle(), handle, api::popup_placement::below);
    return true;
}

bool behavior_popup::on_mouse(element_handle handle, element_handle, std::uint32_t command, POINT, std::uint32_t,
                              std::uint32_t) {
    // The command is compared whole, so both forms have to be named; the second closes the popup
    // after a release that was already handled.
    if (command == api::mouse_code::up || command == (api::mouse_code::up | api::event_flag::handled)) {
        api::element_hide_popup(handle);
        return true;
    }
    return command == api::mouse_code::down;
}

bool behavior_popup::on_behavior_event(element_handle handle, element_handle, std::uint32_t command, std::uint32_t) {
    switch (command & ~api::event_flag::handled) {
    case api::behavior_code::button_click:
    case api::behavior_code::hyperlink_click: api::element_hide_popup(handle); break;
    default: break;
    }
    return false;
}

bool behavior_popup::on_focus(element_handle handle, element_handle other, std::uint32_t command) {
    if ((command & ~api::event_flag::sinking) != api::focus_code::lost)
        return false;
    // Focus that moves within the popup, for example from one of its buttons to the next, leaves
    // it open.
    if (!is_ancestor_or_self(element(handle), element(other)))
        api::element_hide_popup(handle);
    return true;
}

void behavior_popup_side_to_side_ex::attached(element_handle handle) {
    set_focusable(handle, false);
}

void behavior_popup_side_to_side_ex::open(const element& item, const element& target) const {
    const element popup = popup_child(item);
    // GetFocus gives null when no window of this thread has the keyboard focus, and then hovering
    // opens nothing.
    if (!GetFocus() || is_ancestor_or_self(popup, target) || !popup || owns_popup(item))
        return;
    const RECT box = item.location(api::location_area::content_box | api::location_origin::window);
    target.update(true);
    const int screen = GetSystemMetrics(SM_CXSCREEN), virtual_screen = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    // leading_number drops the unit: a width of 200px with paddings of 10px each makes 220. A text
    // without a number counts as 0, and borders are not included.
    const int width = leading_number(popup.style_attribute("width")) +
                      leading_number(popup.style_attribute("padding-left")) +
                      leading_number(popup.style_attribute("padding-right"));
    // The side is chosen in screen coordinates but the popup is placed in those of the window, so
    // a copy of the corner is converted and `box` stays as it is.
    POINT corner{box.right, box.top};
    ClientToScreen(item.window(), &corner);
    const int x = corner.x;
    const auto show = [&](const wchar_t* side, LONG left, bool animate) {
        item.set_attribute("popup-side", side);
        api::element_show_popup_at(popup.handle(), POINT{left, box.top}, animate);
    };
    // With a primary screen of 1920, a desktop of 3840 and a popup of 220: x 3700 goes left, as
    // 3920 passes the desktop's end; x 2000 goes right, being wholly past the first screen; x 1800
    // goes left, so as not to straddle the edge at 1920; x 1000 goes right, the only case with
    // animation.
    if (virtual_screen < x + width)
        show(L"left", box.left - width, false);
    else if (screen < x + width && screen < x)
        show(L"right", box.right, false);
    else if (screen < x + width)
        show(L"left", box.left - width, false);
    else
        show(L"right", box.right, true);
    popup.set_state(0, state::focus, true);
}

bool behavior_popup_side_to_side_ex::on_mouse(element_handle handle, element_handle target_handle,
                                              std::uint32_t command, POINT, std::uint32_t buttons, std::uint32_t) {
    const element item(handle), target(target_handle);
    // An idle event over an open popup starts the countdown that on_timer ends by closing it;
    // other mouse events stop the countdown below.
    if (command == api::mouse_code::idle) {
        if (owns_popup(item))
            item.set_timer(idle_period());
        return false;
    }
    if (owns_popup(item))
        item.set_timer(0);
    const auto close = [&] {
        if (popup_child(item) && owns_popup(item)) {
            close_side_popup(item);
            target.update(true);
        }
    };
    switch (command) {
    case api::mouse_code::enter: open(item, target); return true;
    case api::mouse_code::leave:
        // Loss of focus arrives here as well, passed on by on_focus with the other element as the
        // target.
        if (is_button(target))
            click_from_root(item, target);
        close();
        return false;
    case api::mouse_code::up:
        if (buttons == api::mouse_button::left && is_button(target)) {
            previous_sibling(item).set_state(state::focus, 0, true);
            item.set_state(state::focus, 0, true);
            target.set_state(0, state::focus, true);
            click_from_root(item, target);
        }
        // This runs for a release of any mouse button, and after the click has been posted.
        close();
        return false;
    default: return false;
    }
}

bool behavior_popup_side_to_side_ex::on_key(element_handle handle, element_handle, std::uint32_t command,
                                            std::uint32_t key, std::uint32_t keys) {
    // Only the sinking phase counts, in which the item sees the key before the elements inside it
    // do.
    if (command != (api::key_code::down | api::event_flag::sinking))
        return false;
    const element item(handle);
    item.set_timer(0);
    if (key == VK_TAB && item.has_state(state::tab_focus)) {
        // The first Tab finds a button but no "focusable" mark, sets the mark and is kept by
        // answering true. The next one finds the mark, removes it and is let go; without Shift it
        // closes the popup too, with Shift the popup stays open. An item without a button closes
        // its popup at the first Tab.
        const element button = select_first_fmt(item, "[type=='button']");
        if (button && item.has_attribute("focusable")) {
            set_focusable(item, false);
            if (!(keys & api::key_state::shift)) {
                if (popup_child(item))
                    close_side_popup(item);
                item.set_state(state::focus | state::tab_focus, 0, true);
            }
            return false;
        }
        if (button) {
            set_focusable(item, true);
            return true;
        }
        if (popup_child(item))
            close_side_popup(item);
        return false;
    }
    if (key == VK_RETURN || key == VK_SPACE) {
        const element ignore = select_first_fmt(item, ".ignore"), monitor = select_first_fmt(item, ".monitor");
        // Both buttons have to exist and Tab must have entered them. The first visible one gets
        // the click, with `ignore` before `monitor`; if neither is visible, the key passes on.
        if (ignore && monitor && item.has_attribute("focusable")) {
            set_focusable(item, true);
            for (const element* chosen : {&ignore, &monitor}) {
                if (chosen->is_visible()) {
                    click_from_root(item, *chosen);
                    return true;
                }
            }
        }
    }
    return false;
}

bool behavior_popup_side_to_side_ex::on_timer(element_handle handle) {
    const element item(handle);
    // Stopping the timer first makes it fire once per countdown.
    item.set_timer(0);
    if (popup_child(item) && owns_popup(item))
        close_side_popup(item);
    return true;
}

bool behavior_popup_side_to_side_ex::on_focus(element_handle handle, element_handle other, std::uint32_t command) {
    const element item(handle);
    if (command == api::focus_code::lost) {
        on_mouse(handle, other, api::mouse_code::leave, {}, 0, 0);
        return false;
    }
    if (command != api::focus_code::gained)
        return false;
    // Only focus that came by Tab opens the popup; other focus is answered with true and changes
    // nothing.
    if (item.has_state(state::tab_focus)) {
        on_mouse(handle, other, api::mouse_code::enter, {}, 0, 0);
        item.set_state(0, state::focus, true);
    }
    return true;
}

void behavior_associate_prev::attached(element_handle handle) {
    const element owner(handle);
    // The event handler below reacts to changes, so an element that is hidden from the start has
    // to mark its sibling here.
    if (owner.is_visible())
        return;
    if (const element previous = previous_sibling(owner)) {
        previous.set_attribute("hide", L"1");
        previous.update_ex(1);
    }
}

bool behavior_associate_prev::on_behavior_event(element_handle handle, element_handle, std::uint32_t command,
                                                std::uint32_t reason) {
    if (command != api::behavior_code::visibility_changed)
        return false;
    if (const element previous = previous_sibling(element(handle))) {
        // A nonzero reason takes the mark away, and 0 sets it with an empty text, whereas attached
        // writes "1". The presence of "hide" is what counts, not its text.
        previous.set_attribute("hide", reason != 0 ? nullptr : L"");
        previous.update_ex(1);
    }
    return false;
}

} // namespace product
