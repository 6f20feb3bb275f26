// Keys, the focus and the tab order.

#include "view/input/routing.h"

#include "dom/behavior/method_call.h"
#include "view/actor.h"
#include "view/element_search.h"

#include <algorithm>

namespace view {
namespace {

constexpr std::wstring_view default_button = L"default-button";
constexpr std::wstring_view cancel_button = L"cancel-button";

bool is_hidden(dom::element& element) {
    return !element.has_state(dom::element_state::popup) && !element.is_visible();
}

/// The elements below `scope` that Tab reaches, by tab index and then in document order.
dom::element_list tab_order(dom::element& scope) {
    std::vector<std::pair<int, tool::handle<dom::element>>> stops;
    const auto collect = [&](dom::element& element) {
        if (const int index = element.tab_index(); index >= 0 && &element != &scope && element.is_focusable())
            stops.emplace_back(index, &element);
        return false;
    };
    const auto is_out_of_reach = [](dom::element& child) {
        return child.has_state(dom::element_state::disabled) || is_hidden(child);
    };
    if (!scope.is_disabled())
        scope.visit(collect, is_out_of_reach);

    std::ranges::stable_sort(stops, [](const auto& a, const auto& b) { return a.first < b.first; });
    dom::element_list order;
    for (const auto& stop : stops)
        order.push(stop.second);
    return order;
}

/// The first element below the document whose role, as it is in force for the user's input
/// (`dom::element::input_attribute`), is `role`, where what gave it that role may send the input of `from` (null for
/// none) to it (`view::may_send_input`).
dom::element* find_button(view& view, std::wstring_view role, dom::element* from) {
    dom::element* const root = view.root_element();
    dom::element* found = nullptr;
    if (root) {
        root->visit(
            [&](dom::element& button) {
                if (&button == root)
                    return false;
                const dom::element::input_setting given = button.input_attribute(html::attr::role);
                if (given.text && tool::equals_ignore_case(given.text->view(), role) &&
                    view::may_send_input(button, given.giver, from, &button))
                    found = &button;
                return found != nullptr;
            },
            [](dom::element& child) { return child.tag == html::tag::html; });
    }
    return found;
}

/// A key that nobody took presses the button of a page that the key's own page may see, as its own input would.
bool click_button(view& view, std::wstring_view selector) {
    dom::element* const receiver = view.key_receiver();
    const tool::handle<dom::element> button = find_button(view, selector, receiver);
    behavior::method_call click{behavior::method_kind::click};
    return button && routing::reach(receiver).includes(button->document()) && button->on_method_call(view, click);
}

} // namespace

// ---- Keys ----

bool view::key_input(key_code code, int key, int key_state) {
    if (!document_)
        return false;
    const update_scope scope(*this);
    if (focus_ && focus_->view() != this) {
        focus_ = nullptr;
    } else {
        dom::element* const item = find_current_item();
        key_event event(code, item ? item : key_receiver(), key, key_state);
        if (route_key_capture_first(*this, event.target, event))
            return true;
    }
    return dialog_key(code, key, key_state);
}

bool view::ime_composition(bool finished, std::wstring_view text) {
    if (!document_)
        return false;
    const update_scope scope(*this);
    key_event event(finished ? key_code::composition_result : key_code::composition, key_receiver());
    event.text = text;
    return route_key_capture_first(*this, event.target, event);
}

bool view::dialog_key(key_code code, int key, int key_state) {
    if (code != key_code::down)
        return false;
    switch (key) {
    case VK_TAB:
        return (key_state & (key_modifier::control | key_modifier::alt)) == 0 &&
               navigate_tab((key_state & key_modifier::shift) != 0 ? tab_direction::previous : tab_direction::next);
    case VK_RETURN: return click_button(*this, default_button);
    case VK_ESCAPE: return click_button(*this, cancel_button);
    default: return false;
    }
}

// ---- The tab order ----

bool view::navigate_tab(tab_direction direction) {
    if (!document_)
        return false;
    dom::element_list order = tab_order(event_root_ ? *event_root_ : *document_);
    if (order.empty())
        order.push(document_);

    const tool::handle<dom::element> current = focus_ && focus_->view() == this ? focus_ : last_focus_;
    const bool forward = direction == tab_direction::next || direction == tab_direction::first;
    const bool steps = direction == tab_direction::next || direction == tab_direction::previous;
    int chosen = forward ? 0 : order.size() - 1;
    if (const int place = order.index_of(current); steps && place >= 0) {
        if (const int neighbour = place + (forward ? 1 : -1); order.has_index(neighbour))
            chosen = neighbour;
        else if (focus_leaves_view(forward))
            return true;
        else if (!wrap_focus())
            return false;
    }

    // A view that was left and is entered again may well focus the element that it focused last.
    return order[chosen] != focus_ && set_focus(order[chosen], forward ? focus_reason::tab : focus_reason::shift_tab);
}

void view::set_event_root(dom::element* element) {
    set_capture_element(nullptr);
    event_root_ = element;
    if (element && !(focus_ && focus_->is_descendant_of(element, true)))
        navigate_tab(tab_direction::first);
}

// ---- The focus ----

/// The element that takes the focus in the place of `requested`, if any does.
dom::element& view::focus_redirect(dom::element& requested) {
    dom::element& target = requested.for_target(true, true);
    if (&target == &requested)
        return target;
    dom::element::input_setting given = requested.input_attribute(html::attr::for_);
    const tool::string giver = given.text ? std::move(given.giver) : requested.style_attribute_source("-for");
    return may_send_input(requested, giver, &requested, &target) ? target : requested;
}

dom::element* view::focus_target(dom::element& requested) {
    dom::element* target = &focus_redirect(requested);
    if (target == document_.get())
        return target;

    // Popups that anchor each other must not lead round in a circle.
    for (std::size_t popups_left = popups.size(); target && !target->is_focusable();) {
        if (!target->has_state(dom::element_state::popup))
            target = target->parent;
        else
            target = popups_left-- > 0 ? popup_anchor(*target) : nullptr;
    }
    return target;
}

dom::element* view::focus_destination(dom::element* requested) {
    if (focus_ && focus_->view() != this)
        focus_ = nullptr;
    if (!requested)
        return nullptr;
    dom::element* const target = focus_target(*requested);
    return target ? target : focus_ ? focus_.get() : document_.get();
}

bool view::may_move_focus(dom::element* from, dom::element* to) {
    const actor acting = actor::now();
    return (!from || acting.may_act_for(*from)) && (!to || acting.may_act_for(*to));
}

bool view::may_send_input(dom::element& holder, std::string_view source, dom::element* from, dom::element* to) {
    const document* const page = holder.document();
    if (!page)
        return false;
    const actor_scope giving(actor(source_origin(*page, source), page, source));
    return may_move_focus(from, to);
}

dom::element* view::keys_holder() const {
    const auto shown_here = [this](const tool::handle<dom::element>& element) {
        return element && element->view() == this;
    };
    if (shown_here(focus_))
        return focus_.get();
    if (keys_away_ && shown_here(last_focus_))
        return last_focus_.get();
    return shown_here(keys_left_) ? keys_left_.get() : nullptr;
}

void view::element_leaving(dom::element& element) {
    if (drag_)
        drag_->element_leaving(element);
    dom::element* holder = element.parent;
    while (holder && holder->has_flag(dom::element_flags::left_view))
        holder = holder->parent;
    // The keys that leave with an element stay with what held it: whoever may not move them from there places them
    // nowhere else until the user or such code does.
    const bool may_hold = &element == focus_.get() || &element == last_focus_.get() || &element == keys_left_.get();
    if (may_hold && &element == keys_holder())
        keys_left_ = holder;
    // The records of the user's input let the element go, since it holds all of its tree: the mouse stays over what
    // held it.
    for (tool::handle<dom::element>* record : {&focus_, &last_focus_, &pressed_}) {
        if (record->get() == &element)
            *record = nullptr;
    }
    // Nothing that has left can pair with a press, and the record of the last one holds nothing that has.
    if (last_press_ && last_press_->is_descendant_of(&element, true))
        last_press_ = nullptr;
    if (hover_.get() == &element)
        hover_ = holder;
    if (capture_.get() == &element) {
        note_pointer_mover();
        capture_ = nullptr;
        strict_capture_ = false;
    }
}

bool view::may_focus(dom::element* requested) {
    if (!document_)
        return false;
    dom::element* const next = focus_destination(requested);
    return may_move_focus(keys_holder(), next);
}

bool view::set_focus(dom::element* element, focus_reason reason, bool forced) {
    if (!document_)
        return false;
    const tool::handle<dom::element> requested = element;
    tool::handle<dom::element> next = focus_destination(requested);
    const tool::handle<dom::element> previous = focus_;
    const bool changes_nothing = next == previous && !forced;
    // A refused request leaves no trace, so that the press of the user that it came amid still places the focus.
    if (!may_move_focus(keys_holder(), next))
        return changes_nothing;
    if (requested && &focus_redirect(*requested) != requested)
        focus_moved = true;
    // What nothing can take leaves the focus where it is.
    if (changes_nothing || (requested && previous && !focus_target(*requested)))
        return true;

    const update_scope scope(*this);
    if (previous) {
        focus_event lost(focus_code::lost, next, reason, forced);
        route_focus_capture_first(*this, previous, lost);
        if (lost.cancel)
            return true;
    }
    give_focus(next, previous, reason, forced);
    return true;
}

void view::give_focus(dom::element* element, dom::element* previous, focus_reason reason, bool forced) {
    // A listener of the loss may have focused a third element meanwhile, which must not keep the focus state.
    if (const tool::handle<dom::element> interim = focus_; interim && interim != previous && interim != element) {
        focus_event lost(focus_code::lost, element, reason, true);
        route_focus_capture_first(*this, interim, lost);
    }
    focus_ = element;
    keys_left_ = nullptr;
    state_changed(previous, false);
    if (!element)
        return;
    keys_away_ = false;

    focus_event got(focus_code::got, previous, reason, forced);
    route_focus_capture_first(*this, element, got);
    if (focus_ != element)
        return; // A listener has passed the focus on.

    const bool is_new = std::exchange(last_focus_, element) != element;
    if (is_new && layout_passes == 0 && !element->has_state(dom::element_state::popup))
        scroll_to_element(*element, false, dom::scroll_mode::smooth);
    enable_input_method(!got.cancel && got.wants_input_method);
    state_changed(element, true);
}

void view::state_changed(dom::element* element, bool got_focus) {
    if (element && !got_focus && !(focus_ && focus_->is_inside(*this, element, true)))
        hide_popup(*element);
}

bool view::set_window_focus(bool active) {
    if (!document_)
        return false;
    if (!active) {
        set_focus(nullptr, focus_reason::program, true);
        keys_away_ = !focus_;
        return true;
    }

    dom::element* element = last_focus_ && last_focus_->view() == this ? last_focus_.get() : nullptr;
    if (!element && kind_ == dialog_view_kind)
        element = find_button(*this, default_button, nullptr);
    if (!element)
        element = find_relative_element(document_, L":focusable");
    // The keys whose element has left meanwhile stay with what held it: the window gives them to no element that
    // another origin made, which only the user or that origin's code places them in.
    if (const tool::handle<dom::element> kept = keys_left_; element && kept && kept->view() == this) {
        const std::optional<origin> keeper = maker_origin(*kept);
        const auto may_take = [&](dom::element& candidate) { return maker_origin(candidate) == keeper; };
        if (!may_take(*element)) {
            element = nullptr;
            visit_matches(*document_, L":focusable", [&](dom::element& candidate) {
                element = may_take(candidate) ? &candidate : nullptr;
                return element != nullptr;
            });
        }
    }
    set_focus(element ? element : document_.get());
    return true;
}

// ---- The current item ----

dom::element* view::find_current_item(dom::element* from) {
    dom::element* scope = from ? from : focus_.get();
    while (scope && !scope->is_focusable())
        scope = scope->parent;
    if (!scope)
        return nullptr;

    dom::element* item = nullptr;
    const auto take_if_current = [&](dom::element& element) {
        if (element.has_state(dom::element_state::current))
            item = &element;
        return item != nullptr;
    };
    const auto is_out_of_scope = [](dom::element& child) {
        // Most children are leaves without a state, for which no style need be looked at.
        const bool may_hold_item =
            !child.children.empty() || child.has_state(dom::element_state::current | dom::element_state::owns_popup);
        return !may_hold_item || is_hidden(child) || child.is_focusable();
    };
    scope->visit_positions(*this, take_if_current, is_out_of_scope);
    return item;
}

bool view::clear_current_item(dom::element& element) {
    dom::element* const item = find_current_item(&element);
    if (item == &element)
        return false;
    // What is current below the element, in a submenu that it shows for instance, stays so.
    if (item && !item->is_inside(*this, &element, false))
        item->clear_state(*this, dom::element_state::current);
    return true;
}

} // namespace view
