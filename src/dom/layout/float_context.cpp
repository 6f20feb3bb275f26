/*
 * Keeps the floats of one block in a left and a right list, and works out where the next one fits
 * and which columns stay free beside them. Placing has a fixed order: the box leaves its list, its
 * row moves past the floats that it clears, then `place` looks for room, sets the position and
 * lists it again. Painting, page breaks and hit tests go through a filtered copy of the lists. The
 * `element` methods at the end translate rows between a block's coordinates and the owner's. Spans
 * of rows and columns include both ends.
 */
#include "dom/layout/float_context.h"

#include "dom/bookmark.h"
#include "dom/layout/page_breaks.h"

namespace dom {
namespace {

gfx::rect margin_rect(const element& box) {
    return grown(gfx::rect(box.position, box.size), box.outer_edges());
}

/// A float as a band sees it.
struct obstacle {
    gfx::rect box;
    bool is_left = false;
};

// With columns 0 to 299, a left float whose last column is 99 leaves 100 to 299, and a right float
// that starts at 250 then leaves 100 to 249. Floats that meet can push `first` past `last`, which
// means no room.
gfx::span narrowed(gfx::span columns, const obstacle& by) {
    if (by.is_left)
        columns.first = std::max(columns.first, by.box.right + 1);
    else
        columns.last = std::min(columns.last, by.box.left - 1);
    return columns;
}

/// The largest `measure` of the floats. The lists are copies, since measuring may run behaviours.
int widest(view::view& view, std::initializer_list<element_list> lists, int (element::*measure)(view::view&)) {
    int width = 0;
    for (const element_list& list : lists) {
        for (const auto& box : list)
            width = std::max(width, (box->*measure)(view));
    }
    return width;
}

// `y` counts from the content of the box's parent and is moved into the owner's coordinates here.
// The box is removed before `clear_position` runs, or it would have to clear its own former place.
void place_float(view::view& view, element& owner, int y, element& box, void (float_context::*place)(int, element&)) {
    const css::clear_side sides = box.computed_style(view).clear_side;
    float_context& context = owner.own_floats();
    context.remove(box);
    y += box.parent ? context.origin_of(*box.parent).y : 0;
    (context.*place)(context.clear_position(y, sides), box);
}

} // namespace

float_context::float_context(element& owner) : owner_(owner) {
    reset();
}

void float_context::reset() {
    // The last column is included, so a width of 300 gives 0 to 299.
    bounds_ = {0, (owner_.is_block() ? owner_.scroll_area_rect().width() : owner_.size.width) - 1};
    bottom_ = 0;

    // The blocks on the way place their floats again only if they are laid out again.
    for (element_list* list : {&left_floats_, &right_floats_}) {
        // The exchange empties the member list before its former floats are walked.
        for (const auto& box : std::exchange(*list, {})) {
            // The walk below ends only at the owner, so a float that has left the owner's subtree
            // would lead it past the root to a null parent.
            if (!box->is_descendant_of(&owner_, false))
                continue;
            for (element* holder = box->parent; holder != &owner_; holder = holder->parent) {
                holder->reset_layout_sizes();
                holder->intrinsic.min_width = holder->intrinsic.height = std::nullopt;
            }
        }
    }
}

void float_context::remove(const element& box) {
    if (!left_floats_.remove_item(&box) && !right_floats_.remove_item(&box))
        return;
    // The removed float may have been the lowest, so the bottom is found again from those that are
    // left.
    bottom_ = 0;
    for (const element_list* list : {&left_floats_, &right_floats_}) {
        for (const auto& other : *list)
            bottom_ = std::max(bottom_, margin_rect(*other).bottom + 1);
    }
}

void float_context::place_left(int y, element& box) {
    place(y, box, left_floats_);
}

void float_context::place_right(int y, element& box) {
    place(y, box, right_floats_);
}

// Removing first keeps a box in at most one list and stops it from being an obstacle to itself. A
// collapsed box stays out of both lists and takes no room.
void float_context::place(int y, element& box, element_list& list) {
    const tool::handle<element> held = &box;
    remove(box);
    if (box.is_collapsed())
        return;

    const gfx::size outer = margin_rect(box).size();
    // Negative margins can make the outer size negative; such a box is placed as one of no width
    // or height.
    const int width = std::max(outer.width, 0), height = std::max(outer.height, 0);
    gfx::span room = free_span({y, y + height - 1}, box);
    if (room.length() < width) {
        y = find_fit({y, y + height - 1}, width, box);
        room = free_span({y, y + height - 1}, box);
    }
    // A right float ends at the last free column: with room 0 to 299 and width 100 it starts at
    // 200. `position` is the corner inside the outer edges, so their top left is added to the
    // margin corner.
    const int x = &list == &left_floats_ ? room.first : room.last - width + 1;
    box.position = gfx::point{x, y} + box.outer_edges().top_left();
    list.push(held);
    bottom_ = std::max(bottom_, y + outer.height);
}

gfx::point float_context::origin_of(element& inner) const {
    gfx::point origin;
    // The owner itself yields (0, 0), as the walk stops before adding its position.
    for (element* node = &inner; node && node != &owner_; node = node->parent) {
        if (node->is_block_level())
            origin += node->position;
    }
    return origin;
}

int float_context::clear_position(int y, css::clear_side sides) const {
    const auto clear = [&](const element_list& list, css::clear_side side_of_list) {
        if (sides != side_of_list && sides != css::clear_side::both)
            return;
        for (const auto& box : list) {
            // A float over rows 10 to 29 moves a `y` of 15 to 30, but leaves a `y` of 5 alone,
            // because only a float that covers the row counts.
            if (const gfx::span rows = margin_rect(*box).rows(); rows.contains(y))
                y = rows.last + 1;
        }
    };
    clear(left_floats_, css::clear_side::left);
    clear(right_floats_, css::clear_side::right);
    return y;
}

gfx::span float_context::columns_for(element& box) const {
    gfx::span columns = bounds_;
    if (&box != &owner_ && box.parent) {
        // `x` is the left edge of the current holder in the owner's coordinates, and loses the
        // holder's own position at each step outwards. A holder at 20 that is 100 wide cuts 0 to
        // 299 down to 20 to 119.
        int x = origin_of(*box.parent).x;
        for (element* holder = box.parent; holder && holder != &owner_; holder = holder->parent) {
            if (holder->is_block_level()) {
                columns = columns & gfx::span{x, x + holder->size.width - 1};
                x -= holder->position.x;
            }
        }
    }
    // Blocks that share no columns still yield one column rather than a reversed span.
    return {columns.first, std::max(columns.first, columns.last)};
}

gfx::span float_context::free_span(gfx::span band, element& box) const {
    gfx::span columns = columns_for(box);
    // `bottom_` is one past the last covered row, so a band that starts there meets no float.
    if (band.first >= bottom_)
        return columns;
    for (const element_list* list : {&left_floats_, &right_floats_}) {
        for (const auto& other : *list) {
            if (const gfx::rect covered = margin_rect(*other); covered.rows().overlaps(band))
                columns = narrowed(columns, {covered, list == &left_floats_});
        }
    }
    return columns;
}

// Free room can only grow just below the end of a float, so rows after edges are tried instead of
// every row. For a float over rows 0 to 49 and a band from 10 to 29, the edge at 49 gives the band
// 50 to 69. With no edge at or below the band, its first row is returned unchanged.
int float_context::find_fit(gfx::span band, int width, element& box) const {
    std::vector<obstacle> waiting;
    std::vector<int> edge_rows;
    for (const element_list* list : {&left_floats_, &right_floats_}) {
        for (const auto& other : *list) {
            const gfx::rect covered = margin_rect(*other);
            for (const int row : {covered.top, covered.bottom}) {
                if (row >= band.first)
                    edge_rows.push_back(row);
            }
            // Every band tried starts below `band.first`, so a float that ends there or higher
            // cannot touch one.
            if (covered.bottom > band.first)
                waiting.push_back({covered, list == &left_floats_});
        }
    }
    std::ranges::sort(edge_rows);
    edge_rows.erase(std::unique(edge_rows.begin(), edge_rows.end()), edge_rows.end());
    // Sorted by falling top, so the next float to meet is at the back, where removing it is cheap.
    std::ranges::sort(waiting, std::greater(), [](const obstacle& each) { return each.box.top; });

    // The band sweeps down from edge to edge, and only the floats that it meets are looked at.
    const gfx::span whole = columns_for(box);
    std::vector<obstacle> met;
    for (const int row : edge_rows) {
        band = {row + 1, row + std::max(band.length(), 0)};
        for (; !waiting.empty() && waiting.back().box.top <= band.last; waiting.pop_back())
            met.push_back(waiting.back());
        // Bands only move down, so a float that has been passed can be dropped for good.
        std::erase_if(met, [&](const obstacle& each) { return !each.box.rows().overlaps(band); });

        gfx::span room = whole;
        for (const obstacle& each : met)
            room = narrowed(room, each);
        // Room equal to the full bounds ends the search even for a wider box, since no lower row
        // could offer more.
        if (room == bounds_ || std::max(room.length(), 0) >= width)
            break;
    }
    return band.first;
}

int float_context::widest_min_width(view::view& view) const {
    return widest(view, {left_floats_, right_floats_}, &element::outer_min_width);
}

int float_context::widest_max_width(view::view& view) const {
    return widest(view, {left_floats_, right_floats_}, &element::outer_preferred_width);
}

element_list float_context::shown_floats(view::view& view) const {
    element_list shown = left_floats_;
    shown.append(right_floats_);
    // The filter reads this local, so it does not go through the context while `layout_display`
    // runs.
    const element* const owner = &owner_;
    shown.remove_if([&](element* box) {
        return !box->is_descendant_of(owner, false) || box->layout_display(view) == css::display::none;
    });
    return shown;
}

// The stored lists are pruned first; the painting loop then uses just the copy and the arguments,
// and has to stay free of members.
void float_context::draw(gfx::graphics& surface, view::view& view, gfx::point origin) {
    for (element_list* list : {&left_floats_, &right_floats_})
        list->remove_if([&](element* box) { return !box->is_descendant_of(&owner_, false); });

    // A behaviour that paints may take the owner out of its view, which destroys this context.
    for (const auto& box : shown_floats(view)) {
        // A positioned float is painted by its containing block, and one in a hidden block not at all.
        if (!box->computed_style(view).is_positioned() && box->is_chain_visible())
            box->draw(surface, view, origin + box->position);
    }
}

void float_context::find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut,
                                    int max_height) const {
    for (const auto& box : shown_floats(view)) {
        const int top = offset + box->position.y + box->relative_offset().y;
        // A float keeps itself whole as a block in the flow does; the breaks before and after it are the flow's.
        const page_break_request asked{.inside = box->computed_style(view).page_break_inside};
        // The earliest break wins: with `cut.first` at 800, a float that asks for 650 lowers it,
        // and a later one at 700 changes nothing.
        if (const auto row = declared_page_break(asked, border_box_rows(*box, top), offset, page, max_height))
            cut.first = std::min(cut.first, *row);
        else
            box->find_page_break(view, top, page, cut, max_height);
    }
}

