#pragma once

#include <string_view>

#include "tool/string.h"

// The texts in style records come from process-wide tables, so that equal texts are one block and records can be
// compared without reading them. The tables only grow, and are safe on any thread.

namespace css {

/// Font families are the same in any letter case; the spelling that came first is kept.
tool::string intern_font_family(std::string_view family);

/// The family that stands for the parent's.
const tool::string& inherit_string();

/// Behaviour lists, style-set names, selectors and URLs.
tool::string intern_text(std::string_view text);

/// Contents and roles.
tool::ustring intern_text(std::wstring_view text);

} // namespace css
