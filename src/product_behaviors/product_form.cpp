#include "product_behaviors/product_form.h"

#include "api/element.h"
#include "api/window.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/script_values.h"
#include "tool/string.h"
#include "tool/utf8.h"
#include "tool/value_api.h"

#include <set>
#include <vector>

namespace product {
namespace {

enum control_type : int { no_control = 0, plain = 1, button = 4, check = 5, radio = 6, htmlarea = 11, frame = 25 };

constexpr std::size_t max_checkbox_group_bits = 32;
constexpr std::size_t url_capacity_limit = 1 << 20;

int control_type_of(const element& control) {
    int type = no_control;
    api::element_get_control_type(control.handle(), &type);
    return type;
}

/// A control's type is compared as the master sheet compares it.
bool equals_ignoring_case(const wchar_t* text, std::wstring_view expected) {
    return text && tool::same_ignoring_case(text, expected);
}

std::wstring attribute_text(const element& target, const char* name) {
    const wchar_t* text = target.attribute(name);
    return text ? text : L"";
}

/// The controls of a group: those below the first one's parent of its type and name, in document order.
std::vector<element> group_of(const element& control, const char* type) {
    element_collector collector;
    select_elements_fmt(control.parent(), collector, "[type=='%s'][name]", type);
    const std::wstring name = attribute_text(control, "name");
    std::vector<element> group;
    for (element& member : collector.found)
        if (has_attribute_value(member, "name", name))
            group.push_back(std::move(member));
    return group;
}

bool is_checked(const element& control) {
    return control.has_state(api::element_state::checked);
}

tool::value checkbox_group_value(const element& box) {
    const auto group = group_of(box, "checkbox");
    if (group.size() == 1)
        return tool::value(is_checked(group.front()));
    std::uint32_t bits = 0;
    for (std::size_t index = 0; index < group.size() && index < max_checkbox_group_bits; ++index)
        if (is_checked(group[index]))
            bits |= 1u << index;
    return tool::value(static_cast<int>(bits));
}

tool::value radio_group_value(const element& radio) {
    const auto group = group_of(radio, "radio");
    for (std::size_t index = 0; index < group.size(); ++index)
        if (is_checked(group[index]))
            return tool::value(static_cast<int>(index));
    return {};
}

bool int_of(const tool::value& value, int& number) {
    return api::value_get_int(&value, &number) == api::value_result::ok;
}

void set_checkbox_group_value(const element& box, const tool::value& value) {
    const auto group = group_of(box, "checkbox");
    int number = 0;
    const bool is_number = int_of(value, number);
    const auto mask =
        static_cast<std::uint32_t>(group.size() == 1 ? (is_number && number != 0) : (is_number ? number : 0));
    // Boxes past the bits of a value have no part in it and stay as they are.
    for (std::size_t index = 0; index < group.size() && index < max_checkbox_group_bits; ++index) {
        const bool checked = (mask >> index) & 1u;
        group[index].set_state(checked ? api::element_state::checked : 0, checked ? 0 : api::element_state::checked,
                               true);
    }
}

void set_radio_group_value(const element& radio, const tool::value& value) {
    const auto group = group_of(radio, "radio");
    int index = 0;
    // A group that had no radio checked goes to its first.
    if (!int_of(value, index))
        index = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < group.size()) {
        const tool::value checked(true);
        api::element_set_value(group[index].handle(), &checked);
    }
}

std::wstring text_of(const tool::value& value) {
    return value.is_undefined() ? std::wstring() : value_to_wide(value);
}

/// Keeps the first element whose "default", or role of "default-button", is in force for the user's Enter: as what
/// may act for the element gave it (`element::input_attribute`).
class default_button_visitor final : public CFindCallback {
public:
    bool visit(element_handle handle) override {
        const element candidate(handle);
        const wchar_t* const role = candidate.input_attribute("role");
        if (!candidate.input_attribute("default") && !(role && std::wstring_view(role) == L"default-button"))
            return false;
        found = candidate;
        return true;
    }

    element found;
};

bool offer(element_handle found, void* visitor) {
    return static_cast<CFindCallback*>(visitor)->visit(found);
}

/// The form's default button. Only where code took such a setting away from an element that it may not act for does
/// an element without the attribute hold one: those and the elements with the attributes are all that are searched.
element default_button(const element& form) {
    default_button_visitor visitor;
    api::element_select_holding_inputs(form.handle(), "[default],[role]", offer, &visitor);
    return visitor.found;
}

} // namespace

std::shared_ptr<custom_behavior> form_entry::instance_for(element_handle) {
    return std::make_shared<behavior_form>();
}

tool::value behavior_form::value_of(const element& control) {
    switch (control_type_of(control)) {
    case plain:
        return equals_ignoring_case(control.attribute("type"), L"hidden")
                   ? tool::value(tool::ustring(attribute_text(control, "value")))
                   : tool::value();
    case button: return tool::value(tool::ustring(attribute_text(control, "value")));
    case check: return checkbox_group_value(control);
    case radio: return radio_group_value(control);
    case htmlarea: {
        const char* markup = nullptr;
        api::element_get_html(control.handle(), &markup, false);
        const std::string_view bytes = markup ? markup : "";
        return tool::value(tool::utf8_decode(tool::as_bytes(bytes)));
    }
    default: {
        tool::value own;
        api::element_get_value(control.handle(), &own);
        return own;
    }
    }
}

