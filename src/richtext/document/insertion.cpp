// Putting text, and the content of a fragment, into a document.

#include "richtext/document/document.h"
#include "richtext/document/range_cover.h"
#include "richtext/document/snapshots.h"
#include "richtext/document/table/table_element.h"

namespace richtext {
namespace {

element_list whole_elements(const range_cover& cover) {
    element_list elements;
    for (const auto& [parent, from, to] : cover.spans) {
        // Rows and cells can't stand outside their grid.
        if (parent->as_container())
            elements.insert(elements.end(), parent->children().begin() + from, parent->children().begin() + to);
    }
    return elements;
}

/// What a container can hold of the blocks that come into it.
enum class holding {
    blocks, ///< Any block.
    items,  ///< A list: items and lists.
    lines,  ///< PRE: the lines of its text.
};

holding holding_of(const element& container) {
    if (is_list(container.tag()))
        return holding::items;
    return is_preformatted(container.tag()) ? holding::lines : holding::blocks;
}

bool holds(holding kind, const element& block) {
    switch (kind) {
    case holding::items: return block.tag() == tag::li || is_list(block.tag());
    case holding::lines: return block.accepts_text() && block.tag() == tag::text;
    case holding::blocks: return true;
    }
    return true;
}

/// A paragraph, or an item without its list, that takes the place of an item or a line where it goes among them.
bool is_plain_paragraph(const element& block) {
    const bool is_stray_item = block.tag() == tag::li && !is_list(block.parent()->tag());
    return block.accepts_text() && (block.tag() == tag::p || block.tag() == tag::text || is_stray_item);
}

/// The blocks as they go into the container. A list that goes into a list gives its items, and PRE that goes into PRE
/// its lines; a paragraph becomes an item of a list, or a line of PRE.
element_list fitted_to(const block_element& container, const element_list& blocks) {
    const holding kind = holding_of(container);
    if (kind == holding::blocks)
        return blocks;
    const tag own = kind == holding::items ? tag::li : tag::text;
    element_list fitted;
    for (const tool::handle<element>& block : blocks) {
        if (kind == holding::items ? is_list(block->tag()) : is_preformatted(block->tag())) {
            fitted.insert(fitted.end(), block->children().begin(), block->children().end());
            continue;
        }
        if (is_plain_paragraph(*block))
            block->as<text_block>()->set_tag(own);
        fitted.push_back(block);
    }
    std::erase(fitted, nullptr);
    return fitted;
}

/// A list item that comes to stand outside a list becomes a paragraph, as it shows and as it is saved.
void settle_list_items(element& inserted) {
    inserted.visit([](element& node) {
        if (text_block* item = node.as<text_block>(); item && item->tag() == tag::li && !is_list(item->parent()->tag()))
            item->set_tag(tag::p);
        return false;
    });
}

void insert_blocks(block_element& container, int index, const element_list& blocks, node_snapshot_list& undo) {
    container.insert_elements(index, blocks);
    for (element* block : blocks) {
        settle_list_items(*block);
        undo.note_inserted(*block);
    }
}

/// Puts blocks, fitted to the container, into it at an index. A list or PRE that cannot hold some of them is split at
/// the index, what it cannot hold goes between the two parts, and the blocks before and after that join the parts. A
/// part that would be left empty is not made, and a second part of a list takes no number to start from. A second part
/// goes where its first part stands: `parted_block` is one that the container takes, whatever it holds. Answers the
/// last block placed, or null for none.
element* place_blocks(block_element& container, int index, const element_list& blocks, node_snapshot_list& undo,
                      const element* parted_block = nullptr) {
    if (blocks.empty())
        return nullptr;
    const holding kind = holding_of(container);
    const auto misfit = [kind, parted_block](const tool::handle<element>& block) {
        return block != parted_block && !holds(kind, *block);
    };
    const auto first_misfit = std::ranges::find_if(blocks, misfit);
    block_element* outer = container.parent() ? container.parent()->as_container() : nullptr;
    if (first_misfit == blocks.end() || !outer) {
        insert_blocks(container, index, blocks, undo);
        return blocks.back();
    }

    const auto after_misfits = std::ranges::find_if(blocks.rbegin(), blocks.rend(), misfit).base();
    const element_list leading(blocks.begin(), first_misfit), middle(first_misfit, after_misfits),
        trailing(after_misfits, blocks.end());
    element* last = trailing.empty() ? middle.back().get() : trailing.back().get();
    insert_blocks(container, index, leading, undo);
    index += static_cast<int>(leading.size());
    if (index == 0) {
        // Nothing stands before the point: the container stays whole after what it cannot hold, if it holds anything.
        insert_blocks(container, 0, trailing, undo);
        place_blocks(*outer, container.index(), middle, undo);
        // Once what goes before them stands there, so that no cell or root is left empty meanwhile.
        for (element* list = &container; holding_of(*list) != holding::blocks && list->children().empty();) {
            element* above = list->parent();
            undo.detach(*list);
            list = above;
        }
        return last;
    }

    element_list parted = trailing;
    if (index < container.child_count()) {
        undo.prepend(container);
        const element_list moved = container.take_children(index, container.child_count());
        parted.insert(parted.end(), moved.begin(), moved.end());
    }
    element_list beside = middle;
    tool::handle<element> second;
    if (!parted.empty()) {
        second = container.element_copy();
        second->remove_attribute(html::attr::start);
        second->as_container()->insert_elements(0, parted);
        beside.push_back(second);
    }
    // A list or PRE that holds this one is split in its turn.
    place_blocks(*outer, container.index() + 1, beside, undo, second.get());
    return last;
}

/// The caret stop at the end of an element, or the one before.
bookmark end_of(element& placed) {
    const bookmark end = placed.end_position();
    return end.is_caret_stop() ? end : caret_walker(end).prev_caret_position();
}

tool::handle<text_block> split(text_block& block, int offset, node_snapshot_list& undo) {
    tool::handle<text_block> second = block.split_at(offset);
    undo.note_inserted(*second);
    return second;
}

/// A paragraph that a fragment set into a paragraph joins with the text around the point; one of a list stays an
/// item.
bool joins_text(const element& block) {
    return block.accepts_text() && !is_list(block.parent()->tag());
}

/// The characters `from` up to `to` of a block, which the text beside the point takes in.
struct joined_part {
    tool::handle<text_block> block;
    int from = 0;
    int to = 0;
};

/// The block that ends a fragment, down through the lists that end it; null for none.
element* innermost_last(const element_list& blocks) {
    if (blocks.empty())
        return nullptr;
    element* last = blocks.back();
    while (is_list(last->tag()) && last->child_count() > 0)
        last = last->children().back();
    return last;
}

/// Takes the block that ends a fragment out of it, with the lists that it leaves without items.
void take_out_last(element_list& blocks, element& last) {
    for (element* node = &last; node != blocks.back();) {
        element* list = node->parent();
        list->remove_child_raw(node->index());
        if (!list->children().empty())
            return;
        node = list;
    }
    blocks.pop_back();
}

/// The empty paragraph, or empty last item of a list, that ends a fragment where a copy ends with a paragraph break,
/// taken out of the fragment; null where the fragment ends otherwise.
tool::handle<text_block> take_closing_break(element_list& blocks) {
    element* last = innermost_last(blocks);
    const tool::handle<text_block> found = last ? last->as<text_block>() : nullptr;
    if (!found || !found->is_empty())
        return nullptr;
    take_out_last(blocks, *found);
    return found;
}

/// The last item of a list that ends a fragment, taken out of the fragment so that it joins the text after the point
/// as a paragraph does; null where the fragment ends otherwise.
tool::handle<text_block> take_last_item(element_list& blocks) {
    element* last = innermost_last(blocks);
    const tool::handle<text_block> item = last ? last->as<text_block>() : nullptr;
    if (!item || item == blocks.back() || item->tag() != tag::li)
        return nullptr;
    take_out_last(blocks, *item);
    return item;
}

/// The last item of a list that a list of the fragment holds, where that item ends the fragment: it stays in its list
/// when the fragment goes into a list, and the text after the point joins it there. Null where the fragment ends
/// otherwise.
text_block* nested_last_item(const element_list& blocks) {
    element* last = innermost_last(blocks);
    text_block* item = last ? last->as<text_block>() : nullptr;
    if (!item || item == blocks.back() || item->tag() != tag::li)
        return nullptr;
    const element* list = item->parent();
    return list != blocks.back() && list->parent() && is_list(list->parent()->tag()) ? item : nullptr;
}

/// A list placed in a list just before another list of its kind, as a cut from the first of them leaves it, goes into
/// that one, so that its items stay one list with those after them and number on. Answers the block that the placed
/// content now ends with.
element* join_following_list(element* placed, node_snapshot_list& undo) {
    if (!placed || !is_list(placed->tag()) || placed->children().empty() || !placed->parent() ||
        !is_list(placed->parent()->tag()))
        return placed;
    element* next = placed->parent()->child_at(placed->index() + 1);
    if (!next || next->tag() != placed->tag() || !next->as_container())
        return placed;
    undo.prepend(*next);
    const element_list moved = placed->take_children(0, placed->child_count());
    next->as_container()->insert_elements(0, moved);
    undo.detach(*placed);
    return moved.back();
}

/// A fragment of several paragraphs set into a paragraph: its first paragraph joins the text before the point and its
/// last the text after it, and the blocks in between go between the two. A partial paragraph at an end of the range
/// always joins, which for an empty one brings only its paragraph break; so does the empty paragraph or item that
/// ends a fragment after such a break. A whole one joins where there is text to join, and goes in as it is where there
/// is none. In a list, the last item of a list that ends a fragment beginning with text joins as a paragraph does, and
/// a paragraph break with nothing after the point makes no item.
bookmark insert_into_text(const range_cover& source, text_block& block, int offset, node_snapshot_list& undo) {
    undo.prepend(block);
    if (source.head && source.head == source.tail)
        return {&block, block.insert_range(offset, *source.head, source.head_offset, source.tail_offset)};

    element_list blocks = whole_elements(source);
    const auto whole_part = [](element& paragraph) {
        text_block& text = *paragraph.as<text_block>();
        return joined_part{&text, 0, text.length()};
    };
    block_element& container = *block.parent()->as_container();
    const holding kind = holding_of(container);
    // An item that ends the fragment in a list of its list keeps that depth below the item that the first paragraph
    // joins, also where it is the empty item of a closing paragraph break, and the text after the point joins it.
    text_block* nested = nullptr;
    if (!source.tail && kind == holding::items && offset < block.length() &&
        (source.head || (!blocks.empty() && joins_text(*blocks.front()))))
        nested = nested_last_item(blocks);
    const tool::handle<text_block> closing_break = source.tail || nested ? nullptr : take_closing_break(blocks);
    // What begins with text, as a copy of a selection does, ends in text as well, even inside a list.
    const bool begins_with_text = source.head || (!blocks.empty() && joins_text(*blocks.front()));
    std::optional<joined_part> first, last;
    if (source.head) {
        first = joined_part{source.head, source.head_offset, source.head->length()};
    } else if (offset > 0 && !blocks.empty() && joins_text(*blocks.front())) {
        first = whole_part(*blocks.front());
        blocks.erase(blocks.begin());
    }
    if (first)
        offset = block.insert_range(offset, *first->block, first->from, first->to);
    if (nested) {
        const int joint = nested->length();
        nested->insert_range(joint, block, offset, block.length());
        block.remove_chars(offset, block.length());
        join_following_list(place_blocks(container, block.index() + 1, fitted_to(container, blocks), undo), undo);
        return {nested, joint};
    }
    if (source.tail) {
        last = joined_part{source.tail, 0, source.tail_offset};
    } else if (closing_break) {
        if (kind != holding::items || offset < block.length())
            last = joined_part{closing_break, 0, 0};
    } else if (offset < block.length() && !blocks.empty() && joins_text(*blocks.back())) {
        last = whole_part(*blocks.back());
        blocks.pop_back();
    } else if (offset < block.length() && kind == holding::items && begins_with_text) {
        if (const tool::handle<text_block> item = take_last_item(blocks))
            last = whole_part(*item);
    }
    if (!last && blocks.empty())
        return {&block, offset};

    // Where nothing stands on one side of the point, no empty paragraph is left there; but after a table or the like
    // the caret needs one, unless that would be an empty item or line. An empty paragraph that nothing joins goes: out
    // of a list or PRE before that is split, elsewhere once the blocks stand beside it, so that no filling takes its
    // place.
    const bool has_before = offset > 0;
    const bool has_after =
        last || offset < block.length() || (kind == holding::blocks && !blocks.back()->accepts_text());
    tool::handle<text_block> rest;
    int index = block.index() + 1;
    if (has_before && has_after) {
        rest = split(block, offset, undo);
        index = rest->index();
    } else if (!has_before) {
        index = block.index();
        if (has_after)
            rest = &block;
        else if (kind != holding::blocks)
            undo.detach(block);
    }
    element* placed = join_following_list(place_blocks(container, index, fitted_to(container, blocks), undo), undo);
    if (!has_before && !has_after && kind == holding::blocks)
        undo.detach(block);
    if (!rest)
        return placed ? end_of(*placed) : bookmark{&block, offset};
    return {rest, last ? rest->insert_range(0, *last->block, last->from, last->to) : 0};
}

/// The partial paragraphs at the ends of the range are cut to it, and go in as blocks like the rest.
element_list as_blocks(const range_cover& source) {
    element_list blocks = whole_elements(source);
    if (source.tail)
        source.tail->remove_chars(source.tail_offset, source.tail->length());
    if (source.head)
        source.head->remove_chars(0, source.head_offset);
    if (source.head && !source.head->is_empty())
        blocks.insert(blocks.begin(), source.head);
    if (source.tail && source.tail != source.head && !source.tail->is_empty())
        blocks.push_back(source.tail);
    return blocks;
}

bookmark insert_beside_block(const range_cover& source, const bookmark& position, node_snapshot_list& undo) {
    element& neighbour = *position.element;
    const bool goes_inside = neighbour.kind() == element_kind::body || neighbour.kind() == element_kind::cell;
    block_element* container = (goes_inside ? &neighbour : neighbour.parent())->as_container();
    if (!container)
        return position;
    const element_list blocks = fitted_to(*container, as_blocks(source));
    if (blocks.empty())
        return position;

    const int index = goes_inside ? std::max(position.offset, 0) : neighbour.index() + (position.at_end() ? 1 : 0);
    element* placed = place_blocks(*container, index, blocks, undo);
    return placed ? end_of(*placed) : position;
}

/// The line breaks that went into the lines of PRE from `first` up to the line of `end`, each made the end of its
/// line, as PRE holds them; answers `end` where it now stands.
bookmark break_lines(text_block& first, bookmark end, node_snapshot_list& undo) {
    const element* last = end.element->parent() == first.parent() ? end.element.get() : &first;
    for (text_block* line = &first; line;) {
        const std::size_t at = line->text().find(line_break_char);
        if (at != std::wstring_view::npos) {
            const int offset = static_cast<int>(at);
            line->remove_chars(offset, offset + 1);
            const tool::handle<text_block> next = split(*line, offset, undo);
            if (end.element == line && end.offset > offset)
                end = {next, end.offset - offset - 1};
            line = next;
            continue;
        }
        if (line == last)
            break;
        element* sibling = line->parent()->child_at(line->index() + 1);
        line = sibling ? sibling->as<text_block>() : nullptr;
    }
    return end;
}

} // namespace

bookmark document::insert_text_at(std::wstring_view text, const bookmark& position, node_snapshot_list& undo) {
    if (!position.is_attached() || !position.element->accepts_text())
        return position;
    text_block& first = *position.element->as<text_block>();
    undo.prepend(first);

    std::vector<std::wstring> lines(1);
    const bool keeps_tabs = first.preserves_white_space();
    for (const wchar_t unit : text) {
        if (unit == L'\n')
            lines.emplace_back();
        else if (unit >= L' ' || (unit == tab_char && keeps_tabs))
            lines.back() += unit;
    }
    // In a list, a line end with nothing after the point makes no item.
    const bool at_item_end = position.offset >= first.length() && holding_of(*first.parent()) == holding::items;
    if (lines.size() > 1 && lines.back().empty() && at_item_end)
        lines.pop_back();
    const int offset = first.insert_text(position.offset, lines.front());
    if (lines.size() == 1)
        return {&first, offset};

    const tool::handle<text_block> last = split(first, offset, undo);
    element_list middle;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const tool::handle<text_block> block = last->make_successor();
        block->insert_text(0, lines[i]);
        middle.push_back(block);
    }
    insert_blocks(*first.parent()->as_container(), last->index(), middle, undo);
    return {last, last->insert_text(0, lines.back())};
}

bookmark document::insert_at(caret_walker& source, const bookmark& position, node_snapshot_list& undo) {
    if (!position.is_attached())
        return position;
    const range_cover cover = cover_of(source.range().start(), source.range().end());
    if (text_block* block = position.element->as<text_block>(); block && !position.at_start()) {
        const bookmark end = insert_into_text(cover, *block, std::min(position.offset, block->length()), undo);
        const bool in_lines = block->parent() && holding_of(*block->parent()) == holding::lines;
        return in_lines && end.is_attached() ? break_lines(*block, end, undo) : end;
    }
    return insert_beside_block(cover, position, undo);
}

bookmark document::merge_table_at(caret_walker& source, const bookmark& position, node_snapshot_list& undo) {
    const range_cover cover = cover_of(source.range().start(), source.range().end());
    const element_list blocks = whole_elements(cover);
    table_element* pasted = cover.head || blocks.empty() ? nullptr : blocks.front()->as<table_element>();
    if (!pasted || !position.is_attached() || !position.at_row_edge())
        return position;

    table_element& table = *position.element->parent()->as<table_element>();
    undo.prepend(table);
    return table.row_at(table.merge_rows(position.element->index(), position.at_end(), *pasted))->end_position();
}

} // namespace richtext
