#include "builtin_behaviors/select/dropdown_select.h"

#include "builtin_behaviors/select/option_list.h"
#include "dom/child_walks.h"
#include "view/element_search.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;

constexpr int part_count = 3;

bool can_hold_parts(const dom::element& box) {
    using enum dom::content_kind;
    const dom::content_kind kind = box.content_kind();
    return !box.has_flag(dom::element_flags::popup_positioned) && (kind == block || kind == control || kind == cell);
}

/// Whether the markup gives options only, and leaves the parts to the behaviour.
bool holds_bare_options(const dom::element& box) {
    using enum html::tag;
    const dom::element* const first = box.child_at(0);
    return box.child_count() < part_count || !first || first->tag == option || first->tag == optgroup ||
           first->tag == options;
}

tool::handle<dom::element> append_part(dom::element& box, html::tag tag) {
    const tool::handle<dom::element> part = dom::create_element(tag, &box);
    if (tag == html::tag::popup)
        part->attributes.set(html::attr::type, L"select");
    else if (tag == html::tag::button)
        part->attributes.set(html::attr::role, L"dropdown");
    box.child_list_append(*part);
    return part;
}

bool is_checked_item(dom::element& element) {
    return element.has_state(element_state::checked) && is_option_item(element);
}

/// The text of the option that the caption is to show. Without a selection or a placeholder, the first is checked.
dom::element* checked_text_element(dom::element& list, bool has_placeholder) {
    dom::element* item = find_item(list, is_checked_item);
    if (!item && !has_placeholder)
        item = find_item(list, is_option_item);
    if (!item)
        return nullptr;
    item->store_state(element_state::checked);
    return item->is_text_block() ? item : find_item(*item, &dom::element::is_text_block);
}

bool moves_closed_list(int key) {
    return key >= VK_PRIOR && key <= VK_DOWN && key != VK_LEFT && key != VK_RIGHT;
}

/// Borders and paddings, and the part of the margins that pulls the box to one side.
int frame_width(const dom::element& element) {
    return (element.border + element.padding).horizontal() + std::min(element.margin.left, 0) -
           std::min(element.margin.right, 0);
}

} // namespace

// ---- The parts ----

void dropdown_select::on_attached(view::view& view, dom::element& box) {
    if (!can_hold_parts(box))
        return;
    const parts part = parts_ = holds_bare_options(box) ? build_parts(view, box) : find_parts(box);
    part.list->set_flag(dom::element_flags::popup_positioned);
    part.button->attributes.set(html::attr::tabindex, L"-1");

    // This attaches their behaviours: the list reads its selection, and the caption may become editable.
    part.list->computed_style(view);
    part.caption->computed_style(view);
    update_caption(box);
}

dropdown_select::parts dropdown_select::build_parts(view::view& view, dom::element& box) {
    dom::for_each_child_backwards(box, [&](dom::element& option) {
        option.detach_all_behaviors(view);
        option.reset_style_and_previous(false);
        option.reset_style_deep();
    });
    const dom::element_list options = box.children;
    box.release_children();

    parts made;
    if (box.computed_style(view).is_rtl())
        made.button = append_part(box, html::tag::button);
    made.caption = append_part(box, html::tag::caption);
    if (!made.button)
        made.button = append_part(box, html::tag::button);
    made.list = append_part(box, html::tag::popup);
    for (const auto& option : options) {
        if (option)
            made.list->child_list_append(*option);
    }
    return made;
}

dropdown_select::parts dropdown_select::find_parts(dom::element& box) {
    const auto find_or_append = [&](std::initializer_list<std::wstring_view> selectors, html::tag tag) {
        for (const std::wstring_view selector : selectors) {
            if (const tool::handle<dom::element> found = view::find_relative_element(&box, selector))
                return found;
        }
        return append_part(box, tag);
    };
    return {find_or_append({L"caption"}, html::tag::caption),
            find_or_append({L"[role=='dropdown']", L"[type=='button']"}, html::tag::button),
            find_or_append({L"popup,[type=='select']"}, html::tag::popup)};
}

