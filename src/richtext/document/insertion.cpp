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

/// The blocks as they go into the container: the items of a list that goes into another list join that one.
element_list fitted_to(const block_element& container, const element_list& blocks) {
    if (!is_list(container.tag()))
        return blocks;
    element_list fitted;
    for (const tool::handle<element>& block : blocks) {
        if (is_list(block->tag()))
            fitted.insert(fitted.end(), block->children().begin(), block->children().end());
        else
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

tool::handle<text_block> split(text_block& block, int offset, node_snapshot_list& undo) {
    tool::handle<text_block> second = block.split_at(offset);
    undo.note_inserted(*second);
    return second;
}

bookmark insert_into_text(const range_cover& source, text_block& block, int offset, node_snapshot_list& undo) {
    undo.prepend(block);
    if (source.head && source.head == source.tail)
        return {&block, block.insert_range(offset, *source.head, source.head_offset, source.tail_offset)};
    if (source.head)
        offset = block.insert_range(offset, *source.head, source.head_offset, source.head->length());

    block_element& container = *block.parent()->as_container();
    const element_list blocks = fitted_to(container, whole_elements(source));
    const bool has_tail = source.tail && source.tail_offset > 0;
    tool::handle<text_block> rest = &block;

    if (!blocks.empty() && blocks.back()->accepts_text() && !has_tail && offset > 0 && offset == block.length()) {
        // Nothing follows, so a split would only leave an empty paragraph behind.
        insert_blocks(container, block.index() + 1, blocks, undo);
        return blocks.back()->end_position();
    }
    if (offset > 0 && (!blocks.empty() || (source.head && has_tail))) {
        rest = split(block, offset, undo);
        offset = 0;
    }
    insert_blocks(container, rest->index(), blocks, undo);
    return {rest, has_tail ? rest->insert_range(offset, *source.tail, 0, source.tail_offset) : offset};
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
    insert_blocks(*container, index, blocks, undo);
    const bookmark end = blocks.back()->end_position();
    return end.is_caret_stop() ? end : caret_walker(end).prev_caret_position();
}

} // namespace

bookmark document::insert_text_at(std::wstring_view text, const bookmark& position, node_snapshot_list& undo) {
    if (!position.is_attached() || !position.element->accepts_text())
        return position;
    text_block& first = *position.element->as<text_block>();
    undo.prepend(first);

    std::vector<std::wstring> lines(1);
    for (const wchar_t unit : text) {
        if (unit == L'\n')
            lines.emplace_back();
        else if (unit >= L' ')
            lines.back() += unit;
    }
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
    if (text_block* block = position.element->as<text_block>(); block && !position.at_start())
        return insert_into_text(cover, *block, std::min(position.offset, block->length()), undo);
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
