#pragma once

// The window functions of the flat interface. For a window without a view they change nothing and answer
// `invalid_window`, false, 0 or null.

#include "api/notifications.h"

namespace api {

/// The engine's window procedure without the system's default one: `handled` tells whether it took the message.
LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled);

// Listening.

/// A null callback sends notifications to the parent window again.
void window_set_callback(HWND window, host_callback callback, void* user_data);
/// Adds a handler that sees the window's routed events before and after the elements do.
result window_attach_event_handler(HWND window, element_procedure procedure, void* tag, std::uint32_t subscription);

// Loading.

bool window_load_file(HWND window, const wchar_t* url_or_path);
bool window_load_html(HWND window, const BYTE* bytes, std::uint32_t size);
bool window_load_html_with_base(HWND window, const BYTE* bytes, std::uint32_t size, const wchar_t* base_url);
/// During `nc_load_data`, replaces the bytes of the request being offered; false at any other time. `url` is ignored.
bool window_data_ready(HWND window, const wchar_t* url, const BYTE* bytes, std::uint32_t size);
bool window_set_media_type(HWND window, const wchar_t* media_type);
/// Adds UTF-8 CSS to the master style sheet of the process; false for an empty text.
bool append_master_css(const char* css, std::uint32_t size);

// Elements.

result window_get_root_element(HWND window, element_handle* out);
/// Stores null when no element has the focus.
result window_get_focus_element(HWND window, element_handle* out);
/// Stores the topmost element at a client point, or null.
result window_find_element(HWND window, POINT point, element_handle* out);
result window_get_element_by_uid(HWND window, std::uint32_t uid, element_handle* out);

// Layout and painting.

int window_get_min_width(HWND window);
int window_get_min_height(HWND window, int width);
/// Delivers what is queued, lays out and paints.
bool window_update(HWND window);
/// Paints into a 24-bit or a premultiplied 32-bit bitmap; false for any other depth.
bool window_render_to_bitmap(HWND window, HBITMAP bitmap);

// Selection.

/// `mode` is an `editing_mode`.
void window_set_editing(HWND window, std::uint32_t mode);
bool window_has_selection(HWND window);
/// UTF-8 markup, empty without a selection, valid until the next such call for any window. `size` may be null.
const char* window_get_selected_html(HWND window, std::uint32_t* size);
bool window_copy_selection(HWND window);

/// Sets an `html_option`; false for an unknown option or a refused value.
bool set_option(HWND window, std::uint32_t option, std::uint32_t value);

} // namespace api
