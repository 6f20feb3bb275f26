#pragma once

// What scripts read and write on one element: `.attribute`, `::style` and `:property`.

#include "script/script_run_scope.h"

namespace css {

/// The attribute's text; null when the element lacks it.
const tool::ustring* find_script_attribute(const dom::element& element, tool::wrange name);

/// Undefined removes the attribute. The element is marked as written by the script's resource.
void set_script_attribute(const script_run_scope& scope, dom::element& element, tool::wrange name,
                          const tool::value& value);

/// Undefined removes the run-time declaration.
void set_script_style(dom::element& element, tool::wrange name, const tool::value& value);

/// Whether a script's change of `:focus` waits until the script has ended.
enum class focus_timing { at_once, posted };

// A property is "value", "index" or a state flag. These answer false for any other name.
bool is_script_property(tool::wrange name);
bool get_script_property(dom::element& element, tool::wrange name, tool::value& result);
bool set_script_property(view::view& view, dom::element& element, tool::wrange name, const tool::value& value,
                         focus_timing timing);

} // namespace css
