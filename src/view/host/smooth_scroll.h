#pragma once

#include <algorithm>
#include <cstdlib>

namespace view {

/// The frames of a smooth scroll along one axis: some twenty even steps, which slow down over the last pixels.
class smooth_scroll_axis {
public:
    /// No more than `visible_extent` of the distance is shown.
    smooth_scroll_axis(int distance, int visible_extent)
        : sign_(distance < 0 ? -1 : 1), remaining_(std::min(std::abs(distance), visible_extent)),
          step_(std::max((remaining_ - slow_distance) / even_steps, shortest_even_step)) {}

    /// How far the frame lies from the end position, with the sign of the distance.
    int remaining() const { return sign_ * remaining_; }

    void advance() {
        if (remaining_ <= slow_distance)
            step_ = std::max(step_ / 2, 1);
        remaining_ = std::max(remaining_ - step_, 0);
    }

private:
    static constexpr int slow_distance = 15;
    static constexpr int even_steps = 20;
    static constexpr int shortest_even_step = 2;

    int sign_;
    int remaining_;
    int step_;
};

} // namespace view
