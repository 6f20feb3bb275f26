/*
 * Turns focus, key, mouse and command events on an element into moves of one caret and range, and
 * draws the element's content with that range shown. The handlers reach the selection through
 * selection(), which first fits its stored positions to the current tree, so none of them works on
 * stale ends. Keys get a target from caret_navigator and hand it to move_caret, which settles it
 * on a caret stop and scrolls there. A pointer goes through place_caret, which settles the place
 * without scrolling. Both paths record the column that later Up and Down moves aim at.
 */
#include "builtin_behaviors/selection/htmlarea.h"

#include "builtin_behaviors/command_items.h"
#include "builtin_behaviors/selection/caret_navigator.h"
#include "dom/behavior/method_call.h"
#include "view/view.h"

namespace behavior {
namespace {

using view::mouse_code;

/// How far `position` lies outside 0 .. `extent`.
int overshoot(int position, int extent) {
    // The result keeps its sign: with an extent of 100, position 130 gives 30, -20 gives -20 and
    // 40 gives 0. The inner max keeps the bounds in order for a negative extent, which std::clamp
    // does not allow.
    return position - std::clamp(position, 0, std::max(extent, 0));
}

/// Scrolls toward a pointer that is held outside the element.
void scroll_toward(view::view& view, dom::element& element, gfx::point pointer) {
    const gfx::rect client = element.scrollbar_client_rect(view);
    gfx::point position = element.scroll_position();
    // The distance sets the speed, and vertically it counts double: a pointer 15 pixels below the
    // client area scrolls by 30 for this call, one 15 pixels to its right by 15.
    if (element.has_vertical_scrollbar())
        position.y += 2 * overshoot(pointer.y, client.height());
    if (element.has_horizontal_scrollbar())
        position.x += overshoot(pointer.x, client.width());
    if (position != element.scroll_position())
        view.scroll_element_to(position, element, dom::scroll_mode::plain, false);
}

} // namespace

// Dereferences the optional unchecked, so on_attached must have filled it.
htmlarea_selection& htmlarea::selection() {
    selection_->revalidate();
    return *selection_;
}

// A fresh selection takes the place of the old one instead of a reset, so both bookmarks are let
// go while the optional stays filled.
void htmlarea::on_detached(view::view&, dom::element& element) {
    // The bookmarks may hold the element that holds this behaviour.
    selection_.emplace(element);
}

bool htmlarea::on_behavior_event(view::view&, dom::element&, dom::behavior_event& event) {
    if (!event.is(event_code::context_menu_opening))
        return false;
    // Copying answers false without a range, so the menu item is enabled just while there is one.
    if (event.source)
        set_item_enabled(*event.source, L"htmlarea:copy", selection().is_range());
    return true;
}

bool htmlarea::on_command(view::view& view, dom::element&, view::command_event& event) {
    if (!event.is(view::command_code::execute) || !event.target)
        return false;
    const tool::ustring command = event.target->attributes.get(html::attr::command);
    if (command == L"htmlarea:copy")
        return selection().copy_text();
    return command == L"htmlarea:selectall" && select_all(view);
}

bool htmlarea::on_focus(view::view& view, dom::element&, view::focus_event& event) {
    const bool got = event.is_bubbling(view::focus_code::got);
    if (!got && !event.is_bubbling(view::focus_code::lost))
        return false;
    selection().focus_changed(view, !got);
    // A mouse press is left out because on_mouse sets the focus first and then places the caret
    // itself; going to the first stop here would scroll the content away from under the pointer.
    if (got && event.reason != view::focus_reason::mouse && !selection().has_caret())
        move_caret(view, caret_navigator(view, selection()).first_stop(), false);
    return true;
}

bool htmlarea::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (!event.is(view::key_code::down) || !element.has_state(dom::element_state::focus) ||
        (event.key_state & view::key_modifier::alt) || !selection().is_range())
        return false;
    const bool control = event.key_state & view::key_modifier::control;
    if (control && event.key == 'A') {
        select_all(view);
        return true;
    }
    if (control && event.key == 'C')
        return selection().copy_text();
    return navigate(view, event.key, control, event.key_state & view::key_modifier::shift);
}

bool htmlarea::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    // Ticks are taken before the button and focus checks below, so they scroll whatever those
    // would answer.
    if (event.is(mouse_code::hold_tick)) {
        scroll_toward(view, element, event.position);
        return true;
    }
    if (event.buttons != view::mouse_button::main)
        return false;
    if (event.is(mouse_code::down)) {
        // Focus is asked for before the caret is placed, because set_caret starts the blinking
        // only if the root has the focus state. The capture keeps moves coming when the pointer
        // leaves the element, until the button goes up.
        view.set_focus(&element, view::focus_reason::mouse);
        view.set_capture_element(&element);
        place_caret(view, event.position, false);
        return true;
    }
    if (!element.has_state(dom::element_state::focus))
        return false;
    if (event.is(mouse_code::move)) {
        place_caret(view, event.position, true);
        return true;
    }
    if (event.is(mouse_code::double_click)) {
        // The caret is placed first because select_word starts from it. With Shift the double
        // click ends with a bare caret at that place, scrolled into view.
        place_caret(view, event.position, false);
        if (event.key_state & view::key_modifier::shift)
            move_caret(view, selection().caret(), false);
        else
            select_word(view);
        return true;
    }
    if (event.is(mouse_code::up))
        view.set_capture_element(nullptr);
    return false;
}

