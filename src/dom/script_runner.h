#pragma once

#include "dom/fwd.h"

#include <optional>

namespace dom {

/// The element timer that a script starts, and whose ticks run the element's "timer!" script.
inline constexpr int script_timer_id = -1;

/// Runs the compiled scripts of style sheets for an element. The script layer plugs one in at start-up.
class script_runner {
public:
    /// True when the script ended by cancelling the event; otherwise `result`, if given, receives its value.
    virtual bool run_event_script(element& self, view::view& view, view::event_record& event,
                                  tool::eval::program& program, tool::value* result) = 0;

    /// The value of a calc() length: undefined when the script did not run, 0 when it failed. Percentages refer to
    /// `percent_base` when it is given, as they do in the length that holds the script; else to the parent's content.
    virtual tool::value run_size_script(element& self, tool::eval::program& program, bool horizontal,
                                        std::optional<int> percent_base) = 0;

protected:
    ~script_runner() = default;
};

/// With null, no script runs. The runner must outlive every view.
void set_script_runner(script_runner* runner);

} // namespace dom
