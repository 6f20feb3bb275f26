/*
 * Tests how free space is shared among items that have a minimum, an optional maximum and a
 * weight. A list of requests goes through reference_distribution, a plain multi-pass form kept
 * here, and by way of distribute_with through a distributor; both give an outcome, and the two
 * must agree in sizes and totals. A table of worked cases fixes the expected numbers, random lists
 * widen the range of input, and one large list also prints the time that both ways take.
 */
#include "dom/layout/space_distributor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>

namespace dom {
namespace {

// A max of 0 means no upper limit, and a share of 0 means a fixed item that keeps its min.
struct request {
    int min, max, share;
};

struct outcome {
    std::vector<int> sizes;
    int used = 0;
    int remaining = 0;
    int fixed_total = 0;
    bool operator==(const outcome&) const = default;
};

// Callers compute in long long, by starting with 0LL or 1LL, so a sum or quotient too large for
// int ends at the nearest limit instead of wrapping.
int saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The straightforward form of the distribution: every pass walks all the items from the first.
outcome reference_distribution(const std::vector<request>& requests, int available, share_mode mode) {
    std::vector<space_item> items;
    long long share_total = 0;
    int fixed_total = 0;
    for (const auto& [min, max, share] : requests) {
        // A nonzero max below min is raised to min, since std::clamp needs ordered limits: 40 and
        // 30 become 40 and 40.
        items.push_back({min, max != 0 ? std::max(min, max) : 0, min, share});
        share_total += share;
        if (share == 0)
            fixed_total = saturated(0LL + fixed_total + min);
    }
    auto result = [&](int used, int remaining) {
        outcome out{{}, used, remaining, fixed_total};
        for (const space_item& item : items)
            out.sizes.push_back(item.size);
        return out;
    };
    int remaining = saturated(0LL + available - fixed_total);
    // With no space left or nothing sharing, every item keeps its minimum. Fixed items of 150 in
    // 100 give used 150 and remaining -50; the minimums of sharing items are not counted in used
    // here.
    if (remaining <= 0 || share_total == 0)
        return result(fixed_total, remaining);
    // Percentages that add up to less than 100 leave a phantom weight, whose part stays unused: a
    // share of 50 in 200 gets 50 * 200 / 100 = 100 and leaves 100.
    const long long phantom = mode == share_mode::percentages ? std::max(100 - share_total, 0LL) : 0;
    long long unfrozen_weight = share_total + phantom;
    // A pass that freezes nothing is the last one, and a pass that freezes takes one item out, so
    // as many passes as items are enough.
    for (std::size_t passes = items.size(); passes > 0; --passes) {
        long long weight = unfrozen_weight;
        for (space_item& item : items) {
            if (item.share == 0)
                continue;
            if (weight <= phantom)
                break;
            // Dividing what is left by the weight that is left hands the rounding to later items:
            // 101 over two shares of 100 gives 100 * 101 / 200 = 50, then 51.
            const int portion = saturated(1LL * item.share * remaining / weight);
            item.size = std::clamp(portion, item.min, item.max != 0 ? item.max : INT_MAX);
            // A clamped item becomes fixed and the pass starts over, because the portions were
            // computed with its weight still in the sum. In 200 with two equal shares, a maximum
            // of 30 turns 100 into 30, and the next pass gives the other item 170.
            if (item.size != portion) {
                fixed_total = saturated(0LL + fixed_total + item.size);
                unfrozen_weight -= item.share;
                item.share = 0;
                break;
            }
            remaining = saturated(0LL + remaining - portion);
            weight -= item.share;
        }
        if (weight <= phantom || remaining <= 0)
            break;
        remaining = saturated(0LL + available - fixed_total);
    }
    return result(saturated(0LL + available - remaining), remaining);
}

// The totals are read after distribute, which computes them; the template lets both kinds of
// distributor take the same steps.
template <typename Distributor>
outcome distribute_with(Distributor& distributor, const std::vector<request>& requests, int available,
                        share_mode mode) {
    for (const auto& [min, max, share] : requests)
        distributor.add(min, max, share);
    outcome out;
    out.used = distributor.distribute(available, mode);
    out.remaining = distributor.remaining();
    out.fixed_total = distributor.fixed_total();
    for (const space_item& item : distributor.items())
        out.sizes.push_back(item.size);
    return out;
}

// Many weighted children whose minimums exceed their portions one after another, with fixed edges between them.
std::vector<request> crowded_children(std::size_t count) {
    std::vector<request> requests;
    for (std::size_t i = 0; i < count; ++i) {
        requests.push_back({2, 0, 0});
        requests.push_back({static_cast<int>(10 + i % 7), 0, static_cast<int>(100 + i % 3)});
        requests.push_back({2, 0, 0});
    }
    return requests;
}

TEST(space_distributor, shares_by_weight_within_limits) {
    using enum share_mode;
    const struct {
        const char* what;
        std::vector<request> items;
        int available;
        share_mode mode;
        std::vector<int> sizes;
        int remaining;
    } cases[] = {
        {"nothing shares", {{10, 0, 0}, {20, 0, 0}}, 100, percentages, {10, 20}, 70},
        {"the odd pixel goes last", {{0, 0, 100}, {0, 0, 100}}, 101, percentages, {50, 51}, 0},
        {"a percentage", {{0, 0, 50}}, 200, percentages, {100}, 100},
        {"a proportion", {{0, 0, 50}}, 200, proportions, {200}, 0},
        {"frozen at the minimum", {{0, 0, 1}, {50, 0, 1}}, 80, percentages, {0, 50}, 30},
        {"frozen at the maximum", {{0, 30, 100}, {0, 0, 100}}, 200, percentages, {30, 170}, 0},
        {"a maximum below the minimum", {{40, 30, 100}, {0, 0, 100}}, 200, percentages, {40, 160}, 0},
        {"fixed items overflow", {{150, 0, 0}, {5, 0, 100}}, 100, percentages, {150, 5}, -50},
        {"products beyond 32 bits", {{0, 0, 100000}, {0, 0, 300000}}, 80000, proportions, {20000, 60000}, 0},
    };
    for (const auto& c : cases) {
        flow_distributor distributor(c.items.size());
        for (const auto& [min, max, share] : c.items)
            distributor.add(min, max, share);
        EXPECT_EQ(distributor.distribute(c.available, c.mode), c.available - c.remaining) << c.what;
        EXPECT_EQ(distributor.remaining(), c.remaining) << c.what;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(distributor.size_at(i), c.sizes[i]) << c.what;
    }
}

TEST(space_distributor, centres_a_box_between_two_shared_margins) {
    box_distributor box;
    box.add(0, 0, 100);
    // The fixed middle adds up to 200, so the two equal shares split the other 400.
    for (int size : {1, 2, 194, 2, 1})
        box.add_fixed(size);
    box.add(0, 0, 100);
    EXPECT_EQ(box.distribute(600, share_mode::percentages), 600);
    EXPECT_EQ(box.size_at(0), 200);
    EXPECT_EQ(box.size_at(6), 200);
}

TEST(space_distributor, matches_the_pass_by_pass_form_on_random_items) {
    std::mt19937 random(20261228);
    auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
    for (int round = 0; round < 20000; ++round) {
        // Most lists are short, so that the length of seven, the one box_distributor is tried
        // with, comes up often.
        std::vector<request> requests(1 + below(round % 10 == 0 ? 60 : 8));
        const int scale = std::array{5, 40, 400, 100000}[below(4)];
        for (auto& [min, max, share] : requests) {
            // The limits are drawn independently, so a maximum below the minimum occurs too.
            min = below(3) == 0 ? 0 : below(scale);
            max = below(3) == 0 ? 0 : below(scale);
            share = below(4) == 0 ? 0 : std::array{1 + below(3), 1 + below(100), 100 * (1 + below(3))}[below(3)];
        }
        const int available = below(requests.size() * scale + 1) - below(3) * 5;
        for (const share_mode mode : {share_mode::percentages, share_mode::proportions}) {
            const outcome expected = reference_distribution(requests, available, mode);
            flow_distributor flow(requests.size());
            EXPECT_EQ(distribute_with(flow, requests, available, mode), expected) << "round " << round;
            if (requests.size() == 7) {
                box_distributor box;
                EXPECT_EQ(distribute_with(box, requests, available, mode), expected) << "round " << round;
            }
        }
    }
}

TEST(space_distributor, thousands_of_weighted_children_that_freeze) {
    const std::vector<request> requests = crowded_children(5000);
    // The edges take 5000 * 4 = 20000. The 50000 left is less than the 64995 that the children's
    // minimums add up to, so child after child freezes.
    const int available = 5000 * 14;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const outcome expected = reference_distribution(requests, available, share_mode::percentages);
    const auto middle = clock::now();
    flow_distributor flow(requests.size());
    const outcome actual = distribute_with(flow, requests, available, share_mode::percentages);
    const auto end = clock::now();
    EXPECT_EQ(actual, expected);
    // The times are only printed; the test passes or fails on the equality above.
    std::printf("5000 weighted children: every item walked %lld ms, sharing items walked %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(middle - start).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - middle).count()));
}

} // namespace
} // namespace dom
