#include "dom/bookmark.h"

#include "dom/text/line_break_class.h"

namespace dom {

bookmark element::start_bookmark() {
    return {this, bookmark::opening};
}

bookmark element::end_bookmark() {
    return {this, last_position() + 1};
}

bookmark element::after_bookmark() {
    return parent ? bookmark{parent, parent->index_of_child(*this) + 1} : bookmark();
}

bookmark element::bookmark_in_parent() {
    return parent ? parent->bookmark_of_child(*this) : bookmark();
}

bookmark element::bookmark_of_child(const element& child) {
    return {this, index_of_child(child)};
}

element* element::child_at_position(int offset) const {
    return element::child_at(offset);
}

bool element::step_forward(bookmark& place) {
    place = {this, place.offset + 1};
    return place.offset <= last_position() + 1;
}

bool element::step_back(bookmark& place) {
    place = {this, place.offset - 1};
    return place.offset >= 0;
}

bool element::to_first_position(bookmark& place) {
    place = {this, 0};
    return true;
}

bool element::to_last_position(bookmark& place) {
    place = end_bookmark();
    return true;
}

bookmark element::find_positioned_at(view::view&, gfx::point) {
    return {this, 0};
}

gfx::rect element::caret_rect(view::view&, const bookmark&) {
    return ink_box_in_parent();
}

gfx::rect element::line_rect_at(const bookmark&) {
    return content_box_in_document();
}

bookmark bookmark::next_in_tree() const {
    if (!element)
        return {};
    if (dom::element* child = element->child_at_position(offset))
        return child->start_bookmark();
    if (!is_closing())
        return {element, offset + 1};

    // A child whose placeholder a `content` text has replaced lies nowhere in its parent.
    const bookmark after = element->after_bookmark();
    return after && after.offset == 0 ? after.element->end_bookmark() : after;
}

bookmark bookmark::previous_in_tree() const {
    if (!element)
        return {};
    if (offset <= opening)
        return element->bookmark_in_parent();
    if (dom::element* child = element->child_at_position(offset - 1))
        return child->is_inline() ? bookmark{child, child->last_position()} : child->end_bookmark();
    return {element, offset - 1};
}

bookmark bookmark_range::next(const bookmark& place) const {
    if (place == end)
        return {};
    const bookmark following = place.next_in_tree();
    return following == end ? bookmark() : following;
}

bookmark bookmark_range::previous(const bookmark& place) const {
    return place == start ? bookmark() : place.previous_in_tree();
}

void position_walker::set_range(bookmark start, bookmark end) {
    range_ = {std::move(start), std::move(end)};
    to_start();
}

void position_walker::set_element(element& root, bool with_boundaries) {
    if (with_boundaries)
        set_range(root.start_bookmark(), root.after_bookmark());
    else
        set_range({&root, 0}, root.end_bookmark());
}

const bookmark& position_walker::to_start() {
    return current_ = range_.is_empty() ? bookmark() : range_.start;
}

const bookmark& position_walker::to_end() {
    return current_ = range_.end;
}

const bookmark& position_walker::next() {
    return current_ = range_.next(current_);
}

const bookmark& position_walker::prev() {
    return current_ = range_.previous(current_);
}

const bookmark& position_walker::next_char() {
    while (next() && !current_.is_char_position()) {
    }
    return current_;
}

const bookmark& position_walker::prev_char() {
    while (prev() && !current_.is_char_position()) {
    }
    return current_;
}

const bookmark& position_walker::next_stop() {
    // The closing of an inline element is the same place as the position after it.
    const auto is_stop = [](const bookmark& place) {
        return place.element->is_caret_stop(place.offset) && !(place.is_closing() && place.element->is_inline());
    };
    while (next() && !is_stop(current_)) {
    }
    return current_;
}

const bookmark& position_walker::prev_stop() {
    while (prev() && !current_.element->is_caret_stop(current_.offset)) {
    }
    return current_;
}

const bookmark& position_walker::word_start(bool (*is_word_unit)(wchar_t)) {
    if (!current_.is_char_position())
        return prev_char() ? word_start(view::is_word_char) : current_;

    bookmark found = current_;
    while (prev().is_char_position() && !is_word_unit(char_at())) {
    }
    for (; current_.is_char_position() && is_word_unit(char_at()); prev())
        found = current_;
    return current_ = found;
}

wchar_t position_walker::char_at() const {
    return current_ ? current_.element->char_at(current_.offset) : 0;
}

} // namespace dom
