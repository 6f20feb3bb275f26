/*
 * Lets the user edit the options of a select in place. Buttons drive it through their "action"
 * attribute: "edit-list" opens the list for editing and appends a line with an "add-new" button,
 * and "save-list" takes that line away again. The keys move the focus between options and add a
 * blank one past the end. The focus handler deletes a blank option that is left for another child
 * of the same parent.
 */
#include "product_behaviors/element_search.h"
#include "product_behaviors/option_list_editing.h"
#include "product_behaviors/script_values.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace product {
namespace {

constexpr std::string_view add_new_line = "<text><button action='add-new'>Add new item here...</button></text>";

bool is_option(const element& target) {
    return target && std::strcmp(target.tag(), "option") == 0;
}

// A single space counts as empty because that is the text `insert_blank_option` gives a new
// option.
bool is_empty_option(const element& option) {
    const std::wstring text = option.inner_text();
    return text.empty() || text == L" ";
}

/// Inserts a blank option into `parent` at `index` and gives it the focus.
void insert_blank_option(const element& parent, int index) {
    const element option = create_element("option", L" ");
    api::element_insert(parent.handle(), option.handle(), index);
    parent.update();
    option.set_state(api::element_state::focus, 0, true);
}

/// The line that "edit-list" appended, as the child of the select that holds its button.
element add_new_line_of(const element& select) {
    element line = select_first_fmt(select, "button[action='add-new']");
    // Climbs from the button to the select's direct child, here the "text" element around it. If
    // the climb runs out of parents, the line becomes empty and the loop ends.
    while (line && line.parent() != select)
        line = line.parent();
    return line;
}

} // namespace

bool behavior_editable_select::on_behavior_event(element_handle handle, element_handle heir_handle,
                                                 std::uint32_t command, std::uint32_t) {
    // Compares the whole command, so an event that carries an extra flag bit is not taken.
    if (command != api::behavior_code::button_click)
        return false;
    const element editor(handle), heir(heir_handle);
    const wchar_t* action = heir.attribute("action");
    const element select = select_first_fmt(editor, "select,[type=='select']");
    if (!action || !select)
        return false;
    const std::wstring_view chosen(action);
    if (chosen == L"edit-list") {
        editor.set_attribute("editable", L"");
        heir.set_text(L"Save");
        // The same button serves both ways: changing its action here makes the next click take the
        // "save-list" branch.
        heir.set_attribute("action", L"save-list");
        api::element_set_html(select.handle(), add_new_line.data(), static_cast<std::uint32_t>(add_new_line.size()),
                              api::html_position::append);
        editor.update();
    } else if (chosen == L"save-list") {
        editor.remove_attribute("editable");
        heir.set_text(L"Modify");
        heir.set_attribute("action", L"edit-list");
        // Only the line that "edit-list" added goes, never an option that happens to be last.
        while (const element line = add_new_line_of(select))
            api::element_delete(line.handle());
        editor.update();
    } else if (chosen == L"add-new") {
        // The appended line is expected to be the last child, and the blank option goes in front
        // of it: with three options and the line there are four children, so the index is 3. The
        // lower bound covers a select without children.
        insert_blank_option(select, std::max(0, select.child_count() - 1));
    } else {
        return false;
    }
    return true;
}

bool behavior_editable_select::on_key(element_handle, element_handle target_handle, std::uint32_t command,
                                      std::uint32_t key, std::uint32_t) {
    const element option(target_handle);
    if (command != api::key_code::down || !is_option(option))
        return false;
    if (key == VK_RETURN || key == VK_DOWN) {
        // Return acts like the down key. The "add-new" line is not an option, so the last option
        // before it counts as the end of the list.
        if (const element next = next_sibling(option); is_option(next)) {
            next.set_state(api::element_state::focus, 0, true);
            return true;
        }
        // A blank last option is not followed by another, so repeated key presses cannot pile up
        // blanks.
        if (is_empty_option(option)) {
            MessageBeep(MB_ICONEXCLAMATION);
            return false;
        }
        insert_blank_option(option.parent(), option.index() + 1);
        return true;
    }
    if (key == VK_UP) {
        // The first option has no previous sibling, and `is_option` rejects the empty element, so
        // the key stays unhandled there.
        const element previous = previous_sibling(option);
        if (!is_option(previous))
            return false;
        previous.set_state(api::element_state::focus, 0, true);
        return true;
    }
    return false;
}

bool behavior_editable_select::on_focus(element_handle, element_handle other, std::uint32_t command) {
    if (command != (api::focus_code::lost | api::event_flag::sinking))
        return false;
    // The search covers only the children's side of `other`'s parent, so a null `other` or a move
    // to an unrelated place deletes nothing.
    const element parent = element(other).parent();
    const element focused = parent ? select_first_fmt(parent, "option:focus") : element();
    if (!is_option(focused) || !is_empty_option(focused))
        return false;
    api::element_delete(focused.handle());
    parent.update();
    return true;
}

} // namespace product
