#pragma once

#include "builtin_behaviors/items.h"
#include "dom/behavior/event_handler.h"

namespace behavior {

/// Shows a menu beside its element: a MENU or POPUP inside it, or the one that its "menu" attribute selects.
class popup_menu : public event_handler {
public:
    std::string_view name() const override { return "popup-menu"; }
    behavior::control_type control_type() const override { return control_type::popup_menu; }

    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;

protected:
    static tool::handle<dom::element> find_popup(dom::element& owner);
    virtual void prepare_popup(dom::element& owner, dom::element& popup);

private:
    void show_popup(view::view& view, dom::element& owner, input_device device);
    bool on_main_button(view::view& view, dom::element& owner, view::mouse_event& event);

    /// The press closed the menu, so the release that ends it must not open it again.
    bool press_while_open_ = false;
};

/// A button that chooses one value from its menu. The value is its "value" attribute, and its caption shows the item.
class popup_selector final : public popup_menu {
public:
    std::string_view name() const override { return "popup-selector"; }
    bool is_focusable(dom::element&) override { return true; }

    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;

private:
    void prepare_popup(dom::element& owner, dom::element& popup) override;
    static void choose_by_value(dom::element& owner, const tool::ustring& value);
};

} // namespace behavior
