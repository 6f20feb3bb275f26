#include "dom/block.h"
#include "support/hang_guard.h"
#include "support/page.h"
#include "view/animation/animated_elements.h"

#include <gmock/gmock.h>

namespace {

using test::page;

std::vector<const dom::element*> addresses(const dom::element_list& elements) {
    std::vector<const dom::element*> found;
    for (const auto& element : elements)
        found.push_back(element.get());
    return found;
}

TEST(animated_elements, keep_the_order_of_their_starts_through_stops_and_turns) {
    std::vector<tool::handle<dom::element>> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(tool::make_handle<dom::block>(nullptr, html::tag::i));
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

    // Those that wait for their turn go last, in their own order; one that stopped meanwhile stays out.
    const tool::handle<dom::element> waiting[] = {made[2], made[3], made[0]};
    list.move_to_end(waiting);
    expected.erase(expected.begin(), expected.begin() + 2);
    expected.insert(expected.end(), {made[2].get(), made[0].get()});
    EXPECT_EQ(addresses(list.snapshot()), expected);

    list.push(*made[1]);
    expected.push_back(made[1].get());
    EXPECT_EQ(addresses(list.take()), expected);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(*made[0]));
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

} // namespace