bookmark float_context::element_at(view::view& view, gfx::point point) const {
    for (const auto& box : shown_floats(view)) {
        if (gfx::rect(box->position, box->size).contains(point))
            return box->find_positioned_at(view, point - box->position);
    }
    return {};
}

// Each float gets the point in the owner's coordinates, unlike in `element_at`, which subtracts
// the float's position first. Left floats are asked before right ones.
element* float_context::hit_test(view::view& view, gfx::point point) const {
    for (const auto& box : shown_floats(view)) {
        if (element* hit = box->hit_test(view, point))
            return hit;
    }
    return nullptr;
}

// The search starts at the element itself, and the root serves when nothing on the way establishes
// a context.
element& element::float_context_owner() {
    element* owner = this;
    while (owner->parent && !owner->establishes_float_context())
        owner = owner->parent;
    return *owner;
}

void element::place_left_float(view::view& view, int y, element& box) {
    place_float(view, *this, y, box, &float_context::place_left);
}

void element::place_right_float(view::view& view, int y, element& box) {
    place_float(view, *this, y, box, &float_context::place_right);
}

// `y` and the result count from the content of `box`. If that starts at row 40 and a float covers
// 30 to 69, a `y` of 10 is row 50, moves to 70 and comes back as 30.
int element::clear_floats_y(int y, css::clear_side sides, element& box) {
    if (!floats() || css::or_default(sides) == css::clear_side::none)
        return y;
    const int top = floats()->origin_of(box).y;
    return floats()->clear_position(top + y, sides) - top;
}

int element::find_float_gap(int y, int band_height, int width, element& box) {
    if (!floats())
        return y;
    const int top = floats()->origin_of(box).y;
    return floats()->find_fit({top + y, top + y + band_height}, width, box) - top;
}

} // namespace dom
