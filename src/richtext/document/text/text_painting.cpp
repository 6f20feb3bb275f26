/*
 * Draws a text block in layers: background and borders, then the marker of a list item, then the
 * runs in their order. One painter lives for a single paint call and carries the surface's font
 * and colour from run to run, so neighbours that share a style skip selecting them again. Whatever
 * changes that state in between must either restore it or clear the remembered style. Selected
 * text is drawn twice: plainly with its whole run, then once more over a filled band.
 */
#include "gfx/graphics.h"
#include "richtext/document/paint_context.h"
#include "richtext/document/text/list_marker.h"
#include "richtext/document/text/text_block.h"

namespace richtext {
namespace {

constexpr css::color highlight = css::system_color(COLOR_HIGHLIGHT);

css::color text_color_of(const style& look) {
    return look.color != css::color_unset ? look.color : css::rgb(0, 0, 0);
}

/// Paints the runs of one block, with the block's part of the selection.
class text_run_painter {
public:
    text_run_painter(gfx::graphics& surface, text_block& block, paint_context& context, gfx::point origin)
        : surface_(surface), block_(block), origin_(origin), selected_(context.selected_chars(block)),
          focused_(context.has_focus()) {}

    void paint(const text_run& run) {
        // Half-open ranges overlap when the later start lies before the earlier end. Selection 3
        // to 7 and run 5 to 9 give 5 < 7; a selection that ends at 5 gives 5 < 5 and leaves the
        // run unselected.
        const bool is_selected = std::max(selected_.from, run.start) < std::min(selected_.to, run.end());
        const css::color color = text_color_of(*run.style);
        if (run.style != current_style_) {
            surface_.select_font(run.style->get_font());
            surface_.set_text_color(color);
            current_style_ = run.style;
        }

        const gfx::rect box = run.box() + origin_;
        // A control character is a run of its own, so the first character tells the kind of the
        // whole run.
        const wchar_t unit = block_.char_at(run.start);
        if (run.object) {
            paint_object(run, box, is_selected);
        } else if (unit == line_break_char) {
            // A small corner mark, as no glyph is drawn for a line break. With left 20 and bottom
            // 40 the stem covers 20 to 21 by 35 to 40, and the foot 16 to 21 by 39 to 40.
            surface_.fill_rect({box.left, box.bottom - 5, box.left + 1, box.bottom}, color);
            surface_.fill_rect({box.left - 4, box.bottom - 1, box.left + 1, box.bottom}, color);
        } else if (unit == tab_char) {
            if (is_selected)
                surface_.fill_rect(box, focused_ ? highlight : css::system_color(COLOR_BTNFACE));
        } else if (unit != L'\n') {
            const int baseline = box.top + baseline_of(run);
            surface_.draw_text_run({box.left, baseline}, block_.text().substr(run.start, run.length));
            if (is_selected) {
                paint_selected_part(run, box, baseline);
                // The selected part leaves its own text colour on the surface. The next run of the
                // same style would skip setting the colour and inherit it.
                surface_.set_text_color(color);
            }
            paint_decoration(run, box, baseline, color);
        }
    }

private:
    static int baseline_of(const text_run& run) {
        // The box is as high as the line. A subscript sits with its descent on the line's bottom
        // (height 20 and descent 4 give 16), a superscript with its ascent at the line's top.
        switch (run.style->vertical_align) {
        case css::alignment::sub: return run.height - run.font.descent();
        case css::alignment::super: return run.font.ascent;
        default: return run.baseline;
        }
    }

    /// A float is painted by the block that it is placed in, and only marked here.
    void paint_object(const text_run& run, gfx::rect box, bool is_selected) {
        if (run.is_float())
            box = run.object->content_rect() + origin_ - block_.position();
        else
            run.object->paint_at(surface_, box, run.baseline);
        if (is_selected)
            surface_.fill_dotted(box, highlight);
        // The object may have used another font or colour.
        current_style_ = nullptr;
    }

    // Measures with the font that `paint` has selected, from the run's start up to each end of the
    // selection. For run 5 to 9 and selection 3 to 7 the band starts at the run's left edge and is
    // as wide as characters 5 and 6.
    void paint_selected_part(const text_run& run, gfx::rect box, int baseline) {
        const int from = std::max(selected_.from, run.start), to = std::min(selected_.to, run.end());
        const auto width_before = [&](int offset) {
            return surface_.text_width(block_.text().substr(run.start, offset - run.start));
        };
        // The right edge is counted from the unshifted left one, so it has to come first. A
        // selection that reaches the run's end keeps the box's edge and so fills the width that
        // layout gave the run.
        if (to < run.end())
            box.right = box.left + width_before(to);
        box.left += width_before(from);
        surface_.fill_rect(box, focused_ ? highlight : css::system_color(COLOR_BTNFACE));
        surface_.set_text_color(css::system_color(focused_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        surface_.draw_text_run({box.left, baseline}, block_.text().substr(from, to - from));
    }

    /// A combination of decorations draws nothing.
    void paint_decoration(const text_run& run, const gfx::rect& box, int baseline, css::color color) {
        // Offsets count from the top of the surface: with baseline 16 and ascent 12, a line
        // through the text lies at 16 - 6 + 2 = 12.
        int y = 0;
        switch (run.style->text_decoration) {
        case css::text_decoration::underline:
        case css::text_decoration::double_underline: y = baseline + 1; break;
        case css::text_decoration::overline: y = box.top + 1; break;
        case css::text_decoration::line_through: y = baseline - run.font.ascent / 2 + 2; break;
        default: return;
        }
        surface_.fill_rect({box.left, y, box.right, y}, color);
    }

    gfx::graphics& surface_;
    const text_block& block_;
    const gfx::point origin_;
    const char_range selected_;
    const bool focused_;
    /// The style whose font and colour the surface has.
    const style* current_style_ = nullptr;
};

} // namespace

void text_block::paint(gfx::graphics& surface, paint_context& context, gfx::point origin) {
    paint_background_and_borders(surface, origin);
    if (tag_ == tag::li) {
        surface.set_text_color(text_color_of(computed_style()));
        paint_list_marker(surface, computed_style(), item_number_, origin);
    }

    // The clip box is moved into the block's coordinates, in which the run boxes are kept.
    const gfx::span visible_rows = (surface.clip_box() - origin).rows();
    text_run_painter painter(surface, *this, context, origin);
    // A float is passed on whatever its row, because its run's box describes the line that holds
    // it and not the place where the object stands.
    for (const text_run& run : runs_) {
        if (run.is_float() || run.box().rows().overlaps(visible_rows))
            painter.paint(run);
    }
}

void text_block::draw_caret(gfx::graphics& surface, const gfx::rect& area, int) const {
    surface.invert_rect({area.origin(), {caret_width, area.height()}});
}

} // namespace richtext
