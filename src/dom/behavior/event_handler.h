#pragma once

#include "dom/behavior/control_type.h"
#include "dom/element_state.h"
#include "dom/fwd.h"
#include "gfx/geometry.h"
#include "tool/object.h"
#include "tool/string.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace behavior {

/// The groups of events that a handler subscribes to. Drawing, measuring, values and scrolling ignore the mask.
enum class event_group : std::uint32_t {
    none = 0,
    mouse = 0x1,
    key = 0x2,
    focus = 0x4,
    scroll = 0x8,
    timer = 0x10,
    size = 0x20,
    draw = 0x40,
    data_arrived = 0x80,
    behavior_event = 0x100,
    method_call = 0x200,
    command = 0x8000,
    all = 0xFFFFFFFF,
};
DECLARE_BIT_SET(event_group)

/// The base of every behaviour, and of everything else that listens to an element or a window. In each operation the
/// element is the one that the handler is attached to.
class event_handler : public tool::object {
public:
    event_group mask = event_group::all;
    /// The URL of the resource that named the handler in a style, where that is of another origin than its element's
    /// document (`view::foreign_source`), else empty. The handler acts with that resource's origin.
    tool::string named_by;

    bool wants(event_group group) const { return any(mask & group); }

    /// A handler whose name is empty or begins with a blank is never detached by a style.
    virtual std::string_view name() const = 0;
    virtual behavior::control_type control_type() const = 0;

    // Attachment.

    /// True to be linked behind the element's first handler, which alone is asked for sizes, instead of before it.
    virtual bool attach_after_first() const { return false; }
    virtual void on_attached(view::view&, dom::element&) {}

    /// Told once, after the handler was unlinked.
    virtual void on_detached(view::view&, dom::element&) {}

    /// The element's children are ready, and its states were read from its attributes.
    virtual void on_element_ready(view::view&, dom::element&) {}

    // Routed events. Each comes twice, sinking and then bubbling, also when it was handled already. True marks it
    // handled and does not stop the routing.

    virtual bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) { return false; }
    virtual bool on_scroll(view::view&, dom::element&, view::scroll_event&) { return false; }
    virtual bool on_command(view::view&, dom::element&, view::command_event&) { return false; }
    virtual bool on_focus(view::view&, dom::element&, view::focus_event&) { return false; }
    virtual bool on_key(view::view&, dom::element&, view::key_event&) { return false; }
    virtual bool on_mouse(view::view&, dom::element&, view::mouse_event&) { return false; }

    // Events of the element alone. The first true answer ends each of them.

    /// A tick that no handler answers stops the timer.
    virtual bool on_timer(view::view&, dom::element&, int /*timer_id*/) { return false; }
    virtual bool on_data_arrived(view::view&, dom::element&, view::data_request&) { return false; }
    virtual void on_size(view::view&, dom::element&) {}

    /// Offers a call by name to `on_script_call`, and whatever that leaves to `on_method_call`.
    virtual bool handle_method_call(view::view& view, dom::element& element, method_call& call);
    virtual bool on_method_call(view::view&, dom::element&, method_call&) { return false; }
    virtual bool on_script_call(view::view&, dom::element&, std::string_view /*name*/,
                                std::span<const tool::value> /*arguments*/, tool::value& /*result*/) {
        return false;
    }

    // Sizes, asked of an element's first handler only. True replaces the element's own value by `pixels`.

    virtual bool max_intrinsic_width(view::view&, dom::element&, int& /*pixels*/) { return false; }
    virtual bool min_intrinsic_width(view::view&, dom::element&, int& /*pixels*/) { return false; }
    virtual bool height_at_width(view::view&, dom::element&, int& /*pixels*/) { return false; }
    virtual bool intrinsic_height(view::view&, dom::element&, int& /*pixels*/) { return false; }

    /// `pixels` comes in as the element's own baseline.
    virtual bool baseline(view::view&, dom::element&, int& /*pixels*/) { return false; }

    // Scrolling, painting and values. Each handler is asked in turn, and true takes the work from the element.

    /// `info` comes in filled by the element.
    virtual bool get_scroll_info(view::view&, dom::element&, dom::scroll_info& /*info*/) { return false; }
    virtual bool set_scroll_pos(view::view&, dom::element&, gfx::point, bool /*smooth*/) { return false; }

    virtual bool draw_background(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) { return false; }
    virtual bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) { return false; }
    virtual bool draw_children(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) { return false; }
    virtual bool draw_foreground(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) { return false; }

    virtual bool is_focusable(dom::element&) { return false; }
    virtual bool is_content_empty(dom::element&) { return false; }
    virtual bool set_text_value(dom::element&, std::wstring_view) { return false; }
    virtual bool set_value(dom::element&, const tool::value&) { return false; }
    virtual bool get_value(dom::element&, tool::value&) { return false; }
    /// The text that the element shows, for a control whose value is markup: what a reader of the screen hears.
    virtual bool get_shown_text(dom::element&, tool::ustring&) { return false; }
    virtual bool caret_rect(view::view&, dom::element&, gfx::rect&) { return false; }

    // Requests to change `current` or `checked` of `target`, which is `owner` or lies inside it. The view may be null.
    // By default the handler makes the change itself, so the innermost handler has the last word.

    virtual bool set_state(view::view* view, dom::element& owner, dom::element& target, dom::element_state& bits);
    virtual bool clear_state(view::view* view, dom::element& owner, dom::element& target, dom::element_state& bits);

protected:
    /// While `on_script_call` answers: the origin of the page script that makes the call, or null when the host or
    /// the engine itself does. What reaches beyond the document is judged by it, not by the element's document.
    const view::origin* script_caller() const { return script_caller_; }

private:
    const view::origin* script_caller_ = nullptr;
};

/// A setting of a behaviour, named with its dash ("-format"): the attribute without the dash, else the declaration of
/// the computed style.
std::optional<tool::ustring> style_attribute(dom::element& element, std::string_view name);

/// The element's own read-only bit.
bool is_read_only(const dom::element& element);

/// Whether the element or an ancestor is disabled.
bool is_disabled(const dom::element& element);

/// The baseline of a text control: its top margin, border and padding, then the ascent of its font.
int edit_baseline(view::view& view, dom::element& element);

} // namespace behavior