bool htmlarea::on_method_call(view::view&, dom::element&, method_call& call) {
    switch (call.kind) {
    case method_kind::get_caret_rect:
        // The caret comes in view coordinates; subtracting the root's position makes it relative
        // to the element.
        static_cast<caret_rect_params&>(call).set(selection().caret_view_rect() -
                                                  selection().root().position_in_view());
        return true;
    case method_kind::get_selected_text:
        // Without a range nothing is emitted, yet the call still counts as handled.
        if (tool::ustring text; selection().write_text(text))
            static_cast<text_callback_params&>(call).emit(text);
        return true;
    case method_kind::get_selected_html:
        if (tool::byte_array markup; selection().copy_html(markup))
            static_cast<text_callback_params&>(call).emit(markup);
        return true;
    default: return false;
    }
}

void htmlarea::on_size(view::view& view, dom::element&) {
    // A new size can wrap the lines differently, which moves the caret's stored rectangle although
    // its bookmark is unchanged.
    selection().update_caret_rect(view);
}

bool htmlarea::draw_content(view::view& view, dom::element& element, gfx::graphics& surface, const gfx::rect& area) {
    // The view's selection is swapped for this one while the content is drawn. The destructor puts
    // the outer one back on every way out, an exception included, so nested elements of this kind
    // restore each other in order.
    struct shown_selection {
        view::view& view;
        dom::text_selection* outer;
        ~shown_selection() { view.selection = outer; }
    } const shown{view, std::exchange(view.selection, &selection())};
    element.draw_content(surface, view, area.origin() - element.scroll_area_rect().origin());
    return true;
}

bool htmlarea::caret_rect(view::view&, dom::element&, gfx::rect& caret) {
    caret = selection().caret_rect();
    return true;
}

bool htmlarea::select_all(view::view& view) {
    if (selection().root().last_position() < 0)
        return false;
    const caret_navigator places(view, selection());
    // The order makes the range: the first move drops any old anchor and leaves the caret at the
    // start, and the second turns that caret into the new anchor.
    move_caret(view, places.first_stop(), false);
    move_caret(view, places.last_stop(), true);
    return true;
}

void htmlarea::select_word(view::view& view) {
    // The word is copied out before the caret moves, since caret_navigator reads the selection
    // that the next two calls change.
    const dom::bookmark_range word = caret_navigator(view, selection()).word();
    selection().set_caret(view, word.start, false);
    selection().set_caret(view, word.end, true);
}

void htmlarea::place_caret(view::view& view, gfx::point point, bool extend) {
    dom::element& root = selection().root();
    const dom::bookmark place = root.find_positioned_at(view, point);
    selection().set_caret(view, caret_navigator(view, selection()).stop_at_or_before(place), extend);
    desired_x_ = selection().caret_view_rect().left;
    view.post_behavior_event({&root, &root, event_code::text_selection_changed});
}

void htmlarea::move_caret(view::view& view, const dom::bookmark& place, bool extend, bool keep_column) {
    // The stop is a copy, so `place` may refer to the selection's own caret, as it does after a
    // double click with Shift. If there is no stop, the selection and the column stay as they
    // were.
    const dom::bookmark stop = caret_navigator(view, selection()).stop_at_or_after(place);
    if (!stop)
        return;
    selection().set_caret(view, stop, extend);
    // Up and Down keep the column so that a short line does not lose it: aiming at 120, the caret
    // may land at 40 on a short line, and the next Down still aims at 120.
    if (!keep_column)
        desired_x_ = selection().caret_view_rect().left;
    selection().scroll_caret_into_view(view);
}

bool htmlarea::navigate(view::view& view, int key, bool control, bool extend) {
    dom::element& root = selection().root();
    const caret_navigator places(view, selection());
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        // In right-to-left content the arrows swap: for Right both sides are true, so `forward` is
        // false. Without Control or Shift the arrow collapses the range to its end on that side,
        // and on_key lets keys through only while there is a range.
        const bool forward = (key == VK_RIGHT) != root.computed_style(view).is_rtl();
        if (control)
            move_caret(view, forward ? places.next_word() : places.previous_word(), extend);
        else if (extend)
            move_caret(view, places.adjacent_stop(forward), true);
        else
            move_caret(view, forward ? selection().end() : selection().start(), false);
        return true;
    }
    case VK_HOME: move_caret(view, control ? places.first_stop() : places.line_end(false), extend); return true;
    case VK_END: move_caret(view, control ? places.last_stop() : places.line_end(true), extend); return true;
    case VK_UP:
    case VK_DOWN: move_caret(view, places.other_line(key == VK_DOWN, 1, desired_x_), extend, true); return true;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page is the height of the client area, so the target lies at least that many pixels
        // away, whereas Up and Down ask for 1 and get the nearest line.
        const int page = root.scrollbar_client_rect(view).height();
        move_caret(view, places.other_line(key == VK_NEXT, page, desired_x_), extend, true);
        return true;
    }
    default: return false;
    }
}

} // namespace behavior
