/*
 * Passes what a script reads, writes or calls on one element to the shared attribute, style,
 * property and method helpers. Every access asks element() first and, when that gives null,
 * reports success and leaves `result` as the caller had it. That check must stay ahead of any use
 * of scope_->view, which end() clears.
 */
#include "script/script_element.h"

#include "css/properties/properties.h"
#include "script/element_methods.h"
#include "script/element_properties.h"

namespace css {

bool script_element::get_attribute(tool::wrange name, tool::value& result) {
    // An attribute that is not found also leaves `result` alone and still counts as handled.
    if (const tool::ustring* text = element() ? find_script_attribute(*element_, name) : nullptr)
        result = *text;
    return true;
}

bool script_element::set_attribute(tool::wrange name, const tool::value& value) {
    if (element())
        set_script_attribute(*scope_, *element_, name, value);
    return true;
}

bool script_element::get_style(tool::wrange name, tool::value& result) {
    if (element())
        result = get_style_property(element_->computed_style(), tool::string::from_wide(name));
    return true;
}

bool script_element::set_style(tool::wrange name, const tool::value& value) {
    if (element())
        set_script_style(*scope_, *element_, name, value);
    return true;
}

bool script_element::get_property(tool::wrange name, tool::value& result) {
    return !element() || get_script_property(*element_, name, result);
}

// False needs a live element whose helper turns the assignment down.
bool script_element::set_property(tool::wrange name, const tool::value& value) {
    return !element() || set_script_property(*scope_->view, *element_, name, value, focus_timing::posted);
}

bool script_element::call(tool::wrange name, script_arguments arguments, tool::value& result) {
    return !element() || call_element_method({*scope_, *element_, name, arguments, result});
}

} // namespace css
