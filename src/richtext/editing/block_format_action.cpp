/*
 * Carries out block edits as a list of small steps, each applied once when it is made, so undo
 * reverts them backwards and redo applies them forwards. A step finds its elements by node path,
 * and a path fits just the state of the tree in which the step was recorded. The list must
 * therefore run complete and in order. Containers that are out of the tree are kept alive by the
 * handles in their steps.
 */
#include "richtext/editing/block_format_action.h"

#include "richtext/editing/movement.h"

#include <ranges>

namespace richtext {
namespace {

/// Null when the document has no such child: the history was kept for another tree, and nothing is changed.
tool::handle<element> take(const node_path& place, const document& whole) {
    const bookmark gap = place.to_bookmark(whole);
    if (!gap.element || !gap.element->child_at(gap.offset))
        return nullptr;
    return gap.element->take_children(gap.offset, gap.offset + 1).front();
}

// An offset equal to the child count is valid and appends.
void put(tool::handle<element> block, const node_path& place, const document& whole) {
    const bookmark gap = place.to_bookmark(whole);
    if (block && gap.element && gap.offset >= 0 && gap.offset <= gap.element->child_count())
        gap.element->insert_child(gap.offset, std::move(block));
}

/// Exchanges the tag and the attributes of a text block for those that it holds.
class retag_step final : public format_step {
public:
    retag_step(const element& block, tag id, dom::attribute_list attributes)
        : place_(node_path::from_element(block)), tag_(id), attributes_(std::move(attributes)) {}

    // Swaps the held values with the block's, so a second call undoes the first. A step that holds
    // h1 turns a p into h1 and then holds p, which is why `revert` can be the same call.
    void apply(const document& whole) override {
        element* found = place_.to_element(whole);
        text_block* block = found ? found->as<text_block>() : nullptr;
        if (!block)
            return;
        block->set_tag(std::exchange(tag_, block->tag()));
        block->set_attributes(std::exchange(attributes_, block->attributes()));
    }
    void revert(const document& whole) override { apply(whole); }

private:
    node_path place_;
    tag tag_;
    dom::attribute_list attributes_;
};

/// Puts in the empty container that it holds, or else takes out the one at its place.
class container_step final : public format_step {
public:
    container_step(const bookmark& place, tool::handle<element> added)
        : place_(place.to_node_path()), held_(std::move(added)) {}

    // What is held decides the direction. A step made with a container inserts it and holds
    // nothing; the next call finds nothing held and takes it out again. A step made with null
    // starts with the removal.
    void apply(const document& whole) override {
        if (held_)
            put(std::exchange(held_, nullptr), place_, whole);
        else
            held_ = take(place_, whole);
    }
    void revert(const document& whole) override { apply(whole); }

private:
    node_path place_;
    tool::handle<element> held_;
};

/// Both places are those in the tree without the block.
class move_step final : public format_step {
public:
    move_step(node_path from, node_path to) : from_(std::move(from)), to_(std::move(to)) {}

    // The block is taken out before the other path is looked up. Moving child 0 of the root into a
    // list at child 1 records a target path through child 0, since the list has moved up by then.
    void apply(const document& whole) override { put(take(from_, whole), to_, whole); }
    void revert(const document& whole) override { put(take(to_, whole), from_, whole); }

private:
    node_path from_, to_;
};

/// Whether the ends of the selection are still caret stops of the document.
bool holds(const selection& current) {
    if (const table_element* table = current.cell_range_table())
        return table->is_attached();
    return std::ranges::all_of(std::array{current.start(), current.end()},
                               [](const bookmark& end) { return end.is_attached() && end.is_caret_stop(); });
}

} // namespace

// For steps whose change is still to be made. `move` records its own step afterwards, as the
// target path is known once the block stands there.
void block_format_action::run(std::unique_ptr<format_step> step, const document& whole) {
    steps_.emplace_back(std::move(step))->apply(whole);
}

void block_format_action::retag(element& block, tag id, const dom::attribute_list* attributes) {
    // Without new attributes an unchanged tag would make an empty step, so none is recorded.
    if (block.accepts_text() && (attributes || block.tag() != id))
        run(std::make_unique<retag_step>(block, id, attributes ? *attributes : block.attributes()), *block.document());
}

element& block_format_action::add_container(tool::handle<element> container, element& parent, int index) {
    run(std::make_unique<container_step>(bookmark{&parent, index}, container), *parent.document());
    return *container;
}

void block_format_action::move(element& block, element& parent, int index, tag id) {
    const document& whole = *block.document();
    // Recorded before the move, while the block has its old path. Undo moves the block back first
    // and then finds it there.
    retag(block, id);

    const node_path from = node_path::from_element(block);
    // A handle, because the loop below may take this container out of the tree.
    tool::handle<element> left = block.parent();
    const tool::handle<element> moved = take(from, whole);
    parent.insert_child(index, moved);
    steps_.push_back(std::make_unique<move_step>(from, node_path::from_element(block)));

    // Climbs as long as the removal empties the next container too: a quotation that holds just a
    // list with one item loses the list and then goes itself. It ends at the latest at an ancestor
    // of the block's new place, so the block must be inserted before this.
    while (left->children().empty()) {
        const bookmark place = left->position_in_parent();
        run(std::make_unique<container_step>(place, nullptr), whole);
        left = place.element;
    }
}

void block_format_action::split_after(element& last) {
    element& container = *last.parent();
    element& rest = add_container(container.element_copy(), *container.parent(), container.index() + 1);
    // Each move brings the next child to the same index. For children a, b, c, d and `last` b,
    // first c and then d go over. `last` stays, so the container is not emptied and removed.
    while (element* next = container.child_at(last.index() + 1))
        append(*next, rest, next->tag());
}

void block_format_action::show_result(editor& target) const {
    if (holds(target.selection()))
        return target.document_changed();

    // The deepest element on the caret's old path that is still there.
    element* closest = target.root();
    const std::vector<int>& steps = saved.caret.steps();
    for (std::size_t i = 1; i + 1 < steps.size() && !closest->children().empty(); ++i) {
        // The path is clamped where children are gone: step 4 in a container with three children
        // leads to the last of them.
        if (element* child = closest->child_at(std::min(steps[i], closest->last_index())))
            closest = child;
    }
    target.selection().drop();
    caret_after_edit(target, closest->end_position());
}

void block_format_action::undo(editor& target) {
    for (const auto& step : steps_ | std::views::reverse)
        step->revert(*target.document());
    // When both ends survived the steps, the present selection is kept; else the saved one
    // replaces it after the layout.
    if (holds(target.selection()))
        return target.document_changed();
    target.selection().drop();
    target.document_changed();
    restore_selection(target, saved);
}

void block_format_action::redo(editor& target) {
    // Restored before the steps run, because the saved selection belongs to the tree as it was
    // before the edit. The moved blocks then carry it along.
    restore_selection(target, saved);
    for (const auto& step : steps_)
        step->apply(*target.document());
    show_result(target);
}

} // namespace richtext
