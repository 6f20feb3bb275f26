#pragma once

#include "dom/layout/box_sharing.h"
#include "dom/layout/flow_layout.h"

namespace dom {

/// The columns, or the rows, of a grid. Cells name them by number, from 1.
class grid_tracks {
public:
    explicit grid_tracks(int count = 0) : tracks_(count) {}

    /// Enters what a cell asks of the tracks that it spans, and of the gap after them.
    void constrain(gfx::span spanned, content_claim claim, int gap_after);

    /// Widens the tracks under each cell that spans several, once all cells are entered, until together with the
    /// gaps between them they hold it: the shorter spans first, each track by its share of what the span asks.
    void hold_spanning_cells();

    int count() const { return static_cast<int>(tracks_.size()); }

    int min_length() const;
    int max_length() const;

    /// Gives every track its size and position.
    void distribute(int length);
    int position_of(gfx::span spanned) const { return at(spanned.first).position; }
    int length_of(gfx::span spanned) const;

private:
    struct track {
        content_claim claim;
        int gap = 0; ///< After the track.
        int size = 0;
        int position = 0;
    };

    struct spanning_cell {
        gfx::span spanned;
        int min = 0;
    };

    track& at(int number) { return tracks_[number - 1]; }
    const track& at(int number) const { return tracks_[number - 1]; }

    std::vector<track> tracks_;
    std::vector<spanning_cell> spanning_;
};

/// A grid whose cells are the children. Each names its columns in `left` and `right`, and its rows in `top` and
/// `bottom`. One that names no column spans them all; one that names no row gets a new one below the others.
class grid_flow final : public flow_layout {
public:
    grid_flow(view::view& view, block& owner);

    void layout() override;
    void layout_height() override;

private:
    struct grid_cell {
        dom::element* element;
        gfx::span columns, rows;
        // The right and bottom margins that the gaps after the cell hold, so that they count once.
        int right_in_gap = 0, bottom_in_gap = 0;
    };

    void layout_columns(int spacing);
    void measure_rows(int spacing);

    std::vector<grid_cell> cells_;
    grid_tracks columns_, rows_;
};

} // namespace dom
