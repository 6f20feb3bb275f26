/*
 * Draws two rulers beside the document from the grid of the object at the caret, and turns presses
 * and drags on them into resizing or selecting. Nothing of the geometry is kept between calls:
 * lay_out reads the subject's edges afresh for painting and for the mouse, so both work from the
 * current layout. A press goes through resize_mouse, which starts a size drag on a handle or
 * passes a press on a segment to select_mouse. The state of a drag lasts from that press until
 * end_drag clears it.
 */
#include "richtext/editing/table_rulers.h"

#include "richtext/editing/caret_context.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_editing.h"

namespace richtext {
namespace {

/// Half the width of the zone around a segment's far edge that grabs it.
constexpr int handle_reach = 3;
/// The gap between a ruler's edges and its segments.
constexpr int segment_inset = 3;

/// The subject of the rulers, and whether it can be resized or selected there.
struct ruler_subject {
    element* element = nullptr;
    // The defaults stand for no document, and refuse resizing just as the root does.
    bool is_root = true;
};

// Where is_root is false, element is not null; resize_mouse relies on this when it uses the
// element without a test.
ruler_subject subject_of(const editor& owner) {
    if (!owner.root())
        return {};
    element* framed = framed_object(owner);
    return {framed, framed == nullptr || framed_kind(owner) == context::root};
}

/// Narrow text on the surface's selected font.
int text_width(gfx::graphics& surface, const std::string& text) {
    return surface.text_extent_narrow(text).width;
}

// Text that doesn't fit gives way to a dot of two by two pixels, in the same colour, so that a
// conflict still shows in a narrow segment.
void draw_horizontal_label(gfx::graphics& surface, const gfx::rect& box, css::color color, const std::string& text,
                           bool end_aligned) {
    if (box.left >= box.right)
        return;
    surface.set_text_color(color);
    const int width = text_width(surface, text);
    if (width > box.width()) {
        const int x = end_aligned ? box.right - 3 : box.left + (box.right - box.left - 1) / 2;
        const int y = box.top + (box.bottom - box.top - 1) / 2;
        return surface.fill_rect({x, y, x + 1, y + 1}, color);
    }
    // Edges are inclusive. In a box from 10 to 49, text 20 wide starts at 10 + (39 - 20 + 1) / 2 =
    // 20 when centred, and at 49 - 20 - 1 = 28 when end aligned.
    const int x = end_aligned ? box.right - width - 1 : box.left + (box.right - box.left - width + 1) / 2;
    surface.text_out_narrow({x, box.top + surface.text_metrics().ascent}, text);
}

/// The text runs upwards.
void draw_vertical_label(gfx::graphics& surface, const gfx::rect& box, css::color color, const std::string& text,
                         bool end_aligned) {
    if (box.top >= box.bottom)
        return;
    surface.set_text_color(color);
    const int width = text_width(surface, text);
    // The text is turned, so its width is measured against the box's height.
    if (width > box.height()) {
        const int x = box.left + (box.right - box.left - 1) / 2;
        const int y = end_aligned ? box.bottom - 3 : box.top + (box.bottom - box.top - 1) / 2;
        return surface.fill_rect({x, y, x + 1, y + 1}, color);
    }
    // The start of the text is its lowest point. In a box from 10 to 49, centred text 20 long
    // starts at 49 - 20 / 2 = 39 and runs up to 20.
    const int y = end_aligned ? box.bottom - 1 : box.bottom - (box.bottom - box.top - width + 1) / 2;
    surface.text_out_narrow({box.left + surface.text_metrics().ascent, y}, text);
}

} // namespace

// With an extent of 96, a value of 96 gives "96" and 120 gives "120(96)" in the conflict colour;
// -50 gives "50%". Without a value the result is ">96<" if the minimum is 96 too, and "<96>" if it
// is not.
std::string ruler_label(int value, int minimum, int extent, css::color& color) {
    if (value > 0) {
        if (value == extent)
            return std::to_string(value);
        color = ruler_conflict_color;
        return std::to_string(value) + '(' + std::to_string(extent) + ')';
    }
    if (value < 0) {
        // A percentage counts as a conflict when the layout stands at the minimum.
        if (minimum == extent)
            color = ruler_conflict_color;
        return std::to_string(-value) + '%';
    }
    return minimum == extent ? '>' + std::to_string(extent) + '<' : '<' + std::to_string(extent) + '>';
}

table_rulers::table_rulers(editor& owner)
    : editor_(owner), horizontal_font_(tool::make_handle<gfx::font>("Tahoma", 80, false, false)),
      vertical_font_(tool::make_handle<gfx::font>("Tahoma", 80, false, false, 900)) {}

gfx::rect table_rulers::arrange(gfx::size outer) {
    outer_size_ = outer;
    // on_mouse goes by drag_ as well as by the rectangles, so a drag left open would go on taking
    // events for hidden rulers.
    if (!shown_)
        end_drag();
    const gfx::size reserved = shown_ ? thickness : gfx::size{};
    // The far edges are inclusive, hence the - 1. For 800 by 600 with rulers shown, this one
    // covers 0,0 to 799,23, the vertical one 0,24 to 23,599, and the document gets 776 by 576 from
    // 24,24. Hidden rulers get a far edge of -1, before their start.
    horizontal_ = {0, 0, outer.width - 1, reserved.height - 1};
    vertical_ = {0, reserved.height, reserved.width - 1, outer.height - 1};
    return {gfx::point{reserved.width, reserved.height},
            gfx::size{outer.width - reserved.width, outer.height - reserved.height}};
}

void table_rulers::update_subject() {
    const element* subject = subject_of(editor_).element;
    // The uid is kept and not the pointer, so nothing here refers to an element that may have
    // gone; 0 means no subject. A change of size in the same subject invalidates nothing here.
    const element_uid uid = subject ? subject->uid() : 0;
    if (uid == subject_uid_)
        return;
    subject_uid_ = uid;
    editor_.invalidate(horizontal_);
    editor_.invalidate(vertical_);
}

// Layout and painting

table_rulers::layout table_rulers::lay_out(bool vertical) const {
    layout ruler;
    const element* subject = subject_of(editor_).element;
    if (!subject)
        return ruler;

    const ruler_edges edges = vertical ? subject->row_edges() : subject->column_edges();
    // Sizes, segments and handles run parallel: one index means the same column or row in all of
    // them, and is the index given to the resize and select calls.
    ruler.total = edges.total;
    ruler.sizes = edges.segments;
    if (!vertical) {
        const int top = horizontal_.top + segment_inset, bottom = horizontal_.bottom - segment_inset;
        // The conversion to the view also moves the cross coordinates, so just the positions along
        // the ruler are taken from it and the band keeps its own top and bottom.
        const auto across = [&](gfx::span extent) {
            const gfx::rect shown = editor_.to_view_rect({extent.first, top, extent.last, bottom});
            return gfx::rect{shown.left, top, shown.right, bottom};
        };
        ruler.subject = across(edges.total.extent);
        for (const ruler_segment& segment : edges.segments) {
            const gfx::rect shown = across(segment.extent);
            ruler.segments.push_back(shown);
            // A segment that ends at 100 gets a handle from 97 to 103, which reaches into the next
            // segment.
            ruler.handles.push_back({shown.right - handle_reach, top, shown.right + handle_reach, bottom});
        }
        return ruler;
    }

    const int right = vertical_.right - segment_inset;
    // With a thickness of 24, right is 23 - 3 = 20 and left is 20 + 5 - 23 = 2.
    const int left = right + 5 - (horizontal_.bottom - horizontal_.top);
    const auto along = [&](gfx::span extent) {
        const gfx::rect shown = editor_.to_view_rect({left, extent.first, right, extent.last});
        return gfx::rect{left, shown.top, right, shown.bottom};
    };
    ruler.subject = along(edges.total.extent);
    for (const ruler_segment& segment : edges.segments) {
        const gfx::rect shown = along(segment.extent);
        ruler.segments.push_back(shown);
        ruler.handles.push_back({left, shown.bottom - handle_reach, right, shown.bottom + handle_reach});
    }
    return ruler;
}

void table_rulers::paint(gfx::graphics& surface, const gfx::rect& area, const ruler_colors& colors) {
    if (vertical_.overlaps(area))
        paint_ruler(surface, colors, true);
    if (horizontal_.overlaps(area))
        paint_ruler(surface, colors, false);
}

/// The ruler's inner edge is a line, and the total's label stands before the subject.
void table_rulers::paint_ruler(gfx::graphics& surface, const ruler_colors& colors, bool vertical) {
    const gfx::rect& bar = vertical ? vertical_ : horizontal_;
    surface.select_font(vertical ? vertical_font_.get() : horizontal_font_.get());
    surface.fill_rect(bar, colors.background);
    surface.fill_rect(vertical ? gfx::rect{bar.right, bar.top, bar.right, bar.bottom}
                               : gfx::rect{bar.left, bar.bottom, bar.right, bar.bottom},
                      colors.edge);

    const layout ruler = lay_out(vertical);
    const gfx::rect& subject = ruler.subject;
    surface.set_pen(colors.subject, 0, gfx::pen_style::solid);
    surface.fill_rect(subject, colors.subject);
    // ruler_label writes to the colour just for a conflict, so it must hold the normal one first.
    css::color color = colors.text;
    const int extent = vertical ? subject.height() : subject.width();
    const std::string total = ruler_label(ruler.total.value, ruler.total.minimum, extent, color);
    // The label is aligned to the end, against the subject. If the subject begins at the ruler's
    // start, the box is empty and nothing is drawn.
    if (vertical)
        draw_vertical_label(surface, {subject.left, bar.top, subject.right, subject.top - 1}, color, total, true);
    else
        draw_horizontal_label(surface, {bar.left, bar.top + 5, subject.left - 2, bar.bottom - 5}, color, total, true);
    paint_segments(surface, colors, ruler, vertical);
}

/// Each segment is outlined and filled, hatched as far as its minimum, and labelled in its middle.
void table_rulers::paint_segments(gfx::graphics& surface, const ruler_colors& colors, const layout& ruler,
                                  bool vertical) {
    for (std::size_t i = 0; i < ruler.segments.size(); ++i) {
        // The box shrinks across the ruler but not along it, so its length can still be compared
        // with the segment's own size.
        gfx::rect box = ruler.segments[i].inflated(vertical ? -2 : 0, vertical ? 0 : -2);
        surface.set_brush(colors.mark);
        surface.draw_rect(box);

        // A minimum below 3 gets no hatching. With a box starting at 40 and a minimum of 50, the
        // reach is 49: the hatching covers 41 to 89, and a line in the background colour at 89
        // closes it unless the box ends there.
        const int reach = ruler.sizes[i].minimum - 1;
        if (reach > 1) {
            const gfx::rect hatched = vertical ? gfx::rect{box.left + 1, box.top + 1, box.right - 1, box.top + reach}
                                               : gfx::rect{box.left + 1, box.top + 1, box.left + reach, box.bottom - 1};
            surface.fill_pattern(hatched, colors.subject, frame_pattern);
            if (vertical && box.top + reach < box.bottom)
                surface.fill_rect({box.left + 1, box.top + reach, box.right - 1, box.top + reach}, colors.background);
            if (!vertical && box.left + reach < box.right)
                surface.fill_rect({box.left + reach, box.top + 1, box.left + reach, box.bottom - 1}, colors.background);
        }

        // Set anew for each segment, so that one conflict doesn't colour the labels after it.
        css::color color = colors.text;
        const int extent = vertical ? box.height() : box.width();
        const std::string label = ruler_label(ruler.sizes[i].value, ruler.sizes[i].minimum, extent, color);
        (vertical ? draw_vertical_label : draw_horizontal_label)(surface, box, color, label, false);
    }
}

// The mouse

std::optional<bool> table_rulers::on_mouse(view::mouse_code kind, int buttons, gfx::point point) {
    // The wheel is left to the editor even during a drag.
    if (kind == view::mouse_code::wheel)
        return std::nullopt;
    // The tests of drag_ keep a column drag here after the pointer has left the ruler.
    if (horizontal_.contains(point) || drag_ == drag::column_size || drag_ == drag::columns)
        return drag_ == drag::columns ? select_mouse(kind, buttons, point, false)
                                      : resize_mouse(kind, buttons, point, false);
    if (vertical_.contains(point) || drag_ == drag::row_size || drag_ == drag::rows)
        return drag_ == drag::rows ? select_mouse(kind, buttons, point, true)
                                   : resize_mouse(kind, buttons, point, true);
    return std::nullopt;
}

// Drops the saved sizes without recording them, so a resize must be recorded before this is
// called.
void table_rulers::end_drag() {
    drag_ = drag::none;
    drag_index_ = -1;
    saved_sizes_.clear();
}

bool table_rulers::resize_mouse(view::mouse_code kind, int buttons, gfx::point point, bool vertical) {
    const ruler_subject subject = subject_of(editor_);
    if (subject.is_root) {
        end_drag();
        return false;
    }
    const layout ruler = lay_out(vertical);
    const css::cursor resizing = vertical ? css::cursor::n_resize : css::cursor::e_resize;

    if (drag_ != drag::none) {
        editor_.set_cursor(resizing);
        const int count = static_cast<int>(ruler.segments.size());
        if (kind == view::mouse_code::up) {
            // The moves have already resized the element; the release makes one step of the
            // history out of them all.
            record_grid_sizes(editor_, std::move(saved_sizes_));
            end_drag();
        } else if (kind == view::mouse_code::move && buttons == 0) {
            end_drag();
        } else if (kind == view::mouse_code::move && drag_index_ >= 0 && drag_index_ < count) {
            // The last edge is also the end of the whole, so its size is measured from the
            // subject's start and not from the segment's.
            const gfx::rect& segment = drag_index_ == count - 1 ? ruler.subject : ruler.segments[drag_index_];
            // The offset keeps the edge from jumping to the pointer. For a segment from 40 to 100
            // pressed at 98 it is 2, so a move to 118 gives 2 + 118 - 40 = 80.
            const int size =
                vertical ? drag_offset_.y + point.y - segment.top : drag_offset_.x + point.x - segment.left;
            // The size is negative once the pointer has passed the segment's start; such a move
            // changes nothing.
            const bool resized = size >= 0 && (vertical ? subject.element->resize_row(drag_index_, size)
                                                        : subject.element->resize_column(drag_index_, size));
            if (resized) {
                editor_.relayout();
                editor_.refresh();
            }
        }
        return true;
    }

    for (std::size_t i = 0; i < ruler.segments.size(); ++i) {
        // The handle is tested before its segment, and before the next segment that it overlaps.
        // In a document that can't be edited the handles are passed over, and a press there can
        // still select.
        if (editor_.is_editable() && ruler.handles[i].contains(point)) {
            editor_.set_cursor(resizing);
            if (kind == view::mouse_code::down) {
                drag_ = vertical ? drag::row_size : drag::column_size;
                drag_index_ = static_cast<int>(i);
                drag_offset_ = ruler.segments[i].corner() - point;
                // Taken before the first move changes anything, as undo needs the sizes from
                // before the drag.
                saved_sizes_ = subject.element->sizes();
            }
            return true;
        }
        if (ruler.segments[i].contains(point)) {
            editor_.set_cursor(css::cursor::pointer);
            // Hovering just shows the pointer cursor; a press starts a selection.
            return kind != view::mouse_code::down || select_mouse(kind, buttons, point, vertical);
        }
    }
    editor_.set_cursor(css::cursor::arrow);
    return true;
}

bool table_rulers::select_mouse(view::mouse_code kind, int buttons, gfx::point point, bool vertical) {
    const layout ruler = lay_out(vertical);
    editor_.set_cursor(css::cursor::pointer);
    if (kind == view::mouse_code::up) {
        end_drag();
        return true;
    }

    // Only the position along the ruler counts, so the pointer may stray sideways during a drag.
    const auto across = [&](const gfx::rect& segment) {
        return vertical ? segment.rows().contains(point.y) : segment.columns().contains(point.x);
    };
    const auto found = std::ranges::find_if(ruler.segments, across);
    if (found == ruler.segments.end())
        return true;
    const int index = static_cast<int>(found - ruler.segments.begin());

    const bool starts = kind == view::mouse_code::down;
    // Moves within the segment reached last are ignored, so the selection is made again only when
    // the pointer enters another one.
    if (!starts && !(kind == view::mouse_code::move && buttons == view::mouse_button::main && index != drag_index_))
        return true;
    if (starts)
        drag_ = vertical ? drag::rows : drag::columns;
    drag_index_ = index;
    element* subject = subject_of(editor_).element;
    if (!subject)
        return false;
    // An image or a rule has no columns or rows to select. The last argument is false for the
    // press and true for the moves that follow it.
    if (table_element* table = subject->as<table_element>())
        (vertical ? select_table_row : select_table_column)(editor_, *table, index, !starts);
    return true;
}

} // namespace richtext
