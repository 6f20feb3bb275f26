#pragma once

// The records of the six families of routed events. Hosts see their codes and flags.

#include "dom/element.h"
#include "tool/value.h"
#include "view/actor.h"

#include <cstdint>

namespace view {

/// What every event has. The virtual operations give scripts the fields of any family.
struct event_record {
    static constexpr std::uint32_t sinking_flag = 0x8000;  ///< On the way down from the root.
    static constexpr std::uint32_t handled_flag = 0x10000; ///< Some listener answered true.

    std::uint32_t command = 0; ///< The family's code, with the flags.
    tool::handle<dom::element> target;

    event_record() = default;
    event_record(std::uint32_t command, dom::element* target) : command(command), target(target) {}
    event_record(const event_record&) = default;
    event_record& operator=(const event_record&) = default;
    virtual ~event_record() = default;

    bool sinking() const { return (command & sinking_flag) != 0; }
    bool handled() const { return (command & handled_flag) != 0; }
    void set_sinking(bool on) { command = on ? command | sinking_flag : command & ~sinking_flag; }
    void mark_handled() { command |= handled_flag; }

    virtual gfx::point get_position() const { return {}; }
    virtual gfx::point get_document_position() const { return {}; }
    virtual int get_buttons() const { return 0; }
    virtual bool get_is_on_icon() const { return false; }
    virtual int get_key_state() const { return 0; }
    virtual int get_key_code() const { return 0; }
    virtual int get_scroll_position() const { return 0; }
    virtual bool get_vertical() const { return true; }
};

/// An event whose codes are the values of `Code`.
template <typename Code>
struct coded_event : event_record {
    coded_event(Code code, dom::element* target) : event_record(word(code), target) {}

    /// The code, in whichever pass, handled or not.
    Code code() const { return Code(command & ~(sinking_flag | handled_flag)); }

    /// Replaces the whole command word, flags included.
    void set_code(Code code) { command = word(code); }

    /// Bubbling and not yet handled: the one moment for a listener that acts once per event.
    bool is(Code code) const { return command == word(code); }

    /// Sinking and not yet handled.
    bool is_sinking(Code code) const { return command == (word(code) | sinking_flag); }

    /// Bubbling and handled.
    bool is_handled(Code code) const { return command == (word(code) | handled_flag); }

    /// Bubbling, handled or not.
    bool is_bubbling(Code code) const { return is(code) || is_handled(code); }

protected:
    static constexpr std::uint32_t word(Code code) { return static_cast<std::uint32_t>(code); }
};

/// The bits of `mouse_event::buttons`.
namespace mouse_button {
inline constexpr int main = 1, right = 2, middle = 4;
}

/// The bits of `key_state`.
namespace key_modifier {
inline constexpr int control = 1, shift = 2, alt = 4;
}

enum class mouse_code : std::uint32_t {
    enter = 0,
    leave = 1,
    move = 2,
    up = 3,
    down = 4,
    double_click = 5,
    wheel = 6,
    hold_tick = 7,
    idle = 8,
    drop = 9,
    drag_enter = 10,
    drag_leave = 11,
    drag_request = 12,
    recheck = 0xFFFF,         ///< The mouse stayed, but what lies under it may have changed.
    cursor_refresh = 0x10002, ///< An input code only: no event is routed.
};

enum class drag_mode : int { none = 0, move = 1, copy = 2 };

struct mouse_event : coded_event<mouse_code> {
    static constexpr std::uint32_t dragging_flag = 0x100; ///< Added to `enter` up to `down` while a drag runs.
    static constexpr int no_cursor = -1;

    using coded_event::coded_event;

    gfx::point position; ///< In the coordinates of the element that is being asked.
    gfx::point document_position;
    int buttons = 0; ///< For the wheel: notches, positive away from the user.
    int key_state = 0;
    int cursor = no_cursor; ///< In and out.
    bool is_on_icon = false;
    tool::handle<dom::element> dragged; ///< In and out.
    drag_mode dragging_mode = drag_mode::none;

    /// The code without any flag.
    mouse_code code() const {
        // The value of `recheck` overlaps the flags; all other codes fit into the low byte.
        const std::uint32_t low_byte = command & 0xFF;
        return low_byte == 0xFF ? mouse_code::recheck : mouse_code(low_byte);
    }

    /// Bubbling and not yet handled, while a drag runs.
    bool is_dragging(mouse_code code) const { return command == (word(code) | dragging_flag); }

    gfx::point get_position() const override { return position; }
    gfx::point get_document_position() const override { return document_position; }
    int get_buttons() const override { return buttons; }
    bool get_is_on_icon() const override { return is_on_icon; }
    int get_key_state() const override { return key_state; }
};

enum class key_code : std::uint32_t { down = 0, up = 1, character = 2, composition = 3, composition_result = 4 };

struct key_event : coded_event<key_code> {
    key_event(key_code code, dom::element* target, int key = 0, int key_state = 0)
        : coded_event(code, target), key(key), key_state(key_state) {}

    int key; ///< A virtual key, or a character.
    int key_state;
    std::wstring_view text; ///< From the input method.

