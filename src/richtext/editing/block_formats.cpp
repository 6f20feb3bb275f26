/*
 * Turns a block command into one undoable edit and pushes it onto the editor's history. Alignment
 * changes the blocks in place and keeps snapshots, while tags, lists, indents and preformatted
 * text are recorded as steps of a `block_format_action`. For the nesting commands, `block_nesting`
 * chooses or creates the container and leaves the moving to the action. As a move also removes the
 * containers that it empties, parents and siblings are looked up anew for each block.
 */
#include "richtext/editing/block_format_action.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/typing.h"

#include <algorithm>

namespace richtext {
namespace {

constexpr std::pair<command, css::alignment> alignment_commands[] = {
    {command::align_left, css::alignment::left},
    {command::align_center, css::alignment::center},
    {command::align_right, css::alignment::right},
    {command::align_justify, css::alignment::justify},
};

constexpr std::pair<command, tag> retag_commands[] = {
    {command::anonymous_paragraph, tag::text},
    {command::paragraph, tag::p},
    {command::heading_1, tag::h1},
    {command::heading_2, tag::h2},
    {command::heading_3, tag::h3},
    {command::heading_4, tag::h4},
    {command::heading_5, tag::h5},
    {command::heading_6, tag::h6},
};

// The result points into the static table, so it may be kept. Null tells the callers that the
// command belongs to another group.
template <class Value, std::size_t Count>
const Value* find_command(const std::pair<command, Value> (&table)[Count], command code) {
    const auto row = std::ranges::find(table, code, &std::pair<command, Value>::first);
    return row != std::end(table) ? &row->second : nullptr;
}

// Accepts null, so that the result of `sibling_of` can be passed on unchecked.
bool is_indenting(const element* node) {
    return node && (is_list(node->tag()) || node->tag() == tag::blockquote);
}

// The node must have a parent. Null stands for no sibling on that side.
element* sibling_of(const element& node, int distance) {
    return node.parent()->child_at(node.index() + distance);
}

/// Those that can go into another container: no part of a grid, and no container around another of them.
element_list movable(element_list blocks) {
    // A container that surrounds the other blocks comes last in the list. Moving it as well as its
    // contents would nest them twice.
    if (blocks.size() > 1 && blocks[blocks.size() - 2]->is_inside(*blocks.back(), false))
        blocks.pop_back();
    std::erase_if(blocks, [](element* block) { return !block->parent() || !block->parent()->as_container(); });
    return blocks;
}

element_list outside_preformatted(element_list blocks) {
    std::erase_if(blocks, [](const element* block) { return block->preserves_white_space(); });
    return blocks;
}

/// The edits that move blocks into and out of containers.
class block_nesting {
public:
    explicit block_nesting(block_format_action& action) : action_(action) {}

    void make_list(const element_list& blocks, tag list) {
        element* last = nullptr;
        for (element* block : blocks) {
            if (block->parent()->tag() == list)
                continue;
            // Paragraphs a, b and c in a row end in one list: a gets a new list before it and
            // moves in, b then finds that list as its previous sibling, and so does c.
            element* previous = sibling_of(*block, -1);
            action_.append(*block, previous && previous->tag() == list ? *previous : add_before(*block, list), tag::li);
            last = block;
        }
        // Null when every block was already in such a list; then nothing is joined.
        join_following(last);
    }

    void increase_indent(const element_list& blocks) {
        for (element* block : blocks) {
            const tag around = block->parent()->tag();
            // A list or quotation just before the block takes it in. Otherwise a new container is
            // made, of the surrounding list's kind inside a list. For item 2 of an ordered list, a
            // nested ordered list is put after item 1, and a selected item 3 then joins the same
            // one.
            element* container = sibling_of(*block, -1);
            if (!is_indenting(container))
                container = &add_before(*block, is_list(around) ? around : tag::blockquote);
            // Has to be read before the move fills the container. The first block of a new
            // quotation becomes bare text, while later ones keep their tags.
            const tag in_quotation = container->is_empty() ? tag::text : block->tag();
            action_.append(*block, *container, is_list(container->tag()) ? tag::li : in_quotation);
        }
        join_following(blocks.empty() ? nullptr : blocks.back().get());
    }

