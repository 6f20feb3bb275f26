#pragma once

// How the lists that step through their items read the direction of their flow.

#include "product_behaviors/element.h"

namespace product {

/// The keys that step back and forward through items that follow one another along a flow.
struct step_keys {
    UINT back, forward;
};

/// Whether the computed "flow" is "vertical", in any letter case.
bool flows_vertically(const element& list);

/// Up and Down along a vertical flow, Left and Right along any other.
step_keys step_keys_along(bool vertical);

} // namespace product
