// The sizes that an element's content asks for, its baseline, and the steps of layout that all classes share.

#include "dom/element.h"
#include "view/view.h"

namespace dom {
namespace {

/// What content that measures nothing is taken to be.
constexpr gfx::size replaced_content_size{300, 150};

using size_question = bool (behavior::event_handler::*)(view::view&, element&, int&);

// Puts one question to the first behavior alone. A handler that returns true has its pixels taken;
// if it returns false, or there is none, the result is empty and the caller uses its own measure.
std::optional<int> ask_first_behavior(view::view& view, element& box, size_question question) {
    const tool::handle<behavior::event_handler> handler = box.behaviors().first();
    int pixels = 0;
    return handler && (handler->*question)(view, box, pixels) ? std::optional(pixels) : std::nullopt;
}

/// Lays the content out without any room. It stays so until the next pass, which therefore must not be skipped.
void lay_out_without_room(view::view& view, element& box) {
    const gfx::size actual = std::exchange(box.size, {});
    // The recorded width of 0 makes layout_if_width_changed run again for any other width. A block
    // that really is 0 wide is dealt with in block::layout.
    box.last_layout = {0, -1};
    view.boxes_laid_out += 1 + box.children.size();
    box.layout(view);
    box.size = actual;
}

} // namespace

// `min_width` doubles as the mark that the content has been measured, so a second call costs
// nothing until it is cleared.
void element::measure_intrinsic(view::view& view) {
    if (intrinsic.min_width)
        return;
    lay_out_without_room(view, *this);
    if (!intrinsic.min_width) {
        intrinsic.min_width = replaced_content_size.width;
        intrinsic.height = replaced_content_size.height;
    }
}

int element::min_intrinsic_width(view::view& view) {
    if (!intrinsic.min_width)
        measure_intrinsic(view);
    // The behavior's answer wins but is not stored, so it is asked anew each time, while the
    // measured value stays beneath it.
    const auto answer = ask_first_behavior(view, *this, &behavior::event_handler::min_intrinsic_width);
    return answer.value_or(intrinsic.min_width.value_or(0));
}

int element::max_intrinsic_width(view::view& view) {
    // If the last layout already had width 0 and left a minimum, it had the chance to give a
    // maximum too; laying out once more would bring nothing new.
    if (!intrinsic.max_width && !(intrinsic.min_width && last_layout.width == 0))
        lay_out_without_room(view, *this);
    const auto answer = ask_first_behavior(view, *this, &behavior::event_handler::max_intrinsic_width);
    return answer.value_or(intrinsic.max_width.value_or(0));
}

int element::intrinsic_height(view::view& view) {
    if (const auto answer = ask_first_behavior(view, *this, &behavior::event_handler::intrinsic_height))
        return *answer;
    // A box that already has a width takes the height from notified_intrinsic and keeps it,
    // without a layout.
    if (!intrinsic.height && size.width > 0)
        intrinsic.height = notified_intrinsic.height;
    return intrinsic.height.value_or(0);
}

int element::intrinsic_height_laid_out(view::view& view) {
    if (const auto answer = ask_first_behavior(view, *this, &behavior::event_handler::height_at_width))
        return *answer;
    // The content is laid out at the present width. If the box already had a height, the height
    // pass follows, because the new layout has not been fitted to it yet.
    if (!intrinsic.height) {
        layout_if_width_changed(view);
        if (size.height != 0)
            relayout_and_place_window(view, size.height);
    }
    return intrinsic.height.value_or(0);
}

gfx::rect element::content_extent(view::view&) {
    return gfx::rect(intrinsic_size());
}

int element::outer_height(view::view&) {
    return size.height + outer_edges().vertical();
}

int element::baseline(view::view& view) {
    const int height = outer_height(view);
    // Counted from the outer top edge downwards. For an outer height of 30, top gives 0, middle
    // 15, sub 10 and super 20; alignments not listed give the full 30.
    switch (computed_style(view).vertical_align) {
    case css::alignment::top:
    case css::alignment::text_top: return 0;
    case css::alignment::middle: return height / 2;
    case css::alignment::sub: return height / 3;
    case css::alignment::super: return height - height / 3;
    case css::alignment::unset:
    case css::alignment::baseline: break;
    default: return height;
    }
    int content_bottom = height - outer_edges().bottom;
    // The handler gets the bottom of the content by reference and may move it.
    if (const tool::handle<behavior::event_handler> handler = behaviors().first())
        handler->baseline(view, *this, content_bottom);
    return content_bottom;
}

// Adds up the shifts of the inline ancestors and stops at the first box that is not inline.
// Positive values point down: a sub in a parent 30 high is shifted by 10.
int element::baseline_shift(view::view& view) {
    const css::display kind = layout_display(view);
    if (!parent || (kind != css::display::inline_ && kind != css::display::inline_block))
        return 0;

    const int shift = parent->baseline_shift(view);
    switch (computed_style(view).vertical_align) {
    case css::alignment::text_top: return shift + baseline(view) - parent->baseline(view);
    case css::alignment::text_bottom:
        // Brings both bottoms together. With an own height and baseline of 10 in a parent 25 high
        // with its baseline at 20, the shift is 25 + 10 - 20 - 10 = 5, which is how far the parent
        // reaches below its baseline.
        return shift + parent->outer_height(view) + baseline(view) - parent->baseline(view) - outer_height(view);
    case css::alignment::sub: return shift + parent->outer_height(view) / 3;
    case css::alignment::super: return shift - parent->outer_height(view) / 3;
    default: return shift;
    }
}

void element::layout_if_width_changed(view::view& view) {
    if (size.width == last_layout.width && intrinsic.min_width)
        return;
    // The -1 says that no height has been applied since this layout.
    last_layout = {size.width, -1};
    view.boxes_laid_out += 1 + children.size();
    layout(view);
}

void element::layout_height(view::view& view, int height) {
    size.height = std::max(height, declared_min_height(view));
}

void element::relayout_and_place_window(view::view& view, int height) {
    layout_height(view, height);
    // Recorded after layout_height, which may have raised the height to the declared minimum.
    last_layout.height = size.height;
    if (own_window() && !has_state(element_state::popup))
        view.place_child_window(*this);
}

int element::set_outer_position(gfx::point corner) {
    const gfx::point inset = content_inset();
    // The corner is that of the outer box, while `position` is that of the content. With a corner
    // at 10, 10 and an inset of 5, 3 the position is 15, 13 and the result 3.
    position = corner + inset;
    return inset.y;
}

bool element::find_page_break(view::view&, int offset, gfx::span page, gfx::span&, int) {
    // True for a box that starts on the page and reaches its last row; the cut is left alone.
    return page.contains(offset) && offset + size.height >= page.last;
}

} // namespace dom
