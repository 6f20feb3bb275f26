/*
 * Arranges children as cells on numbered columns and rows. The constructor finds each cell's
 * tracks; layout() then enters what every cell asks for, shares the width among the columns and
 * measures the rows; layout_height() shares the final height among the rows and places the cells.
 * Columns must be distributed before rows are measured, since a cell's height is asked at the
 * width that its columns give it. Cells that span several tracks wait until all cells are entered,
 * and only then raise the tracks under them.
 */
#include "dom/layout/grid_flow.h"

#include "dom/layout/space_distributor.h"

namespace dom {
namespace {

constexpr int last_track_number = 1000;

/// 0 for a length that names no track.
int track_number(const css::length& length) {
    // A number beyond the bound counts as naming no track, so a style cannot make the constructor
    // create tracks without limit.
    const bool names_track =
        length.unit == css::length_unit::count && length.value >= 0 && length.value <= last_track_number;
    return names_track ? length.value : 0;
}

/// Empty when neither end names a track.
gfx::span named_tracks(const css::length& start, const css::length& end) {
    // The ends may come in either order: 3 and 1 give tracks 1 to 3. A single named end, say 2,
    // gives 2 to 2.
    const auto [low, high] = std::minmax({track_number(start), track_number(end)});
    return high == 0 ? gfx::span() : gfx::span{low != 0 ? low : high, high};
}

int framed_limit(int limit, const element& cell, const axis& along) {
    // A limit of 0 stays 0 instead of becoming the size of the frame alone; hold_spanning_cells
    // leaves a maximum of 0 untouched as well.
    return limit != 0 ? css::bounded_sum(limit, frame_of(cell, along)) : 0;
}

} // namespace

// Claims only ever raise a track, so the order of the cells does not matter here and entering the
// same claim twice changes nothing.
void grid_tracks::constrain(gfx::span spanned, content_claim claim, int gap_after) {
    if (spanned.length() == 1) {
        content_claim& own = at(spanned.first).claim;
        own.min = std::max(own.min, claim.min);
        own.max = std::max(own.max, claim.max);
    } else {
        spanning_.push_back({spanned, claim.min});
    }
    // Dividing what is left by the tracks that are left loses nothing to rounding: a share of 100
    // over three tracks gives 33, 33 and 34.
    for (int number = spanned.first; number <= spanned.last; ++number) {
        const int part = claim.share / (spanned.last - number + 1);
        at(number).claim.share = std::max(at(number).claim.share, part);
        claim.share -= part;
    }
    // The last track has no gap after it, so what a cell there asks for is dropped. For this
    // reason the callers leave that cell's margin in its claim.
    if (spanned.last < std::ssize(tracks_))
        at(spanned.last).gap = std::max(at(spanned.last).gap, gap_after);
}

void grid_tracks::hold_spanning_cells() {
    // Longer spans must see what the shorter ones have already added, or they would widen the
    // tracks more than needed. Equal spans keep the order in which they were entered.
    std::stable_sort(spanning_.begin(), spanning_.end(), [](const spanning_cell& a, const spanning_cell& b) {
        return a.spanned.length() < b.spanned.length();
    });
    for (const auto& [spanned, min] : spanning_) {
        // The gap after the last track lies outside the cell, so it is taken off before the loop
        // adds every gap.
        std::int64_t held = -std::int64_t{at(spanned.last).gap}, weights = 0;
        for (int number = spanned.first; number <= spanned.last; ++number) {
            held += std::int64_t{at(number).claim.min} + at(number).gap;
            weights += at(number).claim.min;
        }
        std::int64_t missing = min - held;
        if (missing <= 0)
            continue;
        // Tracks that ask for nothing share alike.
        std::int64_t weight_left = weights != 0 ? weights : spanned.length();
        // Tracks of 30 and 60 with a gap of 10 hold 100. For a cell that asks 160, the missing 60
        // is split 20 and 40, giving 50 and 100. Each weight is read before its minimum is raised,
        // so the weights still add up to the sum taken above.
        for (int number = spanned.first; number <= spanned.last; ++number) {
            content_claim& own = at(number).claim;
            const std::int64_t weight = weights != 0 ? own.min : 1;
            // The weight left reaches 0 early when the last tracks have a minimum of 0. By then
            // nothing is missing, and the test only keeps the division from failing.
            const std::int64_t part = weight_left != 0 ? missing * weight / weight_left : missing;
            own.min = css::bounded_pixels(own.min + part);
            if (own.max != 0)
                own.max = std::max(own.max, own.min);
            missing -= part;
            weight_left -= weight;
        }
    }
    spanning_.clear();
}

int grid_tracks::min_length() const {
    std::int64_t length = 0;
    for (const track& each : tracks_)
        length += std::int64_t{each.claim.min} + each.gap;
    return css::bounded_pixels(length);
}

int grid_tracks::max_length() const {
    std::int64_t length = 0;
    for (const track& each : tracks_)
        length += std::int64_t{each.claim.max} + each.gap;
    // Tracks with a maximum of 0 add only their gap, so the sum can fall below the minimum length.
    return std::max(css::bounded_pixels(length), min_length());
}

void grid_tracks::distribute(int length) {
    // Track i has item 2 * i and its gap the one after. Sizes of 50 and 100 with a gap of 10 put
    // the tracks at 0 and 60.
    flow_distributor items(2 * tracks_.size());
    for (const track& each : tracks_) {
        items.add(each.claim.min, each.claim.max, each.claim.share);
        items.add_fixed(each.gap);
    }
    items.distribute(length, share_mode::percentages);

    int position = 0;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].position = position;
        tracks_[i].size = items.size_at(2 * i);
        position = css::bounded_sum(position, tracks_[i].size, tracks_[i].gap);
    }
}

