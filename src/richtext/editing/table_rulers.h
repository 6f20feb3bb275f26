#pragma once

// The rulers that an editor may show along the top and the left of its area.

#include "gfx/font.h"
#include "platform/win32.h"
#include "richtext/editing/editor.h"

#include <optional>
#include <string>

namespace richtext {

/// What the rulers are painted with. The host may choose others.
struct ruler_colors {
    css::color mark = css::system_color(COLOR_BTNHIGHLIGHT);
    css::color background = css::system_color(COLOR_BTNFACE);
    css::color text = css::system_color(COLOR_WINDOWTEXT);
    css::color edge = css::system_color(COLOR_3DDKSHADOW);
    css::color subject = css::system_color(COLOR_BTNSHADOW);
};

/// Labels that disagree with the layout are drawn in this colour.
inline constexpr css::color ruler_conflict_color = css::rgb(223, 0, 0);

/// The label of a segment: its own size `value` (pixels above 0, minus a percentage below, 0 for none) as against its
/// `extent` in the layout. Sets `color` to the conflict colour where the two disagree, and else leaves it.
std::string ruler_label(int value, int minimum, int extent, css::color& color);

/// Two rulers that show the columns and the rows of the image, rule or table at the caret, or else the extent of the
/// document, and that resize them, and select a table's columns and rows, by dragging. They belong to an editor and
/// work in the coordinates of its host's area, of which the document gets what they leave: the editor's
/// `set_view_size` hands the outer size to `arrange` and takes the view from the answer, its painting ends with the
/// rulers, its mouse handling offers every event to them first, and a change of the caret context calls
/// `update_subject`.
class table_rulers {
public:
    /// The width of the vertical ruler and the height of the horizontal one.
    static constexpr gfx::size thickness = {24, 24};

    explicit table_rulers(editor& owner);

    bool shown() const { return shown_; }
    /// Takes effect with the next `arrange`.
    void set_shown(bool shown) { shown_ = shown; }

    /// Places the rulers in an area of this size, and answers the part of it that is left for the document.
    gfx::rect arrange(gfx::size outer);
    gfx::size outer_size() const { return outer_size_; }
    const gfx::rect& horizontal_rect() const { return horizontal_; }
    const gfx::rect& vertical_rect() const { return vertical_; }

    /// Repaints the rulers when the caret has gone to another element.
    void update_subject();

    void paint(gfx::graphics& surface, const gfx::rect& area, const ruler_colors& colors = {});

    /// Nothing for an event that is the editor's to handle; while a drag lasts, every event but the wheel is the
    /// rulers'.
    std::optional<bool> on_mouse(view::mouse_code kind, int buttons, gfx::point point);

    /// 1 and 2 resize and select columns, 3 and 4 rows; 0 is none.
    enum class drag : int { none = 0, column_size = 1, columns = 2, row_size = 3, rows = 4 };
    drag drag_mode() const { return drag_; }

private:
    /// One ruler as the subject fills it, in the area's coordinates.
    struct layout {
        std::vector<gfx::rect> segments, handles;
        std::vector<ruler_segment> sizes;
        gfx::rect subject;
        ruler_segment total;
    };

    layout lay_out(bool vertical) const;
    void paint_ruler(gfx::graphics& surface, const ruler_colors& colors, bool vertical);
    void paint_segments(gfx::graphics& surface, const ruler_colors& colors, const layout& ruler, bool vertical);

    bool resize_mouse(view::mouse_code kind, int buttons, gfx::point point, bool vertical);
    bool select_mouse(view::mouse_code kind, int buttons, gfx::point point, bool vertical);
    void end_drag();

    editor& editor_;
    bool shown_ = false;
    gfx::size outer_size_;
    gfx::rect horizontal_, vertical_;
    element_uid subject_uid_ = 0;
    drag drag_ = drag::none;
    int drag_index_ = -1;
    /// At the press: the segment's far edge less the pointer.
    gfx::point drag_offset_;
    /// What undo of a resize gives back.
    size_record saved_sizes_;
    tool::handle<gfx::font> horizontal_font_, vertical_font_;
};

} // namespace richtext
