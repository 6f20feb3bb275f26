#pragma once

#include "builtin_behaviors/buttons/push_control.h"

namespace behavior {

/// A button that is a part of another control. It knows only the mouse, and leaves the focus where it is.
class clickable final : public event_handler {
public:
    std::string_view name() const override { return "clickable"; }
    behavior::control_type control_type() const override { return control_type::button; }

    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;
};

/// A push button. Its value is its checked state, which it never changes.
class button : public push_control {
public:
    std::string_view name() const override { return "button"; }
    behavior::control_type control_type() const override { return control_type::button; }
    bool is_focusable(dom::element&) override { return true; }

    void on_attached(view::view&, dom::element&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool get_value(dom::element&, tool::value&) override;

protected:
    bool press(view::view&, dom::element&, dom::element& source, bool pressed, press_reason) override;
    bool click(view::view&, dom::element&, dom::element& source, press_reason) override;
    bool takes_focus_when_pressed() const override { return true; }
};

class check : public button {
public:
    std::string_view name() const override { return "check"; }
    behavior::control_type control_type() const override { return control_type::check; }

    bool set_value(dom::element&, const tool::value&) override;

protected:
    bool click(view::view&, dom::element&, dom::element& source, press_reason) override;
};

/// One of a group: the elements of a document that have the same behaviour and the same "name".
class radio : public button {
public:
    std::string_view name() const override { return "radio"; }
    behavior::control_type control_type() const override { return control_type::radio; }

    bool set_value(dom::element&, const tool::value&) override;

protected:
    bool click(view::view&, dom::element&, dom::element& source, press_reason) override;

private:
    void check_in_group(dom::element& element) const;
};

/// A button as an item of a menu, which is to see the mouse as well.
template <typename Button>
class menu_button : public Button {
protected:
    bool press(view::view& view, dom::element& element, dom::element& source, bool pressed, press_reason by) override {
        Button::press(view, element, source, pressed, by);
        return false;
    }
    bool click(view::view& view, dom::element& element, dom::element& source, press_reason by) override {
        Button::click(view, element, source, by);
        return false;
    }
};

class menucheck final : public menu_button<check> {
public:
    std::string_view name() const override { return "menucheck"; }
};

class menuradio final : public menu_button<radio> {
public:
    std::string_view name() const override { return "menuradio"; }
};

/// Sets or clears the checked state, through the element's view if it has one. No event tells of it.
void set_checked(dom::element& element, bool checked);

} // namespace behavior
