/*
 * Answers what stands at the caret or in the selection: the kinds of object around it, the formats
 * that the selected text and blocks share, and the chain of elements from the outermost inwards.
 * `caret_context` and `framed_object` both rest on `current_object`, so a reported image, object
 * or rule can also be fetched. Inline formats are compared by one shared helper, by tag or by
 * entry depending on the projection that the caller passes. A range of cells is treated apart,
 * since it is described by its table and not by its caret.
 */
#include "richtext/editing/caret_context.h"

#include "richtext/document/range_cover.h"
#include "richtext/document/text/text_block.h"

#include <algorithm>

namespace richtext {
namespace {

element* of_kind(element* node, element_kind kind) {
    return node && node->kind() == kind ? node : nullptr;
}

element* object_at(const bookmark& position) {
    return position.has_char() ? position.element->element_at(position.offset) : nullptr;
}

/// In each field, what `value_of` answers for the character at `start` and all those up to `end`; 0 where it differs.
/// It goes block by block, and stops as soon as nothing is common.
template <class Projection>
format_word common_format(const bookmark& start, const bookmark& end, Projection value_of) {
    const format_word first = start.format_word();
    format_word common = {value_of(first.format_a), value_of(first.format_b)};
    // Values 3, 3, 5 in a field leave 3 after two characters and 0 after the third. A field at 0
    // stays there, so once both are 0 the rest of the text cannot change the answer. True means
    // just that.
    const auto differs = [&](const text_block& block, int from, int to) {
        for (int offset = from; offset < to && common != format_word(); ++offset) {
            const format_word format = block.format_at(offset);
            for (const auto field : {&format_word::format_a, &format_word::format_b}) {
                if (value_of(format.*field) != common.*field)
                    common.*field = 0;
            }
        }
        return common == format_word();
    };

    const range_cover cover = cover_of(start, end);
    // When the range lies in one block, head and tail are the same, and the scan stops at the
    // tail's offset. The tail check further down then skips it, so no block is read twice.
    if (cover.head &&
        differs(*cover.head, cover.head_offset, cover.head == cover.tail ? cover.tail_offset : cover.head->length()))
        return common;
    for (const auto& [parent, from, to] : cover.spans) {
        // The blocks between head and tail are covered whole; `to` is exclusive.
        for (int index = from; index < to; ++index) {
            const auto in_block = [&](element& node) {
                const text_block* block = node.as<text_block>();
                return block && differs(*block, 0, block->length());
            };
            if (element* child = parent->child_at(index); child && child->visit(in_block))
                return common;
        }
    }
    if (cover.tail && cover.tail != cover.head)
        differs(*cover.tail, 0, cover.tail_offset);
    return common;
}

tag parent_tag(const element& node) {
    return node.parent() ? node.parent()->tag() : tag::unknown;
}

block_formats formats_of(const element& block) {
    // The list tag is filled in for items alone. A block can be outdented when it is an item or a
    // direct child of a quotation.
    const bool is_item = block.tag() == tag::li;
    return {block.tag(), is_item ? parent_tag(block) : tag::unknown, is_item || parent_tag(block) == tag::blockquote,
            block.preserves_white_space()};
}

} // namespace

context caret_context(const editor& source) {
    constexpr context in_table = context::table | context::cell;
    if (source.selection().mode() == selection_mode::cells)
        return in_table;
    const bookmark& caret = source.selection().caret_bookmark();
    if (!caret.is_attached())
        return context::none;

    context found = context::none;
    if (caret.has_char()) {
        const format_word format = caret.format_word();
        // At most one of the two flags is set: a character that has both formats reports
        // `format_b`.
        found = context::character | (format.format_b   ? context::format_b
                                      : format.format_a ? context::format_a
                                                        : context::none);
    }
    for (const context kind : {context::image, context::object, context::rule}) {
        if (current_object(source, kind))
            found |= kind;
    }
    // A table around the caret adds the table and the cell flag together.
    return caret.element->ancestor_of_kind(element_kind::table) ? found | in_table : found;
}

element* current_object(const editor& source, context kind) {
    if (kind == context::root)
        return source.root();
    // A range of cells names its table directly, whatever the caret's position. Other kinds go on
    // to the caret.
    if (table_element* table = source.selection().cell_range_table(); table && kind == context::table)
        return table;
    const bookmark& caret = source.selection().caret_bookmark();
    if (!caret.is_attached())
        return nullptr;
    switch (kind) {
    // Images and objects are characters in the text, so they are looked up at the caret's offset.
    // A rule is the element that the caret stands in.
    case context::image: return of_kind(object_at(caret), element_kind::image);
    case context::object: return of_kind(object_at(caret), element_kind::object);
    case context::rule: return of_kind(caret.element, element_kind::rule);
    case context::table: return caret.element->ancestor_of_kind(element_kind::table);
    case context::cell: return caret.element->ancestor_of_kind(element_kind::cell);
    default: return nullptr;
    }
}

context framed_kind(const editor& source) {
    const context found = caret_context(source);
    // The order decides: an image inside a table cell gives the image and not the table. The root
    // is the fallback, and `current_object` finds it even for a detached caret.
    for (const context kind : {context::image, context::rule, context::table}) {
        if (any(found & kind))
            return kind;
    }
    return context::root;
}

element* framed_object(const editor& source) {
    return current_object(source, framed_kind(source));
}

inline_formats inline_format_tags(const editor& source) {
    const selection& current = source.selection();
    if (!source.document() || current.mode() == selection_mode::cells)
        return {};
    const auto tag_of = [&](int index) {
        const attribute_holder* entry = source.document()->format_entry(index);
        return entry ? entry->tag() : tag::unknown;
    };
    // Without a selection, the pending format counts, not that of a neighbouring character.
    if (current.empty())
        return {tag_of(source.pending_format().format_a), tag_of(source.pending_format().format_b)};

    // Compares tags and not entry indices, so two different entries with the same tag still count
    // as a common format.
    const format_word tags =
        common_format(current.start(), current.end(), [&](int index) { return static_cast<int>(tag_of(index)); });
    return {static_cast<tag>(tags.format_a), static_cast<tag>(tags.format_b)};
}

block_formats block_format_state(const editor& source) {
    const selection& current = source.selection();
    if (current.empty())
        return current.caret_bookmark().is_attached() ? formats_of(*current.caret_bookmark().element) : block_formats();

    const element_list blocks = current.walker().collect_elements(true);
    block_formats common = blocks.empty() ? block_formats() : formats_of(*blocks.front());
    for (const element* block : blocks) {
        const block_formats own = formats_of(*block);
        // Folds each block into the common answer. Items of an ordered and an unordered list leave
        // `li` with an unknown list, while a paragraph and an item leave both unknown. Items need
        // no update of `outdentable`, as every item has it set.
        if (own.block != common.block)
            common.block = common.list = tag::unknown;
        else if (own.block != tag::li)
            common.outdentable |= own.outdentable;
        else if (own.list != common.list)
            common.list = tag::unknown;
        // One block that is not preformatted clears this for the whole selection.
        common.preformatted &= own.preformatted;
    }
    return common;
}

std::vector<tool::handle<const attribute_holder>> current_objects(const editor& source) {
    const selection& current = source.selection();
    const bookmark start = current.start(), end = current.end();
    if (!start.is_attached() || !end.is_attached())
        return {};

    // Collected from the inside outwards.
    std::vector<tool::handle<const attribute_holder>> objects;
    const element* innermost = start.element;
    format_word format;
    if (current.mode() == selection_mode::cells) {
        // This object exists for the answer alone, so the result has to hold handles and not bare
        // pointers.
        objects.push_back(tool::make_handle<cells_object>(current));
        innermost = current.cell_range_table();
    } else if (start.element != end.element) {
        // A selection across several elements starts at their common ancestor and reports no
        // inline formats.
        innermost = element::common_ancestor(*start.element, *end.element);
    } else if (!current.empty()) {
        // Identity compares the entries themselves: two links with separate entries share none,
        // although their tags agree.
        format = common_format(start, end, std::identity());
    } else if (start.has_char()) {
        if (const element* object = object_at(start))
            objects.push_back(object);
        format = source.pending_format();
    }

    // An index without an entry adds nothing. Since the list is reversed at the end, `format_b`
    // comes out before `format_a`.
    for (const int index : {format.format_a, format.format_b}) {
        if (const attribute_holder* entry = source.document()->format_entry(index))
            objects.push_back(entry);
    }
    for (const element* node = innermost; node; node = node->parent()) {
        // Bare text blocks are left out of the chain.
        if (node->tag() != tag::text)
            objects.push_back(node);
    }
    // Callers get the outermost element first and the object at the caret or the range of cells
    // last.
    std::ranges::reverse(objects);
    return objects;
}

std::vector<tool::ustring> current_object_names(const editor& source) {
    std::vector<tool::ustring> names;
    for (const attribute_holder* object : current_objects(source)) {
        const tool::ustring name = tool::ustring::from_ansi(tag_name(object->tag()));
        const tool::ustring class_name = object->attributes().get(html::attr::class_);
        // A paragraph of class "note" is named "p.note".
        names.push_back(class_name.empty() ? name : name + L'.' + class_name);
    }
    return names;
}

bool is_all_selected(const editor& source) {
    const selection& current = source.selection();
    // The editor must have a document here. The document's ends are first moved to resting stops,
    // so that they can equal the ends of a selection.
    document& whole = *source.document();
    return current.mode() == selection_mode::range &&
           current.start() == resting_stop_near(first_caret_stop(whole), caret_lean::nearest) &&
           current.end() == resting_stop_near(last_caret_stop(whole), caret_lean::nearest);
}

bool is_in_selection(const editor& source, bookmark position, bool step_back) {
    const selection& current = source.selection();
    if (!position.is_attached())
        return false;
    if (current.mode() == selection_mode::range) {
        // Tests the place one character earlier. The bookmark is a copy, so the caller's stays as
        // it is.
        position.offset -= step_back ? 1 : 0;
        return position.is_between(current.start(), current.end());
    }
    // For cells the offset plays no part: being inside one of the selected cells is enough.
    return std::ranges::any_of(current.selected_cells(),
                               [&](const element* cell) { return position.element->is_inside(*cell, true); });
}

} // namespace richtext
