#pragma once

#include "dom/fwd.h"
#include "gfx/geometry.h"
#include "tool/array.h"
#include "tool/object.h"

namespace dom {

using element_list = tool::array<tool::handle<element>>;

/// The positioned elements that one element is the containing block of, by ascending z-index and then in document
/// order. Entries that have left the tree are dropped whenever a walk meets them.
class out_of_flow_list {
public:
    /// Entries with a negative z-index lie below the content in flow, the others above it.
    enum class layer { below, above };

    bool empty() const { return entries_.empty(); }
    const element_list& entries() const { return entries_; }
    void insert(element& box);
    void remove(const element& box);
    void clear();

    /// Has every visible entry of the upper layer repainted.
    void reset_styles(view::view& view);

    /// The owner's intrinsic size, widened to take in the entries that scroll with it.
    gfx::rect extent(view::view& view, element& owner);
    bool has_fixed();

    /// `origin` is the owner's content origin on the surface.
    void draw(gfx::graphics& surface, view::view& view, gfx::point origin, element& root, layer which);
    element* hit_test(view::view& view, gfx::point in_content, gfx::point in_window, element& root, layer which);

private:
    element_list entries_;
};

} // namespace dom
