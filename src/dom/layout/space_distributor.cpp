/*
 * Shares a length among weighted items, with totals held within the `int` range. `add` collects
 * items and sums; `distribute` walks the weighted items in order, gives each its part of what is
 * still free, and starts over when a limit changes a portion.
 */
#include "dom/layout/space_distributor.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace dom {
namespace {

constexpr long long whole_percent = 100;

int saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

void space_distributor::add(int min, int max, int share) {
    // Raising the maximum to the minimum keeps the bounds in order, as `std::clamp` requires.
    append({min, max != 0 ? std::max(min, max) : 0, min, share});
    share_total_ += share;
    if (share == 0)
        fixed_total_ = saturated(0LL + fixed_total_ + min);
}

int space_distributor::distribute(int available, share_mode mode) {
    remaining_ = saturated(0LL + available - fixed_total_);
    if (remaining_ <= 0 || share_total_ == 0)
        return fixed_total_;

    // The phantom weight belongs to no item: it keeps free the percentage that the weights leave over.
    const long long phantom = mode == share_mode::percentages ? std::max(whole_percent - share_total_, 0LL) : 0;
    // With a single weight of 30 as a percentage and 200 pixels free, the phantom is 70 and the
    // total 100: the item gets 60, and 140 stay free.
    long long unfrozen_weight = share_total_ + phantom;

    // Each pass walks only the items that still share, so that a restart after a freeze skips the fixed ones.
    const std::span<space_item> all = storage();
    const std::span<std::size_t> indices = open_indices();
    std::size_t open_count = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].share != 0)
            indices[open_count++] = i;

    // A pass freezes at most one item, so one pass per item is enough.
    for (std::size_t passes = all.size(); passes > 0; --passes) {
        long long weight = unfrozen_weight;
        for (std::size_t k = 0; k < open_count; ++k) {
            if (weight <= phantom)
                break;
            space_item& item = all[indices[k]];
            const int portion = saturated(1LL * item.share * remaining_ / weight);
            item.size = std::clamp(portion, item.min, item.max != 0 ? item.max : INT_MAX);
            // A freeze also changes the portions already given in this pass. With 100 pixels,
            // weights 1 and 1 and a maximum of 30 on the second, the first gets 50, the second
            // freezes at 30, and the next pass gives the first 70.
            if (item.size != portion) {
                fixed_total_ = saturated(0LL + fixed_total_ + item.size);
                unfrozen_weight -= item.share;
                item.share = 0;
                std::copy(indices.begin() + static_cast<std::ptrdiff_t>(k + 1),
                          indices.begin() + static_cast<std::ptrdiff_t>(open_count),
                          indices.begin() + static_cast<std::ptrdiff_t>(k));
                --open_count;
                break;
            }
            remaining_ = saturated(0LL + remaining_ - portion);
            weight -= item.share;
        }
        if (weight <= phantom || remaining_ <= 0)
            break;
        remaining_ = saturated(0LL + available - fixed_total_);
    }
    return saturated(0LL + available - remaining_);
}

} // namespace dom
