#pragma once

#include "dom/layout/horizontal_flow.h"

namespace dom {

/// "h-flow": rows that wrap like the words of a line.
class wrap_flow final : public horizontal_flow {
public:
    using horizontal_flow::horizontal_flow;

    void layout() override;
    void layout_height() override;

private:
    /// The line that is being filled.
    struct line {
        int start = 0; ///< The index of its first child.
        int used = 0;
        int weights = 0;
        int preferred_width = 0;
        element* previous = nullptr;
    };

    int measure_child(element& child) const override;
    void layout_lines(int room, bool place_children);
    bool try_to_add(line& current, int index, int room);
    void finish_line(const line& current, int end, bool place_children);

    int line_top_ = 0;
    int min_width_ = 0, max_width_ = 0;

    // The largest margins of all lines so far.
    int max_top_margin_ = 0, max_bottom_margin_ = 0;
};

} // namespace dom
