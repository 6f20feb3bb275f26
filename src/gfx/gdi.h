#pragma once

// The scoped GDI owners, as the drawing code names them.

#include "platform/gdi.h"

namespace gfx {

using platform::gdi_object;
using platform::memory_dc;
using platform::pinned;
using platform::saved_dc_state;
using platform::scoped_background_color;
using platform::scoped_background_mode;
using platform::scoped_brush_origin;
using platform::scoped_selection;
using platform::scoped_setting;
using platform::scoped_stretch_mode;
using platform::scoped_text_align;
using platform::scoped_text_color;
using platform::screen_compatible_dc;
using platform::window_dc;

} // namespace gfx