    void decrease_indent(const element_list& blocks) {
        for (element* block : blocks) {
            if (!is_indenting(block->parent()))
                continue;
            // The tag is chosen for the container's parent, which is where the block will stand.
            move_out(*block, tag_outside(*block, *block->parent()->parent()));
        }
    }

    /// What a block that leaves its list or quotation for `outer` becomes: an item that leaves every list, and text
    /// that stood bare in a quotation, is a paragraph there. Text stays bare in a quotation or a cell, as what
    /// indenting makes.
    static tag tag_outside(const element& block, const element& outer) {
        const bool bare_stays = outer.tag() == tag::blockquote || outer.kind() == element_kind::cell;
        // An item whose list stands in the body becomes a paragraph, but one from a nested list
        // stays an item of the outer list. Bare text from a quotation inside a list becomes an
        // item.
        if ((block.tag() == tag::li && !is_list(outer.tag())) || (block.tag() == tag::text && !bare_stays))
            return is_list(outer.tag()) ? tag::li : tag::p;
        return block.tag();
    }

    void toggle_preformatted(const element_list& blocks, const dom::attribute_list* attributes) {
        if (blocks.empty())
            return;
        // The first and the last block decide: if both are children of the same preformatted
        // container, the command takes the blocks out; in every other case it puts them in.
        if (const element* pre = blocks.front()->parent(); pre->tag() == tag::pre && blocks.back()->parent() == pre) {
            // Order survives the splitting. With lines a, b, c, d and b and c selected, b splits
            // the container into a, b and c, d and goes behind the first part. Then c, now first
            // in the second part, goes before that.
            for (element* block : blocks)
                move_out(*block, tag::p);
            return;
        }

        element* pre = nullptr;
        for (element* block : blocks) {
            // No line leaves its cell.
            if (pre && pre->ancestor_of_kind(element_kind::cell) != block->ancestor_of_kind(element_kind::cell))
                pre = nullptr;
            // A block that already preserves white space starts no container, but it joins one
            // that an earlier block has opened.
            if (!pre && !block->preserves_white_space())
                pre = &preformatted_before(*block, attributes);
            if (pre)
                action_.append(*block, *pre, tag::text);
        }
    }

private:
    // Takes the block's own index, which makes the new container its previous sibling. Attributes
    // are set before insertion, so they need no step of their own.
    element& add_before(element& block, tag id, const dom::attribute_list* attributes = nullptr) {
        const auto container = tool::make_handle<block_element>(id);
        if (attributes)
            container->set_attributes(*attributes);
        return action_.add_container(container, *block.parent(), block.index());
    }

    element& preformatted_before(element& block, const dom::attribute_list* attributes) {
        // A reused container keeps its attributes; the given ones go to new containers.
        if (element* previous = sibling_of(block, -1); previous && previous->tag() == tag::pre)
            return *previous;
        element* outer = &block;
        // The new container is put in front of the outermost of directly nested fieldsets, not
        // inside them.
        while (outer->parent()->kind() == element_kind::fieldset)
            outer = outer->parent();
        return add_before(*outer, tag::pre, attributes);
    }

    /// To before or after its container, which is split when the block stands in its middle.
    void move_out(element& block, tag id) {
        element& container = *block.parent();
        const bool is_first = block.index() == 0;
        // After the split the block is the last child, so the place behind its container is right.
        // An only child counts as first: it goes before the container, which the move then removes
        // as empty.
        if (!is_first && sibling_of(block, 1))
            action_.split_after(block);
        action_.move(block, *container.parent(), container.index() + (is_first ? 0 : 1), id);
    }

