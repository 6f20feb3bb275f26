// Mouse input: hover, capture, the start of drags, and context menus.

#include "view/actor.h"
#include "view/input/routing.h"

#include <optional>
#include <ranges>

namespace view {
namespace {

constexpr int drag_distance = 4;

drag_session_factory make_drag_session = nullptr;

/// The element that a drag of `pressed` moves: the nearest one that says whether it may be dragged decides.
dom::element* find_drag_source(view& view, dom::element* pressed) {
    for (; pressed; pressed = pressed->parent) {
        if (const css::drag_mode draggable = pressed->computed_style(view).draggable; css::is_set(draggable))
            return draggable == css::drag_mode::none ? nullptr : pressed;
    }
    return nullptr;
}

/// Whether what made `holder` may act for `target` (`actor::may_act_for`), as code of that markup would be judged.
bool maker_may_act_for(dom::element& holder, dom::element& target) {
    const tool::string source = holder.maker_source();
    return actor(maker_origin(holder), holder.document(), source).may_act_for(target);
}

bool is_far_enough_to_drag(gfx::point distance) {
    const std::int64_t x = distance.x, y = distance.y;
    return x * x + y * y >= drag_distance * drag_distance;
}

} // namespace

/// One input from the mouse, from the choice of its element to the default action that follows its route.
class view::mouse_dispatch {
public:
    mouse_dispatch(view& owner, mouse_state input) : view_(owner), input_(input), event_(mouse_code::enter, nullptr) {
        event_.position = event_.document_position = input.point;
        event_.buttons = input.buttons;
        event_.key_state = input.key_state;
    }

    bool run() {
        previous_ = view_.hover_;
        const tool::handle<dom::element> element = find_element();
        if (input_.code == mouse_code::up)
            view_.set_capture_element(nullptr);
        event_.target = target_ = enabled_target(element);
        if (is_press())
            pair_with_last_press();

        const update_scope scope(view_, input_.code == mouse_code::recheck);
        if (target_ != previous_)
            change_hover();
        event_.set_code(input_.code);
        return act();
    }

private:
    dom::element* find_element() {
        dom::element* const capture = view_.capture_;
        if (!capture) {
            if (input_.code == mouse_code::leave)
                return nullptr;
            const bool is_tick = input_.code == mouse_code::hold_tick || input_.code == mouse_code::idle;
            return is_tick ? previous_.get() : view_.element_at_point(input_.point);
        }
        dom::element* const hit = view_.element_at_point(input_.point);
        // A press on what the capturing element's markup may not act for (another page that it may not see, or an
        // element of another origin's markup within its page) is the user's choice of that element: the capture,
        // which code may have taken, does not carry it, nor the focus that follows it, to another origin.
        if (hit && is_press() &&
            !(routing::reach(capture).includes(hit->document()) && maker_may_act_for(*capture, *hit))) {
            view_.set_capture_element(nullptr);
            return hit;
        }
        if (view_.strict_capture_ || capture->is_inline()) {
            previous_ = capture;
            return capture;
        }
        return hit && hit->is_inside(view_, capture, true) ? hit : capture;
    }

    bool is_press() const { return input_.code == mouse_code::down || input_.code == mouse_code::double_click; }

    /// A second press is a double-click only on an element that took the first with the same button: the one that it
    /// went down on, or one that holds it, which the first press reached on its way. Where the mouse now points at
    /// another (what has come under the mouse meanwhile, or lies within the first), that takes a press of its own.
    void pair_with_last_press() {
        dom::element* const first = view_.last_press_;
        // The anonymous text of an element that the press lands on beside its children stands for that element.
        dom::element* const holder = target_ && target_->tag == html::tag::text ? target_->parent : target_.get();
        const bool took_both = first && (first == target_ || (holder && first->document() == holder->document() &&
                                                              first->is_descendant_of(holder, true)));
        if (input_.code == mouse_code::double_click && (!took_both || view_.last_press_button_ != input_.buttons))
            input_.code = view_.last_mouse_.code = mouse_code::down;
        view_.last_press_ = target_;
        view_.last_press_button_ = input_.buttons;
    }

