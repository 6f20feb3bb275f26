#include "dom/block.h"
#include "support/hang_guard.h"
#include "support/page.h"
#include "view/animation/animated_elements.h"

#include <gmock/gmock.h>

#include <functional>
#include <numeric>

namespace {

using test::page;

std::vector<const dom::element*> addresses(const dom::element_list& elements) {
    std::vector<const dom::element*> found;
    for (const auto& element : elements)
        found.push_back(element.get());
    return found;
}

std::vector<tool::handle<dom::element>> unattached_items(int count) {
    std::vector<tool::handle<dom::element>> made;
    for (int i = 0; i < count; ++i)
        made.push_back(tool::make_handle<dom::block>(nullptr, html::tag::i));
    return made;
}

TEST(animated_elements, keep_the_order_of_their_starts_through_stops_and_turns) {
    const std::vector<tool::handle<dom::element>> made = unattached_items(200);
    view::animated_elements list;
    for (const auto& element : made) {
        list.push(*element);
        list.push(*element);
    }
    EXPECT_EQ(list.size(), 200u);

    // Stopping the odd ones, then most of the even ones, leaves holes that are closed up on the way.
    std::vector<const dom::element*> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 1 || (i > 20 && i % 10 != 0))
            EXPECT_TRUE(list.remove(*made[i])) << i;
        else
            expected.push_back(made[i].get());
    }
    EXPECT_FALSE(list.remove(*made[1]));
    EXPECT_FALSE(list.contains(*made[1]));
    EXPECT_TRUE(list.contains(*made[0]));
    EXPECT_EQ(addresses(list.snapshot()), expected);

    list.push(*made[1]);
    expected.push_back(made[1].get());
    EXPECT_EQ(addresses(list.take()), expected);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(*made[0]));
}

/// The elements that rounds of the list give, `per_round` at most in each, with `during` called after each.
std::vector<int> rounds_of(view::animated_elements& list, const std::vector<tool::handle<dom::element>>& made,
                           int rounds, int per_round, const std::function<void(int)>& during = {}) {
    std::vector<int> given;
    for (int round = 0; round < rounds; ++round) {
        list.begin_round();
        for (int taken = 0; taken < per_round; ++taken) {
            const tool::handle<dom::element> next = list.next_in_round();
            if (!next)
                break;
            given.push_back(static_cast<int>(std::ranges::find(made, next) - made.begin()));
            if (during)
                during(given.back());
        }
        list.end_round();
    }
    return given;
}

TEST(animated_elements, go_round_from_the_newest_and_resume_where_a_cut_round_stopped) {
    const std::vector<tool::handle<dom::element>> made = unattached_items(8);
    view::animated_elements list;
    for (int i = 0; i < 5; ++i)
        list.push(*made[i]);

    // Rounds of three: each element comes once before any comes twice.
    EXPECT_THAT(rounds_of(list, made, 3, 3), testing::ElementsAre(4, 3, 2, 1, 0, 4, 3, 2, 1));

    // What starts within a round waits for the next one; what stops within it is passed over.
    list.begin_round();
    list.end_round();
    const auto starts_and_stops = [&](int given) {
        if (given == 0) {
            list.push(*made[5]);
            list.remove(*made[3]);
        }
    };
    EXPECT_THAT(rounds_of(list, made, 2, 10, starts_and_stops), testing::ElementsAre(0, 4, 2, 1, 5, 4, 2, 1, 0));

    for (int i = 0; i < 8; ++i)
        list.push(*made[i]);
    EXPECT_THAT(rounds_of(list, made, 1, 3), testing::ElementsAre(7, 6, 3));
    list.remove(*made[7]);
    EXPECT_THAT(rounds_of(list, made, 1, 10), testing::ElementsAre(5, 4, 2, 1, 0, 6, 3));
}

