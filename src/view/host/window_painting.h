#pragma once

// The ways in which pixels reach a window.

#include "gfx/gdi.h"
#include "gfx/geometry.h"
#include "gfx/image/bitmap.h"

#include <functional>
#include <optional>

namespace view {

/// BeginPaint and EndPaint, which also validate what is not drawn.
class paint_session : gfx::pinned {
public:
    explicit paint_session(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    ~paint_session() { EndPaint(window_, &paint_); }

    HDC dc() const { return paint_.hdc; }
    gfx::rect area() const { return gfx::from_win32(paint_.rcPaint); }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

/// One WM_PAINT through a bitmap as large as the area to paint, which goes to the window when the buffer dies. Its
/// device context has the window's coordinates. Without memory for the bitmap, it is the window's own.
class paint_buffer : gfx::pinned {
public:
    explicit paint_buffer(HWND window);
    ~paint_buffer();

    HDC dc() const { return memory_ ? memory_->get() : session_.dc(); }
    const gfx::rect& area() const { return area_; }

private:
    paint_session session_;
    gfx::rect area_;
    gfx::gdi_object<HBITMAP> bitmap_;
    std::optional<gfx::memory_dc> memory_;
};

/// Has the parent paint what lies under `area` of the window. `dc` has the window's coordinates.
void paint_parent_background(HWND window, HDC dc, const gfx::rect& area);

/// Answers WM_NCPAINT with the border of a themed edit control. False when the window is to have the default frame.
bool paint_client_edge(HWND window, HRGN update_region);

/// Whether Windows can show a bitmap with an alpha channel as a window.
bool can_update_layered_windows();

/// Whether the window is layered and takes its pixels from `update_layered_window`, not from WM_PAINT.
bool is_self_drawn(HWND window);

/// Replaces the whole picture of a layered window by what `draw` paints over `transparent_color`.
void update_layered_window(HWND window, gfx::color_value transparent_color,
                           const std::function<void(gfx::graphics&, const gfx::rect&)>& draw);

} // namespace view
