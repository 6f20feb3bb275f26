#pragma once

// The numbers that hosts and the engine exchange.

#include <cstdint>

namespace pelorid {

/// The state bits of an element; most are the pseudo-classes of the same name.
namespace element_state {
inline constexpr std::uint32_t link = 0x1;
inline constexpr std::uint32_t hover = 0x2;
inline constexpr std::uint32_t active = 0x4;
inline constexpr std::uint32_t focus = 0x8;
inline constexpr std::uint32_t visited = 0x10;
inline constexpr std::uint32_t current = 0x20;
inline constexpr std::uint32_t checked = 0x40;
inline constexpr std::uint32_t disabled = 0x80;
inline constexpr std::uint32_t read_only = 0x100;
inline constexpr std::uint32_t expanded = 0x200;
inline constexpr std::uint32_t collapsed = 0x400;
inline constexpr std::uint32_t incomplete = 0x800;
inline constexpr std::uint32_t animating = 0x1000;
inline constexpr std::uint32_t focusable = 0x2000;
inline constexpr std::uint32_t anchor = 0x4000;
inline constexpr std::uint32_t synthetic = 0x8000;
inline constexpr std::uint32_t owns_popup = 0x10000;
inline constexpr std::uint32_t tab_focus = 0x20000;
inline constexpr std::uint32_t empty = 0x40000;
inline constexpr std::uint32_t busy = 0x80000;
inline constexpr std::uint32_t drag_over = 0x100000;
inline constexpr std::uint32_t drop_target = 0x200000;
inline constexpr std::uint32_t moving = 0x400000;
inline constexpr std::uint32_t copying = 0x800000;
inline constexpr std::uint32_t has_child = 0x1000000;
inline constexpr std::uint32_t has_children = 0x2000000;
inline constexpr std::uint32_t pressed = 0x4000000;
inline constexpr std::uint32_t root = 0x8000000;
inline constexpr std::uint32_t rtl = 0x10000000;
inline constexpr std::uint32_t ltr = 0x20000000;
inline constexpr std::uint32_t popup = 0x40000000;
inline constexpr std::uint32_t drop_marker = 0x80000000;
} // namespace element_state

/// Which box of an element a location describes. Combine it with a `location_origin`.
namespace location_area {
inline constexpr std::uint32_t content_box = 0x00;
inline constexpr std::uint32_t padding_box = 0x10;
inline constexpr std::uint32_t border_box = 0x20;
inline constexpr std::uint32_t margin_box = 0x30;
inline constexpr std::uint32_t background_image = 0x40;
inline constexpr std::uint32_t foreground_image = 0x50;
inline constexpr std::uint32_t client_area = 0x60; ///< The part in which the content scrolls.
inline constexpr std::uint32_t mask = 0xF0;
} // namespace location_area

/// What a location is relative to.
namespace location_origin {
inline constexpr std::uint32_t window = 0; ///< The nearest ancestor with a child window, else the root.
inline constexpr std::uint32_t document = 1;
inline constexpr std::uint32_t self = 2;   ///< The element's own content box.
inline constexpr std::uint32_t parent = 3; ///< The parent's content box.
inline constexpr std::uint32_t view = 4;
inline constexpr std::uint32_t mask = 0x0F;
} // namespace location_origin

/// Flags of an element update.
namespace update_flag {
inline constexpr std::uint32_t repaint = 0;
inline constexpr std::uint32_t remeasure = 2;
inline constexpr std::uint32_t mode_mask = 0xF;
inline constexpr std::uint32_t now = 0x8000; ///< Lay out and paint before returning.
} // namespace update_flag

/// Flags for scrolling an element into view.
namespace scroll_flag {
inline constexpr std::uint32_t to_top = 0x1;
inline constexpr std::uint32_t smooth = 0x10;
} // namespace scroll_flag

/// Where a popup goes against its anchor. The codes 1 to 9 follow a numeric keypad. With a keypad position in bits
/// 16-19 too, that point of the popup is put on the anchor's point named by bits 0-3.
namespace popup_placement {
inline constexpr std::uint32_t bottom_left = 1;
inline constexpr std::uint32_t below = 2;
inline constexpr std::uint32_t bottom_right = 3;
inline constexpr std::uint32_t left = 4;
inline constexpr std::uint32_t center = 5;
inline constexpr std::uint32_t right = 6;
inline constexpr std::uint32_t top_left = 7;
inline constexpr std::uint32_t above = 8;
inline constexpr std::uint32_t top_right = 9;
inline constexpr std::uint32_t beside_left = 20;
inline constexpr std::uint32_t beside_right = 22;
} // namespace popup_placement

/// What a requested resource is for.
namespace data_type {
inline constexpr std::uint32_t html = 0;
inline constexpr std::uint32_t image = 1;
inline constexpr std::uint32_t style_sheet = 2;
inline constexpr std::uint32_t cursor = 3;
inline constexpr std::uint32_t script = 4;       ///< Script or other data.
inline constexpr std::uint32_t element_data = 5; ///< For the requesting element only.
} // namespace data_type

/// Whether the text of a window's document can be selected.
namespace editing_mode {
inline constexpr std::uint32_t off = 0;
inline constexpr std::uint32_t read_only = 1;
inline constexpr std::uint32_t editable = 2;
} // namespace editing_mode

/// Options of the engine. Only `smooth_scrolling` belongs to one window; the others hold for the process.
namespace html_option {
inline constexpr std::uint32_t smooth_scrolling = 1;      ///< Non-zero turns it on.
inline constexpr std::uint32_t connect_timeout = 2;       ///< Milliseconds; set it before the first HTTP request.
inline constexpr std::uint32_t untrusted_certificate = 3; ///< 1 asks the user; any other value fails the request.
inline constexpr std::uint32_t font_quality = 4;          ///< 0 default, 1 plain, 2 antialiased, 3 ClearType.
} // namespace html_option

/// Flags in the command word of an event, beside its code.
namespace event_flag {
inline constexpr std::uint32_t dragging = 0x100;  ///< Mouse events only: a drag is running.
inline constexpr std::uint32_t sinking = 0x8000;  ///< The event is on its way down to the target.
inline constexpr std::uint32_t handled = 0x10000; ///< An earlier listener has handled it.
} // namespace event_flag

/// Codes of mouse events.
namespace mouse_code {
inline constexpr std::uint32_t enter = 0;
inline constexpr std::uint32_t leave = 1;
inline constexpr std::uint32_t move = 2;
inline constexpr std::uint32_t up = 3;
inline constexpr std::uint32_t down = 4;
inline constexpr std::uint32_t double_click = 5;
inline constexpr std::uint32_t wheel = 6; ///< The button state holds the wheel delta.
inline constexpr std::uint32_t held = 7;
inline constexpr std::uint32_t idle = 8;
inline constexpr std::uint32_t drop = 9;
inline constexpr std::uint32_t drag_enter = 10;
inline constexpr std::uint32_t drag_leave = 11;
inline constexpr std::uint32_t drag_request = 12;
inline constexpr std::uint32_t cursor_query = 0xFFFF;
} // namespace mouse_code

/// Bits of the button state.
namespace mouse_button {
inline constexpr std::uint32_t left = 0x1;
inline constexpr std::uint32_t right = 0x2;
inline constexpr std::uint32_t middle = 0x4;
} // namespace mouse_button

/// Codes of key events.
namespace key_code {
inline constexpr std::uint32_t down = 0;
inline constexpr std::uint32_t up = 1;
inline constexpr std::uint32_t character = 2;
inline constexpr std::uint32_t composition = 3; ///< Provisional text of an input method.
inline constexpr std::uint32_t composition_result = 4;
} // namespace key_code

/// Bits of the keyboard state.
namespace key_state {
inline constexpr std::uint32_t control = 0x1;
inline constexpr std::uint32_t shift = 0x2;
inline constexpr std::uint32_t alt = 0x4;
} // namespace key_state

/// Codes of focus events.
namespace focus_code {
inline constexpr std::uint32_t lost = 0;
inline constexpr std::uint32_t gained = 1;
} // namespace focus_code

/// Codes of scroll events.
namespace scroll_code {
inline constexpr std::uint32_t to_start = 0;
inline constexpr std::uint32_t to_end = 1;
inline constexpr std::uint32_t step_forward = 2;
inline constexpr std::uint32_t step_back = 3;
inline constexpr std::uint32_t page_forward = 4;
inline constexpr std::uint32_t page_back = 5;
inline constexpr std::uint32_t to_position = 6;
} // namespace scroll_code

/// Commands of behaviour events. Each behaviour documents the ones that it sends.
namespace behavior_code {
inline constexpr std::uint32_t button_click = 0;
inline constexpr std::uint32_t button_press = 1;  ///< Before the click; a spin button's step.
inline constexpr std::uint32_t state_changed = 2; ///< The value or state of a check, radio or slider.
inline constexpr std::uint32_t edit_value_changing = 3;
inline constexpr std::uint32_t edit_value_changed = 4;
/// The selection of a list or drop-down, or the date of a calendar or date field. The text selection is
/// `selection_changed`.
inline constexpr std::uint32_t selection_or_date_changed = 5;
inline constexpr std::uint32_t content_changed = 6; ///< A list's group opened or closed; a calendar turned a page.
inline constexpr std::uint32_t popup_request = 7;
inline constexpr std::uint32_t popup_ready = 8;
inline constexpr std::uint32_t popup_dismissed = 9;
inline constexpr std::uint32_t menu_item_active = 10; ///< A menu item became the current one.
inline constexpr std::uint32_t menu_item_click = 11;
inline constexpr std::uint32_t context_menu_setup = 15;
inline constexpr std::uint32_t context_menu_request = 16;
inline constexpr std::uint32_t visibility_changed = 17;
inline constexpr std::uint32_t hyperlink_click = 128;
inline constexpr std::uint32_t header_click = 129; ///< The reason is the column.
inline constexpr std::uint32_t row_click = 130;    ///< The reason is the row's index in its table.
inline constexpr std::uint32_t row_double_click = 131;
inline constexpr std::uint32_t item_collapsed = 144;
inline constexpr std::uint32_t item_expanded = 145;
inline constexpr std::uint32_t activate_item = 146;     ///< Asks a list or tabs to activate the heir.
inline constexpr std::uint32_t refill_rows = 147;       ///< Makes a virtual grid start again at its first data row.
inline constexpr std::uint32_t row_request = 148;       ///< From a virtual grid to its data source.
inline constexpr std::uint32_t selection_changed = 149; ///< The text selection or caret.
inline constexpr std::uint32_t form_submit = 150;       ///< The data is the form's value.
inline constexpr std::uint32_t form_reset = 151;        ///< The data is the values to put back.
inline constexpr std::uint32_t document_complete = 152;
inline constexpr std::uint32_t history_push = 153;
inline constexpr std::uint32_t history_drop = 154;
inline constexpr std::uint32_t go_back = 155;
inline constexpr std::uint32_t go_forward = 156;
inline constexpr std::uint32_t history_changed = 157;
inline constexpr std::uint32_t make_window_opaque = 0xDFE; ///< From a host to "region-window".
} // namespace behavior_code

/// The layers in which an element is painted.
namespace draw_layer {
inline constexpr std::uint32_t background = 0;
inline constexpr std::uint32_t content = 1;
inline constexpr std::uint32_t foreground = 2;
} // namespace draw_layer

/// Built-in cursors. Codes from 32 on are cursors that documents loaded.
namespace cursor_type {
inline constexpr std::uint32_t arrow = 0;
inline constexpr std::uint32_t text = 1;
inline constexpr std::uint32_t wait = 2;
inline constexpr std::uint32_t crosshair = 3;
inline constexpr std::uint32_t size_nwse = 5;
inline constexpr std::uint32_t size_nesw = 6;
inline constexpr std::uint32_t size_we = 7;
inline constexpr std::uint32_t size_ns = 8;
inline constexpr std::uint32_t move = 9;
inline constexpr std::uint32_t no = 10;
inline constexpr std::uint32_t help = 12;
inline constexpr std::uint32_t pointer = 13;
inline constexpr std::uint32_t none_chosen = 0xFFFFFFFF;
} // namespace cursor_type

/// Methods that can be offered to the behaviours of an element.
namespace method_id {
inline constexpr std::uint32_t click = 0;
inline constexpr std::uint32_t get_text = 1;
inline constexpr std::uint32_t set_text = 2;
inline constexpr std::uint32_t get_selection = 3;
inline constexpr std::uint32_t set_selection = 4;
inline constexpr std::uint32_t replace_selection = 5;
inline constexpr std::uint32_t get_scroll_values = 6;
inline constexpr std::uint32_t set_scroll_values = 7;
inline constexpr std::uint32_t get_caret_rect = 8;
inline constexpr std::uint32_t get_selected_text = 9;
inline constexpr std::uint32_t get_selected_html = 10;
inline constexpr std::uint32_t script_call = 255;
} // namespace method_id

/// Where a part of an element's style comes from.
namespace style_source {
inline constexpr std::uint32_t rule = 0;
inline constexpr std::uint32_t style_attribute = 1;
inline constexpr std::uint32_t run_time = 2;
} // namespace style_source

} // namespace pelorid