int grid_tracks::length_of(gfx::span spanned) const {
    // Counts from the start of the first track to the end of the last, so the gaps between are
    // included and the one after is not.
    return css::bounded_sum(at(spanned.last).position, at(spanned.last).size, -std::int64_t{position_of(spanned)});
}

grid_flow::grid_flow(view::view& view, block& owner) : flow_layout(view, owner) {
    int last_column = 1, last_row = 1;
    for (const auto& child : children_) {
        if (!child)
            continue;
        const style& computed = child->computed_style(view_);
        // A hidden child holds its cell, but one that is not displayed takes no room, and a popup is placed by
        // whoever shows it.
        if (child->is_popup() || role_of(child.get()) == flow_role::absent)
            continue;
        grid_cell cell{child, named_tracks(computed.left, computed.right), named_tracks(computed.top, computed.bottom)};
        // Depends on the order of the children: after a cell that names row 5, the next one that
        // names none gets row 6.
        if (cell.rows.empty())
            cell.rows = {last_row + 1, last_row + 1};
        last_column = std::max(last_column, cell.columns.last);
        last_row = std::max(last_row, cell.rows.last);
        cells_.push_back(cell);
    }
    // Needs a second loop, because the last column is known only once every child has been seen.
    for (grid_cell& cell : cells_) {
        if (cell.columns.empty())
            cell.columns = {1, last_column};
    }
    columns_ = grid_tracks(last_column);
    rows_ = grid_tracks(last_row);
}

void grid_flow::layout() {
    const int spacing = style_->border_spacing.pixels_x_in(block_);
    layout_columns(spacing);
    measure_rows(spacing);
    // Popups have no cell, so they are sized here, apart from the tracks.
    for (const auto& child : children_) {
        if (role_of(child) == flow_role::popup) {
            child->used_width(view_, block_.size);
            lay_out_at_own_size(*child);
        }
    }
}

void grid_flow::layout_columns(int spacing) {
    for (grid_cell& cell : cells_) {
        element& box = *cell.element;
        box.used_width(view_, block_.size);
        const style_handle computed = &box.computed_style(view_);
        const int left_margin = computed->margins.left.is_share() ? 0 : box.margin.left;
        const int right_margin = computed->margins.right.pixels_x_in(box);
        // With a right margin of 12 and a spacing of 5 the gap becomes 12, and the claim is
        // reduced by 12 so that the margin is not counted twice. A negative margin, or one at the
        // last column, stays in the claim.
        cell.right_in_gap = cell.columns.last < columns_.count() ? std::max(0, right_margin) : 0;
        const content_claim claim{box.outer_min_width(view_) - left_margin - cell.right_in_gap,
                                  framed_limit(box.width_limit(view_, true), box, horizontal_axis),
                                  computed->width.share_weight()};
        columns_.constrain(cell.columns, claim, std::max(spacing, right_margin));
    }
    columns_.hold_spanning_cells();
    const int min_width = columns_.min_length();
    block_.intrinsic.min_width = min_width;
    block_.intrinsic.max_width = columns_.max_length();
    // Columns never get less than their minimum: a client width of 300 with a minimum of 400
    // distributes 400, and the grid overflows.
    columns_.distribute(std::max(client_size().width, min_width));
}

void grid_flow::measure_rows(int spacing) {
    for (grid_cell& cell : cells_) {
        element& box = *cell.element;
        // A margin that the gap after the cell holds lies in that gap, beyond the cell's tracks.
        if (!block_.is_measuring())
            box.fit_width(view_, css::bounded_sum(columns_.length_of(cell.columns), cell.right_in_gap));
        const style_handle computed = &box.computed_style(view_);
        const int bottom_margin = computed->margins.bottom.pixels_x_in(box);
        cell.bottom_in_gap = cell.rows.last < rows_.count() ? std::max(0, bottom_margin) : 0;
        const content_claim claim{box.outer_min_height_below(view_) - cell.bottom_in_gap,
                                  framed_limit(box.height_limit(view_, true), box, vertical_axis),
                                  computed->height.share_weight()};
        rows_.constrain(cell.rows, claim, std::max(spacing, bottom_margin));
    }
    rows_.hold_spanning_cells();
    // Only the intrinsic heights are answered here; the rows get sizes and positions in
    // layout_height, when the block's height is final.
    block_.intrinsic.height = rows_.min_length();
    block_.intrinsic.max_height = rows_.max_length();
}

void grid_flow::layout_height() {
    // This finds the tracks again; cells that keep their widths are not laid out again.
    layout();
    rows_.distribute(block_.size.height);
    for (const grid_cell& cell : cells_) {
        element& box = *cell.element;
        box.fit_height(view_, css::bounded_sum(rows_.length_of(cell.rows), cell.bottom_in_gap));
        box.set_outer_position({columns_.position_of(cell.columns), rows_.position_of(cell.rows)});
        // Out-of-flow children hold cells too, so their place in the flow is known only after the
        // cell has been positioned.
        if (role_of(&box) == flow_role::out_of_flow)
            place_out_of_flow(box, box.position);
    }
}

} // namespace dom
