#include "richtext/editing/insertion.h"

#include "richtext/document/html/html_reader.h"
#include "richtext/document/html/markers.h"
#include "richtext/document/range_cover.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"
#include "tool/narrow_url.h"

namespace richtext {
namespace {

/// Holds no character and no element.
bool is_empty(const range_cover& cover) {
    const bool in_head =
        cover.head && cover.head_offset < (cover.head == cover.tail ? cover.tail_offset : cover.head->length());
    const bool in_tail = cover.tail && cover.tail != cover.head && cover.tail_offset > 0;
    return cover.spans.empty() && !in_head && !in_tail;
}

/// The caret; with cells selected and no caret among them, the start of the first cell's text.
bookmark insertion_point(const selection& current) {
    const bookmark& caret = current.caret_bookmark();
    return caret.is_attached() ? caret : text_stop_near(current.start(), caret_lean::forward);
}

/// A caret, a range or cells. Cells are not replaced: what comes goes in at the caret among them.
bool takes_content(const editor& target) {
    const selection& current = target.selection();
    return target.history() && current.is_placed() && insertion_point(current).is_attached();
}

/// `insert` is given the position and the action's snapshots, and answers the position after the new content, or
/// nothing when nothing goes in. That is no edit unless a selection was replaced or an edit came before, and answers
/// false.
template <class Insert>
bool replace_selection(editor& target, prior_edit prior, Insert insert) {
    remove_composition(target);
    std::unique_ptr<edit_action> removal = delete_replaced_range(target);
    if (removal)
        removal->chained = std::move(prior);
    const bookmark position = insertion_point(target.selection());
    auto action = std::make_unique<snapshot_action>(target, L"insert chars");
    action->chained = removal ? std::move(removal) : std::move(prior);

    target.selection().drop();
    const std::optional<bookmark> inserted = insert(position, action->snapshots);
    const bookmark end = inserted.value_or(position);
    caret_after_edit(target, end);
    target.take_pending_format(end);
    if (!inserted && !action->chained)
        return false;
    target.history()->push(std::move(action));
    return true;
}

/// A document that has no file, and has not been edited, is named after what is first put into it.
void note_source(editor& target, const tool::string& source_url, const document& fragment) {
    if (!target.is_untitled() || target.has_history())
        return;
    document& whole = *target.document();
    whole.add_meta({L"source", {}, tool::wide_url(source_url)});
    if (whole.title().empty())
        whole.set_title(fragment.title());
}

} // namespace

bool record_alone(editor& target, prior_edit prior) {
    if (prior && target.history())
        target.history()->push(std::move(prior));
    return false;
}

bool insert_html(editor& target, const tool::string& source_url, std::string_view html, std::size_t offset,
                 std::size_t length, prior_edit prior) {
    if (!takes_content(target))
        return record_alone(target, std::move(prior));
    document& whole = *target.document();
    const auto fragment = tool::make_handle<fragment_document>(whole, source_url, target.handed_source());
    const std::optional<marked_range> content = parse_fragment(*fragment, html, offset, length);
    if (!content)
        return record_alone(target, std::move(prior));

    note_source(target, source_url, *fragment);
    return replace_selection(target, std::move(prior), [&](const bookmark& position, node_snapshot_list& snapshots) {
        caret_walker source;
        source.set_range(content->start, content->end);
        // Only rows go in between rows; other content goes into the nearest cell.
        std::optional<bookmark> end;
        if (position.at_row_edge() && (end = whole.merge_table_at(source, position, snapshots)) == position)
            end.reset();
        if (!end && !is_empty(cover_of(content->start, content->end))) {
            const bookmark point = text_stop_near(position, caret_lean::nearest);
            make_paragraph_for_text(point, snapshots);
            end = whole.insert_at(source, point, snapshots);
        }
        target.create_object_views();
        return end;
    });
}

bool insert_html_source(editor& target, const tool::string& source_url, std::string_view markup, prior_edit prior) {
    const tool::string opening = tool::string::concat("<HTML><BODY>", start_fragment_marker);
    const tool::string html = opening + markup + end_fragment_marker + " </BODY></HTML>";
    return insert_html(target, source_url, html, opening.length(), markup.size(), std::move(prior));
}

bool insert_text(editor& target, std::wstring_view text) {
    if (!takes_content(target))
        return false;
    return replace_selection(target, nullptr, [&](const bookmark& position, node_snapshot_list& snapshots) {
        const bookmark in_text = text_stop_near(position, caret_lean::nearest);
        const bool has_content = std::ranges::any_of(text, [](wchar_t unit) { return unit >= L' ' || unit == L'\n'; });
        if (!has_content || !in_text.is_attached() || !in_text.element->accepts_text())
            return std::optional<bookmark>();
        make_paragraph_for_text(in_text, snapshots);
        const bookmark end = target.document()->insert_text_at(text, in_text, snapshots);
        return end == in_text ? std::nullopt : std::optional(end);
    });
}

} // namespace richtext
