/*
 * Drives one queue of posted events through a single sequence of pushes and pops, so each
 * expectation depends on what the earlier steps left waiting. A push that may coalesce returns
 * false and adds nothing while an equal event waits; otherwise the event goes to the back and pops
 * return it in posting order.
 */
#include "view/posted_events.h"

#include "dom/block.h"

#include <gtest/gtest.h>

namespace {

using view::posted_events;
using event_code = behavior::event_code;

TEST(posted_event_queue, coalesces_with_an_equal_event_among_many_and_keeps_the_order) {
    std::vector<tool::handle<dom::element>> elements;
    for (int i = 0; i < 1'000; ++i)
        elements.push_back(tool::make_handle<dom::block>(nullptr, html::tag::div));
    posted_events queue;
    for (const auto& element : elements)
        EXPECT_TRUE(queue.push({element.get(), element.get(), event_code::run_assigned_script}, true));
    for (const auto& element : elements)
        EXPECT_FALSE(queue.push({element.get(), element.get(), event_code::run_assigned_script}, true));

    dom::element& first = *elements.front();
    EXPECT_TRUE(queue.push({&first, &first, event_code::run_assigned_script, 1}, true)) << "another reason";
    EXPECT_TRUE(queue.push({&first, &first, event_code::run_assigned_script}, false)) << "posted to stand alone";
    // The 1,000 first pushes plus the two just above; the 1,000 repeats added nothing.
    EXPECT_EQ(queue.size(), 1'002u);

    EXPECT_EQ(queue.pop().heir(), &first);
    // Only the event with reason 0 was popped; its twin with reason 1 still waits behind the other
    // 999 elements.
    EXPECT_FALSE(queue.push({&first, &first, event_code::run_assigned_script, 1}, true));
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_EQ(queue.pop().heir(), elements[i].get());
    EXPECT_EQ(queue.pop().reason, 1);
    // The copy that was posted to stand alone is still waiting, so that a coalesced one joins it.
    EXPECT_FALSE(queue.push({&first, &first, event_code::run_assigned_script}, true));
    EXPECT_EQ(queue.pop().reason, 0);
    EXPECT_TRUE(queue.empty());
    // A popped event must no longer count as waiting, or this one would be lost.
    EXPECT_TRUE(queue.push({&first, &first, event_code::run_assigned_script}, true));

    queue.clear();
    EXPECT_TRUE(queue.empty());
    // Clearing must also forget the event pushed just before it, or this equal one would be
    // refused by an empty queue.
    EXPECT_TRUE(queue.push({&first, &first, event_code::run_assigned_script}, true));
    EXPECT_EQ(queue.pop().heir(), &first);
}

} // namespace
