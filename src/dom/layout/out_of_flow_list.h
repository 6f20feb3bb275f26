#pragma once

#include "dom/fwd.h"
#include "gfx/geometry.h"
#include "tool/array.h"
#include "tool/object.h"

namespace dom {

using element_list = tool::array<tool::handle<element>>;

/// The positioned elements that one element is the containing block of, by ascending z-index and then in document
/// order. An element is in one list at most. Entries that have left the tree are dropped whenever a walk meets them.
class out_of_flow_list {
public:
    /// Entries with a negative z-index lie below the content in flow, the others above it.
    enum class layer { below, above };

    out_of_flow_list() = default;
    out_of_flow_list(const out_of_flow_list&) = delete;
    out_of_flow_list& operator=(const out_of_flow_list&) = delete;
    ~out_of_flow_list();

    /// Puts `box` into the list of its containing block if its style positions it, and takes it out of any other.
    static void enlist(element& box);

    bool empty() const { return entries_.empty(); }
    const element_list& entries() const { return entries_; }
    void insert(element& box);
    void remove(element& box);
    void clear();

    /// Places the absolute and fixed entries against the owner's final size.
    void place_entries(view::view& view, element& owner);

    /// Has every visible entry of the upper layer repainted.
    void reset_styles(view::view& view);

    /// The owner's intrinsic size, widened to take in the entries that scroll with it.
    gfx::rect extent(view::view& view, element& owner);
    bool has_fixed();

    /// `origin` is where the owner's content starts on the surface, as it is scrolled.
    void draw(gfx::graphics& surface, view::view& view, gfx::point origin, element& root, layer which);

    /// `in_window` is the point in the coordinates of `root` itself, which do not scroll.
    element* hit_test(view::view& view, gfx::point in_content, gfx::point in_window, element& root, layer which);

private:
    /// A copy of the list, in order, which stays as it is whatever the entries do when they are visited. First drops
    /// those that are no longer positioned, or no longer inside `owner`; without one, inside any document.
    element_list current_entries(const element* owner);
    void sort();

    element_list entries_;
    bool sorted_ = true;
};

} // namespace dom