    void change_hover() {
        const bool is_leaving = input_.code == mouse_code::leave;
        view_.hover_ = is_leaving ? nullptr : target_;

        // When the hovered element has been removed, its former ancestors still wait to be left.
        if (previous_ && previous_->view() != &view_)
            previous_ = innermost_hovered();
        const tool::handle<dom::element> shared = previous_ == target_   ? target_.get()
                                                  : target_ && previous_ ? dom::common_ancestor(previous_, target_)
                                                                         : nullptr;
        tell_hover_change(mouse_code::leave, previous_, shared);
        if (!is_leaving)
            tell_hover_change(mouse_code::enter, target_, shared);
    }

    dom::element* innermost_hovered() const {
        dom::element* innermost = nullptr;
        const auto is_hovered = [](dom::element& element) { return element.has_state(dom::element_state::hover); };
        const auto note = [&](dom::element& element) {
            innermost = &element;
            return false;
        };
        if (view_.document_ && is_hovered(*view_.document_))
            view_.document_->visit(note, std::not_fn(is_hovered));
        return innermost;
    }

    void tell_hover_change(mouse_code code, dom::element* element, const dom::element* stop) {
        event_.set_code(code);
        mark_if_dragging();
        route_hover_change(view_, element, stop, event_);
    }

    bool act() {
        switch (input_.code) {
        case mouse_code::leave:
            view_.pressed_ = nullptr;
            ask_window_handlers();
            return event_.handled();
        case mouse_code::move: return on_move();
        case mouse_code::up: return on_up();
        case mouse_code::down: return on_down();
        case mouse_code::double_click: remember_press(); return route_and_focus();
        case mouse_code::wheel: view_.last_mouse_.buttons = 0; return route();
        case mouse_code::hold_tick:
        case mouse_code::idle: return route();
        case mouse_code::recheck: return on_recheck();
        default: set_cursor(); return input_.code == mouse_code::cursor_refresh;
        }
    }

    bool on_move() {
        const tool::handle<dom::element> pressed = view_.pressed_;
        if (!view_.drag_ && input_.buttons == mouse_button::main && pressed && pressed->view() == &view_ &&
            is_far_enough_to_drag(input_.point - view_.press_point_)) {
            const gfx::point grabbed = std::exchange(view_.press_point_, input_.point);
            if (dom::element* const source = find_drag_source(view_, pressed)) {
                // A quick move may have left the source already. The pointer then keeps hold where it pressed.
                view_.grab_point_ = target_ && target_->is_descendant_of(source, true) ? input_.point : grabbed;
                view_.start_drag(*source, event_);
                return true;
            }
        }
        if (route() && start_requested_drag())
            return true;
        set_cursor();
        return false;
    }

    bool on_up() {
        if (input_.buttons == mouse_button::main)
            view_.pressed_ = nullptr;
        const bool handled = route();
        if (!handled || event_.cursor != mouse_event::no_cursor)
            set_cursor();
        return handled;
    }

    bool on_down() {
        view_.press_point_ = input_.point;
        remember_press();
        view_.focus_moved = false;
        const bool handled = route_and_focus();
        if (handled)
            start_requested_drag();
        return handled;
    }

    bool on_recheck() {
        if (view_.hover_) {
            event_.buttons = 0;
            route();
            if (event_.cursor != mouse_event::no_cursor)
                set_cursor();
        }
        return true;
    }

    /// The main button, pressed once or twice, holds what moving far enough then drags.
    void remember_press() {
        if (input_.buttons == mouse_button::main)
            view_.pressed_ = target_;
    }

    /// The focus follows the press, unless a listener has placed it.
    bool route_and_focus() {
        const tool::handle<dom::element> focus = view_.focus_;
        const bool handled = route();
        const bool was_placed = view_.focus_ != focus || (input_.code == mouse_code::down && view_.focus_moved);
        if (!was_placed && (!target_ || target_->view() == &view_))
            view_.set_focus(target_, focus_reason::mouse);
        return handled;
    }

    /// A listener asks for a drag by filling the event in. While a drag runs, it comes filled.
    bool start_requested_drag() {
        if (was_dragging_ || !event_.dragged || event_.dragging_mode == drag_mode::none)
            return false;
        view_.grab_point_ = input_.point;
        view_.start_drag(*event_.dragged, event_);
        return true;
    }

