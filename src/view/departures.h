#pragma once

#include "dom/element.h"

#include <vector>

namespace view {

class view;

/// The trees that left a view's document while something besides their parent held them. Their behaviours stay
/// attached, so that an element that is put back has them as it had them. Each behaviour is detached once: when
/// nothing but this list holds the tree's root any more, when the tree goes into another view, or when the document
/// goes.
class departures {
public:
    /// Takes a root that has just left the document of `from`, the view that owns this list.
    void add(view& from, dom::element& root);

    /// Lets go of a root that has come back, or that went into another tree: its behaviours stay attached.
    void forget(dom::element& root);

    /// Detaches the behaviours of the trees that nobody else holds, or of every tree when `all`.
    void settle(view& from, bool all = false);

    /// Gives back a reference that a holder outside the engine had on `element`, on any thread. When that leaves a
    /// departed tree to its list alone, its view lets the behaviours go: at once on the view's own thread, else as
    /// soon as it runs.
    static void release(dom::element& element);

private:
    static void mark(dom::element& root, view* from);

    std::vector<tool::handle<dom::element>> roots_;
};

} // namespace view
