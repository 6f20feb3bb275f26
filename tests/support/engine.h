#pragma once

#include "api/engine.h"

namespace test {

/// Starts the engine in the test program, once.
inline void start_engine() {
    [[maybe_unused]] static const bool started = api::engine_attach(GetModuleHandleW(nullptr));
}

} // namespace test
