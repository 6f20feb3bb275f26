#include "richtext/editing/insertion.h"

#include "richtext/document/html/html_reader.h"
#include "richtext/document/html/markers.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"
#include "tool/narrow_url.h"

namespace richtext {
namespace {

bool takes_content(const editor& target) {
    const selection& current = target.selection();
    return target.history() && current.is_placed() && current.mode() != selection_mode::cells &&
           current.caret_bookmark().is_attached();
}

/// `insert` is given the position and the action's snapshots, and answers the position after the new content.
template <class Insert>
void replace_selection(editor& target, Insert insert) {
    remove_composition(target);
    std::unique_ptr<edit_action> removal = delete_replaced_range(target);
    auto action = std::make_unique<snapshot_action>(target, L"insert chars");
    action->chained = std::move(removal);

    const bookmark position = target.selection().caret_bookmark();
    target.selection().drop();
    const bookmark end = insert(position, action->snapshots);
    caret_after_edit(target, end);
    target.take_pending_format(end);
    target.history()->push(std::move(action));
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

bool insert_html(editor& target, const tool::string& source_url, std::string_view html, std::size_t offset,
                 std::size_t length) {
    if (!takes_content(target))
        return false;
    document& whole = *target.document();
    const auto fragment = tool::make_handle<fragment_document>(whole, source_url);
    const std::optional<marked_range> content = parse_fragment(*fragment, html, offset, length);
    if (!content)
        return false;

    note_source(target, source_url, *fragment);
    replace_selection(target, [&](const bookmark& position, node_snapshot_list& snapshots) {
        caret_walker source;
        source.set_range(content->start, content->end);
        const bookmark end = position.at_row_edge() ? whole.merge_table_at(source, position, snapshots)
                                                    : whole.insert_at(source, position, snapshots);
        target.create_object_views();
        return end;
    });
    return true;
}

bool insert_html_source(editor& target, const tool::string& source_url, std::string_view markup) {
    const tool::string opening = tool::string::concat("<HTML><BODY>", start_fragment_marker);
    const tool::string html = opening + markup + end_fragment_marker + " </BODY></HTML>";
    return insert_html(target, source_url, html, opening.length(), markup.size());
}

bool insert_text(editor& target, std::wstring_view text) {
    if (!takes_content(target))
        return false;
    replace_selection(target, [&](const bookmark& position, node_snapshot_list& snapshots) {
        return target.document()->insert_text_at(text, position, snapshots);
    });
    return true;
}

} // namespace richtext
