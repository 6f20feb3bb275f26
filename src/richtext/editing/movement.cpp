#include "richtext/editing/movement.h"

#include "richtext/document/text/text_block.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/typing.h"

namespace richtext {
namespace {

/// Repaints the frames when the caret has gone from one framed object to another during its life.
class frame_watch {
public:
    explicit frame_watch(editor& target) : editor_(target), before_(framed_object(target)) {}
    frame_watch(const frame_watch&) = delete;
    frame_watch& operator=(const frame_watch&) = delete;

    ~frame_watch() {
        element* after = framed_object(editor_);
        if (after == before_)
            return;
        for (const element* framed : {before_.get(), after}) {
            if (framed && framed != editor_.root() && framed->is_attached())
                editor_.invalidate_document_rect(
                    framed->document_border_rect().inflated(frame_thickness, frame_thickness));
        }
    }

private:
    editor& editor_;
    tool::handle<element> before_;
};

// Along the text

bool on_word_char(const caret_walker& walker) {
    return walker.position().has_char() && is_word_char(walker.character());
}

bookmark word_after(caret_walker& walker) {
    if (!walker.position().has_char())
        return walker.next_char_position();
    while (on_word_char(walker))
        walker.next();
    while (walker.position().has_char() && !on_word_char(walker))
        walker.next();
    return walker.position();
}

bookmark word_before(caret_walker& walker) {
    const bookmark from = walker.position();
    if (!from.element->accepts_text() || from.element->is_empty())
        return walker.prev_char_position();
    while (walker.prev().has_char() && !on_word_char(walker)) {
    }
    if (!walker.position().has_char())
        return walker.prev_caret_position();
    while (on_word_char(walker))
        walker.prev();
    return walker.next();
}

} // namespace

bookmark word_edge(const bookmark& from, bool forward) {
    caret_walker walker(from);
    return forward ? word_after(walker) : word_before(walker);
}

namespace {

// Lines

/// The line of a place where the caret stands, in the element's coordinates.
gfx::rect line_of(const position_hit& place) {
    const element& at = *place.position.element;
    const text_block* block = place.after ? at.as<text_block>() : nullptr;
    return block ? block->line_end_line_rect(place.position.offset) : at.line_rect(place.position.offset);
}

/// The rows of the place's line, in document coordinates.
gfx::span line_rows(const position_hit& place) {
    return (line_of(place) + place.position.element->document_origin()).rows();
}

/// The first or the last place on the line of `from`. Where the line wraps without a blank, its end is the start of
/// the next line, where the caret then stands at the end of the line before.
position_hit line_edge(caret_walker& walker, const position_hit& from, bool forward) {
    bookmark edge = from.position;
    const gfx::rect line = line_of(from);
    const auto on_line = [&](const bookmark& position) {
        return position.element == edge.element && position.element->line_rect(position.offset) == line;
    };
    while (on_line(forward ? walker.next_caret_position() : walker.prev_caret_position()))
        edge = walker.position();
    const bookmark& beyond = walker.position();
    const text_block* block = beyond.element == edge.element ? edge.element->as<text_block>() : nullptr;
    if (forward && block && block->is_line_seam(beyond.offset) && block->line_end_line_rect(beyond.offset) == line)
        return {beyond, true};
    return edge == from.position ? from : position_hit{edge};
}

bookmark cell_edge(caret_walker& walker, bool forward) {
    forward ? walker.next_caret_position() : walker.prev_caret_position();
    for (; walker.is_valid(); forward ? walker.next() : walker.prev()) {
        const bookmark& position = walker.position();
        if (!(forward ? position.at_end() : position.at_start()))
            continue;
        if (position.element->kind() == element_kind::row)
            return position;
        if (position.element->kind() == element_kind::cell)
            return forward ? walker.prev_caret_position() : walker.next_caret_position();
    }
    return {};
}

// Up and down

/// Where the caret comes to rest for the point: the caret stop there, moved on as placing the caret moves it, so that a
/// probe beside a table row judges the line of the cell that it leads to. Empty where the point gives no caret stop,
/// and at the end of the row that holds `from`: that row's box reaches below the lines of its cells, but its end is no
/// line of its own to a move from inside it.
position_hit resting_at(document& whole, gfx::point point, const bookmark& from) {
    const position_hit hit = whole.position_at_point(point);
    const bookmark rest =
        hit.position.is_caret_stop() ? resting_stop_near(hit.position, caret_lean::nearest) : bookmark();
    if (rest.at_row_end() && from.element->is_inside(*rest.element, true))
        return {};
    return {rest, hit.after && rest == hit.position};
}

/// The first line above that of `from` that column `x` meets, from `distance` rows up on.
position_hit probe_up(document& whole, const position_hit& from, int x, int distance) {
    const int top = line_rows(from).first;
    for (int y = std::max(top - distance, 0); y >= 0; --y) {
        const position_hit hit = resting_at(whole, {x, y}, from.position);
        if (!hit.position.element || line_rows(hit).first >= top)
            continue;
        const position_hit in_line = resting_at(whole, {x, line_rows(hit).last - 1}, from.position);
        return in_line.position.element && line_rows(in_line).first < top ? in_line : hit;
    }
    return {first_caret_stop(whole)};
}

position_hit probe_down(document& whole, const position_hit& from, int x, int distance) {
    const int below = line_rows(from).last + 1, height = whole.content_size().height;
    for (int y = below + std::min(distance, height - 1 - below); y >= 0 && y < height; ++y) {
        const position_hit hit = resting_at(whole, {x, y}, from.position);
        if (hit.position.element && line_rows(hit).last > below)
            return hit;
    }
    return {last_caret_stop(whole)};
}

bool is_vertical(caret_move move) {
    return move >= caret_move::line_up && move <= caret_move::page_down;
}

/// Where a step along the text heads, which is where it looks for text when it lands where there is none. A line or
/// a page step has found its line already, and stays in it.
caret_lean lean_of(caret_move move) {
    switch (move) {
    case caret_move::right:
    case caret_move::word_right:
    case caret_move::cell_end: return caret_lean::forward;
    case caret_move::left:
    case caret_move::word_left:
    case caret_move::cell_start: return caret_lean::backward;
    default: return caret_lean::nearest;
    }
}

/// Where a move leads, and whether the caret stands there at the end of the line before; empty when it leads nowhere.
position_hit destination_of(const editor& source, caret_move move, bool extend) {
    document& whole = *source.document();
    const selection& current = source.selection();
    if (move == caret_move::document_start)
        return {first_caret_stop(whole)};
    if (move == caret_move::document_end)
        return {last_caret_stop(whole)};
    if (!extend && !current.empty() && (move == caret_move::right || move == caret_move::left))
        return {move == caret_move::right ? current.end() : current.start()};

    // Cells may be selected without a caret.
    caret_walker walker(current.caret_bookmark().is_attached() ? current.caret_bookmark() : current.start());
    if (walker.is_valid() && !walker.position().is_caret_stop())
        walker.next_caret_position();
    if (!walker.is_valid())
        return {};

    const int x = source.desired_x, page = source.view_size().height;
    const position_hit from = {walker.position(),
                               current.is_caret_at_line_end() && walker.position() == current.caret_bookmark()};
    switch (move) {
    case caret_move::right: return {walker.next_caret_position()};
    case caret_move::left: return {walker.prev_caret_position()};
    case caret_move::word_right: return {word_after(walker)};
    case caret_move::word_left: return {word_before(walker)};
    case caret_move::line_start: return line_edge(walker, from, false);
    case caret_move::line_end: return line_edge(walker, from, true);
    case caret_move::line_up: return probe_up(whole, from, x, 1);
    case caret_move::line_down: return probe_down(whole, from, x, 1);
    case caret_move::page_up: return probe_up(whole, from, x, page);
    case caret_move::page_down: return probe_down(whole, from, x, page);
    case caret_move::cell_end: return {cell_edge(walker, true)};
    case caret_move::cell_start: return {cell_edge(walker, false)};
    default: return from;
    }
}

/// The arrows, alone or with Ctrl: Shift with them extends over the text of the caret's cell first.
bool keeps_to_cell(caret_move move) {
    return move == caret_move::right || move == caret_move::left || move == caret_move::word_right ||
           move == caret_move::word_left || move == caret_move::line_up || move == caret_move::line_down;
}

/// The innermost cell that holds the caret's text and the anchor, when something is selected; null when there is none.
element* cell_of_selected_text(const selection& current) {
    const bookmark &caret = current.caret_bookmark(), &anchor = current.anchor_bookmark();
    element* cell = caret.is_text_stop() ? caret.element->ancestor_of_kind(element_kind::cell) : nullptr;
    if (current.empty())
        return cell;
    if (current.mode() != selection_mode::range || !anchor.is_attached())
        return nullptr;
    while (cell && !anchor.element->is_inside(*cell, true))
        cell = cell->parent() ? cell->parent()->ancestor_of_kind(element_kind::cell) : nullptr;
    return cell;
}

/// An extension from the text of a cell, where nothing or only text of that cell is selected, that would leave the
/// cell goes to the cell's edge; only a step up or down from that edge goes on into the cells beside it. A selection
/// that comes into the cell from outside goes on as it is.
bookmark extension_in_cell(const selection& current, const bookmark& to) {
    element* cell = cell_of_selected_text(current);
    if (!cell || !to.is_attached() || to.element->is_inside(*cell, true))
        return to;
    const bool forward = current.caret_bookmark().is_before(to);
    return forward ? text_stop_near(cell->end_position(), caret_lean::backward)
                   : text_stop_near(cell->start_position(), caret_lean::forward);
}

/// Grows or shrinks a cell selection by a column or a row. False for a move that is no such step.
bool move_caret_cell(editor& target, caret_move move) {
    selection& current = target.selection();
    grid_place cell = current.caret_cell();
    switch (move) {
    case caret_move::right: ++cell.column; break;
    case caret_move::left: --cell.column; break;
    case caret_move::line_down: ++cell.row; break;
    case caret_move::line_up: --cell.row; break;
    default: return false;
    }
    current.invalidate();
    current.set_cells(*current.cell_range_table(), current.anchor_cell(), cell);
    const gfx::rect bounds = current.bounding_rect();
    const bool is_forward = move == caret_move::right || move == caret_move::line_down;
    target.ensure_visible({is_forward ? bounds.corner() : bounds.origin(), {1, 1}});
    target.caret_context_changed(false);
    return true;
}

/// The position if it is a caret stop, else the next one, else the last.
bookmark caret_stop_from(const bookmark& position) {
    if (!position.is_attached() || position.is_caret_stop())
        return position;
    const bookmark next = caret_walker(position).next_caret_position();
    return next.element ? next : last_caret_stop(*position.element->document());
}

/// No table at the edge of a container is a trap: a line step from it that finds no line beyond the table's edge, or a
/// step along the text that finds nothing beyond the document's end, where nothing follows the table (or precedes it,
/// going up or left), makes a paragraph there and goes into it.
bool leaves_edge_table(editor& target, caret_move move, const bookmark& from, const position_hit& to) {
    const bool is_line = move == caret_move::line_down || move == caret_move::line_up;
    const bool is_step = move == caret_move::right || move == caret_move::left;
    if ((!is_line && !is_step) || !from.is_attached() || !target.is_editable())
        return false;
    const bool after = move == caret_move::line_down || move == caret_move::right;
    element* table = from.element->ancestor_of_kind(element_kind::table);
    block_element* container = table && table->parent() ? table->parent()->as_container() : nullptr;
    if (!container || table->index() != (after ? container->last_index() : 0))
        return false;
    if (is_step) {
        // Where the step would come to rest where it started, nothing lies beyond.
        const bookmark rest = caret_stop_from(to.position);
        if (rest.is_attached() && resting_stop_near(rest, lean_of(move)) != from)
            return false;
    } else if (to.position.is_attached() && !to.position.element->is_inside(*table, true)) {
        // A place beyond the table where the caret can't rest, such as the end of a quotation or list that the table
        // ends, leads back into it.
        const bookmark rest = resting_stop_near(caret_stop_from(to.position), lean_of(move));
        if (!rest.is_attached() || !rest.element->is_inside(*table, true))
            return false;
    } else if (to.position.is_attached()) {
        // A row's end is no line of its own, and a step to another line inside the table is a step like any other.
        const gfx::span line = line_rows({from}), reached = line_rows(to);
        const bool moves_on = after ? reached.first > line.last : reached.last < line.first;
        if (moves_on && !to.position.at_row_end())
            return false;
    }
    return add_paragraph_beside(target, *table, after);
}

void place_caret(editor& target, const bookmark& position, bool extend, bool at_line_end = false) {
    target.selection().set_caret(position, extend, caret_lean::nearest, at_line_end);
    target.desired_x = target.selection().caret_rect().left;
}

} // namespace

void move_caret(editor& target, caret_move move, bool extend) {
    end_typing(target);
    selection& current = target.selection();
    if (!target.root() || (extend && current.mode() == selection_mode::cells && move_caret_cell(target, move)))
        return;
    // Extending from the end of a row starts from the end of its last cell, whose text goes first; and Home and End
    // there go to the ends of that cell's line, since the row's end has no line of its own.
    const bool on_cell_line = move == caret_move::line_start || move == caret_move::line_end;
    if (const bookmark& caret = current.caret_bookmark(); ((extend && keeps_to_cell(move)) || on_cell_line) &&
                                                          current.empty() && caret.is_attached() && caret.at_row_edge())
        current.set_caret(text_stop_near(caret, caret.at_start() ? caret_lean::forward : caret_lean::backward));
    const bookmark from = current.caret_bookmark();
    const position_hit destination = destination_of(target, move, extend);
    if (!extend && current.empty() && leaves_edge_table(target, move, from, destination))
        return;
    bookmark to = caret_stop_from(destination.position);
    if (extend && keeps_to_cell(move)) {
        const bookmark edge = extension_in_cell(current, to);
        // From the edge itself, a step up or down leaves the cell.
        if (edge != from || !is_vertical(move))
            to = edge;
    }
    if (!to.is_attached())
        return;

    const frame_watch frames(target);
    current.set_caret(to, extend, lean_of(move), destination.after && to == destination.position);
    if (!is_vertical(move))
        target.desired_x = current.caret_rect().left;
    target.ensure_visible(current.caret_rect());
    // A step to the right goes on in the format of the character that it has passed.
    target.take_pending_format(move == caret_move::right && to.element == from.element ? from : to);
}

void caret_to_point(editor& target, gfx::point point, bool extend) {
    end_typing(target);
    if (!target.root())
        return;
    const selection& current = target.selection();
    auto [position, after] = target.document()->position_at_point(point);
    const text_block* block = after && position.element ? position.element->as<text_block>() : nullptr;
    const bool at_line_end = block && block->is_line_seam(position.offset);
    const bool stays = position == current.caret_bookmark() && at_line_end == current.is_caret_at_line_end() &&
                       current.is_placed() && (extend || current.empty());
    if (!position.is_attached() || stays)
        return;

    const frame_watch frames(target);
    place_caret(target, position, extend, at_line_end);
    if (after && position.has_char())
        --position.offset;
    target.take_pending_format(position);
}

void caret_to_bookmark(editor& target, bookmark position) {
    if (!target.root())
        return;
    selection& current = target.selection();
    position = caret_stop_from(position);
    if (!position.is_attached())
        return current.drop();
    if (position == current.caret_bookmark() && current.is_placed())
        return;

    const frame_watch frames(target);
    place_caret(target, position, false);
    target.take_pending_format(position);
}

void caret_after_edit(editor& target, const bookmark& position) {
    target.relayout();
    target.refresh();
    advance_caret(target, position);
}

void advance_caret(editor& target, const bookmark& position) {
    target.selection().release_kept();
    place_caret(target, caret_stop_from(position), false);
    target.ensure_visible(target.selection().caret_rect());
    target.caret_context_changed(false);
}

void select_between(editor& target, bookmark start, bookmark end) {
    const frame_watch frames(target);
    place_caret(target, start, false);
    place_caret(target, end, true);
    target.ensure_visible(target.selection().caret_rect());
    target.take_pending_format(start);
}

namespace {

/// The character whose run a double click selects: the one at the position, or at the end of a block the last one
/// before it, where a row's end stands for the end of its last cell. None where the block or its last line holds no
/// character, since a word of the next block or cell is not under the pointer.
bookmark char_of_word_at(bookmark position) {
    if (position.is_attached() && position.at_row_edge())
        position = text_stop_near(position, position.at_start() ? caret_lean::forward : caret_lean::backward);
    if (position.has_char() || !position.is_attached())
        return position;
    if (const element& block = *position.element;
        block.has_char_at(position.offset - 1) && block.char_at(position.offset - 1) != line_break_char) {
        --position.offset;
        return position;
    }
    caret_walker walker(position);
    walker.next_char_position();
    return walker.is_valid() && walker.position().element == position.element ? walker.position() : bookmark();
}

} // namespace

void select_word_at_caret(editor& target) {
    end_typing(target);
    const bookmark under = char_of_word_at(target.selection().start());
    if (!under.has_char())
        return;

    bookmark start = under, end = start;
    const element& block = *start.element;
    const unsigned wanted = separator_class(start.char_at());
    const auto belongs = [&](int offset) {
        return block.has_char_at(offset) && separator_class(block.char_at(offset)) == wanted;
    };
    while (belongs(start.offset - 1))
        --start.offset;
    while (belongs(end.offset))
        ++end.offset;
    select_between(target, start, end);
}

void select_cells(editor& target, table_element& table, grid_place anchor, grid_place caret) {
    remove_composition(target);
    target.selection().invalidate();
    target.selection().set_cells(table, anchor, caret);
    target.caret_context_changed(false);
}

void select_table_row(editor& target, table_element& table, int row, bool extend) {
    const selection& current = target.selection();
    const int anchor = extend && current.cell_range_table() == &table ? current.anchor_cell().row : row;
    select_cells(target, table, {anchor, table.column_count() - 1}, {row, 0});
}

void select_table_column(editor& target, table_element& table, int column, bool extend) {
    const selection& current = target.selection();
    const int anchor = extend && current.cell_range_table() == &table ? current.anchor_cell().column : column;
    select_cells(target, table, {table.row_count() - 1, anchor}, {0, column});
}

} // namespace richtext
