#pragma once

// Walks over the children of an element that stay sound when the visit changes the tree, as any behaviour or script
// may: each child is held while it is visited, and the index is checked anew at every step. Empty slots are skipped.

#include "dom/element.h"

namespace dom {

template <typename Visitor>
void for_each_child(element& parent, Visitor&& visit) {
    for (int i = 0; i < parent.children.size(); ++i) {
        if (const tool::handle<element> child = parent.children[i])
            visit(*child);
    }
}

/// From child `last` down to the first.
template <typename Visitor>
void for_each_child_backwards(element& parent, Visitor&& visit, int last = INT_MAX) {
    for (int i = last; (i = std::min(i, parent.children.size() - 1)) >= 0; --i) {
        if (const tool::handle<element> child = parent.children[i])
            visit(*child);
    }
}

/// Keeps an element alive across a call that may take it out of the tree. An element that nobody holds yet is not
/// held either, since letting go of it would destroy it.
inline tool::handle<element> keep_alive(element& held) {
    return held.ref_count() > 0 ? &held : nullptr;
}

} // namespace dom
