// How menus, scripts and hosts reach an edit.

#include "builtin_behaviors/edit/edit.h"

#include "builtin_behaviors/command_items.h"
#include "dom/behavior/method_call.h"
#include "view/actor.h"
#include "view/host/clipboard.h"
#include "view/origin.h"
#include "view/view.h"

namespace behavior {
namespace {

/// Copied, since a host may hand back the characters that it was lent.
std::wstring text_in(const method_call& call) {
    // The cast is unchecked, so the call's kind must be one that carries `text_params`.
    // on_method_call uses this for set_text and replace_selection only.
    const auto& block = static_cast<const text_params&>(call);
    // A null pointer gives an empty string, whatever the length says.
    return block.text ? std::wstring(block.text, block.length) : std::wstring();
}

} // namespace

// One row serves two callers: on_command finds it by `command`, on_script_call by `method`.
// Neither asks `is_possible` before it calls `run`, so `run` has to refuse by itself, as copy does
// when nothing is selected.
struct edit::action {
    std::wstring_view command;
    std::string_view method;
    bool (edit::*run)(view::view&, dom::element&);
    bool (*is_possible)(edit&, dom::element&);
};

std::span<const edit::action> edit::actions() {
    // Being static, it can be used in the cut lambda without a capture, and only a lambda without
    // captures converts to the table's plain function pointer.
    static constexpr auto has_copyable_selection = [](edit& self, dom::element& element) {
        return !self.selection(element).empty() && self.can_copy();
    };
    // Static storage keeps the returned span valid after the call.
    static constexpr action table[] = {
        {L"behavior:edit:cut", "cut", &edit::cut,
         [](edit& self, dom::element& element) {
             return is_editable(element) && has_copyable_selection(self, element);
         }},
        {L"behavior:edit:copy", "copy", &edit::copy, has_copyable_selection},
        {L"behavior:edit:paste", "paste", &edit::paste,
         [](edit&, dom::element& element) {
             return is_editable(element) && any(view::clipboard::available_formats() & view::clipboard::formats::text);
         }},
        {L"behavior:edit:selectall", "selectAll", &edit::select_all,
         [](edit& self, dom::element& element) { return !self.display_text(element).empty(); }},
        {L"behavior:edit:undo", "undo", &edit::undo,
         [](edit& self, dom::element& element) { return is_editable(element) && self.can_undo(element); }},
    };
    return table;
}

bool edit::on_command(view::view& view, dom::element& element, view::command_event& event) {
    if (!event.is(view::command_code::execute) || !event.target)
        return false;
    const tool::ustring command = event.target->attributes.get(html::attr::command);
    const auto found = std::ranges::find(actions(), command.view(), &action::command);
    if (found == actions().end())
        return false;
    // A menu item's paste reads the clipboard only for an issuer that may: the module's own menu is the user's, a
    // page's menu is its markup's.
    if (found->run == &edit::paste) {
        // The optional is tested before it is dereferenced, so a paste whose issuer is not known
        // is refused.
        const std::optional<view::origin> issuer = view::command_issuer(*event.target, element);
        if (!issuer || !view::may_use(&*issuer, view::capability::clipboard))
            return false;
    }
    return (this->*found->run)(view, element);
}

bool edit::on_behavior_event(view::view&, dom::element& element, dom::behavior_event& event) {
    if (!event.is(event_code::context_menu_opening) || !event.source)
        return false;
    // In a read-only edit with "abc" selected, this turns cut, paste and undo off, while copy
    // stays on if can_copy allows it.
    for (const action& item : actions())
        set_item_enabled(*event.source, item.command, item.is_possible(*this, element));
    return true;
}

bool edit::on_script_call(view::view& view, dom::element& element, std::string_view name,
                          std::span<const tool::value> arguments, tool::value& result) {
    // The argument count is part of the match: "insertText" with two arguments falls through to
    // the last branch and answers false.
    const auto is_call = [&](std::string_view method, std::size_t count) {
        return name == method && arguments.size() == count;
    };
    // An action is run with true, and with false only asked whether it is possible.
    if (const auto found = std::ranges::find(actions(), name, &action::method);
        found != actions().end() && arguments.size() == 1) {
        // Reading the clipboard is judged by the origin of the script that calls.
        if (name == "paste" && !view::may_use(script_caller(), view::capability::clipboard))
            return false;
        if (!arguments[0].to_bool()) {
            result = found->is_possible(*this, element);
        } else if (name == "selectAll") {
            // The answer of select_all is handed back directly; `result` is not set here, nor is
            // the focus requested.
            return select_all(view, element);
        } else {
            // The focus is requested even when the action did nothing: cut(true) without a
            // selection gives false and still asks for it.
            result = (this->*found->run)(view, element);
            view.set_focus(&element);
        }
    } else if (is_call("insertText", 1)) {
        replace_selection(view, element, arguments[0].to_text());
    } else if (is_call("appendText", 1)) {
        // INT_MAX stands for the end of the text, since insert_text takes its place from caret(),
        // which limits it to the length. Not extending leaves no selection for replace_selection
        // to delete.
        set_caret(view, element, INT_MAX, false);
        replace_selection(view, element, arguments[0].to_text());
    } else if (is_call("selectionStart", 0)) {
        result = selection(element).start;
    } else if (is_call("selectionEnd", 0)) {
        result = selection(element).end;
    } else if (is_call("selectionText", 0)) {
        result = selected_text(element);
    } else if (is_call("setSelection", 2)) {
        select(view, element, arguments[0].to_int(0), arguments[1].to_int(INT_MAX));
    } else {
        return false;
    }
    return true;
}

bool edit::on_method_call(view::view& view, dom::element& element, method_call& call) {
    switch (call.kind) {
    case method_kind::get_text: {
        auto& block = static_cast<text_params&>(call);
        // The pointer leads into the element's own string and is good only until the text changes.
        block.text = edit_text(element).c_str();
        block.length = edit_length(element);
        return true;
    }
    case method_kind::set_text: {
        // The copy comes before notify_changing, whose listeners may change the very text that the
        // host's pointer leads into.
        const std::wstring text = text_in(call);
        notify_changing(view, element, change_reason::inserted);
        set_text_value(element, text);
        notify_changed(view, element, change_reason::inserted);
        return true;
    }
    case method_kind::get_selection: {
        auto& block = static_cast<selection_params&>(call);
        block.start = selection(element).start;
        block.end = selection(element).end;
        return true;
    }
    case method_kind::set_selection: {
        const auto& block = static_cast<selection_params&>(call);
        const auto limited = [&](std::uint32_t position) {
            // The limit is applied before the cast to int. With five characters shown, 0xFFFFFFFF
            // becomes 5; cast first, it would be -1.
            return static_cast<int>(std::min<std::size_t>(position, display_text(element).size()));
        };
        select(view, element, limited(block.start), limited(block.end));
        return true;
    }
    case method_kind::replace_selection: replace_selection(view, element, text_in(call)); return true;
    case method_kind::get_caret_rect: {
        gfx::rect caret;
        caret_rect(view, element, caret);
        static_cast<caret_rect_params&>(call).set(caret);
        return true;
    }
    case method_kind::get_selected_text:
        // The selected text is only a view, so the callback gets a string of its own.
        static_cast<text_callback_params&>(call).emit(std::wstring(selected_text(element)));
        return true;
    default: return false;
    }
}

} // namespace behavior