    void mark_if_dragging() {
        if (dom::element* const dragged = view_.dragged_element(); dragged && event_.code() <= mouse_code::down) {
            event_.command |= mouse_event::dragging_flag;
            event_.dragged = dragged;
            event_.dragging_mode = view_.drag_->mode();
        }
    }

    bool route() {
        return routing::event_root_first(view_, target_, [this](dom::element* element) { return route_to(element); });
    }

    bool route_to(dom::element* element) {
        const tool::handle<dom::element> target = enabled_target(element);
        if (!target)
            return false;
        const auto offer = [this](dom::element& listener) { routing::offer_mouse_event(view_, listener, event_); };
        const routing::reach within(target);
        mark_if_dragging();
        event_.set_sinking(true);
        ask_window_handlers();
        routing::sinking_pass(target, nullptr, within, offer);
        event_.set_sinking(false);
        routing::bubbling_pass(target, nullptr, within, offer);
        ask_window_handlers();
        return event_.handled();
    }

    void ask_window_handlers() {
        if (const tool::handle<document> root = view_.document_)
            routing::ask_handlers(view_.window_handlers, behavior::event_group::mouse,
                                  &behavior::event_handler::on_mouse, view_, *root, event_);
    }

    void set_cursor() { view_.set_cursor(std::max(event_.cursor, 0)); }

