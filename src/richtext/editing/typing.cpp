#include "richtext/editing/typing.h"

#include "richtext/document/text/text_block.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_editing.h"

namespace richtext {
namespace {

text_block* text_block_at(const bookmark& position) {
    return position.is_attached() ? position.element->as<text_block>() : nullptr;
}

/// Runs `change`, lays out, and repaints only the block unless its box has changed.
template <class Change>
void change_text(editor& target, text_block& block, Change change) {
    const gfx::rect before = block.document_content_rect();
    change();
    target.relayout();
    if (block.document_content_rect() == before && block.text().find(object_char) == std::wstring_view::npos)
        target.invalidate_document_rect(before);
    else
        target.refresh();
}

/// Inserts at the caret, which stands in `block`, and moves the caret on.
void type_into(editor& target, text_block& block, std::wstring_view text) {
    int offset = target.selection().caret_bookmark().offset;
    change_text(target, block, [&] { offset = block.insert_text(offset, text, target.pending_format()); });
    advance_caret(target, {&block, offset});
}

/// Characters of one format, typed in a row.
class insert_char_action final : public edit_action {
public:
    explicit insert_char_action(const editor& target)
        : edit_action(target, L"insert char"), first_(target.selection().caret_bookmark().to_node_path()),
          format_(target.pending_format()) {}

    /// Whether the unit, typed now, goes on with this action's word or with the spaces after it.
    bool merges_typing(const editor& target, wchar_t unit) const {
        bookmark end = first_.to_bookmark(*target.document());
        end.offset += length();
        return target.selection().empty() && target.selection().caret_bookmark() == end &&
               target.pending_format() == format_ && (unit == L' ' || text_.back() != L' ');
    }

    void type(editor& target, text_block& block, wchar_t unit) {
        text_ += unit;
        type_into(target, block, {&unit, 1});
    }

    void undo(editor& target) override {
        const bookmark first = first_.to_bookmark(*target.document());
        target.selection().drop();
        if (text_block* block = text_block_at(first))
            block->remove_chars(first.offset, first.offset + length());
        target.document_changed();
        restore_selection(target, saved);
    }

    void redo(editor& target) override {
        const bookmark first = first_.to_bookmark(*target.document());
        if (text_block* block = text_block_at(first)) {
            target.selection().drop();
            const bookmark end = {block, block->insert_text(first.offset, text_, format_)};
            caret_after_edit(target, end);
            target.take_pending_format(end);
        }
    }

private:
    int length() const { return static_cast<int>(text_.size()); }

