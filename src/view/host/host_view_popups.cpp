// Gives the view's popups their windows.

#include "view/host/host_view.h"
#include "view/popup/menu_loop.h"
#include "view/popup/placement.h"
#include "view/popup/popup_window.h"

namespace view {
namespace {

/// Ends a tracked menu at the click of an item, and remembers the item.
class menu_tracker final : public behavior::event_handler {
public:
    explicit menu_tracker(dom::element& menu) : menu_(&menu) { mask = behavior::event_group::behavior_event; }

    tool::handle<dom::element> chosen_item;

    std::string_view name() const override { return {}; }
    behavior::control_type control_type() const override { return behavior::control_type::none; }

    bool on_behavior_event(view& view, dom::element&, dom::behavior_event& event) override {
        if (event.is(behavior::event_code::menu_item_click)) {
            chosen_item = event.target;
            view.popup_hidden(*menu_);
        }
        return false;
    }

private:
    tool::handle<dom::element> menu_;
};

/// For a popup that the view has opened; it is closed again when it can have no window.
HWND show_window_or_close(view& view, dom::element& popup, popup_options options, unsigned placement) {
    const HWND window =
        show_popup_window(view.window_handle(), popup, any(options & popup_options::animate), placement);
    if (!window)
        view.hide_popup_element(popup);
    return window;
}

/// The loop starts from a posted message, so that whoever showed the popup returns first.
bool start_menu_loop(HWND popup_window) {
    if (popup_window)
        PostMessageA(popup_window, start_menu_loop_message(), 0, 0);
    return popup_window != nullptr;
}

} // namespace

bool host_view::show_popup(dom::element& popup, dom::element& anchor, unsigned placement, popup_options options) {
    const tool::handle<dom::element> held = &popup;
    return open_popup(anchor, popup, placement, any(options & popup_options::take_focus)) &&
           start_menu_loop(show_window_or_close(*this, popup, options, placement));
}

bool host_view::show_popup_at(dom::element& popup, dom::element* anchor, gfx::point point, popup_options options) {
    const tool::handle<dom::element> held = &popup;
    return open_popup_at(anchor, point, popup, any(options & popup_options::take_focus)) &&
           start_menu_loop(show_window_or_close(*this, popup, options, placement::at_point));
}

bool host_view::withdraw_popup(dom::element& popup) {
    const tool::handle<dom::element> held = &popup;
    const bool was_shown = popup.has_state(dom::element_state::popup) || popup_anchor(popup);
    const HWND window = was_shown ? popup.own_window() : nullptr;
    view::withdraw_popup(popup);
    if (window)
        DestroyWindow(window);

    // A popup that is hidden while it is being opened has no window yet to take it off the list.
    if (!popup.has_state(dom::element_state::popup) && popup_anchor(popup))
        hide_popup_element(popup);
    return window != nullptr;
}

tool::handle<dom::element> host_view::track_popup_menu(dom::element& menu, dom::element* anchor, gfx::point point,
                                                       bool animate) {
    const tool::handle<view> self = this;
    close_all_popups();
    const auto tracker = tool::make_handle<menu_tracker>(menu);
    attach_window_handler(*tracker);

    const popup_options options = animate ? popup_options::animate : popup_options::none;
    if (open_popup_at(anchor, point, menu, true) && show_window_or_close(*this, menu, options, placement::at_point)) {
        const modal_scope modal(*this);
        run_menu_loop();
    }
    drain_queues();
    detach_window_handler(*tracker);
    return tracker->chosen_item;
}

} // namespace view
