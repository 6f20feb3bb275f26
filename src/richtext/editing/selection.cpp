/*
 * Keeps an editor's caret and selection as two bookmarks, and derives from them the ordered ends,
 * a walker, a rectangle of table slots and the areas to repaint. `set_caret` moves a position to a
 * stop where the caret can rest, stores it, and has `update_mode` choose between a range and
 * cells. In cell mode the two grid corners and `table_` say what is selected, and the bookmarks
 * may be unrelated to them. During a drag `kept_` holds the selected ends while `ends_` follows
 * the drop point, so code that wants the selection reads `selected_ends()`. Repainting reads the
 * current state, so an old selection has to be invalidated before it is cleared.
 */
#include "richtext/editing/selection.h"

#include "richtext/document/range_cover.h"
#include "richtext/document/text/text_block.h"
#include "richtext/editing/editor.h"

namespace richtext {
namespace {

gfx::span ordered(int a, int b) {
    return {std::min(a, b), std::max(a, b)};
}

// The lower limit is applied last, so that a table without rows or columns gives 0 and not -1.
grid_place limited(grid_place place, const table_element& table) {
    return {std::max(std::min(place.row, table.row_count() - 1), 0),
            std::max(std::min(place.column, table.column_count() - 1), 0)};
}

/// The slots of the table that a position in it stands for: those of a cell, or one at an edge.
struct grid_area {
    gfx::span rows, columns;
};

// The position must lie in the table: on the table itself, on one of its rows, or at any depth
// inside a cell. Otherwise the climb below runs out of parents.
grid_area area_of(const bookmark& position, const table_element& table) {
    // These matter only for a position on the table or a row, which has no cell of its own: its
    // start counts as the first slot, anything else as the last.
    const int edge_row = position.at_start() ? 0 : table.row_count() - 1;
    const int edge_column = position.at_start() ? 0 : table.column_count() - 1;
    const element* part = position.element;
    if (part == &table)
        return {{edge_row, edge_row}, {edge_column, edge_column}};
    if (part->parent() == &table)
        return {{part->index(), part->index()}, {edge_column, edge_column}};
    // Stops at the element two levels below the table, which is its cell. From inside a nested
    // table this climbs past the inner cells to the outer one.
    while (part->parent()->parent() != &table)
        part = part->parent();
    return {part->as<cell_element>()->rows(), part->as<cell_element>()->columns()};
}

/// Along one axis, the end that lies further on reaches to the end of its span. Answers the anchor's, then the caret's.
std::pair<int, int> corners_of(gfx::span anchor, gfx::span caret) {
    // With the anchor in 0 to 0 and the caret in 1 to 2 this gives 0 and 2; the other way round, 2
    // and 0. Equal starts take the second form, so two ends in one cell that spans 1 to 2 give 2
    // and 1, which still covers it.
    return anchor.first < caret.first ? std::pair(anchor.first, caret.last) : std::pair(anchor.last, caret.first);
}

/// Past the character at a position, into the element that starts there, or out of the one that ends there.
bookmark step_after(const bookmark& position) {
    // The end of an element is left by naming the place after it in its parent.
    if (position.at_end())
        return {position.element->parent(), position.element->index() + 1};
    caret_walker walker(position);
    return position.has_char() ? walker.next_caret_position() : walker.next();
}

/// With the embedded objects between the two offsets, which may float beyond the block.
gfx::rect text_bounds(const text_block& block, int from, int to) {
    gfx::rect bounds = block.document_content_rect();
    // A negative `to` would become a huge unsigned length and take in the whole text, so it counts
    // as 0.
    const std::wstring_view text = block.text().substr(0, std::max(to, 0));
    for (auto at = text.find(object_char, from); at != text.npos; at = text.find(object_char, at + 1)) {
        if (const element* object = block.element_at(static_cast<int>(at)))
            bounds |= object->document_content_rect();
    }
    return bounds;
}

// Joins the cover's three parts: the block where the range begins, the block where it ends, and
// the runs of whole children between them.
gfx::rect range_bounds(const bookmark& start, const bookmark& end) {
    const range_cover cover = cover_of(start, end);
    gfx::rect bounds = start.is_attached() ? start.element->document_content_rect() : gfx::rect();
    // When the range begins and ends in the same block, the text stops at the tail's offset, and
    // the tail is not added a second time.
    if (cover.head)
        bounds |= text_bounds(*cover.head, cover.head_offset,
                              cover.head == cover.tail ? cover.tail_offset : cover.head->length());
    if (cover.tail && cover.tail != cover.head)
        bounds |= text_bounds(*cover.tail, 0, cover.tail_offset);

    const auto add = [&](element& node) {
        const text_block* block = node.as<text_block>();
        bounds |= block ? text_bounds(*block, 0, block->length()) : node.document_content_rect();
        return false;
    };
    for (const auto& [parent, from, to] : cover.spans) {
        for (int index = from; index < to; ++index) {
            // Visits the whole subtree, because an object in a nested block may float outside the
            // rectangle of the child that holds it.
            if (element* child = parent->child_at(index))
                child->visit(add);
        }
    }
    return bounds;
}

} // namespace

bookmark first_caret_stop(document& whole) {
    caret_walker walker;
    walker.walk_document(whole);
    return walker.next_caret_position();
}

bookmark last_caret_stop(document& whole) {
    caret_walker walker;
    walker.walk_document(whole);
    walker.to_end();
    return walker.prev_caret_position();
}

namespace {

/// The position when it passes `is_wanted`, else the nearest that does, first the way that `lean` says.
bookmark stop_near(const bookmark& position, caret_lean lean, bool (bookmark::*is_wanted)() const,
                   bookmark (caret_walker::*next)(), bookmark (caret_walker::*prev)()) {
    if (!position.is_attached() || (position.*is_wanted)() || lean == caret_lean::as_given)
        return position;
    // `nearest` goes forward from a start and backward from elsewhere; the second attempt turns
    // round, so `lean` sets the order and excludes neither direction.
    bool forward = lean == caret_lean::forward || (lean == caret_lean::nearest && position.at_start());
    for (int attempt = 0; attempt < 2; ++attempt, forward = !forward) {
        // Each attempt has its own walker, so that the second one sets out from the given position
        // and not from where the first gave up.
        caret_walker walker(position);
        if (const bookmark found = (walker.*(forward ? next : prev))(); found.element)
            return found;
    }
    return position;
}

} // namespace

bookmark text_stop_near(const bookmark& position, caret_lean lean) {
    return stop_near(position, lean, &bookmark::is_text_stop, &caret_walker::next_text_position,
                     &caret_walker::prev_text_position);
}

bookmark resting_stop_near(const bookmark& position, caret_lean lean) {
    return stop_near(position, lean, &bookmark::is_resting_stop, &caret_walker::next_resting_position,
                     &caret_walker::prev_resting_position);
}

// The ends

namespace {

/// A row's end stands for the end of the row's last cell: an end there, with the other in that cell, moves to the end
/// of the cell's text, so that the two select text. Answers whether it moved.
bool as_text_of_last_cell(bookmark& end, const bookmark& other) {
    if (!end.is_attached() || !end.at_row_end() || !other.is_attached())
        return false;
    // The search may leave the row when its last cell offers no text stop. The climb then finds no
    // ancestor directly under this row, and the end stays where it was.
    const bookmark text = text_stop_near(end, caret_lean::backward);
    const element* cell = text.is_text_stop() ? text.element.get() : nullptr;
    while (cell && cell->parent() != end.element)
        cell = cell->parent();
    if (!cell || !other.element->is_inside(*cell, true))
        return false;
    end = text;
    return true;
}

} // namespace

// A cell selection that wholly contains no cell falls back to the table's own start, as `end()`
// does to its end.
bookmark selection::start() const {
    if (mode_ == selection_mode::cells) {
        const element_list cells = selected_cells();
        return cells.empty() ? table_->start_position() : cells.front()->start_position();
    }
    // While dragging these are the kept ends, so the range stays that of the dragged content and
    // not of the drop point.
    const ends& range = selected_ends();
    return empty() ? ends_.caret : range.anchor_first ? range.anchor : range.caret;
}

bookmark selection::end() const {
    if (mode_ == selection_mode::cells) {
        const element_list cells = selected_cells();
        return cells.empty() ? table_->end_position() : cells.back()->end_position();
    }
    const ends& range = selected_ends();
    return empty() ? ends_.caret : range.anchor_first ? range.caret : range.anchor;
}

caret_walker selection::walker() const {
    caret_walker result;
    // The order of the cases matters: the checks for whole rows and columns read `table_`, which
    // is set only once a range and an empty selection are ruled out.
    if (mode_ == selection_mode::range) {
        result.set_range(start(), end());
    } else if (empty()) {
        result.set_range(ends_.caret, step_after(ends_.caret));
    } else if (has_whole_rows() && has_whole_columns()) {
        // A fully selected grid is walked as one range from the table's start to its end, not as a
        // list of cells.
        result.set_range(table_->start_position(), table_->end_position());
    } else if (element_list cells = selected_cells(); cells.size() == 1) {
        // A single cell is walked as a range that begins in its first child, so the cell must have
        // one.
        result.set_range(cells.front()->child_at(0)->start_position(), cells.front()->end_position());
    } else {
        result.set_cell_list(std::move(cells));
    }
    return result;
}

void selection::set_caret(bookmark position, bool extend, caret_lean lean, bool at_line_end) {
    if (!position.is_attached())
        return;
    const text_block* block = at_line_end ? position.element->as<text_block>() : nullptr;
    // Remembered only where a line really wraps at the offset. The comparisons further down drop
    // the line end flag if the search for a stop moved the caret elsewhere.
    const bookmark given = block && block->is_line_seam(position.offset) ? position : bookmark();
    if (!position.is_caret_stop()) {
        const bookmark before = caret_walker(position).prev_caret_position();
        position = before.element ? before : first_caret_stop(*position.element->document());
    }
    position = resting_stop_near(position, lean);

    // A drag moves the caret alone: the mode, the table and the kept ends stay, so what is being
    // dragged remains selected. The old caret is repainted before its position is lost.
    if (is_dragged() && !extend) {
        invalidate_caret();
        ends_.caret = std::move(position);
        ends_.caret_at_line_end = given.element && ends_.caret == given;
    } else {
        // Must precede `clear()`, which resets the mode and the table that the old rectangle is
        // computed from.
        if (!empty())
            invalidate();
        clear();
        if (!extend)
            ends_.anchor = {};
        else if (!ends_.anchor.is_attached())
            ends_.anchor = ends_.caret;
        ends_.caret = std::move(position);
        // At most one end is moved into the last cell's text. Without this, selecting from inside
        // that cell to the row's end would have the row as common ancestor and turn into a cell
        // selection.
        if (extend && !as_text_of_last_cell(ends_.anchor, ends_.caret))
            as_text_of_last_cell(ends_.caret, ends_.anchor);
        ends_.caret_at_line_end = given.element && ends_.caret == given;
        update_mode();
        if (!empty())
            invalidate();
    }

    state_ = editor_.is_editable() ? caret_state::visible : caret_state::hidden;
    update_caret_rect();
    if (editor_.is_editable()) {
        // Setting the timer anew on each move lets a caret that has just moved start out visible.
        editor_.set_timer(caret_blink_timer, GetCaretBlinkTime());
        invalidate_caret();
    }
    editor_.selection_changed();
}

void selection::clear() {
    if (state_ != caret_state::none && editor_.is_editable()) {
        invalidate_caret();
        editor_.set_timer(caret_blink_timer, 0);
    }
    // `ends_` and `kept_` are left alone, so a later extension can still start from the old caret,
    // and a drag goes on.
    mode_ = selection_mode::none;
    state_ = caret_state::none;
    table_.release();
}

void selection::drop() {
    clear();
    ends_ = {};
    kept_.reset();
}

// With 4 characters taken out at 3, an offset of 10 becomes 6, one of 5 lands on 3, and those up
// to 3 stay. Ends in other elements are not touched.
void selection::close_gap(const bookmark& from, int count) {
    const auto close = [&](ends& range) {
        for (bookmark* position : {&range.anchor, &range.caret}) {
            if (position->element == from.element && position->offset > from.offset) {
                position->offset = std::max(position->offset - count, from.offset);
                // A caret that moved no longer stands at the known wrap, so its flag goes; moving
                // the anchor leaves the flag as it is.
                range.caret_at_line_end &= position != &range.caret;
            }
        }
    };
    close(ends_);
    if (kept_)
        close(*kept_);
    // A range whose whole text was taken out has two equal ends, and becomes a plain caret.
    if (mode_ == selection_mode::range && selected_ends().anchor == selected_ends().caret)
        mode_ = selection_mode::none;
}

// Relies on `clear()` having set the mode to none, since a missing anchor or equal ends return
// without touching it.
void selection::update_mode() {
    const bookmark &anchor = ends_.anchor, &caret = ends_.caret;
    if (!caret.is_attached() || !anchor.is_attached() || anchor == caret)
        return;
    mode_ = selection_mode::range;
    ends_.anchor_first = anchor.is_before(caret);

    element* common = element::common_ancestor(*anchor.element, *caret.element);
    // Ends within one cell meet in that cell or below it and stay a range. Meeting in a row or
    // table means that they lie in different cells or at an edge. A read-only editor keeps the
    // range even then.
    const bool crosses_cells = common && (common->kind() == element_kind::table || common->kind() == element_kind::row);
    if (crosses_cells && editor_.is_editable())
        compute_cells(*common->ancestor_of_kind(element_kind::table)->as<table_element>());
}

// Cells

void selection::compute_cells(table_element& table) {
    const grid_area anchor = area_of(ends_.anchor, table), caret = area_of(ends_.caret, table);
    std::tie(anchor_cell_.row, caret_cell_.row) = corners_of(anchor.rows, caret.rows);
    std::tie(anchor_cell_.column, caret_cell_.column) = corners_of(anchor.columns, caret.columns);
    table_ = &table;
    mode_ = selection_mode::cells;
}

// The bookmarks and the caret's state stay as they were. The table and mode are set before
// `invalidate()`, which computes the new rectangle from them.
void selection::set_cells(table_element& table, grid_place anchor, grid_place caret) {
    anchor_cell_ = limited(anchor, table);
    caret_cell_ = limited(caret, table);
    table_ = &table;
    mode_ = selection_mode::cells;
    invalidate();
    editor_.selection_changed();
}

gfx::span selection::row_range() const {
    // The caret's corner may lie before the anchor's, as when selecting upwards, so the two are
    // sorted first.
    return ordered(anchor_cell_.row, caret_cell_.row);
}

gfx::span selection::column_range() const {
    return ordered(anchor_cell_.column, caret_cell_.column);
}

element_list selection::selected_cells() const {
    return table_ ? table_->cells_in_range(row_range(), column_range()) : element_list();
}

bool selection::contains_cell(const cell_element& cell) const {
    // A cell that spans columns 1 to 2 is not contained in a selection of columns 0 to 1, although
    // they overlap.
    return table_ && cell.table() == table_ &&
           gfx::rect::from_spans(column_range(), row_range())
               .contains(gfx::rect::from_spans(cell.columns(), cell.rows()));
}

// Painting

gfx::rect selection::bounding_rect() const {
    // `table_origin` is added because the table answers in its own coordinates, while callers
    // expect those of the document.
    if (mode_ == selection_mode::cells)
        return table_->cells_rect(row_range(), column_range()) + table_->document_origin();
    return empty() ? caret_rect_ : range_bounds(start(), end());
}

void selection::update_caret_rect() {
    if (state_ == caret_state::none)
        return;
    const bookmark& caret = ends_.caret;
    if (!caret.is_attached())
        caret_rect_ = {};
    else if (const text_block* block = ends_.caret_at_line_end ? caret.element->as<text_block>() : nullptr)
        caret_rect_ = block->line_end_caret_rect(caret.offset);
    else
        caret_rect_ = caret.element->caret_rect(caret.offset);
}

void selection::invalidate_caret() const {
    gfx::rect area = caret_rect_;
    // A caret without height, such as the empty rectangle of a detached one, is given some, so
    // that the area to repaint is not empty.
    if (area.height() == 0)
        area.bottom = area.top + 1;
    editor_.invalidate_document_rect(area);
    if (ends_.caret.format_word().is_object())
        editor_.invalidate_document_rect(ends_.caret.element->document()->object_rect_at(ends_.caret));
}

void selection::invalidate() const {
    if (!empty()) {
        editor_.invalidate_document_rect(bounding_rect());
    } else if (const bookmark& caret = ends_.caret; caret.is_attached()) {
        // The caret's block is repainted over the full width of the content. The spans include
        // their last value, so a width of 800 gives 0 to 799.
        const gfx::span columns = {0, caret.element->document()->content_size().width - 1};
        editor_.invalidate_document_rect(gfx::rect::from_spans(columns, caret.element->document_content_rect().rows()));
    }
}

void selection::blink() {
    // A tick that arrives after the caret was cleared or hidden must not bring it back.
    if (state_ == caret_state::none)
        return;
    state_ = state_ == caret_state::visible ? caret_state::hidden : caret_state::visible;
    invalidate_caret();
}

void selection::hide_caret() {
    state_ = caret_state::none;
    invalidate_caret();
}

void selection::paint_caret(gfx::graphics& surface) const {
    // The drop point of a drag is shown even without focus. `blink()` flips the state without
    // asking whether the editor can be edited, so that is checked here.
    const bool is_shown = state_ == caret_state::visible && (!focus_lost_ || is_dragged()) && editor_.is_editable();
    if (is_shown && mode_ != selection_mode::cells && ends_.caret.is_attached())
        ends_.caret.element->draw_caret(surface, caret_rect_, ends_.caret.offset);
}

} // namespace richtext
