/*
 * Adds limits, a step and two buttons to an edit, and leaves it to the derived class how texts,
 * script values and numbers convert. on_attached reads the settings through read_number, and
 * set_step then creates or removes the buttons. Presses, held buttons, the wheel and the arrow
 * keys all end in step, which clamps the new number and writes it back between the two change
 * notices. The order of the first two children carries their meaning: the first steps up and the
 * second down.
 */
#include "builtin_behaviors/edit/spin_edit.h"

#include "view/view.h"

namespace behavior {
namespace {

/// Between the text and the buttons.
constexpr int button_gap = 2;

} // namespace

void spin_edit::on_attached(view::view& view, dom::element& element) {
    edit::on_attached(view, element);
    minimum = read_setting(element, {"-minvalue", "-min"});
    maximum = read_setting(element, {"-maxvalue", "-max"});
    set_step(view, element, read_setting(element, {"-step"}));
}

spin_edit::amount spin_edit::read_setting(dom::element& element, std::initializer_list<std::string_view> names) const {
    for (const std::string_view name : names) {
        // The first name that yields a number wins, so "-minvalue" goes before "-min". A setting
        // that is no number falls through to the next name.
        if (const amount number = read_number(style_attribute(element, name).value_or(tool::ustring())))
            return number;
    }
    return {};
}

bool spin_edit::is_in_range(dom::element& element) {
    const double number = read_number(edit_text(element)).value_or(0);
    // A missing limit is replaced by the number itself, which makes its comparison true. With a
    // minimum of 1 an empty text is out of range, since it counts as 0.
    return number >= minimum.value_or(number) && number <= maximum.value_or(number);
}

// ---- The buttons ----

bool spin_edit::has_buttons(const dom::element& element) const {
    // What counts is that a step is set, not its size, so a step of 0 has buttons too.
    return step_size_ && element.child_at(0) && element.child_at(1) && !element.is_text_block();
}

int spin_edit::direction_of(dom::element& element, const dom::element* button) const {
    // The difference of two comparisons: 1 - 0 for the first child, 0 - 1 for the second and 0 - 0
    // for anything else, including null.
    return has_buttons(element) ? (button == element.child_at(0)) - (button == element.child_at(1)) : 0;
}

bool spin_edit::is_on_button(dom::element& element, const dom::element* target) const {
    return direction_of(element, target) != 0;
}

void spin_edit::set_step(view::view& view, dom::element& element, amount step) {
    step_size_ = step;
    if (!step)
        return remove_buttons(view, element);
    // Children that do not merely hold the text are kept. Buttons added earlier are such children,
    // so setting another step does not add a second pair.
    const bool holds_only_text = element.children.empty() || &text_holder(element) != &element;
    if (holds_only_text && !element.is_text_block())
        add_buttons(element);
    element.request_update(true);
}

// A plain block keeps its text in a child only while it has no other, so both of these carry the text over.

void spin_edit::add_buttons(dom::element& element) {
    // Copied before the children go, because one of them may be what holds the text.
    const std::wstring text = edit_text(element);
    element.release_children();
    // Plus must come first, since direction_of and on_key tell the buttons apart by position
    // alone.
    for (const wchar_t* const role : {L"plus", L"minus"}) {
        const tool::handle<dom::element> button = dom::create_element(html::tag::button, &element);
        button->attributes.set(html::attr::class_, role);
        // Takes the button out of the tab order.
        button->attributes.set(html::attr::tabindex, L"-1");
        element.child_list_append(*button);
    }
    element.edit_text() = text;
}

void spin_edit::remove_buttons(view::view& view, dom::element& element) {
    // If the text sits in a child of its own, or there are no children, there are no buttons to
    // remove.
    if (&text_holder(element) != &element || element.children.empty())
        return;
    const std::wstring text = element.text();
    element.clear_content(&view);
    // The holder is looked up again, since clearing the content can change which element holds the
    // text.
    text_holder(element).edit_text() = text;
}

gfx::rect spin_edit::text_box(dom::element& element) {
    gfx::rect box = edit::text_box(element);
    if (has_buttons(element)) {
        const gfx::rect button = element.child_at(0)->border_box_in_parent();
        // With the first button starting at 80, the text ends at 78 at the latest.
        box.right = std::min(box.right, button.left - button_gap);
    }
    return box;
}

bool spin_edit::min_intrinsic_width(view::view& view, dom::element& element, int& pixels) {
    edit::min_intrinsic_width(view, element, pixels);
    // Only the first button adds to the width.
    if (has_buttons(element))
        pixels += element.child_at(0)->outer_min_width(view);
    return true;
}

bool spin_edit::draw_content(view::view& view, dom::element& element, gfx::graphics& surface, const gfx::rect& area) {
    edit::draw_content(view, element, surface, area);
    return !has_buttons(element);
}

// ---- Stepping ----

void spin_edit::step(view::view& view, dom::element& element, int count) {
    if (is_read_only(element))
        return;
    // Stays empty for a text that is no number, which is then stepped as if it were 0.
    const amount old = read_number(edit_text(element));
    move_caret(view, element, caret_move::home, false);

    double number = old.value_or(0) + step_size_.value_or(0) * count;
    // The maximum is applied last and so wins if the limits cross. With a step of 3 and a maximum
    // of 10, 9 steps up to 12 and is cut to 10.
    number = std::max(number, minimum.value_or(number));
    number = std::min(number, maximum.value_or(number));
    const tool::value stepped = make_value(number);
    // At a limit nothing changes and no notice goes out. An unreadable text differs from every
    // number, so it is replaced even when the result is 0.
    if (old == stepped.to_double())
        return;

    // The first notice goes out while the old text is still in place, the second once the new one
    // is.
    notify_changing(view, element, change_reason::step);
    set_value(element, stepped);
    move_caret(view, element, caret_move::end, false);
    notify_changed(view, element, change_reason::step);
}

bool spin_edit::on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) {
    if (!event.is(event_code::press) || !is_on_button(element, event.source))
        return edit::on_behavior_event(view, element, event);
    step(view, element, direction_of(element, event.source));
    return true;
}

