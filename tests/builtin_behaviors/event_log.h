#pragma once

#include "support/page.h"
#include "support/spy.h"

#include <algorithm>

namespace test {

/// The events of some codes since the last call, each as "code:source>heir/reason", with blanks between them.
inline std::string take_log(page& shown, std::initializer_list<behavior::event_code> codes) {
    std::string log;
    for (const dom::behavior_event& event : shown.take_events()) {
        if (std::ranges::count(codes, event.code()) == 0)
            continue;
        log += (log.empty() ? "" : " ") + std::to_string(static_cast<int>(event.code())) + ":" + name_of(event.source) +
               ">" + name_of(event.heir()) + "/" + std::to_string(event.reason);
    }
    return log;
}

/// The names of the matches, with blanks between them.
inline std::string names_of(page& shown, std::string_view selector) {
    std::string names;
    for (const auto& element : shown.all(selector))
        names += (names.empty() ? "" : " ") + name_of(element);
    return names;
}

} // namespace test
