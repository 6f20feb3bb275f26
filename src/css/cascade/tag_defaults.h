#pragma once

#include <string_view>

#include "dom/dictionary.h"
#include "dom/style.h"

namespace css {

/// The declarations that every element of a tag starts from. A tag that was added without any, and an id that names
/// no tag, get those of `html::tag::total`: inline, and nothing else.
tool::handle<dom::style> tag_default_style(html::tag id);

/// Gives the built-in tags their default styles, unless they have them. `tag_default_style` does so by itself.
void build_tag_default_styles();
void release_tag_default_styles();

/// Defines a tag, for the whole process, by the display and display-model of a rule; the rule's declarations become
/// its defaults. False when the two don't go together.
bool define_tag_from_style(std::string_view name, const dom::style& declared);

} // namespace css
