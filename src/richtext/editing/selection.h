#pragma once

#include "richtext/document/caret_walker.h"
#include "richtext/document/table/table_element.h"

#include <optional>

namespace richtext {

class editor;

enum class selection_mode : int { none = 0, range = 1, cells = 2 };

/// Which way the caret looks first for a place to rest when a move leaves it where no text goes in and that is no
/// row's end. The nearest place lies forward from the start of an element and back from its end. A document's own
/// selection is taken as it stands.
enum class caret_lean { nearest, forward, backward, as_given };

/// A read-only editor's caret stays hidden.
enum class caret_state { none, hidden, visible };

/// A slot of a table's grid.
struct grid_place {
    int row = 0;
    int column = 0;
};

/// Where the caret is, and what is selected: nothing, the range from an anchor to the caret, or a rectangle of cells.
class selection {
public:
    struct ends {
        bookmark anchor;
        bookmark caret;
        bool anchor_first = false;
        /// Where a line wraps at the caret, it stands at the end of the line before instead of the start of the next.
        bool caret_at_line_end = false;
    };

    explicit selection(editor& owner) : editor_(owner) {}

    selection_mode mode() const { return mode_; }
    caret_state state() const { return state_; }
    bool empty() const { return mode_ == selection_mode::none; }
    /// There is a caret or a selection.
    bool is_placed() const { return state_ != caret_state::none || !empty(); }

    /// A cell selection may have neither.
    const bookmark& caret_bookmark() const { return ends_.caret; }
    const bookmark& anchor_bookmark() const { return ends_.anchor; }

    /// In document order. Both are the caret when nothing is selected.
    bookmark start() const;
    bookmark end() const;
    /// Over what is selected; with only a caret, over the character there or the element that the caret stands at.
    caret_walker walker() const;

    /// Puts the caret at the position, or at the caret stop before it; from a place where no text goes in, on to the
    /// nearest one where text goes in or a row ends, first the way that `lean` says. A detached position is ignored.
    /// `at_line_end` keeps the caret at the end of a line that wraps where it stands (a hit's `after`).
    void set_caret(bookmark position, bool extend = false, caret_lean lean = caret_lean::nearest,
                   bool at_line_end = false);
    bool is_caret_at_line_end() const { return ends_.caret_at_line_end; }
    /// Hides the caret and selects nothing, but remembers both ends.
    void clear();
    /// Forgets everything, which an edit does before it removes or replaces elements.
    void drop();
    /// Keeps the ends at their characters after `count` of those have been taken out at `from`.
    void close_gap(const bookmark& from, int count);

    // Cells

    /// The places are limited to the grid. The previous selection is not repainted.
    void set_cells(table_element& table, grid_place anchor, grid_place caret);
    /// Null unless cells are selected; the other queries need a table.
    table_element* cell_range_table() const { return table_; }
    grid_place anchor_cell() const { return anchor_cell_; }
    grid_place caret_cell() const { return caret_cell_; }
    gfx::span row_range() const;
    gfx::span column_range() const;
    bool has_whole_rows() const { return column_range().length() == table_->column_count(); }
    bool has_whole_columns() const { return row_range().length() == table_->row_count(); }

    /// Those that lie wholly inside; none without a cell selection.
    element_list selected_cells() const;
    bool contains_cell(const cell_element& cell) const;

    // Dragging

    /// Starts a drag: from now on `set_caret` without extending moves only the caret, which marks the drop point.
    void keep() { kept_ = ends_; }
    bool is_dragged() const { return kept_.has_value(); }
    /// Ends a drag, and answers the ends as it found them.
    std::optional<ends> release_kept() { return std::exchange(kept_, std::nullopt); }
    /// The ends of what is selected, which a drag leaves behind.
    const ends& selected_ends() const { return kept_ ? *kept_ : ends_; }

    // Painting. Rectangles are in document coordinates.

    const gfx::rect& caret_rect() const { return caret_rect_; }
    gfx::rect bounding_rect() const;
    void update_caret_rect();
    void invalidate_caret() const;
    /// Repaints what is selected, or else the caret's block.
    void invalidate() const;

    void blink();
    /// Until the next `set_caret`; what is selected stays.
    void hide_caret();
    void set_focus_lost(bool lost) { focus_lost_ = lost; }
    void paint_caret(gfx::graphics& surface) const;

private:
    void update_mode();
    void compute_cells(table_element& table);

    editor& editor_;
    selection_mode mode_ = selection_mode::none;
    caret_state state_ = caret_state::none;
    bool focus_lost_ = false;
    gfx::rect caret_rect_;
    ends ends_;
    std::optional<ends> kept_;
    tool::handle<table_element> table_;
    grid_place anchor_cell_, caret_cell_;
};

/// The ends of a document's content; empty when it has no caret stop.
bookmark first_caret_stop(document& whole);
bookmark last_caret_stop(document& whole);

/// The position where it takes text, else the nearest text stop, first the way that `lean` says; the position itself
/// when the document has none.
bookmark text_stop_near(const bookmark& position, caret_lean lean);
/// The same for the places where the caret rests: where text goes in, and at the end of a row.
bookmark resting_stop_near(const bookmark& position, caret_lean lean);

} // namespace richtext
