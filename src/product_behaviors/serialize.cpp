/*
 * Answers Ctrl+C by building a text summary of the element and placing it on the clipboard as
 * Unicode text. The key handler opens the clipboard before it builds anything, and gives up if
 * that fails. The summary takes the document's title and the visible children that have children,
 * dropping a child entirely when a password field is found in it.
 */
#include "platform/clipboard_access.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/small_behaviors.h"

namespace product {
namespace {

constexpr std::wstring_view line_end = L"\r\n";
constexpr int password_type = 12;

bool is_password(element_handle candidate) {
    int type = 0;
    // If the type cannot be read, the element counts as no password field.
    return api::element_get_control_type(candidate, &type) == api::ok && type == password_type;
}

/// A password field keeps its real text in the element, so nothing that holds one is copied.
bool holds_password(const element& target) {
    struct password_visitor final : CFindCallback {
        // Returning true ends the walk at the first password field; going on would let a later
        // element overwrite `found`.
        bool visit(element_handle candidate) override { return found = is_password(candidate); }
        bool found = false;
    } search;
    select_elements_fmt(target, search, "*");
    return is_password(target.handle()) || search.found;
}

} // namespace

std::wstring behavior_serialize::summary_of(element_handle handle) {
    const std::wstring separator = std::wstring(41, L'=') + std::wstring(line_end);
    const element self(handle);
    std::wstring text = separator;
    if (const element title = select_first_fmt(root_of(self), "title")) {
        // An empty title adds neither a heading nor the second separator line.
        if (const std::wstring heading = title.inner_text(); !heading.empty())
            text.append(heading).append(line_end).append(separator);
    }
    for (int index = 0, count = self.child_count(); index < count; ++index) {
        const element child = self.child(index);
        if (child.is_visible() && child.child_count() > 0 && !holds_password(child))
            text.append(child.inner_text()).append(line_end);
    }
    return text;
}

bool behavior_serialize::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                                std::uint32_t keys) {
    // Reacts while the key event is still on its way down to its target. Letter key codes equal
    // the capital letters, so 'C' matches with or without Shift.
    if (command != (api::key_code::down | api::event_flag::sinking) || !(keys & api::key_state::control) || key != 'C')
        return false;
    const platform::open_clipboard clipboard;
    if (!clipboard)
        return false;
    EmptyClipboard();
    const tool::ustring text(summary_of(handle));
    return platform::put_on_clipboard(CF_UNICODETEXT, platform::with_terminator(text));
}

} // namespace product
