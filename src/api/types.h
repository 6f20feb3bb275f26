#pragma once

// What all functions of the flat interface share. They run on the thread that owns the window, check their arguments
// in a fixed order and answer the first failure.

#include "api/codes.h"
#include "platform/win32.h"

#include "pelorid/element.h"

#include <cstdint>

namespace dom {
class element;
}

namespace api {

enum result : int {
    not_handled = -1, ///< Only from `element_call_behavior_method`: no handler took the call.
    ok = 0,
    invalid_window = 1, ///< The window has no view, or the element's document is shown by none.
    invalid_handle = 2, ///< A required element is null.
    passive_handle = 3, ///< The element belongs to no document, or to no view where one is needed.
    invalid_parameter = 4,
    operation_failed = 5, ///< The engine refused, or found nothing.
};

/// An element, opaque outside the engine. Handles are borrowed, valid while the tree holds the element, unless a
/// function says that it hands over a reference.
using element_handle = dom::element*;

/// The same handle under the name that hosts know, and back.
inline pelorid::ElementHandle to_public(element_handle element) {
    return reinterpret_cast<pelorid::ElementHandle>(element);
}
inline element_handle from_public(pelorid::ElementHandle element) {
    return reinterpret_cast<element_handle>(element);
}

} // namespace api
