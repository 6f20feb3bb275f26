/*
 * Answers the names that an event script uses without an object: constants of the document's style
 * sheet, selector searches and facts about the event. call() tries its own names in turn and
 * leaves the rest to the window's handlers. Both entry points check has_ended() before they touch
 * scope_->element, which is null from then on.
 */
#include "script/script_global.h"

#include "css/cascade/style_sheet.h"
#include "script/element_methods.h"

namespace css {

bool script_global::get_constant(tool::wrange name, tool::value& result) {
    view::document* document = scope_->has_ended() ? nullptr : scope_->element->document();
    const auto* terms = document ? document->style_sheet().find_constant(tool::string::from_wide(name)) : nullptr;
    if (!terms || terms->empty())
        return false;
    // A constant of several terms yields just its first.
    result = terms->front();
    return true;
}

bool script_global::call(tool::wrange name, script_arguments arguments, tool::value& result) {
    if (scope_->has_ended())
        return true;
    dom::element& own = *scope_->element;
    // A null start, or a search that gives no answer, counts as false.
    const auto search = [&](dom::element* start, tool::wrange method) {
        return start && call_selector_method({*scope_, *start, method, arguments, result}).value_or(false);
    };

    if (name == L"$" || name == L"$1")
        return search(own.document() ? own.document() : &own.root(), name);
    // Dropping the last letter turns "$1c" into "$1", so the same method runs from the script's
    // own element instead of the document.
    if (name == L"$c" || name == L"$1c")
        return search(&own, name.substr(0, name.size() - 1));
    if (name == L"$p" || name == L"$1p")
        return search(&own, name);

    if (name == L"key-code")
        result = key_code(arguments);
    else if (name == L"is-on-icon")
        result = event_.get_is_on_icon();
    else
        return call_window_handlers({*scope_, own, name, arguments, result});
    return true;
}

/// The event's key; or, given candidates, whether it is one of them.
tool::value script_global::key_code(script_arguments candidates) const {
    // Equality, not a bit test: Control together with Shift leaves the flag out.
    const bool control_alone = event_.get_key_state() == view::key_modifier::control;
    const tool::value key = event_.get_key_code() | (control_alone ? tool::eval::control_key_flag : 0);
    return candidates.empty() ? key : tool::value(std::ranges::count(candidates, key) > 0);
}

} // namespace css