void behavior_form::apply_value(const element& control, const tool::value& value, const std::string& source) {
    switch (control_type_of(control)) {
    case no_control:
    case plain:
    case button: return;
    case check: return set_checkbox_group_value(control, value);
    case radio: return set_radio_group_value(control, value);
    case htmlarea: {
        tool::byte_array markup;
        const std::wstring text = value.is_string() ? value_to_wide(value) : std::wstring();
        tool::utf8_encode(text, markup);
        if (markup.empty())
            control.set_text(L"");
        else
            api::element_set_html_from(control.handle(), reinterpret_cast<const char*>(markup.data()),
                                       static_cast<std::uint32_t>(markup.size()), api::html_position::replace_content,
                                       source.c_str());
        return;
    }
    default: api::element_set_value(control.handle(), &value); return;
    }
}

bool behavior_form::collect_values(const element& form, value_map& values) {
    element_collector named;
    select_elements_fmt(form, named, "[name]");
    for (const element& control : named.found) {
        const wchar_t* name = control.attribute("name");
        if (!name || values.contains(name) || control_type_of(control) == no_control)
            continue;
        values.emplace(name, value_of(control));
    }
    return !values.empty();
}

bool behavior_form::restore_values(const element& form, const value_map& values, const source_map& sources) {
    element_collector named;
    select_elements_fmt(form, named, "[name]");
    bool applied = false;
    for (const auto& [name, value] : values) {
        const auto control = std::ranges::find_if(
            named.found, [&](const element& candidate) { return has_attribute_value(candidate, "name", name); });
        if (control == named.found.end() || control->style_attribute("behavior").empty())
            continue;
        const auto source = sources.find(name);
        apply_value(*control, value, source == sources.end() ? std::string() : source->second);
        applied = true;
    }
    return applied;
}

element behavior_form::find_target(const element& form) {
    if (const wchar_t* target = form.attribute("target")) {
        element_collector frames;
        select_elements_fmt(root_of(form), frames, "frame");
        for (const element& candidate : frames.found)
            if (has_attribute_value(candidate, "name", target) || has_attribute_value(candidate, "id", target))
                return candidate;
    }
    for (element ancestor = form.parent(); ancestor; ancestor = ancestor.parent())
        if (control_type_of(ancestor) == frame)
            return ancestor;
    return form;
}

void behavior_form::attached(element_handle handle) {
    const element form(handle);
    collect_values(form, initial_values_);
    element_collector named;
    select_elements_fmt(form, named, "[name]");
    // As the values, of the first control of each name.
    std::set<std::wstring> seen;
    for (const element& control : named.found) {
        const wchar_t* name = control.attribute("name");
        const char* source = nullptr;
        if (name && seen.insert(name).second && control_type_of(control) == htmlarea &&
            api::element_get_markup_source(control.handle(), &source) == api::ok && source && *source)
            initial_sources_.emplace(name, source);
    }
}

bool behavior_form::submit(const element& form) {
    const wchar_t* action = form.attribute("action");
    if (!action)
        return false;
    // The URL grows until it is whole: a cut one is never sent.
    std::wstring url;
    for (std::size_t capacity = std::wcslen(action) + 2048; capacity <= url_capacity_limit; capacity *= 2) {
        std::vector<wchar_t> buffer(capacity, L'\0');
        std::wcsncpy(buffer.data(), action, capacity - 1);
        if (api::element_combine_url(form.handle(), buffer.data(), static_cast<std::uint32_t>(capacity)) != api::ok)
            return false;
        const std::size_t length = std::wcslen(buffer.data());
        if (length + 1 < capacity) {
            url.assign(buffer.data(), length);
            break;
        }
    }
    value_map values;
    if (url.empty() || !collect_values(form, values))
        return false;
    action_url_ = url;
    const bool is_post = equals_ignoring_case(form.attribute("method"), L"post");
    std::vector<std::wstring> texts;
    texts.reserve(values.size());
    std::vector<api::request_parameter> parameters;
    for (const auto& [name, value] : values) {
        texts.push_back(text_of(value));
        parameters.push_back({name.c_str(), texts.back().c_str()});
    }
    api::element_request_http(find_target(form).handle(), action_url_.c_str(), api::data_type::html,
                              is_post ? api::http_method::post : api::http_method::get, parameters.data(),
                              static_cast<std::uint32_t>(parameters.size()), form.handle());
    return true;
}

bool behavior_form::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                      std::uint32_t) {
    if (command != api::behavior_code::button_click)
        return false;
    const wchar_t* type = element(heir).attribute("type");
    if (equals_ignoring_case(type, L"reset")) {
        restore_values(handle, initial_values_, initial_sources_);
        return true;
    }
    return equals_ignoring_case(type, L"submit") && submit(handle);
}

bool behavior_form::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                           std::uint32_t) {
    if (command != api::key_code::down || key != VK_RETURN)
        return false;
    const element form(handle);
    const element button = default_button(form);
    if (!button)
        return false;
    form.post_event(api::behavior_code::button_click, button.handle(), 1);
    return true;
}

bool behavior_form::on_data_arrived(element_handle handle, element_handle, const BYTE* data, std::uint32_t size,
                                    std::uint32_t type) {
    if (type != api::data_type::html)
        return true;
    const HWND window = element(handle).window();
    if (api::element_show_document(handle, data, size, action_url_.c_str()) != api::ok)
        return true;
    element_handle root = nullptr;
    if (api::window_get_root_element(window, &root) == api::ok && root)
        api::element_set_state(root, api::element_state::focus, 0, true);
    return true;
}

} // namespace product