    int get_key_state() const override { return key_state; }
    int get_key_code() const override { return key; }
};

enum class focus_code : std::uint32_t { lost = 0, got = 1 };

enum class focus_reason : int { program = 0, mouse = 1, tab = 2, shift_tab = 3 };

/// Its target is the other party: the element that gets the focus when it is lost, and that had it when it is got.
struct focus_event : coded_event<focus_code> {
    focus_event(focus_code code, dom::element* other, focus_reason reason = focus_reason::program, bool forced = false)
        : coded_event(code, other), reason(reason), forced(forced) {}

    focus_reason reason;
    bool forced;
    bool cancel = false;             ///< Out: the element refuses to lose the focus.
    bool wants_input_method = false; ///< Out.

    bool by_keyboard() const { return reason == focus_reason::tab || reason == focus_reason::shift_tab; }
};

enum class scroll_code : std::uint32_t {
    to_start = 0,
    to_end = 1,
    step_forward = 2,
    step_back = 3,
    page_forward = 4,
    page_back = 5,
    to_position = 6,
    slider_released = 7,
};

struct scroll_event : coded_event<scroll_code> {
    scroll_event(scroll_code code, dom::element* target, bool vertical, int position = 0)
        : coded_event(code, target), position(position), vertical(vertical) {}

    int position;
    bool vertical;

    int get_scroll_position() const override { return position; }
    bool get_vertical() const override { return vertical; }
};

enum class command_code : std::uint32_t { execute = 0 };

/// Its target carries the "command" attribute.
struct command_event : coded_event<command_code> {
    command_event(dom::element* target, dom::element* source)
        : coded_event(command_code::execute, target), source(source) {}

    tool::handle<dom::element> source;
};

} // namespace view

namespace behavior {

/// What behaviours tell each other and the host. Hosts add numbers of their own.
enum class event_code : std::uint32_t {
    click = 0,
    press = 1,
    state_changed = 2,
    value_changing = 3,
    value_changed = 4,
    selection_changed = 5,
    content_changed = 6,
    popup_opening = 7,
    popup_shown = 8,
    popup_hidden = 9,
    menu_item_active = 10,
    menu_item_click = 11,
    context_menu_opening = 15,
    context_menu_request = 16,
    visibility_changed = 17,
    hyperlink_click = 128,
    activation_request = 146,
    text_selection_changed = 149,
    form_submit = 150,
    form_reset = 151,
    document_complete = 152,
    history_push = 153,
    history_drop = 154,
    go_back = 155,
    go_forward = 156,
    history_changed = 157,

    // The codes of events that are delivered directly, which are a set of their own.
    run_assigned_script = 1,
    take_focus = 2,
};

} // namespace behavior

namespace dom {

/// Routed to its source. Its target, the heir, is the element that it is about.
struct behavior_event : view::coded_event<behavior::event_code> {
    behavior_event(element* source, element* heir, behavior::event_code code, int reason = 0)
        : coded_event(code, heir), source(source), reason(reason) {}

    tool::handle<element> source;
    int reason;
    tool::value data;
    bool direct = false; ///< When posted, it goes to the heir's `on_element_event` and is not routed.
    /// Who posted it, or what it follows from (a change that code made), on whose behalf it is delivered: with the
    /// least powers of that and of whoever acts when it is posted.
    view::actor poster;

    element* heir() const { return target.get(); }

    /// Whether posting both comes to the same, whoever posts them.
    bool same_post(const behavior_event& other) const {
        return command == other.command && target == other.target && source == other.source && reason == other.reason &&
               direct == other.direct && data == other.data;
    }
};

} // namespace dom

namespace view {

/// The element itself, or the parent of the outermost disabled element at or above it; null when that is the root.
dom::element* enabled_target(dom::element* element);

// A route: the view and the window-level handlers, the elements from the root down to the target and back up, and the
// window-level handlers and the view again. Nobody is skipped because the event was handled. Answers whether it was.

bool route_mouse(view& view, dom::element* element, mouse_event& event);
bool route_key(view& view, dom::element* element, key_event& event);
bool route_focus(view& view, dom::element* element, focus_event& event);
bool route_scroll(view& view, dom::element* element, scroll_event& event);
bool route_behavior_event(view& view, dom::element* element, dom::behavior_event& event);
bool route_command(view& view, dom::element* element, command_event& event);

// The same, but an event aimed outside the view's event root goes there first, and no further if it is handled.

bool route_mouse_capture_first(view& view, dom::element* element, mouse_event& event);
bool route_key_capture_first(view& view, dom::element* element, key_event& event);
bool route_focus_capture_first(view& view, dom::element* element, focus_event& event);
bool route_scroll_capture_first(view& view, dom::element* element, scroll_event& event);
bool route_behavior_event_capture_first(view& view, dom::element* element, dom::behavior_event& event);
bool route_command_capture_first(view& view, dom::element* element, command_event& event);

/// Tells `element` and its ancestors below `stop`, sinking and then bubbling, that the mouse entered or left them, as
/// the event's code says. Nobody else is told.
void route_hover_change(view& view, dom::element* element, const dom::element* stop, mouse_event& event);

} // namespace view
