#pragma once

// How the flat functions get from a handle to the engine's objects. Each guard answers the first check that fails, and
// otherwise runs the function's body. A body answers a `result`, or nothing for `ok`.

#include "api/acting_origin.h"
#include "api/types.h"
#include "dom/child_walks.h"
#include "view/view.h"

#include <type_traits>

namespace api {

template <typename Body, typename... Arguments>
result result_of(Body& body, Arguments&... arguments) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&, Arguments&...>>) {
        body(arguments...);
        return ok;
    } else {
        return body(arguments...);
    }
}

inline result ok_if(bool done) {
    return done ? ok : operation_failed;
}

/// Runs `body()` with the element held. An element that the caller may not reach is to it no element at all.
template <typename Body>
result with_element(element_handle element, Body body) {
    if (!element || !may_reach(*element))
        return invalid_handle;
    const auto held = dom::keep_alive(*element);
    return result_of(body);
}

/// Stores what `getter()` answers. The out pointer is checked before the element.
template <typename T, typename Getter>
result get_from(element_handle element, T* out, Getter getter) {
    return out ? with_element(element, [&] { *out = getter(); }) : invalid_parameter;
}

/// Whether `element` holds, in a frame, a document that the caller may not reach. What is read of its whole content,
/// which takes in the documents of its frames, it may then not read.
inline bool holds_unreachable_document(dom::element& element) {
    return !is_host_calling() &&
           element.visit([](dom::element& inner) { return inner.is_document() && !may_reach(inner); });
}

/// As `get_from`, for what is read of the element's whole content: an element that holds a document that the caller
/// may not reach is to it no element at all.
template <typename T, typename Getter>
result get_content_from(element_handle element, T* out, Getter getter) {
    return out && element && holds_unreachable_document(*element) ? invalid_handle : get_from(element, out, getter);
}

/// Runs `body(view)` with the element and its view held, and the view locked.
template <typename Body>
result with_view(element_handle element, Body body) {
    return with_element(element, [&] {
        const tool::handle<view::view> view = element->view();
        if (!view)
            return passive_handle;
        const tool::critical_section_guard locked(view->lock);
        return result_of(body, *view);
    });
}

/// As `with_view`, but an element whose document no view shows gives `without_view`.
template <typename Body>
result with_document_view(element_handle element, Body body, result without_view = invalid_window) {
    return element && element->document() && !element->view() ? without_view : with_view(element, body);
}

} // namespace api
