#pragma once

#include <cstddef>
#include <span>
#include <utility>

namespace tool {
namespace detail {

template <class T, class Less>
void insertion_sort(std::span<T> items, Less& less) {
    for (std::size_t next = 1; next < items.size(); ++next) {
        for (std::size_t k = next; k > 0 && less(items[k], items[k - 1]); --k)
            std::swap(items[k], items[k - 1]);
    }
}

/// Splits around the median of three, and answers the two parts that are left to sort.
template <class T, class Less>
std::pair<std::span<T>, std::span<T>> partition(std::span<T> items, Less& less) {
    const std::size_t last = items.size() - 1;
    const auto order = [&](std::size_t first, std::size_t second) {
        if (less(items[second], items[first]))
            std::swap(items[first], items[second]);
    };
    std::swap(items[0], items[items.size() / 2]);
    order(1, last);
    order(1, 0);
    order(0, last);

    std::size_t i = 1, j = last;
    for (;;) {
        while (++i <= last && less(items[i], items[0])) {
        }
        while (--j > 0 && less(items[0], items[j])) {
        }
        if (i > j)
            break;
        std::swap(items[i], items[j]);
    }
    std::swap(items[0], items[j]);
    return {items.first(j), items.subspan(i)};
}

} // namespace detail

/// The sort behind the orders that scripts and hosts supply. It is not stable, and they can see the order of equal
/// items, so its steps are fixed. An order that contradicts itself gives some permutation and does no harm.
template <class T, class Less>
void quick_sort(std::span<T> items, Less&& less) {
    constexpr std::size_t smallest_partitioned = 10;
    while (items.size() >= smallest_partitioned) {
        const auto [left, right] = detail::partition(items, less);
        const bool left_is_longer = left.size() > right.size();
        quick_sort(left_is_longer ? right : left, less);
        items = left_is_longer ? left : right;
    }
    detail::insertion_sort(items, less);
}

} // namespace tool
