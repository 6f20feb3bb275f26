/*
 * Small helpers for API tests that turn elements, rectangles and text into values that are easy to
 * compare or pass on.
 */
#pragma once

#include "api/element_ref.h"
#include "api/window.h"
#include "support/live_window.h"

#include <gmock/gmock.h>

namespace test {

inline std::string html_of(api::element_handle element) {
    const char* markup = nullptr;
    // A failed call yields text that shows up in the comparison.
    return api::element_get_html(element, &markup, false) == api::ok ? markup : "(failed)";
}

/// The ids of the children, in their order.
inline std::string ids_in(dom::element& parent) {
    std::string ids;
    for (int index = 0; const auto& child : parent.children) {
        // Checks the tree's links in passing; a mismatch is reported, yet the ids, joined without
        // separators, are still returned.
        EXPECT_EQ(std::pair(child->parent, child->index), std::pair(&parent, index++));
        ids += child->attributes.get_narrow(html::attr::id).view();
    }
    return ids;
}

inline std::array<LONG, 4> sides_of(const RECT& box) {
    return {box.left, box.top, box.right, box.bottom};
}

inline api::element_ref create(const char* tag, const wchar_t* text = nullptr) {
    api::element_handle made = nullptr;
    api::element_create(tag, text, &made);
    // The returned reference takes over the handle.
    return api::element_ref::adopt(made);
}

inline const BYTE* bytes_of(std::string_view text) {
    return reinterpret_cast<const BYTE*>(text.data());
}

} // namespace test
