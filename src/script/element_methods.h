#pragma once

#include "script/script_run_scope.h"

#include <optional>

namespace css {

/// A script's call, about one element, in a run that has not ended.
struct script_call {
    script_run_scope& scope;
    dom::element& element;
    tool::wrange name;
    script_arguments arguments;
    tool::value& result;

    view::view& view() const { return *scope.view; }
};

/// Every method of an element object; the names that the engine does not know go to the element's behaviours.
bool call_element_method(const script_call& call);

/// The methods that only look: relatives, intrinsic sizes and "text-width". False for any other name.
bool call_query_method(const script_call& call);

/// "$", "$1", "$p" and "$1p", searching from the call's element. Nothing for any other name.
std::optional<bool> call_selector_method(const script_call& call);

// These offer a call by name, and answer whether anybody took it.
bool call_behaviors(const script_call& call);
bool call_window_handlers(const script_call& call);

} // namespace css
