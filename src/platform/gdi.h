#pragma once

// Scoped owners of GDI objects, device contexts and device-context settings.

#include "platform/win32.h"

#include <memory>
#include <type_traits>

namespace platform {

struct gdi_object_deleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

/// Owns a pen, brush, font, bitmap or region. It must not be selected into a device context when it dies.
template <class Handle>
using gdi_object = std::unique_ptr<std::remove_pointer_t<Handle>, gdi_object_deleter>;

/// The base of the guards below, which stay where they were made.
class pinned {
public:
    pinned() = default;
    pinned(const pinned&) = delete;
    pinned& operator=(const pinned&) = delete;
};

/// The device context of a window's client area, or of the screen when there is no window.
class window_dc : pinned {
public:
    explicit window_dc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    ~window_dc() { ReleaseDC(window_, dc_); }

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

/// A memory device context compatible with the screen, with no bitmap of its own. It measures text as the screen's
/// context does, and selecting a font into it costs less.
class screen_compatible_dc : pinned {
public:
    screen_compatible_dc() : dc_(CreateCompatibleDC(nullptr)) {}
    ~screen_compatible_dc() { DeleteDC(dc_); }

    HDC get() const { return dc_; }

private:
    HDC dc_;
};

/// A memory device context that holds a borrowed bitmap for its life. It is compatible with `like`, or with the screen.
class memory_dc : pinned {
public:
    explicit memory_dc(HBITMAP bitmap, HDC like = nullptr)
        : dc_(CreateCompatibleDC(like)), previous_(SelectObject(dc_, bitmap)) {}
    ~memory_dc() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }

    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

/// Keeps a borrowed object selected into a device context.
class scoped_selection : pinned {
public:
    scoped_selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~scoped_selection() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

/// Puts back the whole state of a device context.
class saved_dc_state : pinned {
public:
    explicit saved_dc_state(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
    ~saved_dc_state() { RestoreDC(dc_, id_); }

private:
    HDC dc_;
    int id_;
};

/// Changes one setting of a device context through `Set`, a function that answers the previous value.
template <class Value, Value(WINAPI* Set)(HDC, Value)>
class scoped_setting : pinned {
public:
    scoped_setting(HDC dc, Value value) : dc_(dc), previous_(Set(dc, value)) {}
    ~scoped_setting() { Set(dc_, previous_); }

private:
    HDC dc_;
    Value previous_;
};

using scoped_text_align = scoped_setting<UINT, SetTextAlign>;
using scoped_text_color = scoped_setting<COLORREF, SetTextColor>;
using scoped_background_color = scoped_setting<COLORREF, SetBkColor>;
using scoped_background_mode = scoped_setting<int, SetBkMode>;
using scoped_stretch_mode = scoped_setting<int, SetStretchBltMode>;

/// Anchors pattern brushes at a position in device units.
class scoped_brush_origin : pinned {
public:
    scoped_brush_origin(HDC dc, POINT origin) : dc_(dc) { SetBrushOrgEx(dc, origin.x, origin.y, &previous_); }
    ~scoped_brush_origin() { SetBrushOrgEx(dc_, previous_.x, previous_.y, nullptr); }

private:
    HDC dc_;
    POINT previous_{};
};

} // namespace platform