TEST(animated_elements, resume_where_a_cut_round_stopped_once_stops_have_closed_them_up) {
    const std::vector<tool::handle<dom::element>> made = unattached_items(300);
    view::animated_elements list;
    for (const auto& element : made)
        list.push(*element);
    EXPECT_THAT(rounds_of(list, made, 1, 100), testing::Each(testing::Ge(200)));
    // The stops of all but a few of those not reached yet close the list up: the next round goes on below them.
    for (int i = 10; i < 200; ++i)
        list.remove(*made[i]);
    std::vector<int> expected;
    for (int i = 9; i >= 0; --i)
        expected.push_back(i);
    for (int i = 299; i >= 200; --i)
        expected.push_back(i);
    EXPECT_EQ(rounds_of(list, made, 1, 1'000), expected);
}

std::string repeated(std::string_view text, int count) {
    std::string made;
    for (int i = 0; i < count; ++i)
        made += text;
    return made;
}

/// The steps that loading `count` elements takes whose `assigned!` script is `script`, and how many animate then.
std::pair<std::int64_t, int> load_steps(const std::string& script, int count) {
    const tool::eval::script_pass pass;
    page p("i { display: block; height: 1px; assigned!: " + script + "; animation-step!: 0; }",
           repeated("<i></i>", count));
    const dom::element_list items = p.all("i");
    const auto animated = std::ranges::count_if(items, [](const auto& item) { return item->animation() != nullptr; });
    return {tool::eval::script_pass::steps_taken(), static_cast<int>(animated)};
}

TEST(animation_starts, count_in_the_budget_of_the_pass_that_makes_them) {
    // A start costs as much as a step, besides the call of the method that makes it: the same page whose scripts
    // call another method spends that much less.
    constexpr int items = 100;
    const auto [starting, started] = load_steps("self.start-animation()", items);
    const auto [stopping, stopped] = load_steps("self.stop-animation()", items);
    EXPECT_EQ(started, items);
    EXPECT_EQ(stopped, 0);
    EXPECT_GE(starting - stopping, std::int64_t{items} * tool::eval::animation_step_steps);

    // With so many that a document's budget ends its scripts in the load's pass, no more start than it pays for.
    constexpr int many = 40'000;
    const test::hang_guard guard("forty thousand animations started in one load");
    const auto [spent, running] = load_steps("self.start-animation()", many);
    EXPECT_GT(running, 0);
    EXPECT_LE(running,
              tool::eval::max_document_steps / (tool::eval::animation_step_steps + tool::eval::object_operation_steps) +
                  1);
    EXPECT_LT(spent, tool::eval::max_document_steps + tool::eval::max_run_steps);
}

TEST(animation_stops, count_in_the_budget_of_the_pass_that_makes_them) {
    // A stop costs as much as a start: the same page whose scripts call another method after the start spends that
    // much less.
    constexpr int items = 100;
    const auto [restarting, restarted] = load_steps("self.start-animation(), self.stop-animation()", items);
    const auto [calling, running] = load_steps("self.start-animation(), self.stop-timer()", items);
    EXPECT_EQ(restarted, 0);
    EXPECT_EQ(running, items);
    EXPECT_GE(restarting - calling, std::int64_t{items} * tool::eval::animation_step_steps);
}

/// Counts its steps, and asks for the next one at once.
class counted_animation : public view::animation {
public:
    explicit counted_animation(int& steps) : steps_(steps) {}
    unsigned step(view::view&, dom::element&, unsigned) override { return ++steps_, 1; }

private:
    int& steps_;
};

TEST(animation_ticks, step_what_their_budget_pays_for_and_each_element_once_before_any_twice) {
    constexpr int count = 20'000;
    page p("i { display: block; height: 1px; }", repeated("<i></i>", count));
    const dom::element_list items = p.all("i");
    const dom::style_handle style = &p.style_of("i");
    std::vector<int> steps(count);
    for (int i = 0; i < count; ++i)
        p.view().start_animation_object(*items[i], *tool::make_handle<counted_animation>(steps[i]), *style);

    const int per_tick = static_cast<int>(tool::eval::max_tick_steps / tool::eval::animation_step_steps) + 1;
    int stepped = 0;
    for (int tick = 1; stepped + per_tick < 3 * count; ++tick) {
        p.view().animation_tick(tick);
        EXPECT_TRUE(p.view().tick_was_cut());
        const auto [fewest, most] = std::ranges::minmax(steps);
        const int now = std::accumulate(steps.begin(), steps.end(), 0);
        EXPECT_LE(now - stepped, per_tick) << tick;
        EXPECT_GT(now, stepped) << tick;
        EXPECT_LE(most - fewest, 1) << tick;
        stepped = now;
    }

    // Stopping most of them, and starting them again, leaves each to its turn.
    for (int i = 0; i < count; i += 3)
        p.view().stop_animation(*items[i]);
    for (int i = 0; i < count; i += 3)
        p.view().start_animation_object(*items[i], *tool::make_handle<counted_animation>(steps[i]), *style);
    const int before = std::accumulate(steps.begin(), steps.end(), 0);
    for (int tick = 0; tick < 3; ++tick)
        p.view().animation_tick(1'000 + tick);
    const auto [fewest, most] = std::ranges::minmax(steps);
    EXPECT_LE(most - fewest, 2);
    EXPECT_GT(std::accumulate(steps.begin(), steps.end(), 0), before);
}

} // namespace
