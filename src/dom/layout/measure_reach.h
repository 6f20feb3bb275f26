#pragma once

namespace view {
class view;
}

namespace dom {

class element;

/// Forgets the measures of every element below `top` that is not measured, is not styled, or may
/// follow a height above it (through a relative length, a containing block, a popup's room, a scrolled box's own
/// height or a behaviour), or lies in a box that holds a calc() length (which reads its parent's size while that
/// parent's pass is under way), and those of all of its ancestors below `top`, so that they are all laid out again;
/// the rest keeps what it measured. `top` keeps its own: they are what its new layout is held against, to tell whether
/// its content now asks the boxes around it for another size.
void forget_measures_that_may_change(view::view& view, element& top);

} // namespace dom
