#pragma once

#include "css/values/color.h"
#include "platform/win32.h"

namespace gfx {

/// The GDI colour of a plain or system colour. The inverting colour comes back as it is, and the transparent colour as
/// a grey: whoever must not paint them tests first.
COLORREF resolve_color(css::color color);

/// The mean of the two resolved colours, each channel rounded down.
COLORREF average_color(css::color a, css::color b);

} // namespace gfx
