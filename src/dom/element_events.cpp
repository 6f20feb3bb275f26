// What an element does with an event by default: it keeps its states, picks the cursor, runs the scripts of its style,
// and asks its behaviours.

#include "dom/block.h"
#include "dom/child_walks.h"
#include "dom/script_runner.h"
#include "view/actor.h"
#include "view/element_search.h"
#include "view/origin.h"
#include "view/view.h"

namespace dom {
namespace {

using behavior::event_code;
using view::mouse_code;

constexpr element_state pointed_states = element_state::hover | element_state::active;

/// One notch of the wheel scrolls by this part of the element's height.
constexpr int wheel_steps_per_page = 8;

void run_and_mark(view::view& view, element& target, view::event_record& event, event_script which) {
    if (target.run_event_script(view, event, which))
        event.mark_handled();
}

/// The default handling of one mouse event by one element.
class mouse_defaults {
public:
    mouse_defaults(view::view& view, element& target, view::mouse_event& event)
        : view_(view), target_(target), event_(event) {}

    bool handle() {
        check_foreground_image();
        if (event_.is(mouse_code::up) && is_main_button())
            return release();
        if (event_.is(mouse_code::wheel))
            return ask_behaviors() || scroll_by_wheel();

        if (event_.handled())
            follow_handled_event();
        else
            follow_event();
        return ask_behaviors();
    }

private:
    bool is_main_button() const { return event_.buttons == view::mouse_button::main; }
    bool ask_behaviors() { return view_.send_mouse_event_to(target_, event_); }
    void run(event_script which) { run_and_mark(view_, target_, event_, which); }

    void use_cursor(css::cursor cursor) {
        if (css::is_set(cursor))
            event_.cursor = static_cast<int>(cursor);
    }

    /// The innermost element that has a cursor chooses it.
    void offer_cursor() {
        if (event_.cursor < 0)
            use_cursor(target_.computed_style(view_).cursor);
    }

    void check_foreground_image() {
        const mouse_code code = event_.code();
        if ((code < mouse_code::move || code > mouse_code::double_click) && code != mouse_code::drag_enter)
            return;
        const style_handle computed = &target_.computed_style(view_);
        const std::optional<gfx::rect> image = target_.image_layer_rect(view_, computed->foreground_layer);
        if (image && image->contains(event_.position)) {
            use_cursor(computed->foreground_image_cursor);
            event_.is_on_icon = true;
        }
    }

    void follow_event() {
        const bool is_target = event_.target == &target_;
        if (event_.is(mouse_code::enter)) {
            target_.set_state(view_, element_state::hover);
            offer_cursor();
            run(event_script::hover_on);
        } else if (event_.is(mouse_code::leave)) {
            target_.clear_state(view_, pointed_states);
            target_.erase_state(element_state::pressed);
            run(event_script::hover_off);
        } else if (event_.is(mouse_code::move)) {
            offer_cursor();
            if (is_main_button())
                follow_held_button();
        } else if (event_.is(mouse_code::down) || event_.is(mouse_code::double_click)) {
            if (is_main_button())
                press();
            offer_cursor();
        } else if (event_.is(mouse_code::drag_enter) && is_target) {
            target_.set_state(view_, element_state::drag_over);
            offer_cursor();
        } else if (event_.is(mouse_code::drag_leave) && is_target) {
            target_.clear_state(view_, element_state::drag_over);
        }
    }

    void follow_handled_event() {
        if (event_.is_handled(mouse_code::move)) {
            offer_cursor();
        } else if (event_.is_handled(mouse_code::up) && is_main_button()) {
            offer_cursor();
            target_.erase_state(element_state::pressed);
        } else if (event_.is_handled(mouse_code::down) && is_main_button()) {
            offer_cursor();
            target_.store_state(element_state::pressed);
        }
    }

    /// While the button is held, the element looks pressed only as long as the pointer is over it.
    void follow_held_button() {
        const bool is_over = target_.covers_point(view_, event_.document_position);
        if (is_over && !target_.has_state(element_state::hover))
            target_.set_state(view_, pointed_states);
        else if (!is_over && target_.has_state(element_state::hover))
            target_.clear_state(view_, pointed_states);
    }

    void press() {
        run(event_script::active_on);
        target_.set_state(view_, element_state::active);
        target_.store_state(element_state::pressed);
        if (event_.code() == mouse_code::double_click)
            run(event_script::double_click);
    }

    /// The behaviours still see the element as pressed.
    bool release() {
        target_.clear_state(view_, element_state::active);
        if (!event_.is_on_icon)
            use_cursor(target_.computed_style(view_).cursor);
        const bool handled = ask_behaviors();
        if (target_.document())
            run(event_script::active_off);
        target_.erase_state(element_state::pressed);
        return handled;
    }

    bool scroll_by_wheel() {
        if (target_.computed_style(view_).overflow_y <= css::overflow::hidden || !target_.has_vertical_scrollbar())
            return false;
        gfx::point position = target_.scroll_position();
        position.y -= static_cast<int>(std::int64_t{target_.size.height} * event_.buttons / wheel_steps_per_page);
        return view_.scroll_element_to(position, target_, scroll_mode::smooth, true) || target_.is_popup();
    }

