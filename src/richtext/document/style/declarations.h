#pragma once

#include "css/values/terms.h"
#include "richtext/document/style/style.h"

namespace richtext {

/// Stores one declaration. Properties that the editor doesn't know, and values that don't fit, change nothing.
void apply_declaration(style& target, std::string_view property_name, css::term_list terms);

} // namespace richtext
