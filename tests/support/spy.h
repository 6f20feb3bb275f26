/*
 * Lets a test watch or answer events by assigning lambdas to public hooks. The event overrides
 * leave out the view, pass the rest of what the hook takes, and return the hook's answer, or false
 * while the hook is empty. A test calls `on` first, which creates and attaches the spy, and then
 * fills the hooks through the returned reference.
 */
#pragma once

#include "dom/behavior/method_call.h"
#include "view/view.h"

#include <functional>

namespace test {

/// A behaviour, or a window-level handler, that does whatever a test puts into its hooks.
class spy : public behavior::event_handler {
public:
    template <typename... Arguments>
    using hook = std::function<bool(dom::element&, Arguments...)>;

    hook<view::mouse_event&> mouse;
    hook<view::key_event&> key;
    hook<view::focus_event&> focus;
    hook<view::scroll_event&> scroll;
    hook<view::command_event&> command;
    hook<dom::behavior_event&> behavior_event;
    hook<int> timer;
    hook<view::data_request&> data;
    hook<behavior::method_call&> method;
    hook<> draw;
    int detach_count = 0;

    /// A new spy on an element of a view, or on the window. It lives until it is detached.
    static spy& on(dom::element& element) {
        const auto made = tool::make_handle<spy>();
        // The element must already belong to a view, since its view is dereferenced here. `made`
        // lets go at the return, so from then on the reference relies on the attachment to keep
        // the spy alive.
        element.attach_behavior(*element.view(), *made);
        return *made;
    }
    static spy& on(view::view& window) {
        const auto made = tool::make_handle<spy>();
        window.attach_window_handler(*made);
        return *made;
    }

    std::string_view name() const override { return " spy"; }
    behavior::control_type control_type() const override { return behavior::control_type::none; }
    void on_detached(view::view&, dom::element&) override { ++detach_count; }

    bool on_mouse(view::view&, dom::element& self, view::mouse_event& event) override {
        // An empty std::function converts to false, so the && keeps it from being called, which
        // would throw std::bad_function_call.
        return mouse && mouse(self, event);
    }
    bool on_key(view::view&, dom::element& self, view::key_event& event) override { return key && key(self, event); }
    bool on_focus(view::view&, dom::element& self, view::focus_event& event) override {
        return focus && focus(self, event);
    }
    bool on_scroll(view::view&, dom::element& self, view::scroll_event& event) override {
        return scroll && scroll(self, event);
    }
    bool on_command(view::view&, dom::element& self, view::command_event& event) override {
        return command && command(self, event);
    }
    bool on_behavior_event(view::view&, dom::element& self, dom::behavior_event& event) override {
        return behavior_event && behavior_event(self, event);
    }
    bool on_timer(view::view&, dom::element& self, int id) override { return timer && timer(self, id); }
    bool on_data_arrived(view::view&, dom::element& self, view::data_request& request) override {
        return data && data(self, request);
    }
    bool on_method_call(view::view&, dom::element& self, behavior::method_call& call) override {
        return method && method(self, call);
    }
    // The hook learns only which element is drawn; the graphics and the rectangle are dropped, so
    // it can count or suppress drawing but not paint.
    bool draw_background(view::view&, dom::element& self, gfx::graphics&, const gfx::rect&) override {
        return draw && draw(self);
    }
};

/// An element's id, or its tag's name when it has none; "none" for null.
inline std::string name_of(const dom::element* element) {
    if (!element)
        return "none";
    // The narrow text needs a name of its own: the view taken from it below must stay valid until
    // the std::string has copied it.
    const tool::string id = element->attributes.get_narrow(html::attr::id);
    return std::string(id.empty() ? html::tag_name(element->tag) : id.view());
}

} // namespace test
