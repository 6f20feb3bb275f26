#pragma once

#include "gfx/geometry.h"
#include "gfx/theme/theme_row.h"
#include "tool/object.h"

#include <optional>

namespace gfx {

class graphics;

/// "Plus" is right or down, "minus" left or up.
enum class scrollbar_part { track, plus_arrow, minus_arrow, thumb, page_minus, page_plus };

enum class scrollbar_state { normal = 1, hot, pressed, disabled };

/// Draws and measures the parts of controls: through the visual styles while they are on, else in the classic look.
class theme_renderer : public tool::object {
public:
    /// The renderer of the process. `recreate` chooses it anew, after the system's theme has changed.
    static tool::handle<theme_renderer> instance(bool recreate = false);

    virtual void draw_part(const theme_row& row, graphics& surface, const rect& area) = 0;
    virtual size part_size(const theme_row& row) const = 0;
    virtual bool is_transparent(const theme_row& row) const = 0;

    virtual void draw_hscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                                      const rect& area) = 0;
    virtual void draw_vscrollbar_part(graphics& surface, scrollbar_part part, scrollbar_state state,
                                      const rect& area) = 0;

    virtual bool uses_visual_styles() const { return false; }
    /// An integer property of the visual styles, such as TMT_SIZINGBORDERWIDTH.
    virtual std::optional<int> part_property(const theme_row& /*row*/, int /*property*/) const { return {}; }

    int vscrollbar_width() const { return GetSystemMetrics(SM_CXVSCROLL); }
    int hscrollbar_height() const { return GetSystemMetrics(SM_CYHSCROLL); }
    int small_icon_box_width() const { return 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXSMICON); }
    int small_icon_box_height() const { return 2 * GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYSMICON); }
    /// Of a text box.
    virtual int border_width() const { return border_width_3d(); }
    int border_width_3d() const { return 2; }

protected:
    /// The groove of a trackbar's track `row` within the control's `area`.
    rect trackbar_groove(const theme_row& row, const rect& area) const;
};

} // namespace gfx