    view::view& view_;
    element& target_;
    view::mouse_event& event_;
};

/// Makes the menu that the style names the event's source. False when there is none to show.
bool prepare_context_menu(view::view& view, element& owner, const style& computed, behavior_event& event) {
    if (computed.context_menu_selector.empty())
        return owner.load_menu(view, computed.context_menu_url, computed.context_menu_source, event) != nullptr;

    const tool::ustring selector = tool::ustring::from_ansi(computed.context_menu_selector.view());
    element* menu = view::find_relative_element(owner.document(), selector);
    if (!menu || event.source)
        return false;
    event.target = &owner;
    event.source = menu;
    event.mark_handled();
    return true;
}

std::optional<event_script> script_for(const behavior_event& event) {
    if (event.is(event_code::click) || event.is(event_code::hyperlink_click))
        return event_script::click;
    if (event.is(event_code::state_changed) || event.is(event_code::value_changed) ||
        event.is(event_code::selection_changed))
        return event_script::value_changed;
    return {};
}

bool behaviors_want_focus(element& target) {
    return target.behaviors().ask([&](behavior::event_handler& handler) { return handler.is_focusable(target); });
}

} // namespace

bool element::on_mouse(view::view& view, view::mouse_event& event) {
    const auto self = keep_alive(*this);
    return mouse_defaults(view, *this, event).handle();
}

bool element::on_key(view::view& view, view::key_event& event) {
    const auto self = keep_alive(*this);
    if (event.is(view::key_code::down))
        run_and_mark(view, *this, event, event_script::key_on);
    else if (event.is(view::key_code::up))
        run_and_mark(view, *this, event, event_script::key_off);
    return view.send_key_event_to(*this, event);
}

bool element::on_focus(view::view& view, view::focus_event& event) {
    const auto self = keep_alive(*this);
    if (view.focus_element() == this && event.is_bubbling(view::focus_code::lost)) {
        clear_focus_state(view);
        run_and_mark(view, *this, event, event_script::focus_off);
    } else if (view.focus_element() == this && event.is_bubbling(view::focus_code::got)) {
        set_focus_state(view, event.by_keyboard());
        run_and_mark(view, *this, event, event_script::focus_on);
    }
    return view.send_focus_event_to(*this, event);
}

bool element::on_control_event(view::view& view, behavior_event& event) {
    const auto self = keep_alive(*this);
    if (event.is_bubbling(event_code::popup_hidden) && event.source == this)
        clear_state(view, element_state::owns_popup);

    bool has_menu = false;
    if (event.is(event_code::context_menu_request)) {
        const style_handle computed = &computed_style(view);
        if (computed->context_menu_selector == "none") {
            event.mark_handled();
        } else if (!computed->context_menu_selector.empty() || !computed->context_menu_url.empty()) {
            if (has_state(element_state::owns_popup))
                return true;
            has_menu = prepare_context_menu(view, *this, *computed, event);
        }
    }

    if (view.send_behavior_event_to(*this, event))
        return true;
    const std::optional<event_script> script = script_for(event);
    return (script && run_event_script(view, event, *script)) || has_menu;
}

element* element::load_menu(view::view& view, std::string_view url, std::string_view named_by, behavior_event& event) {
    if (!document())
        return nullptr;
    const auto self = keep_alive(*this);
    const auto request = tool::make_handle<view::data_request>(document()->resolve_url(url), view::data_kind::html);
    request->requesting_element = request->initiating_element = this;
    request->referrer = named_by;
    if (!view.request_data(*request, true) || request->data.empty())
        return nullptr;

    tool::handle<element> menu = new block(nullptr, html::tag::menu);
    menu->store_state(element_state::synthetic);
    if (!view.set_element_html(*menu, request->data_text(), view::html_placement::content, {}, request->url) ||
        !document())
        return nullptr;
    if (const tool::handle<element> inner = menu->child_at(0);
        menu->child_count() == 1 && inner->tag == html::tag::menu) {
        menu->child_list_remove(*inner);
        menu = inner;
        menu->store_state(element_state::synthetic);
    }
    // A menu of the module's own resources is the engine's, whatever page it is shown for: what its items do is
    // done for the user who chose them.
    if (tool::url(request->url).scheme == "res") {
        const tool::string own = view::foreign_source(*document(), request->url);
        menu->visit([&](element& item) {
            item.mark_markup_source(own);
            return false;
        });
    }

    event.target = this;
    event.source = menu;
    document()->show_tooltip_element(view, *menu);
    return menu;
}

bool element::on_scroll_request(view::view& view, view::scroll_event& event) {
    return view.send_scroll_event_to(*this, event);
}

bool element::on_command(view::view& view, view::command_event& event) {
    return view.send_command_event_to(*this, event);
}

bool element::on_timer(view::view& view, int timer_id) {
    const auto self = keep_alive(*this);
    if (timer_id != script_timer_id || !computed_style(view).script(event_script::timer))
        return view.send_timer_event_to(*this, timer_id);

    view::event_record tick;
    if (run_event_script(view, tick, event_script::timer))
        view.stop_element_timer(*this, script_timer_id);
    view.flush();
    return true;
}

bool element::on_element_event(view::view& view, behavior_event& event) {
    const auto self = keep_alive(*this);
    if (event.is(event_code::take_focus)) {
        if (is_focusable())
            view.set_focus(this);
        return true;
    }
    if (!event.is(event_code::run_assigned_script))
        return false;

    if (computed_style(view).script(event_script::assigned)) {
        set_flag(element_flags::running_assigned_script);
        run_event_script(view, event, event_script::assigned);
        set_flag(element_flags::running_assigned_script, false);
        forget_style();
        computed_style(view);
    }
    return true;
}

bool element::is_focusable() {
    return (tab_index() >= 0 && !has_state(element_state::disabled) && is_chain_visible()) ||
           behaviors_want_focus(*this);
}

int element::tab_index() {
    // Where the user's Tab goes is chosen only by what may move the focus to the element: a tab index that code of
    // another origin wrote on it counts for nothing, and one that such code overwrote or removed still counts.
    if (const std::optional<tool::ustring> given = input_attribute(html::attr::tabindex).text; given && !given->empty())
        return attribute_list::int_of(*given, no_tab_index);
    if (has_state(element_state::focusable) || behaviors_want_focus(*this))
        return 0;
    // A selector may ask while the style is being resolved, so the last one has to do until there is a new one.
    const dom::style& computed = is_style_unresolved() ? previous_style() : held_style();
    const bool has_focus_script = computed.script(event_script::focus_on) || computed.script(event_script::focus_off);
    return computed.max_overflow() > css::overflow::hidden || has_focus_script ? 0 : no_tab_index;
}

element::input_setting element::input_attribute(html::attr atom) {
    const auto& held = extras().held_input_attributes;
    if (const auto found = std::ranges::find(held, atom, &extra_fields::held_input::atom); found != held.end())
        return found->setting;
    const tool::ustring* const text = attributes.find(atom);
    if (!text)
        return {};
    tool::string giver = attribute_giver(atom);
    if (giver.empty() || view::view::may_send_input(*this, giver, nullptr, this))
        return {*text, std::move(giver)};
    return {};
}

element& element::for_target(bool visible_only, bool as_routed) {
    std::optional<tool::ustring> path;
    tool::string giver;
    if (as_routed) {
        input_setting given = input_attribute(html::attr::for_);
        path = std::move(given.text);
        giver = std::move(given.giver);
        if (!path && !attributes.contains(html::attr::for_)) {
            path = style_attribute("-for");
            giver = style_attribute_source("-for");
        }
    } else {
        path = style_attribute("-for");
    }
    if (!path)
        return *this;
    view::document* const holder = document();
    const tool::ustring anchor = style_attribute("-at").value_or(tool::ustring());
    element* const start = anchor.empty() ? holder : this;
    const auto find = [&](bool visible, const dom::element_test& accept) {
        return view::find_relative_from(start, *path, anchor, visible, accept);
    };
    if (!as_routed || !holder) {
        element* const found = find(visible_only, {});
        return found ? *found : *this;
    }

    // What the user chooses through an element that names another goes to one of the same origin's markup, the first
    // that it names: an element of another origin that takes the name first (a served include's, ahead of the page's
    // own) does not take the user's choice from the one that was meant. Only where that markup names none of its own,
    // shown or not, does the choice go to another that its origin may act for, as the page's own label for an input of
    // its include; and not where code of another origin has taken from an element of that markup what the path names
    // it by (its id, its class, another attribute that the path tests, of it or of what holds it), which may then be
    // the one that was meant.
    const view::origin naming = view::source_origin(*holder, giver);
    const auto is_own = [&naming](element& candidate) { return view::maker_origin(candidate) == naming; };
    element* found = find(visible_only, is_own);
    if (!found && !(visible_only && find(false, is_own)) && !own_name_taken(*holder, naming, *path)) {
        const view::actor giving(naming, holder, giver);
        found = find(visible_only, [&giving](element& candidate) { return giving.may_act_for(candidate); });
    }
    return found ? *found : *this;
}

bool element::own_name_taken(element& root, const view::origin& naming, std::wstring_view path) {
    view::document* const holder = root.document();
    if (!holder)
        return false;
    const auto is_taken = [&](element& candidate) {
        const auto& written = candidate.extras().attribute_writers;
        return !written.empty() && view::maker_origin(candidate) == naming &&
               std::ranges::any_of(written, [&](const std::pair<html::attr, tool::string>& writer) {
                   return view::path_tests_attribute(path, writer.first) &&
                          !(view::source_origin(*holder, writer.second) == naming);
               });
    };
    return root.visit(is_taken, [](element& child) { return child.tag == html::tag::html; });
}

} // namespace dom