    view& view_;
    mouse_state input_;
    const bool was_dragging_ = view_.drag_ != nullptr;
    mouse_event event_;
    tool::handle<dom::element> previous_; ///< The element that the mouse is taken to come from.
    tool::handle<dom::element> target_;
};

bool view::mouse_input(mouse_code code, int buttons, int key_state, gfx::point point) {
    if (!document_)
        return false;
    const tool::handle<view> self = this;
    const bool shows_presence = code >= mouse_code::move && code <= mouse_code::wheel;
    // What comes under a mouse that has not moved (a re-check, or a move that Windows makes up when what the window
    // shows changed) came there by what moved it, and is answered for the code that did, as well as for the user.
    // The ticks of a mouse that rests, or of a button held still, reach the element that lies there for whoever
    // placed it there; the user's own input is the user's.
    const bool is_still = code == mouse_code::recheck ||
                          (code == mouse_code::move && point == last_mouse_.point && buttons == last_mouse_.buttons);
    const bool is_tick = code == mouse_code::hold_tick || code == mouse_code::idle;
    using cause = cause_records::cause;
    const actor mover = is_still  ? causes.take(cause::pointer_move)
                        : is_tick ? causes.of(cause::pointer_move)
                                  : actor();
    if (!is_still && !is_tick && code != mouse_code::cursor_refresh) {
        causes.reset(cause::pointer_move);
        causes.reset(cause::hover_place);
    }
    std::optional<actor_scope> for_mover;
    if (const actor acting = actor::least(mover, causes.of(cause::hover_place));
        (is_still || is_tick) && acting.is_code())
        for_mover.emplace(acting);
    switch (code) {
    case mouse_code::down:
    case mouse_code::double_click: buttons_down_ |= buttons; break;
    case mouse_code::up: buttons_down_ &= ~buttons; break;
    // Moves report no middle button.
    case mouse_code::move: buttons_down_ = buttons | (buttons_down_ & mouse_button::middle); break;
    default: break;
    }
    last_mouse_ = {point, buttons, key_state, code,
                   shows_presence || (last_mouse_.in_window && code != mouse_code::leave)};

    // An element that has left the view would swallow all input.
    if (capture_ && capture_->view() != this) {
        set_capture_element(nullptr);
        capture_ = nullptr;
    }
    const tool::handle<dom::element> hovered = hover_;
    const bool handled = mouse_dispatch(*this, last_mouse_).run();
    if ((is_still || is_tick) && hover_ != hovered)
        causes.reset(cause::hover_place, mover);
    return handled;
}

void view::rehover() {
    if (last_mouse_.code != mouse_code::move)
        recheck_mouse_at(last_mouse_.point);
}

void view::recheck_mouse_at(gfx::point point) {
    if (last_mouse_.in_window && layout_passes == 0)
        mouse_input(mouse_code::recheck, last_mouse_.buttons, last_mouse_.key_state, point);
}

dom::element* view::element_at_point(gfx::point point) {
    if (!document_)
        return nullptr;
    for (const popup_record& record : popups | std::views::reverse) {
        dom::element& popup = *record.popup;
        const bool is_dragged =
            popup.has_state(dom::element_state::moving) != popup.has_state(dom::element_state::copying);
        if (!is_dragged && (popup.hit_box() + popup.position_in_view()).contains(point))
            return popup.hit_test(*this, point);
    }
    return document_->hit_test(*this, point);
}

void view::set_capture_element(dom::element* element) {
    // Where the mouse is held decides where the user's input goes, as the focus decides where the keys go: code takes
    // the hold from an element, and gives it to one, only as it could move the focus between them. A hold that waits
    // for no press of the user's in progress goes back, when let go, to where the user points; so whoever ends what
    // it was taken for (a list that code closes) lets it go, and it does not outlast its reason.
    dom::element* const held = capture_ && capture_->view() == this ? capture_.get() : nullptr;
    const bool carries_press = user_presses();
    if ((element || carries_press) && !may_move_focus(held, element))
        return;
    // What the hold changes under a mouse that stays where it is comes for whoever changed it.
    if (element != capture_)
        note_pointer_mover();
    capture_ = element;
    strict_capture_ = false;
}

void view::set_strict_capture(dom::element* element) {
    set_capture_element(element);
    strict_capture_ = capture_ == element;
}

// ---- Drags ----

void set_drag_session_factory(drag_session_factory factory) {
    make_drag_session = factory;
}

bool pump_message() {
    // What the loop takes from the queue is the user's, or the host's, also when code runs the loop.
    const actor_scope by_user{actor()};
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == 0)
        PostQuitMessage(static_cast<int>(message.wParam));
    if (result <= 0)
        return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

bool view::start_drag(dom::element& element, const mouse_event& event) {
    const tool::handle<dom::element> held = &element;
    mouse_event request = event;
    request.set_code(mouse_code::drag_request);
    request.target = &element;
    request.dragging_mode = (event.key_state & key_modifier::control) != 0 ? drag_mode::copy : drag_mode::move;
    if (route_mouse_capture_first(*this, &element, request) || !make_drag_session || element.view() != this)
        return false;

    const tool::handle<drag_session> drag = make_drag_session(*this, element, event);
    if (!drag)
        return false;
    drag_ = drag;
    attach_window_handler(*drag);
    {
        const modal_scope modal(*this);
        // The move that started the drag is its first: a release that follows at once drops where the pointer is.
        if (const mouse_state start = last_mouse_; start.code == mouse_code::move && drag->mode() != drag_mode::none)
            mouse_input(mouse_code::move, start.buttons, start.key_state, start.point);
        run_drag_loop(*drag);
    }
    detach_window_handler(*drag);
    drag_ = nullptr;
    return true;
}

void view::run_drag_loop(drag_session& drag) {
    const HWND window = window_handle();
    if (!window)
        return;
    SetCapture(window);
    while (GetCapture() == window && drag.mode() != drag_mode::none && pump_message()) {
    }
    if (GetCapture() == window)
        ReleaseCapture();
}

// ---- Context menus ----

bool view::context_menu(std::optional<gfx::point> point) {
    using behavior::event_code;
    if (!document_)
        return false;
    const tool::handle<view> self = this;

    tool::handle<dom::element> element = point ? hover_ : focus_;
    gfx::point place = point.value_or(gfx::point{-1, -1});
    if (!element || element->view() != this) {
        element = document_;
    } else if (!point) {
        dom::element* const item = find_current_item();
        if (item)
            element = item;
        const gfx::rect box = element->border_box_in_view();
        place = {box.left, item ? box.bottom : box.top};
    }
    if (element->has_state(dom::element_state::owns_popup))
        return false;

    // Whoever has a menu answers by naming it as the event's source.
    dom::behavior_event event(nullptr, element, event_code::context_menu_request, point ? 1 : 0);
    route_behavior_event_capture_first(*this, element, event);
    if (!event.is_handled(event_code::context_menu_request) || !event.source)
        return false;

    event.set_code(event_code::context_menu_opening);
    route_behavior_event_capture_first(*this, element, event);
    if (const tool::handle<dom::element> menu = event.source) {
        show_popup_at(*menu, event.heir(), place, popup_options::animate);
        menu->set_state(*this, dom::element_state::current);
    }
    return true;
}

} // namespace view
