#pragma once

// Each thread shows at most one tooltip. `document::on_mouse` shows it, and `hide_tooltip` hides it.

#include "dom/fwd.h"

namespace view {

bool is_current_tooltip(const dom::element& element);

/// Lets go of the calling thread's tooltip without hiding it.
void release_tooltip();

} // namespace view
