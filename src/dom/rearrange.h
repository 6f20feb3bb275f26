#pragma once

// Changing the order of elements, with the view kept up to date.

#include "dom/element.h"

namespace dom {

/// Puts each element into the other's place. Refuses one and the same element; under different parents it also refuses
/// different content kinds, documents, an element with its ancestor, and a tree deeper than `max_tree_depth`.
bool swap_elements(element& first, element& second);

/// Sorts the children from `first` up to `end`; empty slots go last. False, with nothing moved, when `less` changed
/// these children meanwhile.
bool sort_children(element& parent, int first, int end, const std::function<bool(element&, element&)>& less);

/// Exchanges the two slots alone. Under different parents the subtrees are made new to their places.
bool exchange_slots(element& first, element& second);

} // namespace dom