    node_path first_;
    format_word format_;
    std::wstring text_;
};

/// Splits a paragraph, or adds an empty one beside another element. Answers the new paragraph, or null.
element* split_at(const bookmark& position, node_snapshot_list& snapshots) {
    element& neighbour = *position.element;
    block_element* container = neighbour.parent() ? neighbour.parent()->as_container() : nullptr;
    if (!container)
        return nullptr;

    tool::handle<text_block> added;
    if (text_block* block = neighbour.as<text_block>()) {
        snapshots.prepend(*block);
        added = block->split_at(position.offset);
    } else {
        const int index = neighbour.index() + (position.at_end() ? 1 : 0);
        // A block made for text is a paragraph, at a container's start as at its end.
        added = tool::make_handle<text_block>(is_list(container->tag()) ? tag::li : tag::p);
        container->insert_child(index, added);
    }
    snapshots.note_inserted(*added);
    return added;
}

/// Makes a paragraph of the block at the caret where text goes into the blank document's, before `prior`.
std::unique_ptr<edit_action> with_paragraph_for_text(editor& target, std::unique_ptr<edit_action> prior) {
    auto made = std::make_unique<snapshot_action>(target, L"insert chars");
    if (!make_paragraph_for_text(target.selection().caret_bookmark(), made->snapshots))
        return prior;
    made->result = save_selection(target);
    made->chained = std::move(prior);
    return made;
}

/// An edit that can't be made after all gives back the range that it was to replace.
bool give_up(editor& target, const std::unique_ptr<edit_action>& removal) {
    if (removal)
        removal->undo(target);
    return false;
}

/// Cells selected take what is typed over them as a range does.
bool takes_text(const editor& target) {
    const selection& current = target.selection();
    return target.history() && (current.mode() == selection_mode::cells || current.caret_bookmark().is_attached());
}

/// Deletes what is typed over: a range, or the content of the selected cells. A range that holds nothing to delete
/// leaves the caret at its start, and where that takes no text, at the text that follows.
std::unique_ptr<edit_action> delete_typed_over(editor& target) {
    if (target.selection().mode() == selection_mode::cells)
        return empty_replaced_cells(target);
    const bool selected = !target.selection().empty();
    std::unique_ptr<edit_action> removal = delete_replaced_range(target);
    if (const bookmark& caret = target.selection().caret_bookmark(); selected && !removal && !caret.is_text_stop())
        advance_caret(target, text_stop_near(caret, caret_lean::forward));
    return removal;
}

} // namespace

bool insert_char(editor& target, wchar_t unit) {
    remove_composition(target);
    const bool ends_word = unit == L' ' || unit == L'\t';
    if (ends_word)
        end_typing(target);
    if (!takes_text(target))
        return false;

    undo_stack& history = *target.history();
    const bookmark& caret = target.selection().caret_bookmark();
    if (auto* last = dynamic_cast<insert_char_action*>(history.last_done());
        last && last->merges_typing(target, unit)) {
        last->type(target, *text_block_at(caret), unit);
        history.typing_open = !ends_word;
        history.last_extended();
        return true;
    }

    std::unique_ptr<edit_action> removal = delete_typed_over(target);
    text_block* block = text_block_at(caret);
    // Beside a rule, what is typed starts a paragraph, as Enter there does.
    if (!block && !removal && caret.is_attached() && caret.element->kind() == element_kind::rule)
        return break_paragraph(target) && text_block_at(target.selection().caret_bookmark()) &&
               insert_char(target, unit);
    if (!block)
        return give_up(target, removal);
    removal = with_paragraph_for_text(target, std::move(removal));
    auto action = std::make_unique<insert_char_action>(target);
    action->chained = std::move(removal);
    action->type(target, *block, unit);
    history.typing_open = !ends_word;
    history.push(std::move(action));
    return true;
}

bool make_paragraph_for_text(const bookmark& position, node_snapshot_list& snapshots) {
    text_block* block = text_block_at(position);
    const element* container = block ? block->parent() : nullptr;
    if (!block || block->tag() != tag::text || !block->is_empty() || !container ||
        container != block->document()->root() || container->tag() != tag::body || container->child_count() != 1)
        return false;
    snapshots.prepend(*block);
    block->set_tag(tag::p);
    return true;
}

bool end_typing(editor& target) {
    remove_composition(target);
    return target.history() && std::exchange(target.history()->typing_open, false) && auto_link(target);
}

bool break_paragraph(editor& target) {
    end_typing(target);
    if (!takes_text(target))
        return false;

    const bookmark& caret = target.selection().caret_bookmark();
    if (target.selection().mode() != selection_mode::cells) {
        if (caret.at_row_edge())
            return insert_row(target);
        if (const element& block = *caret.element;
            block.accepts_text() && block.is_empty() && target.selection().empty()) {
            if (block.tag() == tag::li || block.parent()->tag() == tag::blockquote)
                return change_block_format(target, command::decrease_indent);
        }
    }

    std::unique_ptr<edit_action> removal = delete_typed_over(target);
    auto action = std::make_unique<snapshot_action>(target, L"insert chars");
    if (caret.is_attached())
        make_paragraph_for_text(caret, action->snapshots);
    element* added = caret.is_attached() ? split_at(caret, action->snapshots) : nullptr;
    if (!added)
        return give_up(target, removal);
    action->chained = std::move(removal);
    target.selection().drop();
    caret_after_edit(target, {added, 0});
    target.history()->push(std::move(action));
    return true;
}

bool add_paragraph_beside(editor& target, element& neighbour, bool after) {
    end_typing(target);
    if (!target.history() || !neighbour.is_attached())
        return false;
    auto action = std::make_unique<snapshot_action>(target, L"insert chars");
    element* added = split_at(after ? neighbour.end_position() : neighbour.start_position(), action->snapshots);
    if (!added)
        return false;
    target.selection().drop();
    caret_after_edit(target, {added, 0});
    target.history()->push(std::move(action));
    return true;
}

bool show_composition(editor& target, std::wstring_view text) {
    remove_composition(target);
    const bookmark& caret = target.selection().caret_bookmark();
    text_block* block = text_block_at(caret);
    if (!block)
        return false;
    target.composition = {caret, static_cast<int>(text.size())};
    type_into(target, *block, text);
    return true;
}

void remove_composition(editor& target) {
    const editor::shown_composition shown = std::exchange(target.composition, {});
    if (text_block* block = text_block_at(shown.start); block && shown.length > 0) {
        change_text(target, *block, [&] {
            block->remove_chars(shown.start.offset, shown.start.offset + shown.length);
            target.selection().close_gap(shown.start, shown.length);
        });
    }
}

} // namespace richtext
