#pragma once

#include "richtext/document/range.h"

#include <memory>

namespace richtext {

/// Goes through a range position by position. Once it has left the range it stands on the empty bookmark.
class caret_walker {
public:
    /// Stands on nothing until it is given a range.
    caret_walker() = default;
    /// Walks the whole document of `position`, starting there.
    explicit caret_walker(const bookmark& position);

    // Each of these replaces the range and moves to its start.

    void walk_document(document& whole) { walk_marked_document(whole, {}, {}); }
    void walk_marked_document(document& whole, bookmark start_mark, bookmark end_mark);
    /// The whole document, to be written as a fragment.
    void walk_marked_fragment(document& whole, bookmark start_mark, bookmark end_mark);
    void set_range(bookmark start, bookmark end);
    void set_cell_list(element_list cells);

    richtext::range& range() const { return *range_; }

    // Moving. Each answers the new position.

    bookmark first() { return position_ = range_->start(); }
    bookmark to_end() { return position_ = range_->end(); }
    void set_position(bookmark position) { position_ = std::move(position); }
    bookmark next() { return position_ = range_->next(position_); }
    bookmark prev() { return position_ = range_->prev(position_); }

    /// The searches take at least one step.
    bookmark next_char_position() { return search(&caret_walker::next, &bookmark::has_char); }
    bookmark prev_char_position() { return search(&caret_walker::prev, &bookmark::has_char); }
    bookmark next_caret_position() { return search(&caret_walker::next, &bookmark::is_caret_stop); }
    bookmark prev_caret_position() { return search(&caret_walker::prev, &bookmark::is_caret_stop); }
    bookmark next_text_position() { return search(&caret_walker::next, &bookmark::is_text_stop); }
    bookmark prev_text_position() { return search(&caret_walker::prev, &bookmark::is_text_stop); }
    bookmark next_resting_position() { return search(&caret_walker::next, &bookmark::is_resting_stop); }
    bookmark prev_resting_position() { return search(&caret_walker::prev, &bookmark::is_resting_stop); }

    /// The first character of the nearest run of characters that pass `test`, before the current character and in its
    /// block; without such a run, the current character. Where there is no character, the one before is current.
    bookmark run_start(const std::function<bool(wchar_t)>& test);

    // Reading

    const bookmark& position() const { return position_; }
    /// Stands in an attached element.
    bool is_valid() const { return position_.is_attached(); }
    wchar_t character() const { return position_.char_at(); }
    bool at_selection_start() const { return is_valid() && position_ == range_->selection_start_mark(); }
    bool at_selection_end() const { return is_valid() && position_ == range_->selection_end_mark(); }

    /// Walks the range, and answers the outermost elements that it holds from start to end. `with_partial` adds the
    /// element that it starts in, if it reaches that one's end, and the element that it ends in.
    element_list collect_elements(bool with_partial);
    /// The same for the text blocks at any depth.
    element_list collect_text_blocks(bool with_partial);

private:
    void install(std::unique_ptr<richtext::range> new_range);
    bookmark search(bookmark (caret_walker::*step)(), bool (bookmark::*found)() const);
    bookmark collect_subtree(element_list& collected);

    std::unique_ptr<richtext::range> range_ = std::make_unique<bookmark_range>(bookmark(), bookmark());
    bookmark position_;
};

} // namespace richtext
