#pragma once

// The module's own forms of two services of the C++ run-time: the guards of function-local statics and each thread's
// record of its exceptions.

#include "platform/win32.h"

namespace pelorid {

/// Frees the exception record of every thread, when the module is unloaded while the process goes on.
void FreeRuntimeRecords();

} // namespace pelorid
