#pragma once

#include "richtext/document/caret_walker.h"

#include <deque>

namespace richtext {

/// What an edit has changed, kept so that one `restore` takes the edit back. Elements are found by their uids, so the
/// list stays good when other snapshots have replaced them in the meantime.
class node_snapshot_list {
public:
    bool empty() const { return entries_.empty(); }

    // Copies of elements that are about to change. `restore` goes through the list from the front, so where one change
    // builds on another, the later one has to be prepended.

    void append(const element& changing) { entries_.push_back(copy_of(changing)); }
    void prepend(const element& changing) { entries_.push_front(copy_of(changing)); }

    // Changes that the list makes itself, and prepends.

    /// Takes an element out of the document, and answers the position {parent, index - 1}. A cell or a root that this
    /// empties gets an empty text block.
    bookmark detach(element& removed);
    /// Takes out the children from `from` up to but not including `to`, in the same way.
    void detach_children(element& parent, int from, int to);
    /// Notes an element that has just been inserted, so that `restore` takes it out.
    void note_inserted(const element& inserted);

    /// Puts everything back and empties the list. False, with the rest of the list kept, at an entry whose parent the
    /// document no longer has. `inverse` gets what takes the restoring back in its turn.
    bool restore(document& target, node_snapshot_list* inverse = nullptr);

private:
    struct entry {
        element_uid parent = 0;
        /// The element to take out first, if the document holds it; 0 for none.
        element_uid replaced = 0;
        /// The elements to put at `index` then.
        element_list elements;
        int index = 0;
    };

    static entry copy_of(const element& source);

    std::deque<entry> entries_;
};

/// Deletes the characters and elements that lie wholly inside the walker's range, joins the text blocks that it starts
/// and ends in, and removes the containers that this empties. `snapshots` can take all of it back. The walker is left
/// on the whole document, at the caret position that results. Answers whether anything changed.
bool delete_range_with_snapshot(node_snapshot_list& snapshots, caret_walker& walker);

} // namespace richtext
