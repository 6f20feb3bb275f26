#pragma once

// The methods that scripts call on the rich-text behaviours, by name and argument count.

#include "dom/fwd.h"
#include "tool/value.h"

#include <span>
#include <string_view>

namespace view {
class view;
}

namespace richtext {

class richtext_behavior;

/// False when no method of that name takes that many arguments.
bool call_script_method(richtext_behavior& target, view::view& view, dom::element& element, std::string_view name,
                        std::span<const tool::value> arguments, tool::value& result);

/// The methods that only plain text has; the others are those of formatted text.
bool call_plain_text_method(richtext_behavior& target, view::view& view, dom::element& element, std::string_view name,
                            std::span<const tool::value> arguments, tool::value& result);

} // namespace richtext
