#pragma once

// Elements keep the sizes that the rulers give them in their attributes, where saving and copying find them.

#include "richtext/document/element.h"

namespace richtext {

/// Unset when the attribute is absent or holds no length.
css::length length_attribute(const element& holder, html::attr name);

/// Sets `field` when the attribute holds a length, and answers whether it did; otherwise `field` keeps what it was.
bool take_length_attribute(const element& holder, html::attr name, css::length& field);

/// An unset length removes the attribute.
void set_length_attribute(element& holder, html::attr name, const css::length& length);

} // namespace richtext
