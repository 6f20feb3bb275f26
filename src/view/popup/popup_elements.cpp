// Showing an element of the document as a popup: listing, measuring and placing it, and undoing that. Its window is
// the host view's business.

#include "view/actor.h"
#include "view/host/window_queries.h"
#include "view/origin.h"
#include "view/popup/placement.h"
#include "view/popup/tooltip.h"
#include "view/view.h"

namespace view {
namespace {

using dom::element_state;

bool is_listed(const view& view, const dom::element& popup) {
    return view.popup_anchor(popup) != nullptr;
}

/// False when a listener has hidden the popup again.
bool list_popup(view& view, dom::element& anchor, dom::element& popup, dom::element* saved_focus) {
    popup.reset_style_deep();
    popup.store_state(element_state::popup);
    popup.set_flag(dom::element_flags::popup_positioned);
    view.popups.push_back({&anchor, &popup, saved_focus});
    view.note_pointer_mover();
    view.notify_element(anchor, popup, behavior::event_code::popup_opening, 0);
    return is_listed(view, popup);
}

/// Whether the popup may take the keys from where they are: from nothing, or from an element that its markup may act
/// for, where whoever shows it may move the keys from there to the popup as well (`view::may_move_focus`).
bool may_take_keys(view& view, dom::element& popup) {
    document* const page = popup.document();
    dom::element* const focus = view.keys_holder();
    return page && (!focus || actor(markup_origin(popup), page).may_act_for(*focus)) &&
           view::may_move_focus(focus, &popup);
}

/// Whether the popup may take the focus: where it may take the keys, and whoever shows it may move the focus there.
bool may_take_focus(view& view, dom::element& popup) {
    return may_take_keys(view, popup) && view.may_focus(&popup);
}

/// Being current marks the popup that gets the keys without the focus; no item of the document loses that state. A
/// popup whose markup may not take the keys from where they are is shown without them.
void give_keys(view& view, dom::element& popup, bool take_focus) {
    if (take_focus || may_take_keys(view, popup))
        popup.store_state(take_focus ? element_state::focusable : element_state::current);
    popup.forget_style();
    if (take_focus)
        view.set_focus(&popup);
}

bool finish_showing(view& view, dom::element& anchor, dom::element& popup) {
    popup.on_visibility_change(view, true);
    anchor.set_state(view, element_state::owns_popup);
    view.flush();
    if (!is_listed(view, popup))
        return false;

    // The flush may have delivered the end of an earlier popup of the same anchor.
    anchor.set_state(view, element_state::owns_popup);
    return true;
}

/// The screen, in the view's coordinates, or the bounds that stand for it.
gfx::rect screen_of(view& view, const std::optional<gfx::rect>& bounds) {
    return bounds ? *bounds : view.screen_rect() - view.client_origin();
}

/// Whether the box lay inside the screen or the bounds that stand for it; it is moved inside if not.
bool fit_to_screen(view& view, const std::optional<gfx::rect>& bounds, gfx::rect& box) {
    if (!bounds)
        return view.fit_rect_to_screen(box);
    const gfx::rect fitted = fit_rect_into(box, *bounds);
    return std::exchange(box, fitted) == fitted;
}

void measure_against(view& view, dom::element& popup, const gfx::rect& anchor_box,
                     const std::optional<gfx::rect>& bounds) {
    const gfx::rect screen = screen_of(view, bounds);
    const int room = std::max(anchor_box.top - screen.top, screen.bottom - anchor_box.bottom);
    popup.fit_to_box(view, anchor_box.size(), {screen.width(), room});
}

/// `code` becomes its opposite when the popup does not fit on the screen as it is placed. A popup within bounds is
/// fitted into them whatever the code.
gfx::rect place_on_screen(view& view, const popup_geometry& geometry, unsigned& code,
                          const std::optional<gfx::rect>& bounds) {
    gfx::rect box = *place_popup(geometry, code);
    if ((!is_fitted_to_screen(code) && !bounds) || fit_to_screen(view, bounds, box))
        return box;
    if (const std::optional<unsigned> opposite = opposite_placement(code)) {
        code = *opposite;
        box = *place_popup(geometry, code);
        fit_to_screen(view, bounds, box);
    }
    return box;
}

/// The anchor was hovered for as long as the mouse was over its popup.
void correct_hover(view& view, dom::element& anchor) {
    if (!anchor.has_state(element_state::hover))
        return;
    const mouse_state mouse = view.last_mouse();
    dom::element* const under_mouse = view.element_at_point(mouse.point);
    if (under_mouse && under_mouse->is_inside(view, &anchor, true))
        return;
    mouse_event leave(mouse_code::leave, &anchor);
    leave.document_position = mouse.point;
    const tool::handle<dom::element> stop = under_mouse ? dom::common_ancestor(&anchor, under_mouse) : nullptr;
    route_hover_change(view, &anchor, stop, leave);
}

/// Makes the element what it was before it was shown.
void return_to_document(view& view, dom::element& popup) {
    popup.visit([&](dom::element& part) {
        if (part.animation())
            view.stop_animation(part);
        part.erase_state(element_state::hover | element_state::active);
        return false;
    });
    if (is_listed(view, popup))
        return; // A listener has shown it again.

    popup.reset_style_deep();
    const bool floats = popup.view() && popup.is_popup();
    popup.set_flag(dom::element_flags::popup_positioned, floats);
    if (popup.view() && !floats && popup.parent && popup.display() != css::display::none)
        popup.parent->request_update(true);
}

/// Whether a floating element can be painted by the window around it: it lies within that, and under no other.
bool fits_into_document(view& view, dom::element& element) {
    dom::element* frame = element.parent;
    while (frame && frame->parent && !frame->own_window())
        frame = frame->parent;
    const gfx::rect box = element.border_box_in_view();
    if (!frame || !frame->border_box_in_view().contains(box))
        return false;
    return std::ranges::none_of(view.root_element()->windowed_elements(), [&](const auto& windowed) {
        return windowed != frame && windowed != &element && windowed->border_box_in_view().overlaps(box);
    });
}

void pin_style(dom::element& element, gfx::point point) {
    dom::style& style = element.ensure_inline_style();
    style.position = css::position::popup;
    style.width = css::length::px(element.size.width);
    style.height = css::length::px(element.size.height);
    style.left = css::length::px(point.x);
    style.top = css::length::px(point.y);
    style.right = style.bottom = {};
    style.visibility = css::visibility::visible;
}

} // namespace

bool view::open_popup(dom::element& anchor, dom::element& popup, unsigned& placement, bool take_focus) {
    const tool::handle<dom::element> held[] = {&anchor, &popup};
    if (is_listed(*this, popup) || !place_popup({}, placement))
        return false;
    if (is_current_tooltip(popup))
        take_focus = false;
    else
        hide_popups_if([&](const popup_record& shown) { return !popup.is_inside(*this, shown.popup, false); });

    const std::optional<gfx::rect> bounds = popup_bounds(*this, popup);
    if (bounds && bounds->empty())
        return false;
    take_focus = take_focus && may_take_focus(*this, popup);

    const gfx::rect anchor_box = anchor.border_box_in_view();
    if (!list_popup(*this, anchor, popup, take_focus ? focus_element() : nullptr))
        return false;
    refresh_element_area(anchor);
    give_keys(*this, popup, take_focus);
    updates.flush(*this);
    if (!is_listed(*this, popup))
        return false;

    measure_against(*this, popup, anchor_box, bounds);
    const popup_geometry geometry{anchor_box, anchor.computed_style(*this).is_rtl(), popup.border_box().size(),
                                  popup.margin};
    popup.set_outer_position(place_on_screen(*this, geometry, placement, bounds).origin());
    notify_element(anchor, popup, behavior::event_code::popup_shown, 0);
    return finish_showing(*this, anchor, popup);
}

bool view::open_popup_at(dom::element* anchor, gfx::point point, dom::element& popup, bool take_focus) {
    const tool::handle<dom::element> held = &popup;
    const tool::handle<dom::element> owner = anchor ? anchor : popup.document();
    const std::optional<gfx::rect> bounds = popup_bounds(*this, popup);
    if (!owner || is_listed(*this, popup) || (bounds && bounds->empty()))
        return false;
    take_focus = take_focus && may_take_focus(*this, popup);
    if (!is_current_tooltip(popup))
        close_popups_outside(anchor);
    if (!list_popup(*this, *owner, popup, focus_element()))
        return false;

    const gfx::size screen = bounds ? bounds->size() : gfx::size{screen_width(), screen_height()};
    popup.fit_to_box(*this, size(), {screen.width * 3 / 4, screen.height / 2});
    popup.position = point + popup.outer_edges().top_left();
    if (bounds) {
        gfx::rect box = popup.border_box() + popup.position;
        const gfx::point wanted = box.origin();
        fit_to_screen(*this, bounds, box);
        popup.position += box.origin() - wanted;
    }
    notify_element(*owner, popup, behavior::event_code::popup_shown, 0);
    give_keys(*this, popup, take_focus);
    return finish_showing(*this, *owner, popup);
}

bool view::hide_popup_element(dom::element& popup) {
    const tool::handle<dom::element> held = &popup;
    const tool::handle<dom::element> anchor = popup_anchor(popup);
    const bool was_withdrawn = !popup.has_state(element_state::popup);
    std::erase_if(popups, [&](const popup_record& record) { return record.popup == &popup; });
    note_pointer_mover();
    if (is_current_tooltip(popup))
        release_tooltip();
    popup.erase_state(element_state::popup);
    popup.on_visibility_change(*this, false);
    if (!anchor)
        return false;

    if (popup.view())
        notify_element(*anchor, popup, behavior::event_code::popup_hidden, was_withdrawn);
    if (popup.parent && popup.parent->tag == html::tag::service && popup.document())
        popup.remove_from_parent();
    correct_hover(*this, *anchor);
    return_to_document(*this, popup);
    if (focus_ && focus_->is_descendant_of(&popup, true))
        set_focus(anchor);
    return true;
}

void view::place_fixed_element(dom::element& element, gfx::point point) {
    const tool::handle<dom::element> held = &element;
    if (element.view() != this)
        return;
    const auto restyle_at_point = [&] {
        element.forget_style();
        element.computed_style(*this);
        element.position = point;
        element.set_flag(dom::element_flags::popup_positioned);
    };
    refresh_element_area(element);
    pin_style(element, point);
    restyle_at_point();

    const bool has_window = element.has_state(element_state::popup);
    const bool fits = fits_into_document(*this, element);
    if (!fits && !has_window) {
        refresh_element_area(element);
        element.relayout_in_place(*this);
        show_popup_at(element, element.parent, point - element.outer_edges().top_left(), popup_options::none);
        flush();
    } else if (fits && has_window) {
        popup_hidden(element);
        restyle_at_point();
    } else if (has_window) {
        layout_changed();
    }
    refresh_element_area(element);
}

} // namespace view
