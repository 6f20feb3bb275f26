#pragma once

#include "dom/bit_set.h"

#include <cstdint>

namespace dom {

/// The state word of an element. Style sheets test its bits as pseudo-classes, and hosts see its values.
enum class element_state : std::uint32_t {
    none = 0,
    link = 0x1,
    hover = 0x2,
    active = 0x4,
    focus = 0x8,
    visited = 0x10,
    current = 0x20,
    checked = 0x40,
    disabled = 0x80,
    read_only = 0x100,
    expanded = 0x200,  ///< Excludes `collapsed`.
    collapsed = 0x400, ///< Excludes `expanded`.
    incomplete = 0x800,
    animating = 0x1000, ///< Derived on reading.
    focusable = 0x2000, ///< Derived on reading; when stored, it puts the element into the tab order.
    anchor = 0x4000,
    synthetic = 0x8000, ///< Made by the engine, not by markup.
    owns_popup = 0x10000,
    tab_focus = 0x20000, ///< The focus came by keyboard.
    empty = 0x40000,     ///< Derived on reading.
    busy = 0x80000,
    drag_over = 0x100000,
    drop_target = 0x200000,
    moving = 0x400000,
    copying = 0x800000,
    has_child = 0x1000000,    ///< Derived: exactly one child.
    has_children = 0x2000000, ///< Derived: two or more children.
    pressed = 0x4000000,      ///< The main button went down on the element and is not yet up. No pseudo-class.
    root = 0x8000000,         ///< Derived: the element is a document.
    rtl = 0x10000000,
    ltr = 0x20000000,
    popup = 0x40000000, ///< The root of a shown popup.
    drop_marker = 0x80000000,

    drag_source = moving | copying,
    storable = ~(has_child | has_children | root),
};
DECLARE_BIT_SET(element_state)

/// The engine's own marks on an element, which no document or host sees.
enum class element_flags : std::uint32_t {
    none = 0,
    depends_on_siblings = 0x1, ///< A selector tested its place among its siblings, so its style is not shared.
    states_initialized = 0x2,  ///< The disabled and readonly attributes were read into the state word.
    running_assigned_script = 0x4,
    remeasure_pending = 0x8,
    notifying_size = 0x10,
    popup_positioned = 0x20, ///< Queued, restyled and placed by itself, apart from its ancestors.
    text_restored = 0x40,    ///< An edit undid the style's `content` or `text-transform`, which is to be applied again.
    left_view = 0x80,        ///< Its behaviours were detached, and are attached again when it is put back.
    changed_by_code = 0x100, ///< Its view keeps who changed it (`element::changed_by`).
    changer_handed = 0x200,  ///< Its style waits for what its parent hands down of who changed it.
    changer_waited = 0x400,  ///< Children wait for what it hands down of who changed it.
    document = 0x800,        ///< It is a document (`element::is_document`), as walks up the tree ask at every step.
    box_restyled = 0x1000,  ///< Its style changed in a way that bears on layout, and its parent has not sized it since.
    beside_floats = 0x2000, ///< Floats of an ancestor reached down to it when it was last laid out.
    restyle_only = 0x4000,  ///< Queued for a change of style alone, which may leave every box where it was.
    /// Its `markup_source` names code that wrote an attribute, not the markup that made it, which was its document's.
    source_by_write = 0x8000,
    access_keys_listed = 0x10000, ///< It is on its thread's list of elements that may have an access key.
    frame_listed = 0x20000,       ///< It is on its thread's list of frames.
    inputs_held_listed = 0x40000, ///< It is on its thread's list of elements that keep input settings in force.
    timed = 0x80000,              ///< Timers were started on it (`view::timer_target`).
    /// Its page's own code changed it, or what its style follows from, since its style was last resolved, and kept no
    /// record while the page held no text of another origin (`element::record_own_changes`).
    own_change_unrecorded = 0x100000,
};
DECLARE_BIT_SET(element_flags)

} // namespace dom
