/*
 * Links a tool bar and a context menu to the editor: presses on their items become commands for
 * the editor, and the editor's state comes back as the items' disabled and checked states. One
 * table ties command names to codes, and state_of_command works out the state of any of them from
 * the selection, the cached formats and the undo history. The tool bar and the menu each list the
 * names that they show. Mouse and popup events are handled so that using the tool bar does not
 * take the keys away from the editor for good.
 */
#include "richtext/behaviors/tools_behavior.h"

#include "richtext/behaviors/richtext_behavior.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/selection.h"
#include "view/element_search.h"
#include "view/events.h"
#include "view/host/clipboard.h"
#include "view/view.h"

#include <array>

namespace richtext {
namespace {

using enum richtext::command;

// Each row has a name, a command code and, for the inline formats, the tag that tells rows with
// the same code apart. The rulers have no code, as no editing command stands behind them. Every
// name in the two lists below must have a row here, because the lookups for them are not checked
// for null.
constexpr command_name command_names[] = {
    {L"richtext:undo", undo},
    {L"richtext:redo", redo},
    {L"richtext:cut", cut},
    {L"richtext:copy", copy},
    {L"richtext:paste", paste},
    {L"richtext:strong", toggle_format_a, static_cast<int>(tag::strong)},
    {L"richtext:em", toggle_format_a, static_cast<int>(tag::em)},
    {L"richtext:u", toggle_format_a, static_cast<int>(tag::u)},
    {L"richtext:code", toggle_format_b, static_cast<int>(tag::code)},
    {L"richtext:h1", heading_1},
    {L"richtext:h2", heading_2},
    {L"richtext:h3", heading_3},
    {L"richtext:h4", heading_4},
    {L"richtext:h5", heading_5},
    {L"richtext:h6", heading_6},
    {L"richtext:p", paragraph},
    {L"richtext:pre", toggle_preformatted},
    {L"richtext:li-ul", unordered_list},
    {L"richtext:li-ol", ordered_list},
    {L"richtext:indent-dec", decrease_indent},
    {L"richtext:indent-inc", increase_indent},
    {L"richtext:selectall", select_all},
    {L"richtext:show-rulers", std::nullopt},
    {L"richtext:merge-cells", merge_cells},
    {L"richtext:split-cells-by-rows", split_cells_by_rows},
    {L"richtext:split-cells-by-cols", split_cells_by_columns},
};

/// The commands whose states the tool bar shows, in the order in which they are written.
constexpr std::wstring_view shown_commands[] = {
    L"richtext:undo",
    L"richtext:redo",
    L"richtext:cut",
    L"richtext:copy",
    L"richtext:paste",
    L"richtext:h1",
    L"richtext:h2",
    L"richtext:h3",
    L"richtext:h4",
    L"richtext:h5",
    L"richtext:h6",
    L"richtext:p",
    L"richtext:pre",
    L"richtext:strong",
    L"richtext:em",
    L"richtext:u",
    L"richtext:code",
    L"richtext:li-ul",
    L"richtext:li-ol",
    L"richtext:indent-dec",
    L"richtext:indent-inc",
    L"richtext:show-rulers",
    L"richtext:merge-cells",
    L"richtext:split-cells-by-rows",
    L"richtext:split-cells-by-cols",
};

/// Those that a context menu offers; they get no checked state there.
constexpr std::wstring_view menu_commands[] = {
    L"richtext:cut",
    L"richtext:copy",
    L"richtext:paste",
    L"richtext:undo",
    L"richtext:redo",
    L"richtext:merge-cells",
    L"richtext:split-cells-by-rows",
    L"richtext:split-cells-by-cols",
};

// True both when whole cells are selected and when the caret merely stands inside a cell.
bool has_cells(const richtext_behavior& owner) {
    return owner.selection().mode() == selection_mode::cells || current_object(owner, context::cell);
}

html::attr has_cell_selection_attribute() {
    static const html::attr atom = dom::attribute_name_atom("has-cell-selection");
    return atom;
}

} // namespace

// The pointer leads into the static table and stays valid; it is null for an unknown name.
const command_name* find_command_name(std::wstring_view name) {
    const auto found = std::ranges::find(command_names, name, &command_name::name);
    return found == std::end(command_names) ? nullptr : found;
}

bool can_paste(const richtext_behavior& owner) {
    using view::clipboard::formats;
    // Images count only where the editor allows them. With nothing but an image on the clipboard
    // and images not allowed, pasting is off.
    const formats wanted = owner.allows_clipboard_images() ? formats::text | formats::html | formats::image
                                                           : formats::text | formats::html;
    return owner.is_editable() && any(view::clipboard::available_formats() & wanted);
}

// The first value tells whether the command is enabled, the second whether it is checked. A case
// with a single value has no checked state to give.
command_state state_of_command(richtext_behavior& owner, const command_name& command) {
    const selection_mode mode = owner.selection().mode();
    const bool editable = owner.is_editable(), selected = mode != selection_mode::none;
    const block_formats& blocks = owner.cached_block_formats();
    const inline_formats& spans = owner.cached_inline_formats();
    // Block commands are off while cells are selected and inside preformatted text.
    const bool blocks_allowed = editable && mode != selection_mode::cells && !blocks.preformatted;
    const undo_stack* history = owner.history();
    // Has to come before the switch, which reads the code; the rulers' row is the one without it.
    if (!command.code)
        return {true, owner.rulers_shown()};
    switch (*command.code) {
    case undo: return {editable && history && history->can_undo()};
    case redo: return {editable && history && history->can_redo()};
    case cut: return {editable && selected};
    case copy: return {selected};
    case paste: return {can_paste(owner)};
    case heading_1:
    case heading_2:
    case heading_3:
    case heading_4:
    case heading_5:
    case heading_6: {
        // Counts on the heading commands and the tags h1 to h6 each being in unbroken order. For
        // heading_3 the level is 2, and h1 plus 2 is h3.
        const int level = static_cast<int>(*command.code) - static_cast<int>(heading_1);
        return {blocks_allowed, blocks.block == tag(static_cast<int>(tag::h1) + level)};
    }
    case paragraph: return {blocks_allowed, blocks.block == tag::p};
    // Does not use blocks_allowed, which is false inside preformatted text: the command would be
    // greyed just where it is needed to switch the format off.
    case toggle_preformatted: return {editable && mode != selection_mode::cells, blocks.preformatted};
    case toggle_format_a: {
        // Text marked up with b shows the strong button as checked too.
        const tag wanted = tag(command.format_tag);
        return {editable, spans.format_a == wanted || (wanted == tag::strong && spans.format_a == tag::b)};
    }
    case toggle_format_b: return {editable, spans.format_b == tag(command.format_tag)};
    case unordered_list: return {blocks_allowed, blocks.list == tag::ul};
    case ordered_list: return {blocks_allowed, blocks.list == tag::ol};
    case decrease_indent: return {blocks_allowed && blocks.outdentable};
    case increase_indent: return {blocks_allowed};
    case merge_cells: return {mode == selection_mode::cells};
    case split_cells_by_rows:
    case split_cells_by_columns: return {has_cells(owner)};
    default: return {true};
    }
}

namespace {

// Without a checked value the item's checked bit is left as it is, not cleared. The style is
// dropped last, after the bits that it may depend on have been set.
void apply_state(dom::element& item, bool enabled, std::optional<bool> checked) {
    view::view* view = item.view();
    const auto set = [&](dom::element_state bit, bool on) {
        if (on)
            item.request_set_state(bit, view);
        else
            item.request_clear_state(bit, view);
    };
    set(dom::element_state::disabled, !enabled);
    if (checked)
        set(dom::element_state::checked, *checked);
    item.drop_style(true);
}

} // namespace

void set_command_element_state(dom::element& root, std::wstring_view name, bool enabled, std::optional<bool> checked) {
    // For "richtext:cut" the selector is [command='richtext:cut']. The root itself is never
    // changed, and a menu without such an item is simply passed over.
    const std::wstring selector = L"[command='" + std::wstring(name) + L"']";
    if (dom::element* item = view::find_relative_element(&root, selector); item && item != &root)
        apply_state(*item, enabled, checked);
}

bool tools_behavior::on_behavior_event(view::view& view, dom::element&, dom::behavior_event& event) {
    using enum behavior::event_code;
    // The button of a drop-down menu takes the keys while its menu is open, to drive it; when the menu closes they go
    // back to the editor.
    if (event.is_bubbling(popup_hidden) && owner_ && owner_->host_element() && event.source &&
        event.source->is_descendant_of(toolbar_, false) &&
        event.source->control_type() == behavior::control_type::popup_menu && view.focus_element() == event.source) {
        // Reached only while the menu's button still has the focus; if it has gone elsewhere in
        // the meantime, it is left there. The answer is false, so the event is not used up.
        view.set_focus(owner_->host_element());
        return false;
    }
    // A button is pressed; an item is chosen from a drop-down menu of the tool bar.
    return (event.is(press) || event.is(menu_item_click)) && event.heir() && on_press(view, *event.heir());
}

// Climbs from the element that was hit up to the tool bar, so a press on an icon inside a button
// counts as one on the button. The tool bar itself is not tested, even if it has a command
// attribute.
bool tools_behavior::holds_button(dom::element* hit) const {
    if (!toolbar_ || !hit || !hit->is_descendant_of(toolbar_, false))
        return false;
    using enum behavior::control_type;
    for (; hit && hit != toolbar_; hit = hit->parent) {
        if (!hit->attributes.get(html::attr::command).empty())
            return true;
        const behavior::control_type type = hit->control_type();
        if (type == button || type == check || type == radio)
            return true;
    }
    return false;
}

bool tools_behavior::on_mouse(view::view& view, dom::element&, view::mouse_event& event) {
    // A greyed element takes no event, and the press comes to the tool bar as its own; the point tells what was hit.
    // The focus that it would then give the tool bar's nearest focusable container stays where it is.
    if ((event.is(view::mouse_code::down) || event.is(view::mouse_code::double_click)) &&
        holds_button(view.element_at_point(event.document_position)))
        view.focus_moved = true;
    // The press is not used up; only the flag is set.
    return false;
}

bool tools_behavior::on_press(view::view& view, dom::element& pressed) {
    if (!owner_ || !owner_->host_element())
        return false;
    if (pressed.attributes.get(html::attr::command).empty())
        return false;
    // The local handle keeps the routing independent of owner_, which a handler of the command may
    // cause to change.
    const tool::handle<dom::element> editor_element = owner_->host_element();
    // The pressed item goes along as the source, and the editor's element is the target. The
    // answer tells whether anyone handled the command.
    view::command_event command(&pressed, editor_element.get());
    return view::route_command_capture_first(view, editor_element.get(), command);
}

bool tools_behavior::update_command_states(view::view& view, richtext_behavior& owner) {
    if (!toolbar_)
        return false;
    // A local handle, so that the work below goes on with the same tool bar even if the member
    // changes.
    const tool::handle<dom::element> toolbar = toolbar_;
    // One pass finds the first element of each command, as a search for each would.
    std::array<tool::handle<dom::element>, std::size(shown_commands)> items;
    toolbar->visit([&](dom::element& item) {
        // The slots of items run parallel to shown_commands. The tool bar's own command attribute
        // is ignored, and a second item with the same command finds its slot taken and gets no
        // state.
        const tool::ustring* name = &item == toolbar.get() ? nullptr : item.attributes.find(html::attr::command);
        const auto found = name ? std::ranges::find(shown_commands, name->view()) : std::end(shown_commands);
        if (found != std::end(shown_commands) && !items[found - std::begin(shown_commands)])
            items[found - std::begin(shown_commands)] = &item;
        // False lets the visit go on to the remaining elements.
        return false;
    });
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index]) {
            // States are worked out only for commands that the tool bar has an item for, and after
            // the visit, so the tree is not changed while it is walked.
            const command_state state = state_of_command(owner, *find_command_name(shown_commands[index]));
            apply_state(*items[index], state.enabled, state.checked);
        }
    }
    view.updates.schedule(view, toolbar.get(), false);
    view.refresh_element_area(*toolbar);
    return true;
}

bool richtext_behavior::setup_context_menu(dom::behavior_event& event) {
    dom::element* menu = event.source;
    if (!menu)
        return false;
    // Only the presence of the attribute matters, and it is removed again when there are no cells,
    // since the same menu may be opened elsewhere later.
    if (has_cells(*this))
        menu->attributes.set(has_cell_selection_attribute(), {});
    else
        menu->attributes.remove(has_cell_selection_attribute());
    // Comes after the attribute has changed, so that style rules which look at it are applied
    // afresh.
    menu->drop_style(true);
    for (const std::wstring_view name : menu_commands)
        set_command_element_state(*menu, name, state_of_command(*this, *find_command_name(name)).enabled);
    return true;
}

} // namespace richtext
