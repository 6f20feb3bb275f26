#pragma once

// What the tests of controls share: calls by name, and events as plain numbers.

#include "dom/behavior/method_call.h"
#include "support/page.h"

#include <optional>
#include <vector>

namespace test {

/// The result of a behaviour's method; nothing when no behaviour has it.
inline std::optional<tool::value> call(dom::element& element, const char* name,
                                       std::vector<tool::value> arguments = {}) {
    behavior::script_call block;
    block.name = name;
    block.arguments = arguments.data();
    block.argument_count = static_cast<std::uint32_t>(arguments.size());
    return element.on_method_call(*element.view(), block) ? std::optional(block.result) : std::nullopt;
}

/// Codes with their reasons.
using event_list = std::vector<std::pair<int, int>>;

inline event_list take_reasons(page& shown) {
    event_list events;
    for (const dom::behavior_event& event : shown.take_events())
        events.emplace_back(static_cast<int>(event.code()), event.reason);
    return events;
}

} // namespace test
