#pragma once

// Searches and readers that the window and element objects share.

#include "api/element.h"

namespace pelorid {

/// The text of an attribute, or null.
inline const wchar_t* AttributeOf(api::element_handle element, const char* name) {
    const wchar_t* text = nullptr;
    api::element_get_attribute_by_name(element, name, &text);
    return text;
}

/// An `api::element_callback` whose parameter points to a `Visitor`.
template <class Visitor>
bool CallVisitor(api::element_handle element, void* visitor) {
    return (*static_cast<Visitor*>(visitor))(element);
}

/// The first control, in or below `root`, that is shown by `window`; null when there is none.
api::element_handle FindWidget(api::element_handle root, HWND window);

/// The window that shows the `index`-th control whose "name" fits the pattern; null when there is none.
HWND FindWidgetWindow(api::element_handle root, const wchar_t* name, int index);

} // namespace pelorid
