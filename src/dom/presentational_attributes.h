#pragma once

#include "dom/fwd.h"

namespace dom {

/// Sets the state bits that markup decides: the direction, from the parent or the "dir" attribute, and the first time
/// also disabled and read-only.
void read_markup_states(element& target);

} // namespace dom
