#pragma once

#include "dom/layout/out_of_flow_list.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace view {

/// The elements that run an animation, in the order in which they started, each once. Starting and stopping cost the
/// same however many run: an element is found by its place, and a stopped one leaves a hole that is closed up once
/// holes make half the list.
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

    /// Those of `elements` that are still in the list go to its end, in the order of `elements`.
    void move_to_end(std::span<const tool::handle<dom::element>> elements);

private:
    void close_up();

    std::vector<tool::handle<dom::element>> slots_;
    std::unordered_map<const dom::element*, std::size_t> places_;
};

} // namespace view
