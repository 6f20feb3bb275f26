#include "dom/layout/space_distributor.h"

#include <gtest/gtest.h>

namespace dom {
namespace {

TEST(space_distributor, shares_by_weight_within_limits) {
    using enum share_mode;
    struct request {
        int min, max, share;
    };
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
    for (int size : {1, 2, 194, 2, 1})
        box.add_fixed(size);
    box.add(0, 0, 100);
    EXPECT_EQ(box.distribute(600, share_mode::percentages), 600);
    EXPECT_EQ(box.size_at(0), 200);
    EXPECT_EQ(box.size_at(6), 200);
}

} // namespace
} // namespace dom
