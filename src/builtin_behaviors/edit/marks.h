#pragma once

// The attributes by which an input tells style sheets about its text.

#include "dom/element.h"

namespace behavior {

namespace mark {
inline constexpr std::string_view invalid = "invalid", negative = "negative";
}

/// Gives the element the attribute, without a text, or takes it away.
inline void set_mark(dom::element& element, std::string_view name, bool present) {
    const html::attr atom = html::attribute_atom(name);
    if (element.attributes.contains(atom) == present)
        return;
    if (present)
        element.set_attribute(atom, {});
    else
        element.remove_attribute(atom);
    element.request_update(false);
}

} // namespace behavior
