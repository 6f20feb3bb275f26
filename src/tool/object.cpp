#include "tool/object.h"

#include <climits>

namespace tool {

void object::finalize() noexcept {
    // A destructor may hand `this` to code that holds it for a moment; that must not bring the count to 0 again.
    count_.store(INT_MAX / 2, std::memory_order_relaxed);
    delete this;
}

} // namespace tool
