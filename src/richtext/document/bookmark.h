#pragma once

#include "richtext/document/element.h"

#include <vector>

namespace richtext {

class node_path;

/// A position: before a character of a text block, before a child of a container, or at either end of an element.
/// The empty bookmark has no element.
struct bookmark {
    tool::handle<richtext::element> element;
    int offset = 0;

    bool is_attached() const { return element && element->is_attached(); }
    /// Before the content of the element.
    bool at_start() const { return element && offset < 0; }
    /// After the content of the element.
    bool at_end() const { return element && offset > element->last_index(); }
    /// At the start or the end of a table row.
    bool at_row_edge() const;
    /// At the end of a table row, where Enter adds a row and a pasted table joins its rows.
    bool at_row_end() const { return at_row_edge() && !at_start(); }

    bool has_char() const { return element && element->has_char_at(offset); }
    bool is_caret_stop() const { return element && element->is_caret_stop(offset); }
    /// A caret stop in text, or beside a rule, where Enter starts a paragraph. The edges of tables and rows and the end
    /// of a list are none.
    bool is_text_stop() const {
        return element && (element->accepts_text() || element->kind() == element_kind::rule) &&
               element->is_caret_stop(offset);
    }
    /// Where a move may leave the caret: a text stop, or the end of a row.
    bool is_resting_stop() const { return is_text_stop() || at_row_end(); }
    /// Both are 0 where there is no character, and in a detached element.
    wchar_t char_at() const;
    richtext::format_word format_word() const;

    /// Empty for a bookmark that is not attached.
    node_path to_node_path() const;

    /// Document order, except that a position at a child and the positions inside that child each precede the other.
    /// False when either is not attached.
    bool is_before(const bookmark& other) const;
    /// Not before `from`, and before `to`. The position at a child is not before the positions inside it.
    bool is_between(const bookmark& from, const bookmark& to) const;

    friend bool operator==(const bookmark& a, const bookmark& b) {
        return a.element.get() == b.element.get() && a.offset == b.offset;
    }
};

/// The answer of a hit test.
struct position_hit {
    bookmark position;
    /// The point lay in the trailing half of the character before the position, which ends a run, or right of the end
    /// of a line that wraps at the position: there the caret stands at the end of the line before.
    bool after = false;
};

/// A position that survives the replacing of elements: the root's index, the child indexes from there down, and the
/// offset. The empty path is no position.
class node_path {
public:
    node_path() = default;
    explicit node_path(std::vector<int> steps) : steps_(std::move(steps)) {}

    /// The path of the element's position in its parent.
    static node_path from_element(const element& target);

    bool empty() const { return steps_.empty(); }
    const std::vector<int>& steps() const { return steps_; }

    /// Empty, or null, when a step no longer exists.
    bookmark to_bookmark(const document& owner) const;
    element* to_element(const document& owner) const;

    bool operator==(const node_path&) const = default;

private:
    std::vector<int> steps_;
};

} // namespace richtext
