#pragma once

// Events as element procedures receive them: one record per group. A `command` is the group's code together with its
// `event_flag` bits. Elements in a record are held by the engine for the call.

#include "api/types.h"
#include "tool/value.h"

#include <cstddef>

namespace api {

/// The groups of events, as bits of a subscription and as the group code of a call.
namespace event_group {
inline constexpr std::uint32_t initialization = 0;
inline constexpr std::uint32_t mouse = 0x1;
inline constexpr std::uint32_t key = 0x2;
inline constexpr std::uint32_t focus = 0x4; ///< Subscribing also makes the element focusable.
inline constexpr std::uint32_t scroll = 0x8;
inline constexpr std::uint32_t timer = 0x10;
inline constexpr std::uint32_t size = 0x20; ///< Has no record.
inline constexpr std::uint32_t draw = 0x40;
inline constexpr std::uint32_t data_arrived = 0x80;
inline constexpr std::uint32_t behavior_event = 0x100;
inline constexpr std::uint32_t method_call = 0x200;
inline constexpr std::uint32_t all = 0x3FF;
inline constexpr std::uint32_t no_initialization = 0x80000000; ///< Suppresses the attached and detached calls.
} // namespace event_group

/// Receives the subscribed events of an element or a window; non-zero means handled.
using element_procedure = BOOL (*)(void* tag, element_handle element, std::uint32_t group, void* params);

struct init_params {
    static constexpr std::uint32_t detached = 0;
    static constexpr std::uint32_t attached = 1;

    std::uint32_t code;
};

struct mouse_params {
    std::uint32_t command;
    element_handle target;
    POINT position; ///< Relative to the element.
    POINT document_position;
    std::uint32_t buttons; ///< `mouse_button` bits, or the signed wheel delta.
    std::uint32_t keys;    ///< `key_state` bits.
    std::uint32_t cursor;  ///< In and out: a `cursor_type`.
    BOOL is_on_icon;
    element_handle dragging; ///< In and out; the engine takes its own reference on a new value.
    std::uint32_t drag_mode; ///< In and out.
};
static_assert(offsetof(mouse_params, position) == 16 && offsetof(mouse_params, buttons) == 32);
static_assert(offsetof(mouse_params, is_on_icon) == 44 && offsetof(mouse_params, drag_mode) == 56);

struct key_params {
    std::uint32_t command;
    element_handle target;
    std::uint32_t key;  ///< In and out: the virtual key or the character.
    std::uint32_t keys; ///< In and out: `key_state` bits.
};
static_assert(offsetof(key_params, key) == 16 && offsetof(key_params, keys) == 20);

struct focus_params {
    std::uint32_t command;
    element_handle target; ///< The other party of the move, or null.
    BOOL by_mouse;
    BOOL cancel; ///< Set it to keep the focus on the element that is losing it.
};
static_assert(offsetof(focus_params, by_mouse) == 16 && offsetof(focus_params, cancel) == 20);

struct scroll_params {
    std::uint32_t command;
    element_handle target;
    int position;
    BOOL vertical;
};
static_assert(offsetof(scroll_params, position) == 16 && offsetof(scroll_params, vertical) == 20);

struct timer_params {
    UINT_PTR id; ///< 0 for the timer of `element_set_timer`.
};

struct draw_params {
    std::uint32_t layer; ///< A `draw_layer`.
    HDC dc;              ///< For the content layer, with the element's font and text colour selected.
    RECT area;           ///< Right and bottom exclusive.
    std::uint32_t reserved;
};
static_assert(offsetof(draw_params, area) == 16 && offsetof(draw_params, reserved) == 32);

struct data_arrived_params {
    element_handle initiator;
    const BYTE* data;
    std::uint32_t size;
    std::uint32_t type; ///< A `data_type`.
    std::uint32_t status;
    const wchar_t* url;
};
static_assert(offsetof(data_arrived_params, status) == 24 && offsetof(data_arrived_params, url) == 32);

struct behavior_event_params {
    std::uint32_t command;
    element_handle heir;
    element_handle source;
    std::uint32_t reason;
    tool::value data; ///< Always undefined on entry, and discarded afterwards.
};
static_assert(offsetof(behavior_event_params, reason) == 24 && offsetof(behavior_event_params, data) == 32);

} // namespace api
