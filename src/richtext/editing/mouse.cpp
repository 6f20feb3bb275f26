#include "richtext/editing/mouse.h"

#include "richtext/editing/caret_context.h"
#include "richtext/editing/clipboard.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/typing.h"

namespace richtext {
namespace {

using view::mouse_code;
namespace key_modifier = view::key_modifier;

/// A wheel notch scrolls by this share of the view.
constexpr int wheel_notches_per_view = 12;

bool has_left_button(int buttons) {
    return buttons & view::mouse_button::main;
}

bool scroll_by_wheel(editor& target, int notches) {
    const int distance = -(target.view_size().height * notches) / wheel_notches_per_view;
    return target.scroll_to(target.scroll_position() + gfx::point{0, distance});
}

bool is_in_view(const editor& target, gfx::point point) {
    return gfx::rect(target.view_origin(), target.view_size()).contains(point);
}

/// A place that can take the dropped selection.
bool takes_drop(const bookmark& position) {
    return position.is_attached() && position.element->accepts_text();
}

void repaint_hot(editor& target) {
    if (target.mouse.hot)
        target.invalidate_document_rect(target.mouse.hot->document_content_rect());
}

/// Whether moving with these buttons extends the selection to the pointer.
bool selects_by_dragging(editor& target, int buttons) {
    return has_left_button(buttons) && (!target.history() || target.selection().is_placed());
}

/// While the main button is held, each tick scrolls toward a pointer outside the view, wherever that is, and a
/// selection that follows the pointer goes on with the view. Every tick of a held button is answered, even one that
/// has nothing to scroll yet, since the ticks stop at the first that is not.
bool on_hold_tick(editor& target, gfx::point point, int buttons, bool extends) {
    if (!has_left_button(buttons))
        return false;
    if (target.auto_scroll(point) && extends)
        caret_to_point(target, target.to_document_point(point), true);
    return true;
}

/// Follows the mouse from element to element; the hot one shows the hand.
void track_hot_element(editor& target, gfx::point point) {
    element* under = find_marked_ancestor(target.document()->element_at_point(point));
    if (under == target.mouse.hot.get())
        return;
    repaint_hot(target);
    target.mouse.hot = under;
    repaint_hot(target);
}

} // namespace

bool on_mouse(editor& target, mouse_code code, int buttons, int key_state, gfx::point point) {
    return target.is_editable() ? on_mouse_editing(target, code, buttons, key_state, point)
                                : on_mouse_read_only(target, code, buttons, key_state, point);
}

bool on_mouse_editing(editor& target, mouse_code code, int buttons, int key_state, gfx::point point) {
    if (!target.root())
        return false;
    if (target.mouse.may_drag)
        return on_drag_mouse(target, code, buttons, key_state, point);
    selection& current = target.selection();
    const gfx::point at = target.to_document_point(point);
    const bool with_history = target.history() != nullptr;
    switch (code) {
    case mouse_code::move: {
        const int area = current.empty() ? target.extra_area_at(point) : 0;
        if (selects_by_dragging(target, buttons))
            caret_to_point(target, at, true);
        if (with_history) {
            hit_test(target, at);
            target.set_cursor(key_state == key_modifier::control && area ? css::cursor::pointer : css::cursor::text);
        } else {
            target.set_cursor(area ? css::cursor::pointer : css::cursor::arrow);
        }
        return true;
    }
    case mouse_code::down: {
        const bookmark under = target.document()->position_at_point(at).position;
        const bool inside = under.is_attached() && is_in_selection(target, under, false);
        if (inside && with_history && has_left_button(buttons)) {
            end_typing(target);
            current.keep();
            target.mouse.may_drag = true;
        } else if (inside) {
            return !with_history || has_left_button(buttons);
        } else {
            caret_to_point(target, at, with_history && key_state == key_modifier::shift);
        }
        return has_left_button(buttons);
    }
    case mouse_code::up: target.set_cursor(css::cursor::text); return has_left_button(buttons);
    case mouse_code::double_click:
        if (!has_left_button(buttons))
            return false;
        caret_to_point(target, at, false);
        select_word_at_caret(target);
        return true;
    case mouse_code::wheel: return scroll_by_wheel(target, buttons);
    case mouse_code::hold_tick: return on_hold_tick(target, point, buttons, selects_by_dragging(target, buttons));
    default: return true;
    }
}

bool on_mouse_read_only(editor& target, mouse_code code, int buttons, int, gfx::point point) {
    if (!target.root())
        return false;
    const gfx::point at = target.to_document_point(point);
    target.mouse.left_button = has_left_button(buttons);
    track_hot_element(target, at);
    bool answer = true;
    switch (code) {
    case mouse_code::up: repaint_hot(target); break;
    case mouse_code::down:
        repaint_hot(target);
        caret_to_point(target, at, false);
        break;
    case mouse_code::wheel:
        if (scroll_by_wheel(target, buttons))
            track_hot_element(target, target.to_document_point(point));
        break;
    case mouse_code::hold_tick: answer = on_hold_tick(target, point, buttons, false); break;
    default: break;
    }
    target.set_cursor(target.mouse.hot && target.mouse.hot->is_hot() ? css::cursor::pointer : css::cursor::arrow);
    return answer;
}

hit_kind hit_test(editor& target, gfx::point point) {
    document* whole = target.document();
    const element* under = whole ? whole->element_at_point(point) : nullptr;
    if (!under || !under->accepts_text())
        return hit_kind::nothing;
    if (target.extra_area_at(target.to_view_rect({point, gfx::size(1, 1)}).origin()))
        return hit_kind::extra_area;
    const bookmark position = whole->position_at_point(point).position;
    if (!position.has_char())
        return hit_kind::nothing;
    return is_in_selection(target, position, false) ? hit_kind::selected_text : hit_kind::text;
}

bool on_focus(editor& target, bool gained, bool repaint_all) {
    if (!target.document())
        return false;
    selection& current = target.selection();
    target.set_focused(gained);
    if (gained) {
        target.set_timer(caret_blink_timer, GetCaretBlinkTime());
        current.invalidate_caret();
        if (!current.is_placed())
            move_caret(target, caret_move::document_start);
    } else {
        target.set_timer(caret_blink_timer, 0);
        current.invalidate_caret();
        // A drag that the focus leaves behind would swallow the next press.
        if (std::exchange(target.mouse.may_drag, false))
            end_drag(target, true);
        current.release_kept();
        end_typing(target);
    }
    if (repaint_all)
        target.refresh();
    else
        current.invalidate();
    return true;
}

bool on_drag_mouse(editor& target, mouse_code code, int buttons, int key_state, gfx::point point) {
    selection& current = target.selection();
    const gfx::point at = target.to_document_point(point);
    const bool moves = target.is_editable() && key_state != key_modifier::control;
    switch (code) {
    case mouse_code::move: {
        if (!is_in_view(target, point) || !target.is_editable()) {
            target.set_cursor(css::cursor::no);
            return true;
        }
        target.set_cursor(moves ? drag_move_cursor : drag_copy_cursor);
        const bookmark under = target.document()->position_at_point(at).position;
        if (!takes_drop(under))
            return true;
        if (is_in_selection(target, under, false)) {
            current.hide_caret();
        } else {
            caret_to_point(target, at, false);
            if (current.is_placed())
                target.ensure_visible(current.caret_rect());
        }
        return true;
    }
    case mouse_code::up: {
        const bookmark under = target.document()->position_at_point(at).position;
        // A click without a drag puts the caret where it is, as any click does, also where no text goes in.
        if (is_in_view(target, point) && is_in_selection(target, under, false)) {
            end_drag(target, false);
            caret_to_point(target, at, false);
            return true;
        }
        if (!takes_drop(under) || !is_in_view(target, point) || !target.is_editable())
            return end_drag(target, true);
        drop_selection(target, moves);
        end_drag(target, false);
        caret_to_bookmark(target, current.caret_bookmark());
        return true;
    }
    case mouse_code::down: return end_drag(target, true);
    case mouse_code::hold_tick: return on_hold_tick(target, point, buttons, false);
    default: return true;
    }
}

void drop_selection(editor& target, bool move) {
    selection& current = target.selection();
    if (!target.is_editable() || !current.is_dragged())
        return;
    const bookmark drop = current.caret_bookmark();
    const tool::string html = html_format_text(target);
    const bookmark start = current.start();
    std::optional<selection::ends> kept = current.release_kept();
    current.clear();
    current.set_caret(drop);
    // A move is one edit: the removal goes into the history with the insertion.
    std::unique_ptr<edit_action> removal;
    if (move) {
        // The drop point is named so that the deletion before or after it leaves it where it was.
        const int index = position_index(*target.document(), start, drop);
        select_between(target, kept->anchor, kept->caret);
        removal = delete_replaced_range(target);
        if (!removal)
            delete_selection(target);
        current.set_caret(position_at_index(*target.document(), index));
    }
    paste_html_format(target, html, std::move(removal));
    target.mouse.may_drag = false;
}

bool end_drag(editor& target, bool restore) {
    selection& current = target.selection();
    target.mouse.may_drag = false;
    current.invalidate();
    const std::optional<selection::ends> kept = current.release_kept();
    current.clear();
    if (restore && kept)
        select_between(target, kept->anchor, kept->caret);
    return true;
}

} // namespace richtext
