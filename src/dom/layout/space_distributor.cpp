#include "dom/layout/space_distributor.h"

#include <algorithm>
#include <climits>

namespace dom {
namespace {

constexpr long long whole_percent = 100;

int saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

void space_distributor::add(int min, int max, int share) {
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
    long long unfrozen_weight = share_total_ + phantom;

    std::span<space_item> open = storage();
    for (std::size_t passes = open.size(); passes > 0; --passes) {
        while (!open.empty() && open.front().share == 0)
            open = open.subspan(1);

        long long weight = unfrozen_weight;
        for (space_item& item : open) {
            if (item.share == 0)
                continue;
            if (weight <= phantom)
                break;
            const int portion = saturated(1LL * item.share * remaining_ / weight);
            item.size = std::clamp(portion, item.min, item.max != 0 ? item.max : INT_MAX);
            if (item.size != portion) {
                fixed_total_ = saturated(0LL + fixed_total_ + item.size);
                unfrozen_weight -= item.share;
                item.share = 0;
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
