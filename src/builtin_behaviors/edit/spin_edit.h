#pragma once

#include "builtin_behaviors/edit/edit.h"

namespace behavior {

/// An edit for a number between optional limits. With a step it has two buttons, its first two children, which step
/// the number up and down, as the arrow keys and the wheel then do.
class spin_edit : public edit {
public:
    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_script_call(view::view&, dom::element&, std::string_view name, std::span<const tool::value> arguments,
                        tool::value& result) override;
    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;

protected:
    /// A double holds every integer, and every sum and product that a step can make of them.
    using amount = std::optional<double>;

    virtual amount read_number(std::wstring_view text) const = 0;
    virtual double number_of(const tool::value& value) const = 0;

    /// The nearest value of the input's type.
    virtual tool::value make_value(double number) const = 0;

    gfx::rect text_box(dom::element&) override;

    /// An empty text counts as 0.
    bool is_in_range(dom::element& element);
    void remove_buttons(view::view& view, dom::element& element);

    amount minimum, maximum;

private:
    amount read_setting(dom::element& element, std::initializer_list<std::string_view> names) const;
    void set_step(view::view& view, dom::element& element, amount step);
    void add_buttons(dom::element& element);
    bool has_buttons(const dom::element& element) const;

    /// 1 for the first button, -1 for the second, and 0 for any other element.
    int direction_of(dom::element& element, const dom::element* button) const;
    bool is_on_button(dom::element& element, const dom::element* target) const;
    void step(view::view& view, dom::element& element, int count);

    amount step_size_;
};

} // namespace behavior
