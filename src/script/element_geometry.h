#pragma once

// The measuring methods whose names are put together from words. Each answers nothing for a word that it lacks.

#include "dom/element.h"

#include <optional>

namespace css {

/// "box-", a box (client, padding, border, margin, content; any other is the element's own), "-" and an edge or
/// extent: "box-border-width". In the element's own coordinates.
std::optional<int> box_measure(view::view& view, dom::element& element, tool::wrange name);

/// "x-" or "y-" and the origin: parent, screen, root or view.
std::optional<int> position_measure(dom::element& element, tool::wrange name);

} // namespace css
