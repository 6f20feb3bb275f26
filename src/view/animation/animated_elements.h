#pragma once

#include "dom/layout/out_of_flow_list.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace view {

/// The elements that run an animation, in the order in which they started, each once. Starting and stopping cost the
/// same however many run: an element is found by its place, and a stopped one leaves a hole that is closed up once
/// holes make half the list.
///
/// A tick walks the list in a round: from the newest towards the oldest, beginning where the last round stopped, and
/// on from the newest again, each element that was there when the round began at most once. Those that start
/// meanwhile wait for the next round, and those that stop are passed over. A round that ends early leaves the rest
/// to go first in the next one, so a round costs what it steps, however long the list.
class animated_elements {
public:
    bool empty() const { return places_.empty(); }
    std::size_t size() const { return places_.size(); }
    bool contains(const dom::element& element) const { return places_.contains(&element); }

    /// Appends the element unless it is in the list already.
    void push(dom::element& element);

    /// False when the element was not in the list.
    bool remove(const dom::element& element);

    /// The elements, in their order.
    dom::element_list snapshot() const;

    /// The elements, in their order, and the list is empty.
    dom::element_list take();

    void begin_round();
    /// The next element of the round; null once it has come round.
    tool::handle<dom::element> next_in_round();
    /// Whether the round has passed over every element that it is to step.
    bool round_done() const { return round_left_ == 0; }
    /// The next round begins with the first element that this one did not reach.
    void end_round();

private:
    void close_up();
    void close_up_if_sparse();

    std::vector<tool::handle<dom::element>> slots_;
    std::unordered_map<const dom::element*, std::size_t> places_;
    /// Where the next round begins: it steps the slot below first. 0 means the end.
    std::size_t resume_at_ = 0;
    // The round under way.
    bool in_round_ = false;
    std::size_t round_slots_ = 0;
    std::size_t round_at_ = 0;
    std::size_t round_left_ = 0;
};

} // namespace view
