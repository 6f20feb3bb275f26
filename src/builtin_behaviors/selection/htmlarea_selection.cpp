/*
 * Keeps a caret and an anchor as bookmarks in one element's content and derives from them the
 * range, its direction, the caret's rectangle and the area to repaint. The two range flags are
 * computed from the bookmarks, so revalidate and set_caret work them out again after changing
 * either end. The rectangle is stored in the root's content coordinates, which scrolling the root
 * leaves valid, and is moved into the view by content_origin when needed. Repainting reads the
 * current state, so a change repaints the old area first and the new one afterwards.
 */
#include "builtin_behaviors/selection/htmlarea_selection.h"

#include "dom/html_writer.h"
#include "tool/text_sink.h"
#include "view/host/clipboard.h"
#include "view/view.h"

namespace behavior {
namespace {

constexpr int blink_timer = 0;
constexpr unsigned blink_milliseconds = 500;

} // namespace

dom::text_selection::overlap htmlarea_selection::contains_element(dom::element& element) const {
    if (!is_range_)
        return overlap::none;
    const dom::bookmark first = start(), last = end();
    const bool holds_start = first.element->is_descendant_of(&element, true);
    const bool holds_end = last.element->is_descendant_of(&element, true);
    if (holds_start)
        return holds_end ? overlap::lies_in : overlap::starts_in;
    if (holds_end)
        return overlap::ends_in;
    // Neither end lies in the element here, so it is wholly inside the range or wholly outside,
    // and testing its start is enough.
    return element.start_bookmark().is_between(first, last) ? overlap::covers : overlap::none;
}

void htmlarea_selection::revalidate() {
    for (dom::bookmark* place : {&caret_, &anchor_}) {
        if (!*place)
            continue;
        // One lost end drops both, since a range cannot be kept with a single end.
        if (!place->element->is_descendant_of(&root_, true)) {
            caret_ = anchor_ = {};
            caret_state_ = caret_state::none;
            break;
        }
        // With a last position of 4 an offset of 9 becomes 5, just behind the last one.
        place->offset = std::min(place->offset, place->element->last_position() + 1);
    }
    // Clamping can bring both ends together, as with 7 and 9 above, and then the range is gone. A
    // bare caret never becomes a range here.
    is_range_ = is_range_ && anchor_ && anchor_ != caret_;
    anchor_first_ = is_range_ && anchor_.is_before(caret_);
}

void htmlarea_selection::set_caret(view::view& view, const dom::bookmark& place, bool extend) {
    if (!place)
        return;
    // Must come before the ends change, as it repaints the area that they still describe.
    hide(view);
    if (!place.element->is_caret_stop(place.offset))
        return;

    // The anchor is taken from the caret before the caret is overwritten. From a caret at 3,
    // extending to 8 gives anchor 3 and caret 8; extending on to 1 keeps anchor 3, which now comes
    // last; extending to 3 leaves no range but keeps the anchor.
    if (!extend)
        anchor_ = {};
    else if (!anchor_)
        anchor_ = caret_;
    caret_ = place;
    is_range_ = anchor_ && anchor_ != caret_;
    anchor_first_ = is_range_ && anchor_.is_before(caret_);

    caret_state_ = caret_state::steady;
    if (!is_range_ && root_.has_state(dom::element_state::focus))
        start_blinking(view);
    // The rectangle is brought up to date first because refresh repaints it when there is no
    // range.
    update_caret_rect(view);
    refresh(view);
}

void htmlarea_selection::focus_changed(view::view& view, bool lost) {
    if (!has_caret())
        return;
    // The state becomes steady, not none, so has_caret stays true and the selection survives the
    // loss of focus. A repaint is needed only if the caret was blinking.
    if (lost) {
        view.stop_element_timer(root_, blink_timer);
        if (std::exchange(caret_state_, caret_state::steady) == caret_state::blinking)
            refresh(view);
    } else {
        if (!is_range_ && !root_.has_state(dom::element_state::read_only))
            start_blinking(view);
        refresh(view);
    }
}

gfx::point htmlarea_selection::content_origin() const {
    return root_.position_in_view() - root_.scroll_position();
}

gfx::rect htmlarea_selection::caret_view_rect() const {
    // For a root at 50 in the view that is scrolled down by 300, content starts at -250, so a
    // caret at 330 in the content shows at 80.
    gfx::rect line = caret_rect_ + content_origin();
    if (line.height() > 0)
        line.right = line.left;
    else
        line.bottom = line.top;
    return line;
}

void htmlarea_selection::update_caret_rect(view::view& view) {
    if (!has_caret() || !view.root_element())
        return;
    // The root's own position leaves its scrolling out, whereas that of a descendant has it in.
    const gfx::point offset =
        caret_.element == &root_ ? gfx::point{} : caret_.element->position_in_view() - content_origin();
    caret_rect_ = caret_.element->caret_rect(view, caret_) + offset;
}

void htmlarea_selection::scroll_caret_into_view(view::view& view) {
    dom::element* container = root_.scroll_container(true);
    if (container && view::scroll_into_view(view, *container, caret_view_rect(), false, dom::scroll_mode::smooth)) {
        // The area is repainted on both sides of the update, so that neither the old nor the new
        // place of the caret is left stale.
        refresh(view);
        update_caret_rect(view);
        refresh(view);
    }
}

bool htmlarea_selection::copy_text() const {
    if (is_range_)
        view::clipboard::copy_selection(start(), end());
    return is_range_;
}

bool htmlarea_selection::copy_html(tool::byte_array& utf8) const {
    if (is_range_) {
        tool::utf8_sink sink(utf8);
        dom::html_writer::write_range_fragment(sink, start(), end());
    }
    return is_range_;
}

bool htmlarea_selection::write_text(tool::ustring& text) const {
    if (is_range_) {
        tool::ustring_sink sink;
        dom::html_writer::write_range_text(sink, start(), end());
        text = sink.text();
    }
    return is_range_;
}

void htmlarea_selection::hide(view::view& view) {
    // The repaint needs the range flag as it was, so it precedes the reset. The bookmarks are left
    // alone, which lets set_caret extend from the old caret.
    if (has_caret()) {
        refresh(view);
        view.stop_element_timer(root_, blink_timer);
    }
    is_range_ = false;
    caret_state_ = caret_state::none;
}

void htmlarea_selection::start_blinking(view::view& view) {
    caret_state_ = caret_state::blinking;
    view.start_element_timer(root_, blink_milliseconds, blink_timer);
}

void htmlarea_selection::refresh(view::view& view) const {
    view.invalidate_rect(is_range_ ? range_bounds() : caret_view_rect());
}

/// The box of the nearest block that holds both ends, in view coordinates.
gfx::rect htmlarea_selection::range_bounds() const {
    // For ends in two cells of one table row, the climb passes the caret's cell, which lacks the
    // anchor, and then the row itself, and stops at what holds the row. It needs a range, and a
    // caret inside the root, where it ends at the latest.
    dom::element* holder = caret_.element;
    while (holder != &root_ &&
           (holder->is_inline() || holder->tag == html::tag::tr || !anchor_.element->is_descendant_of(holder, true)))
        holder = holder->parent;
    return holder->content_box_in_view();
}

} // namespace behavior