bool dropdown_select::is_editable(const dom::element& box) const {
    return parts_ && box.child_count() >= part_count && parts_.caption->find_behavior("edit");
}

tool::handle<dom::element> dropdown_select::update_caption(dom::element& box) {
    const parts part = parts_;
    if (!part)
        return {};
    const tool::ustring placeholder = box.attributes.get(html::attr::novalue);
    const tool::handle<dom::element> shown = checked_text_element(*part.list, !placeholder.empty());
    const tool::handle<dom::element> option = option_item_at(*part.list, shown);

    // The rules that style the option by its attributes then style the caption too.
    part.caption->attributes = option ? option->attributes : dom::attribute_list();
    part.caption->list_access_keys();
    shows_nothing_ = !shown;

    if (is_editable(box))
        part.caption->set_text(shown ? shown->inner_text() : tool::ustring());
    else if (shown)
        show_content_of(*shown, *part.caption);
    else
        part.caption->set_text(placeholder.empty() ? L" " : placeholder);
    part.caption->content_changed();
    part.caption->request_update(true);
    return option;
}

void dropdown_select::show_list(view::view& view, dom::element& box, const parts& part) {
    part.caption->forget_style();
    view.show_popup(*part.list, box, view::placement::below,
                    view::popup_options::animate | view::popup_options::take_focus);
    view.refresh_element_area(box);
}

void dropdown_select::hide_list(view::view& view, const parts& part) {
    view.popup_hidden(*part.list);
    view.set_focus(part.caption);
}

void dropdown_select::report_choice(view::view& view, dom::element& box, input_device device, dom::element* clicked) {
    has_unreported_change_ = false;
    const tool::handle<dom::element> shown = update_caption(box);
    post_user_event(view, clicked ? clicked : shown.get(), box, event_code::selection_changed, device);
}

// ---- Events ----

bool dropdown_select::on_mouse(view::view& view, dom::element& box, view::mouse_event& event) {
    const parts part = parts_;
    if (!part)
        return false;
    option_list options(&view, *part.list);
    const tool::handle<dom::element> item = option_item_at(*part.list, event.target);
    const bool is_main_button = event.buttons == view::mouse_button::main;

    if (event.is(mouse_code::move)) {
        if (item)
            options.select_item(*item, selection_mode::cursor);
        return true;
    }
    if (event.is(mouse_code::down) || event.is(mouse_code::double_click)) {
        if (is_main_button && !part.is_open() && lies_in(event.target, part.caption))
            post_user_event(view, &box, *part.caption, event_code::press, input_device::mouse);
        return item || is_main_button;
    }
    if (event.is(mouse_code::wheel) && !part.is_open()) {
        options.move_by_key(event.buttons < 0 ? VK_DOWN : VK_UP, false);
        return true;
    }
    if (event.is_sinking(mouse_code::up) && is_main_button && item) {
        if (!is_on_glyph(view, *item, event.document_position)) {
            report_choice(view, box, input_device::mouse, item);
            hide_list(view, part);
        }
        return true;
    }

    const bool is_press = event.is_sinking(mouse_code::down) || event.is_sinking(mouse_code::double_click);
    if (!is_press || !box.has_state(element_state::owns_popup) || lies_in(event.target, part.list))
        return false;
    hide_list(view, part);
    return true;
}

bool dropdown_select::on_behavior_event(view::view& view, dom::element& box, dom::behavior_event& event) {
    const parts part = parts_;
    if (!part)
        return false;
    if (event.is(event_code::press) && (lies_in(event.heir(), part.button) || lies_in(event.heir(), part.caption))) {
        if (!box.has_state(element_state::owns_popup))
            show_list(view, box, part);
        return true;
    }
    if (event.heir() != part.list)
        return false;

    if (event.is(event_code::selection_changed)) {
        has_unreported_change_ = true;
        if (!part.is_open()) {
            event.target = &box;
            report_choice(view, box, input_device::mouse);
        }
        return true;
    }
    if (event.is(event_code::popup_shown) && part.is_open()) {
        dom::element* item = find_item(*part.list, is_checked_item, is_displayed);
        if (item || (item = find_item(*part.list, is_option_item, is_displayed)))
            view.scroll_to_element(*item, false, dom::scroll_mode::refresh);
        view.set_capture_element(&box);
    } else if (event.is(event_code::popup_hidden)) {
        // The list may close while another element holds the mouse, for the user's press there.
        if (view.capture_element() == &box)
            view.set_capture_element(nullptr);
        part.list->set_flag(dom::element_flags::popup_positioned);
        if (has_unreported_change_)
            report_choice(view, box, input_device::mouse);
    }
    return false;
}

