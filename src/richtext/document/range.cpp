/*
 * Walks a document position by position, either between two bookmarks or through a list of cells
 * one after another. The empty bookmark tells the caller that the walk is over. The cell walk runs
 * a bookmark walk over the cell at current_, so next() and prev() need a position that belongs to
 * that cell.
 */
#include "richtext/document/range.h"

namespace richtext {

bookmark bookmark_range::next(bookmark position) {
    if (!position.is_attached() || position == end_)
        return {};
    if (position.at_end()) {
        // An element that is done is left for the place just after it: the end of child 2 becomes
        // offset 3 in the parent.
        position = position.element->position_in_parent();
        ++position.offset;
    } else {
        position.element->step_forward(position);
    }
    // Reaching the end gives the empty bookmark, so the end is never visited, whereas prev() does
    // give the start.
    return position.element && position != end_ ? position : bookmark();
}

bookmark bookmark_range::prev(bookmark position) {
    if (!position.is_attached() || position == start_)
        return {};
    if (position.at_start())
        position = position.element->position_in_parent();
    else
        position.element->step_backward(position);
    return position.element ? position : bookmark();
}

element* bookmark_range::common_ancestor() const {
    return start_.element && end_.element ? element::common_ancestor(*start_.element, *end_.element) : nullptr;
}

element_range::element_range(element& root, bookmark start_mark, bookmark end_mark)
    : bookmark_range({&root, 0}, root.end_position()), root_(&root), start_mark_(std::move(start_mark)),
      end_mark_(std::move(end_mark)) {}

bookmark_range cell_list_range::current_range() const {
    element& cell = *cells_[current_];
    // The end lies in the parent, just past the cell, since a walk leaves out its end and would
    // otherwise miss the cell's own end position.
    return {cell.start_position(), cell.parent() ? bookmark{cell.parent(), cell.index() + 1} : cell.end_position()};
}

bookmark cell_list_range::start() {
    current_ = 0;
    return current_range().start();
}

bookmark cell_list_range::end() {
    current_ = cells_.size() - 1;
    return current_range().end();
}

bookmark cell_list_range::next(bookmark position) {
    if (!position.element)
        return {};
    position = current_range().next(std::move(position));
    // An empty result here means only that this cell is done, unless it is the last.
    if (position.element || current_ + 1 == cells_.size())
        return position;
    return cells_[++current_]->start_position();
}

bookmark cell_list_range::prev(bookmark position) {
    if (!position.element)
        return {};
    position = current_range().prev(std::move(position));
    if (position.element || current_ == 0)
        return position;
    --current_;
    return current_range().end();
}

element* cell_list_range::common_ancestor() const {
    return cells_.front()->ancestor_of_kind(element_kind::table);
}

} // namespace richtext