bool spin_edit::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    if (event.is(view::mouse_code::hold_tick) && is_on_button(element, event.target))
        step(view, element, direction_of(element, event.target));
    else if (event.is(view::mouse_code::wheel) && has_buttons(element))
        step(view, element, event.buttons);
    else
        return !is_on_button(element, event.target) && edit::on_mouse(view, element, event);
    return true;
}

bool spin_edit::on_key(view::view& view, dom::element& element, view::key_event& event) {
    // A key_state of 0 means that no modifier is held; combinations with one are left to the edit.
    const bool is_step_key = (event.key == VK_UP || event.key == VK_DOWN) && event.key_state == 0;
    const bool is_down = event.is(view::key_code::down);
    if (!is_step_key || !has_buttons(element) || (!is_down && !event.is(view::key_code::up)))
        return edit::on_key(view, element, event);

    // Up belongs to the first child and down to the second. The button looks pressed from key down
    // to key up, and each repeated key down steps again.
    const tool::handle<dom::element> button = element.child_at(event.key == VK_UP ? 0 : 1);
    if (is_down) {
        button->set_state(view, dom::element_state::active);
        step(view, element, direction_of(element, button));
    } else {
        button->clear_state(view, dom::element_state::active);
    }
    return true;
}

bool spin_edit::on_script_call(view::view& view, dom::element& element, std::string_view name,
                               std::span<const tool::value> arguments, tool::value& result) {
    // Each name serves for reading and writing: no argument returns the setting, one argument
    // replaces it, and undefined clears it.
    amount* const setting = name == "step"  ? &step_size_
                            : name == "min" ? &minimum
                            : name == "max" ? &maximum
                                            : nullptr;
    if (!setting || arguments.size() > 1)
        return edit::on_script_call(view, element, name, arguments, result);
    if (arguments.empty()) {
        result = *setting ? make_value(**setting) : tool::value();
        return true;
    }
    *setting = arguments[0].is_undefined() ? amount() : number_of(arguments[0]);
    // A new step can make the buttons appear or vanish. New limits need no such work, as they are
    // looked up at the next step or range check.
    if (setting == &step_size_)
        set_step(view, element, step_size_);
    return true;
}

} // namespace behavior
