/*
 * Works out where the caret would go for moves by character, word, line or distance, and which
 * word it stands in. The methods start from the caret of the selection or from the ends of the
 * root, and return places without moving the selection themselves. Horizontal moves step a
 * position_walker through the root, while vertical ones probe the layout row by row at a fixed x.
 * An empty bookmark or range means that no place was found.
 */
#include "builtin_behaviors/selection/caret_navigator.h"

#include "dom/text/line_break_class.h"

namespace behavior {
namespace {

bool is_stop(const dom::bookmark& place) {
    // An empty bookmark has no element, so it must be ruled out first.
    return place && place.element->is_caret_stop(place.offset);
}

bool is_in_word(const dom::bookmark& place) {
    return place.is_char_position() && view::is_word_char(place.char_at());
}

bool is_between_words(const dom::bookmark& place) {
    // Not the plain opposite of is_in_word: where there is no character both are false, so loops
    // on either test end at element boundaries and at the end of the content.
    return place.is_char_position() && !is_in_word(place);
}

const dom::bookmark& step_to_stop(dom::position_walker& walker, bool forward) {
    return forward ? walker.next_stop() : walker.prev_stop();
}

} // namespace

dom::bookmark caret_navigator::first_stop() const {
    return stop_at_or_after({&root_, 0});
}

dom::bookmark caret_navigator::last_stop() const {
    return stop_at_or_before(root_.end_bookmark());
}

dom::bookmark caret_navigator::stop_at_or_after(const dom::bookmark& place) const {
    return is_stop(place) ? place : walker_at(place).next_stop();
}

dom::bookmark caret_navigator::stop_at_or_before(const dom::bookmark& place) const {
    return is_stop(place) ? place : walker_at(place).prev_stop();
}

dom::bookmark caret_navigator::adjacent_stop(bool forward) const {
    dom::position_walker walker = walker_at(selection_.caret());
    return step_to_stop(walker, forward);
}

dom::bookmark caret_navigator::next_word() const {
    dom::position_walker walker = walker_at(selection_.caret());
    if (!walker.position().is_char_position())
        return walker.next_char();
    // In "ab, cd" with the caret before "a", the first loop stops at the comma and the second at
    // "c", the start of the next word.
    while (is_in_word(walker.position()))
        walker.next();
    while (is_between_words(walker.position()))
        walker.next();
    return walker.position();
}

dom::bookmark caret_navigator::previous_word() const {
    dom::position_walker walker = walker_at(selection_.caret());
    // The walker moves before each test, so a caret at the start of a word goes on to the word
    // before. From "c" in "ab, cd" it passes the blank and the comma, reaches "b" and returns the
    // place of "a".
    while (is_between_words(walker.prev())) {
    }
    if (is_in_word(walker.position()))
        return start_of_word_before(walker.position());
    const dom::bookmark stop = stop_at_or_before(walker.position());
    return stop ? stop : first_stop();
}

dom::bookmark caret_navigator::line_end(bool forward) const {
    dom::bookmark last = selection_.caret();
    // The caret must have an element here. Stops belong to the same line as long as their line
    // rectangles are equal.
    const gfx::rect line = last.element->line_rect_at(last);
    dom::position_walker walker = walker_at(last);
    while (const dom::bookmark& next = step_to_stop(walker, forward)) {
        if (next.element->line_rect_at(next) != line)
            break;
        last = next;
    }
    return last;
}

dom::bookmark caret_navigator::other_line(bool down, int distance, int x) const {
    const dom::bookmark& caret = selection_.caret();
    const dom::bookmark from = down ? stop_at_or_after(caret) : stop_at_or_before(caret);
    if (!from)
        return {};
    gfx::span line = line_rows(from);
    if (from != caret) {
        // The caret is between lines, and the neighbouring line is itself a candidate.
        const int shift = down ? -distance : distance;
        line = {line.first + shift, line.last + shift};
    }

    const int last_row = std::max(root_.scroll_info(view_).extent.bottom, root_.height() - 1);
    // For a line at rows 40 to 59 and a distance of 100, the search starts at row 160 going down
    // and at row 0 going up, within the bounds of the content.
    int row = down ? std::min(line.last + 1 + distance, last_row) : std::max(line.first - distance, 0);
    for (; row >= 0 && row <= last_row; row += down ? 1 : -1) {
        const dom::bookmark found = place_at(x, row);
        if (!is_stop(found))
            continue;
        const gfx::span rows = line_rows(found);
        if (down && rows.last > line.last)
            return found;
        if (!down && rows.first < line.first)
            return place_at(x, rows.last - 1);
        // The line that was hit is not far enough, so the rest of its rows are skipped. Going down
        // from row 45 of a line at 40 to 59, the next probe is at 60.
        if (rows.contains(row))
            row = down ? rows.last : rows.first;
    }
    // With no further line in that direction, the caret goes to the very end or start.
    return down ? last_stop() : first_stop();
}

dom::bookmark_range caret_navigator::word() const {
    dom::position_walker walker = walker_at(selection_.caret());
    if (!walker.position().is_char_position())
        walker.prev_char();
    // A caret behind a word or in the gap after it takes the word before: in "ab, cd" a caret at
    // the comma yields "ab".
    while (is_between_words(walker.position()))
        walker.prev();
    if (!is_in_word(walker.position()))
        return {};
    const dom::bookmark first = start_of_word_before(walker.position());
    while (is_in_word(walker.next())) {
    }
    return {first, stop_at_or_after(walker.position())};
}

dom::position_walker caret_navigator::walker_at(const dom::bookmark& place) const {
    // With its boundaries, since the closing of a root that holds text is a caret stop.
    dom::position_walker walker(root_, true);
    walker.set_position(place);
    return walker;
}

dom::bookmark caret_navigator::start_of_word_before(const dom::bookmark& place) const {
    dom::bookmark first = place;
    // The given place must be in a word. It is itself the result when no word character comes
    // before it.
    for (dom::position_walker walker = walker_at(place); is_in_word(walker.prev());)
        first = walker.position();
    return first;
}

/// In the root's content coordinates.
gfx::span caret_navigator::line_rows(const dom::bookmark& place) const {
    dom::element& holder = *place.element;
    const gfx::point origin =
        &holder == &root_ ? gfx::point{} : holder.position_in_view() - selection_.content_origin();
    // Takes the line's offset within its element and adds the element's place in the content, so
    // that the rows fit those that place_at expects.
    return (holder.line_rect_at(place) - holder.position_in_document() + origin).rows();
}

dom::bookmark caret_navigator::place_at(int x, int row) const {
    // The row is counted from the top of the content, but x is already a view coordinate, so only
    // the row is shifted.
    const gfx::point in_view{x, selection_.content_origin().y + row};
    return root_.find_positioned_at(view_, in_view - root_.position_in_view());
}

} // namespace behavior
