#pragma once

#include "dom/element.h"

#include <span>

namespace dom {

/// A position in the tree. In an element with n slots (children, or text units in a text block), offset -1 is its
/// opening, offsets 0 to n - 1 stand before a slot, and offset n is its closing. The null bookmark has no element.
struct bookmark {
    static constexpr int opening = -1;

    tool::handle<dom::element> element;
    int offset = 0;

    explicit operator bool() const { return element.get() != nullptr; }
    friend bool operator==(const bookmark&, const bookmark&) = default;

    bool is_opening() const { return offset == opening; }
    bool is_closing() const { return element && offset > element->last_position(); }
    bool is_char_position() const { return element && element->is_char_position(offset); }

    /// The neighbours in document order; null beyond the root.
    bookmark next_in_tree() const;
    bookmark previous_in_tree() const;

    /// The unit of the element's text at the offset, or 0.
    wchar_t char_at() const;

    /// The element's `index_path` followed by the offset; empty for the null bookmark.
    std::vector<int> path() const;

    /// False where either has no element.
    bool is_before(const bookmark& other) const;

    /// At or after `first`, and before `last`.
    bool is_between(const bookmark& first, const bookmark& last) const;
};

/// Whether path `a` lies before path `b`. Where one leads through the position that the other names, each counts as
/// before the other.
bool compare_paths(std::span<const int> a, std::span<const int> b);

/// The positions from `start` up to, and without, `end`.
struct bookmark_range {
    bookmark start, end;

    /// Null where the step would reach the end, or pass the start.
    bookmark next(const bookmark& place) const;
    bookmark previous(const bookmark& place) const;
    bool is_empty() const { return start == end; }
    element* common_ancestor() const { return dom::common_ancestor(start.element.get(), end.element.get()); }
};

/// A cursor over the positions of a range. Each step answers the new position, which is null past either end.
class position_walker {
public:
    position_walker() = default;
    position_walker(bookmark start, bookmark end) { set_range(std::move(start), std::move(end)); }
    position_walker(element& root, bool with_boundaries) { set_element(root, with_boundaries); }

    /// These also move to the start.
    void set_range(bookmark start, bookmark end);
    void set_element(element& root, bool with_boundaries);

    const bookmark& range_start() const { return range_.start; }
    const bookmark& range_end() const { return range_.end; }
    const bookmark& position() const { return current_; }
    void set_position(bookmark place) { current_ = std::move(place); }

    /// Null for an empty range.
    const bookmark& to_start();
    const bookmark& to_end();
    const bookmark& next();
    const bookmark& prev();
    const bookmark& next_char();
    const bookmark& prev_char();

    /// The places where a caret may stand.
    const bookmark& next_stop();
    const bookmark& prev_stop();

    /// Back to the first unit of this word, or from there to that of the word before.
    const bookmark& word_start(bool (*is_word_unit)(wchar_t));

    /// The unit at the position; 0 outside text.
    wchar_t char_at() const;

private:
    bookmark_range range_;
    bookmark current_;
};

} // namespace dom
