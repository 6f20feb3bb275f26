#include "builtin_behaviors/form/form.h"

#include "builtin_behaviors/buttons/button.h"
#include "tool/narrow_url.h"
#include "view/actor.h"
#include "view/document.h"
#include "view/element_search.h"
#include "view/view.h"

#include <optional>
#include <unordered_map>

namespace behavior {
namespace {

using html::attr;

/// The unit of a native object that is a map.
constexpr std::uint32_t native_map_unit = 1;

/// The elements that have a name, in document order. A behaviour that is yet to be attached is attached here.
dom::element_list named_elements(view::view& view, dom::element& form) {
    dom::element_list named = view::select_elements(&form, L"[name]");
    for (const auto& element : named)
        element->computed_style(view);
    return named;
}

using control_index = std::unordered_map<tool::ustring, dom::element_list>;

control_index index_by_name(view::view& view, dom::element& form) {
    control_index index;
    for (const auto& element : named_elements(view, form))
        index[element->attributes.get(attr::name)].push(element);
    return index;
}

// ---- Collecting ----

/// Undefined for a box or radio button that is not checked; nothing for an element that has no part in the form.
std::optional<tool::value> item_of(dom::element& control) {
    const control_type type = control.control_type();
    tool::value value;
    if (type == control_type::no_control || !control.get_value(value))
        return {};
    if (type != control_type::check && type != control_type::radio)
        return value;
    if (value == tool::value(false))
        return tool::value();
    const tool::ustring text = control.attributes.get(attr::value);
    return text.empty() ? std::nullopt : std::optional(tool::value::from_text(text));
}

tool::value collect_values(view::view& view, dom::element& form) {
    tool::value values = tool::value::make_map();
    for (const auto& control : named_elements(view, form)) {
        const tool::ustring name = control->attributes.get(attr::name);
        const tool::value key(name, tool::value_unit::name);
        if (const std::optional<tool::value> item = name.empty() ? std::nullopt : item_of(*control);
            item && values.find_item(key).is_undefined())
            values.set_item(key, *item);
    }
    return values;
}

// ---- Assigning ----

bool is_written_as(const dom::element& choice, const tool::value& item) {
    return !item.is_undefined() && choice.attributes.get(attr::value) == item.to_text();
}

/// Whether the item is what the choice gives when it is collected, which need not be written the same: "010" gives 8.
bool is_read_as(const dom::element& choice, const tool::value& item) {
    return tool::value::from_text(choice.attributes.get(attr::value)) == item;
}

void choose_radio(dom::element_list radios, const tool::value& item) {
    radios.remove_if([](const auto& radio) { return radio->control_type() != control_type::radio; });
    auto chosen = std::ranges::find_if(radios, [&](const auto& radio) { return is_written_as(*radio, item); });
    if (chosen == radios.end())
        chosen = std::ranges::find_if(radios, [&](const auto& radio) { return is_read_as(*radio, item); });
    for (const auto& radio : radios)
        set_checked(*radio, &radio == chosen);
}

void assign_item(const dom::element_list& controls, const tool::value& item) {
    dom::element& first = *controls.front();
    if (first.control_type() == control_type::radio)
        choose_radio(controls, item);
    else if (first.control_type() == control_type::check && !item.is_bool())
        set_checked(first, is_written_as(first, item) || is_read_as(first, item));
    else
        first.set_value(item);
}

void assign_values(view::view& view, dom::element& form, const tool::value& values) {
    const control_index index = index_by_name(view, form);
    values.visit([&](const tool::value& key, const tool::value& item) {
        if (const auto found = index.find(key.to_text()); found != index.end())
            assign_item(found->second, item);
        return true;
    });
}

// ---- Submitting ----

/// The boxes, radio buttons and options that are chosen in the controls of one name.
dom::element_list choices_in(const dom::element_list& controls) {
    dom::element_list choices;
    for (const auto& control : controls) {
        control->visit([&](dom::element& node) {
            if (node.has_state(dom::element_state::checked))
                choices.push(&node);
            return false;
        });
    }
    return choices;
}

/// A server gets the value of a choice as the document spells it. Each choice stands for one item.
tool::ustring take_spelling(dom::element_list& choices, const tool::value& item) {
    for (int i = 0; i < choices.size(); ++i) {
        if (is_read_as(*choices[i], item))
            return choices.remove(i)->attributes.get(attr::value);
    }
    return item.to_text();
}

std::vector<view::request_parameter> parameters_of(view::view& view, dom::element& form, const tool::value& values) {
    std::vector<view::request_parameter> parameters;
    control_index index = index_by_name(view, form);
    values.visit([&](const tool::value& key, const tool::value& value) {
        const tool::ustring name = key.to_text();
        dom::element_list choices = choices_in(index[name]);
        const auto add = [&](const tool::value&, const tool::value& item) {
            if (!item.is_undefined())
                parameters.push_back({name, take_spelling(choices, item)});
            return true;
        };
        return value.is_array() ? value.visit(add) : add(key, value);
    });
    return parameters;
}

/// The frame that is to show the answer; null for the window.
dom::element* destination_of(view::view& view, view::document& document, const tool::ustring& target) {
    dom::element* const own_frame = document.parent;
    if (target == L"_top")
        return nullptr;
    if (target == L"_parent")
        return own_frame && own_frame->document() ? own_frame->document()->parent : nullptr;
    dom::element* const root = view.root_element();
    dom::element* const named = root ? view::find_named_element(*root, target, html::tag::frame) : nullptr;
    return named ? named : own_frame;
}

void send(view::view& view, dom::element& form, const tool::value& values) {
    const tool::handle<view::document> document = form.document();
    if (!document)
        return;
    const tool::string action = tool::narrow_url(form.attributes.get(html::attribute_atom("action")));
    const auto request = tool::make_handle<view::data_request>(
        action.empty() ? document->location.text : document->resolve_url(action), view::data_kind::html);
    const bool posts = tool::equals_ignore_case(form.attributes.get(html::attribute_atom("method")).view(), "post");
    request->method = posts ? view::request_method::post : view::request_method::get;
    request->parameters = parameters_of(view, form, values);
    request->requesting_element = destination_of(view, *document, form.attributes.get(attr::target));
    request->asker = &form;
    request->referrer = document->location.text;
    view.request_and_deliver(*request);
}

} // namespace

void form::on_attached(view::view& view, dom::element& element) {
    values_ = collect_values(view, element);
    remember_source(element);
}

void form::remember_source(dom::element& element) {
    const view::document* const holder = element.document();
    values_source_ = holder ? view::handed_source(*holder, {}) : tool::string();
}

bool form::get_value(dom::element& element, tool::value& value) {
    view::view* const view = element.view();
    if (view)
        value = collect_values(*view, element);
    return view != nullptr;
}

bool form::set_value(dom::element& element, const tool::value& value) {
    if (!value.is_map() && !(value.is_native_object() && value.unit() == native_map_unit))
        return false;
    values_ = value;
    remember_source(element);
    if (view::view* const view = element.view())
        assign_values(*view, element, value);
    return true;
}

bool form::on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) {
    if (event.is(event_code::click))
        return event.heir() && on_button_click(view, element, *event.heir());
    if (event.is(event_code::form_submit))
        send(view, element, event.data);
    else if (event.is(event_code::form_reset))
        put_back(view, element, event.data);
    else
        return false;
    return true;
}

void form::put_back(view::view& view, dom::element& element, const tool::value& values) {
    view::document* const holder = element.document();
    std::optional<view::actor_scope> acting;
    if (holder && !values_source_.empty())
        acting.emplace(view::actor(view::source_origin(*holder, values_source_.view()), holder, values_source_.view()));
    assign_values(view, element, values);
}

bool form::on_button_click(view::view& view, dom::element& element, dom::element& button) {
    const tool::ustring type = button.attributes.get(attr::type);
    const bool submits = tool::same_ignoring_case(type.view(), "submit");
    if (!submits && !tool::same_ignoring_case(type.view(), "reset"))
        return false;
    dom::behavior_event event(&element, &button, submits ? event_code::form_submit : event_code::form_reset);
    event.data = submits ? collect_values(view, element) : values_;
    view.post_behavior_event(event);
    return true;
}

} // namespace behavior
