#pragma once

#include "platform/win32.h"

#include <memory>

namespace tool {

/// Closes a handle without disturbing the error that a failed call has left for its caller.
struct handle_closer {
    void operator()(HANDLE handle) const noexcept {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        SetLastError(error);
    }
};

/// Owns a file, mapping, event or thread. It is empty when null: never give it INVALID_HANDLE_VALUE.
using kernel_handle = std::unique_ptr<void, handle_closer>;

} // namespace tool