bool dropdown_select::on_key(view::view& view, dom::element& box, view::key_event& event) {
    const parts part = parts_;
    if (!part)
        return false;
    if (part.is_open())
        return event.is(view::key_code::down) && on_key_while_open(view, box, event);

    if (event.is(view::key_code::down)) {
        if (event.key_state == 0)
            return moves_closed_list(event.key) && part.list->on_key(view, event);
        if (event.key == VK_DOWN)
            show_list(view, box, part);
        return event.key == VK_DOWN;
    }
    if (!event.is(view::key_code::character) || event.key_state != 0 || !part.list->on_key(view, event))
        return false;
    update_caption(box);
    return true;
}

bool dropdown_select::on_key_while_open(view::view& view, dom::element& box, view::key_event& event) {
    const parts part = parts_;
    const bool is_plain = event.key_state == 0;
    if (event.key == VK_TAB || (event.key == VK_RETURN && is_plain))
        report_choice(view, box, input_device::keyboard);
    else if (event.key != VK_ESCAPE || !is_plain)
        return part.list->on_key(view, event);
    hide_list(view, part);
    return true;
}

bool dropdown_select::on_focus(view::view& view, dom::element& box, view::focus_event& event) {
    if (!parts_ || event.sinking() || event.handled())
        return false;
    if (event.is(view::focus_code::got))
        parts_.caption->store_state(element_state::focus);
    else
        parts_.caption->erase_state(element_state::focus);
    view.updates.schedule(view, &box, false);
    return true;
}

// ---- Sizes ----

bool dropdown_select::min_intrinsic_width(view::view& view, dom::element& box, int& pixels) {
    if (min_width_ == 0 && parts_)
        min_width_ = measure_width(view, box, parts(parts_));
    pixels = min_width_;
    return true;
}

/// Room for the widest option beside the button, in a frame that is as wide as the list's.
int dropdown_select::measure_width(view::view& view, dom::element& box, const parts& part) {
    for (dom::element* const framed : {part.list.get(), part.caption.get()})
        framed->compute_box_edges(view, {});
    const int caption = part.caption->declared_min_width(view) + part.caption->outer_edges().horizontal();
    const int button = std::max(part.button->declared_min_width(view), view.vertical_scroll_bar_width());
    return std::max(caption, part.list->max_intrinsic_width(view)) + button + frame_width(*part.list) -
           frame_width(box);
}

bool dropdown_select::height_at_width(view::view& view, dom::element&, int& pixels) {
    const parts part = parts_;
    const auto outer_height = [&](dom::element& side) {
        return side.preferred_height(view) + side.outer_edges().vertical();
    };
    if (part)
        pixels = std::max(outer_height(*part.caption), outer_height(*part.button));
    return true;
}

// ---- Values and states ----

bool dropdown_select::is_content_empty(dom::element& box) {
    return is_editable(box) ? parts_.caption->is_empty() : shows_nothing_;
}

bool dropdown_select::get_value(dom::element& box, tool::value& value) {
    if (parts_)
        (is_editable(box) ? parts_.caption : parts_.list)->get_value(value);
    return true;
}

bool dropdown_select::set_value(dom::element& box, const tool::value& value) {
    if (parts_)
        parts_.list->set_value(value);
    if (box.view())
        update_caption(box);
    return true;
}

bool dropdown_select::set_state(view::view* view, dom::element& box, dom::element& target, dom::element_state& bits) {
    if (any(bits & element_state::checked))
        update_caption(box);
    return event_handler::set_state(view, box, target, bits);
}

} // namespace behavior
