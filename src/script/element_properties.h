#pragma once

// What scripts read and write on one element: `.attribute`, `::style` and `:property`.

#include "script/script_run_scope.h"

namespace css {

/// Before a script stores into `element` what takes `new_characters` in place of `old_characters`: charges the change
/// to the element, its document (`view::document::script_stored_bytes`) and the view that shows it
/// (`view::document_budget::stored_bytes`), and gives back what a shorter text frees. Past the view's bound
/// (`tool::eval::max_stored_bytes`), once what elements that have left its documents held is given back and its frames
/// have let go of the documents that they keep, nothing is charged and the run ends with the error of its memory bound.
void charge_stored(dom::element& element, std::int64_t old_characters, std::int64_t new_characters);
/// For a store whose size is known only once it is done: before it, ends the run if the document has no room left.
void check_stored_room(dom::element& element);
/// After it: charges the change without a bound, which the next store meets.
void record_stored(dom::element& element, std::int64_t old_characters, std::int64_t new_characters);
/// The characters of the element's value, as `value` gives it.
std::int64_t value_length(dom::element& element);

/// The attribute's text; null when the element lacks it.
const tool::ustring* find_script_attribute(const dom::element& element, tool::wrange name);

/// Undefined removes the attribute. The element is marked as written by the script's resource.
void set_script_attribute(const script_run_scope& scope, dom::element& element, tool::wrange name,
                          const tool::value& value);

/// Undefined removes the run-time declaration.
void set_script_style(const script_run_scope& scope, dom::element& element, tool::wrange name,
                      const tool::value& value);

/// Whether a script's change of `:focus` waits until the script has ended.
enum class focus_timing { at_once, posted };

// A property is "value", "index" or a state flag. These answer false for any other name.
bool is_script_property(tool::wrange name);
bool get_script_property(dom::element& element, tool::wrange name, tool::value& result);
bool set_script_property(view::view& view, dom::element& element, tool::wrange name, const tool::value& value,
                         focus_timing timing);

} // namespace css
