#pragma once

// The module's own forms of three services of the C++ run-time: the guards of function-local statics, each thread's
// record of its exceptions, and the list of what runs when the module is detached.

#include "platform/win32.h"

namespace pelorid {

/// The process is ending, and other threads may still run in the module for a moment: the destructors of the module's
/// statics and the other functions given to `atexit` are not run, and what they would free goes with the process.
void KeepStaticsAtExit();

/// Frees the exception record of every thread, when the module is unloaded while the process goes on.
void FreeRuntimeRecords();

} // namespace pelorid