    /// When `last` ends its container, and one of the same tag follows that, the two become one.
    void join_following(element* last) {
        // With a sibling behind `last`, the next container does not adjoin the moved blocks.
        if (!last || sibling_of(*last, 1))
            return;
        element& container = *last->parent();
        const element* next = sibling_of(container, 1);
        if (!next || next->tag() != container.tag())
            return;
        // Iterates over a copy, since each append takes a child out of `next`. The move of the
        // last child removes `next` itself.
        for (element* child : element_list(next->children()))
            action_.append(*child, container, child->tag());
    }

    block_format_action& action_;
};

bool moves_blocks(command code) {
    // Relies on the order of the `command` enumerators. One added between these two would count as
    // a nesting command and end in the default case of `move_blocks`, which toggles preformatted
    // text.
    return (code >= command::decrease_indent && code <= command::unordered_list) ||
           code == command::toggle_preformatted;
}

void move_blocks(block_format_action& action, const element_list& blocks, command code,
                 const dom::attribute_list* attributes) {
    block_nesting nesting(action);
    switch (code) {
    case command::decrease_indent: return nesting.decrease_indent(outside_preformatted(blocks));
    case command::increase_indent: return nesting.increase_indent(outside_preformatted(blocks));
    case command::ordered_list: return nesting.make_list(outside_preformatted(blocks), tag::ol);
    case command::unordered_list: return nesting.make_list(outside_preformatted(blocks), tag::ul);
    default: return nesting.toggle_preformatted(blocks, attributes);
    }
}

/// Every selected element is told; those that keep no alignment of their own ignore it. A container's alignment
/// resets that of everything in it, so each takes a snapshot to bring them back.
std::unique_ptr<edit_action> align(editor& target, const element_list& blocks, css::alignment wanted) {
    auto action = std::make_unique<snapshot_action>(target, L"change char style");
    // Asking for the current alignment again switches it off.
    target.current_alignment = wanted == target.current_alignment ? css::alignment::unset : wanted;
    for (element* block : blocks) {
        // The snapshot must be taken before the block changes. The latest one stands first in the
        // list.
        action->snapshots.prepend(*block);
        block->set_horizontal_alignment(target.current_alignment);
        block->reset_layout(true);
    }
    target.document_changed();
    return action;
}

std::unique_ptr<edit_action> rearrange(editor& target, const element_list& blocks, command code,
                                       const dom::attribute_list* attributes) {
    auto action = std::make_unique<block_format_action>(target);
    // The filter for movable blocks applies to nesting alone; retagging passes over blocks that
    // accept no text by itself.
    if (moves_blocks(code)) {
        move_blocks(*action, movable(blocks), code, attributes);
    } else if (const tag* id = find_command(retag_commands, code)) {
        for (element* block : blocks)
            action->retag(*block, *id, attributes);
    }
    action->show_result(target);
    return action;
}

} // namespace

bool change_block_format(editor& target, command code, const dom::attribute_list* attributes) {
    // Comes first, because removing the composition may change the text and the selection that are
    // read below.
    remove_composition(target);
    const selection& current = target.selection();
    const bool is_on_grid = current.mode() == selection_mode::cells || current.caret_bookmark().at_row_edge();
    // Nesting is refused for a range of cells and at a row's edge, while alignment and tags still
    // work there. A refusal leaves the history untouched.
    if (!target.history() || !current.start().is_attached() || (is_on_grid && moves_blocks(code)))
        return false;

    const element_list blocks = current.walker().collect_elements(true);
    const css::alignment* alignment = find_command(alignment_commands, code);
    std::unique_ptr<edit_action> action =
        alignment ? align(target, blocks, *alignment) : rearrange(target, blocks, code, attributes);
    target.caret_context_changed(false);
    target.history()->push(std::move(action));
    return true;
}

} // namespace richtext
