/*
 * Deletes a range of a document and records how to put it back. Deletion turns the walker's range
 * into a cover, removes what it names from the end towards the start, and then finds a place for
 * the caret. Each step puts its record at the front of the snapshot list, so the newest change is
 * undone first. Restoring goes through that list, finds parents by uid in an index that it updates
 * with every step, and can write an inverse list in the same order.
 */
#include "richtext/document/snapshots.h"

#include "richtext/document/document.h"
#include "richtext/document/range_cover.h"
#include "richtext/document/table/table_element.h"

#include <unordered_map>

namespace richtext {
namespace {

/// The elements of a document by uid, kept up to date while subtrees come and go.
class uid_index {
public:
    element* find(element_uid uid) const {
        const auto found = elements_.find(uid);
        return found != elements_.end() ? found->second : nullptr;
    }

    void add(element& subtree) {
        subtree.visit([&](element& node) {
            elements_[node.uid()] = &node;
            return false;
        });
    }

    void remove(element& subtree) {
        subtree.visit([&](element& node) {
            elements_.erase(node.uid());
            return false;
        });
    }

private:
    std::unordered_map<element_uid, element*> elements_;
};

/// One deletion. Everything is removed back to front, so that the indexes of what is still to go stay true.
class range_deletion {
public:
    explicit range_deletion(node_snapshot_list& snapshots) : snapshots_(snapshots) {}

    bool changed() const { return changed_; }
    /// Where the first element that was removed stood.
    const bookmark& first_gap() const { return first_gap_; }

    void run(const range_cover& cover) {
        if (cover.head && cover.head == cover.tail)
            return remove_chars(*cover.head, cover.head_offset, cover.tail_offset);

        if (cover.head && cover.tail && shares_cell(*cover.head, *cover.tail)) {
            // The head is copied before it changes, and the tail then goes out as an element of
            // its own; restoring brings the tail back first and the old head after it.
            snapshots_.prepend(*cover.head);
            cover.head->delete_range(cover.head_offset, *cover.tail, cover.tail_offset);
            remove_children({cover.tail->parent(), cover.tail->index(), cover.tail->index() + 1});
        } else {
            // Text is not joined across the border of a cell.
            if (cover.head)
                remove_chars(*cover.head, cover.head_offset, cover.head->length());
            if (cover.tail)
                remove_chars(*cover.tail, 0, cover.tail_offset);
        }
        for (auto span = cover.spans.rbegin(); span != cover.spans.rend(); ++span)
            remove_children(*span);
        for (element* container : shortened_)
            remove_if_emptied(container);
    }

private:
    // Blocks outside any cell both give null here and so count as sharing, which lets ordinary
    // paragraphs be joined.
    static bool shares_cell(text_block& a, text_block& b) {
        return a.ancestor_of_kind(element_kind::cell) == b.ancestor_of_kind(element_kind::cell);
    }

    void remove_chars(text_block& block, int from, int to) {
        if (from >= to)
            return;
        snapshots_.prepend(block);
        block.remove_chars(from, to);
        changed_ = true;
    }

    void remove_children(const child_span& span) {
        changed_ = true;
        element& parent = *span.parent;
        if (parent.kind() == element_kind::row) {
            // The grid stays; the cells lose their content.
            for (int column = span.to - 1; column >= span.from; --column) {
                if (element* cell = parent.child_at(column))
                    remove_children({cell, 0, cell->child_count()});
            }
            return;
        }
        // Removal runs from back to front, so the last value written here is the place nearest the
        // start of the range.
        first_gap_ = {&parent, span.from};
        // The second index of remove_rows is included: a span from 1 to 3 removes rows 1 and 2. A
        // span of all rows goes on to the ordinary removal, and the emptied table is taken out
        // afterwards.
        if (table_element* table = parent.as<table_element>(); table && span.to - span.from < table->row_count()) {
            snapshots_.prepend(*table);
            table->remove_rows({span.from, span.to - 1});
            return;
        }
        snapshots_.detach_children(parent, span.from, span.to);
        shortened_.push_back(&parent);
    }

