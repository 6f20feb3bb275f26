/*
 * Writes an entry into one character format field over the selection, and turns the word at the
 * caret into a link. Both entry points remove a composition first, then walk the characters and
 * save a block before its first change. The snapshots form a single step of the history, which is
 * pushed only after the editor has been told that the document and the caret context changed.
 */
#include "richtext/document/text/text_block.h"
#include "richtext/document/urls.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/typing.h"

namespace richtext {
namespace {

using format_field = int format_word::*;

constexpr std::wstring_view action_name = L"change char style";

format_field field_of(command code) {
    switch (code) {
    case command::toggle_format_a:
    case command::clear_format_a: return &format_word::format_a;
    case command::toggle_format_b:
    case command::clear_format_b:
    case command::link: return &format_word::format_b;
    default: return nullptr;
    }
}

/// Gives the characters of the walker's range an entry, and notes the blocks that this changes.
void set_format(caret_walker& walker, format_field field, int entry, node_snapshot_list& snapshots) {
    const element* noted = nullptr;
    for (walker.first(); walker.is_valid(); walker.next()) {
        const auto& [node, offset] = walker.position();
        // Skipping characters that already have the entry keeps unchanged blocks out of the
        // snapshots, so an empty list tells the caller that nothing changed.
        if (!node->has_char_at(offset) || node->format_at(offset).*field == entry)
            continue;
        text_block& block = *node->as<text_block>();
        // The snapshot has to precede the change, or undo would bring back the new format.
        // Comparing with the last block is enough to save a block once while the walk stays in it.
        if (std::exchange(noted, &block) != &block)
            snapshots.prepend(block);
        field == &format_word::format_a ? block.set_format_a(offset, entry) : block.set_format_b(offset, entry);
    }
}

} // namespace

bool change_char_style(editor& target, command code, int entry) {
    remove_composition(target);
    // The pending format is changed before the checks below, so with a bare caret the command
    // still takes effect there, though false is returned and no step is recorded. The entry that
    // comes back, not the one passed in, is what the selection gets.
    entry = target.toggle_pending_format(code, entry);
    const format_field field = field_of(code);
    if (!field || !target.history() || target.selection().empty()) {
        target.caret_context_changed(true);
        return false;
    }

    auto action = std::make_unique<snapshot_action>(target, action_name);
    caret_walker walker = target.selection().walker();
    set_format(walker, field, entry, action->snapshots);
    target.document_changed();
    target.caret_context_changed(false);
    target.history()->push(std::move(action));
    return true;
}

bool auto_link(editor& target) {
    remove_composition(target);
    const bookmark& caret = target.selection().caret_bookmark();
    if (!target.history() || !caret.is_attached() || caret.element->preserves_white_space())
        return false;

    caret_walker walker(caret);
    // The loop below reads on from where this leaves the walker, so the word takes in link
    // characters on both sides of the caret.
    const bookmark start = walker.run_start(is_link_char);
    std::string word;
    for (; walker.position().has_char() && is_link_char(walker.character()); walker.next())
        word += static_cast<char>(walker.character());
    const bookmark end = walker.position();
    const tool::string url = link_target(word);
    if (url.empty() || start.element->preserves_white_space())
        return false;

    dom::attribute_list attributes;
    attributes.set(html::attr::href, tool::ustring::from_ansi(url.view()));
    auto action = std::make_unique<snapshot_action>(target, action_name);
    walker.set_range(start, end);
    set_format(walker, &format_word::format_b, target.document()->format_index(tag::a, attributes), action->snapshots);
    // Nothing was saved if the whole word already had this link entry; the action is then
    // discarded, and the history gets no empty step.
    if (action->snapshots.empty())
        return false;

    // Undo and redo both select the word.
    action->result = action->saved = {.caret = end.to_node_path(), .anchor = start.to_node_path()};
    target.document_changed();
    target.caret_context_changed(false);
    target.history()->push(std::move(action));
    return true;
}

} // namespace richtext
