#pragma once

#include <new>

namespace runtime {

/// The answer of `action`, or null or FALSE when memory runs out.
template <class Action>
auto UnlessOutOfMemory(Action&& action) noexcept -> decltype(action()) {
    try {
        return action();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace runtime