    /// A cell and the root are never left empty, which ends the climb.
    void remove_if_emptied(element* container) {
        // Emptied parents go too: when a list item loses its only paragraph, the item goes, then a
        // list left without items. If the recorded gap was inside a removed container, it moves up
        // to where that container stood.
        while (container->children().empty() && container->is_attached()) {
            const bookmark place = container->position_in_parent();
            snapshots_.detach(*container);
            if (!first_gap_.is_attached())
                first_gap_ = place;
            container = place.element;
        }
    }

    node_snapshot_list& snapshots_;
    element_list shortened_;
    bookmark first_gap_;
    bool changed_ = false;
};

} // namespace

// For the root, the parent and the replaced uid are the same, which tells `restore` to swap all
// children instead of one element.
node_snapshot_list::entry node_snapshot_list::copy_of(const element& source) {
    if (const element* parent = source.parent())
        return {parent->uid(), source.uid(), {source.clone()}, source.index()};
    // The root stays; its copy hands over its children.
    return {source.uid(), source.uid(), source.clone()->take_children(0, source.child_count()), 0};
}

bookmark node_snapshot_list::detach(element& removed) {
    // A child at index 3 gives an answer with offset 2 and the first child one with -1; a root
    // stays in place.
    const bookmark place = removed.position_in_parent();
    if (!place.element)
        return {};
    detach_children(*place.element, place.offset, place.offset + 1);
    return {place.element, place.offset - 1};
}

void node_snapshot_list::detach_children(element& parent, int from, int to) {
    entries_.push_front({parent.uid(), 0, parent.take_children(from, to), from});
    // A cell's text stands in it bare; what an edit leaves for text in an emptied body is a paragraph.
    if (parent.kind() == element_kind::cell || parent.kind() == element_kind::body) {
        const tag filling = parent.kind() == element_kind::body ? tag::p : tag::text;
        // Noted after the removal, the filler stands in front of it in the list, so `restore`
        // takes it out before the children return to their indexes.
        if (const element* filler = parent.as_container()->ensure_text_block(filling))
            note_inserted(*filler);
    }
}

void node_snapshot_list::note_inserted(const element& inserted) {
    entries_.push_front({inserted.parent()->uid(), inserted.uid()});
}

bool node_snapshot_list::restore(document& target, node_snapshot_list* inverse) {
    uid_index index;
    if (target.root())
        index.add(*target.root());

    const auto take_out = [&](element& parent, int from, int to) {
        element_list taken = parent.take_children(from, to);
        for (element* child : taken)
            index.remove(*child);
        if (inverse)
            inverse->entries_.push_front({parent.uid(), 0, std::move(taken), from});
    };

    // An entry is dropped only when it is done, so one that fails stays at the front while the
    // steps before it remain applied.
    for (; !entries_.empty(); entries_.pop_front()) {
        const entry& step = entries_.front();
        auto* parent = static_cast<block_element*>(index.find(step.parent));
        if (!parent)
            return false;
        if (element* replaced = index.find(step.replaced); replaced == parent)
            take_out(*parent, 0, parent->child_count());
        else if (replaced)
            take_out(*replaced->parent(), replaced->index(), replaced->index() + 1);

        parent->insert_elements(step.index, step.elements);
        for (element* restored : step.elements) {
            if (!restored)
                continue;
            // Added after the old element has left the index; where both share a uid, the other
            // order would erase the new entry.
            index.add(*restored);
            if (inverse)
                inverse->note_inserted(*restored);
        }
    }
    return true;
}

bool delete_range_with_snapshot(node_snapshot_list& snapshots, caret_walker& walker) {
    const bookmark start = walker.first();
    if (!start.is_attached())
        return false;
    document& owner = *start.element->document();
    const range_cover cover = cover_of(start, walker.to_end());
    range_deletion deletion(snapshots);
    deletion.run(cover);

    bookmark caret = start;
    // The head block outlives the deletion and gives the caret its exact offset. Without one the
    // caret goes to the start of the tail, whose leading characters are gone, or to the gap.
    if (cover.head)
        caret = {cover.head, cover.head_offset};
    else if (deletion.changed())
        caret = cover.tail ? bookmark{cover.tail, 0} : deletion.first_gap();

    walker.walk_document(owner);
    walker.set_position(caret);
    // When no caret stop follows, as after deleting the end of the document, the last one before
    // the end is taken.
    if (!caret.is_caret_stop() && !walker.next_caret_position().element) {
        walker.to_end();
        walker.prev_caret_position();
    }
    return deletion.changed();
}

} // namespace richtext
