#include "dom/control_element.h"

#include "dom/child_walks.h"
#include "dom/image_element.h"
#include "view/view.h"

namespace dom {
namespace {

constexpr int floating_margin = 2;

constexpr std::pair<html::attr, css::length box_properties::*> size_attributes[] = {
    {html::attr::width, &style::width},        {html::attr::height, &style::height},
    {html::attr::minwidth, &style::min_width}, {html::attr::minheight, &style::min_height},
    {html::attr::maxwidth, &style::max_width}, {html::attr::maxheight, &style::max_height},
};

} // namespace

tool::handle<element> control_element::clone() {
    const tool::handle<element> copy = new control_element(*this);
    copy->reset_intrinsic_sizes();
    copy->copy_content_from(*this);
    return copy;
}

bool control_element::set_value(const tool::value& value) {
    const auto self = keep_alive(*this);
    if (!behaviors().ask([&](behavior::event_handler& handler) { return handler.set_value(*this, value); }))
        set_attribute(html::attr::value, value.to_text());
    return true;
}

bool control_element::get_value(tool::value& value) {
    const auto self = keep_alive(*this);
    if (!behaviors().ask([&](behavior::event_handler& handler) { return handler.get_value(*this, value); }))
        value = attributes.get(html::attr::value);
    return true;
}

void control_element::apply_presentational_attributes(dom::style& target) {
    for (const auto& [atom, length] : size_attributes) {
        if (const tool::ustring* text = attributes.find(atom))
            css::parse_length_wtext(target.*length, *text);
    }
    apply_embedding_attributes(attributes, target);
    for (css::length* side_margin : {&target.margins.left, &target.margins.right}) {
        if (target.is_floating() && !side_margin->is_set())
            *side_margin = css::length::px(floating_margin);
    }
    block::apply_presentational_attributes(target);
}

void control_element::init_states_from_attributes(view::view& view) {
    const auto self = keep_alive(*this);
    block::init_states_from_attributes(view);
    if (!own_window()) {
        set_own_window(view.create_control(*this));
        if (own_window()) {
            window_size_ = {intrinsic.min_width.value_or(0), intrinsic.height.value_or(0)};
            measure_window();
        }
    }
}

void control_element::layout(view::view& view) {
    if (!own_window() || has_state(element_state::popup)) {
        window_baseline_.reset();
        return block::layout(view);
    }
    measure_window();
    size = {std::max(size.width, 0), std::max(size.height, 0)};
    window_baseline_ = view.control_baseline(own_window(), size.height);
}

void control_element::measure_window() {
    // The window measures as the host made it, whatever the element has made of it since.
    intrinsic = {window_size_.width, window_size_.width, window_size_.height, window_size_.height};
}

int control_element::baseline(view::view& view) {
    return window_baseline_ ? *window_baseline_ : block::baseline(view);
}

bool control_element::on_focus(view::view& view, view::focus_event& event) {
    const auto self = keep_alive(*this);
    const bool handled = block::on_focus(view, event);

    // A forced change only follows what has happened to the windows already.
    if (own_window() && !event.forced) {
        if (event.is(view::focus_code::got))
            view.focus_child_window(own_window(), event.reason);
        else if (event.is(view::focus_code::lost))
            view.focus_child_window(host_window(true), event.reason);
    }
    return handled;
}

int control_element::tab_index() {
    const int index = block::tab_index();
    return index == no_tab_index && own_window() ? 0 : index;
}

} // namespace dom
