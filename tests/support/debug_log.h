#pragma once

#include "platform/debug_output.h"

#include <string>
#include <utility>

namespace test {

/// Collects the engine's debug output while it lives: the errors of style sheets and scripts.
class debug_log {
public:
    debug_log() : previous_(api::set_debug_output_hook({collect, &text_})) {}
    debug_log(const debug_log&) = delete;
    debug_log& operator=(const debug_log&) = delete;
    ~debug_log() { api::set_debug_output_hook(previous_); }

    /// What was written since the last call.
    std::string take() { return std::exchange(text_, {}); }

private:
    static void collect(void* text, int character) { *static_cast<std::string*>(text) += static_cast<char>(character); }

    std::string text_;
    api::debug_output_hook previous_;
};

} // namespace test
