/*
 * Handles input for a pressable area and for collapsible sections, paints shortened paths, and
 * mirrors an editor's current objects into a list. The area and the sections keep their state on
 * the element itself, as a state bit or the "state" attribute, where styles can see it. The list
 * needs its own target element, so its entry finds that first and creates an instance holding it.
 */
#include "product_behaviors/small_controls.h"

#include "product_behaviors/element_search.h"
#include "product_behaviors/host_window.h"
#include "product_behaviors/script_values.h"

#include <climits>
#include <cwchar>

namespace product {
namespace {

namespace state = api::element_state;

void toggle_state(const element& section) {
    const wchar_t* now = section.attribute("state");
    // A missing "state" counts as open, so the first toggle closes the section. The comparison
    // ignores case.
    section.set_attribute("state", now && _wcsicmp(now, L"close") == 0 ? L"open" : L"close");
}

void move_focus_to_section(const element& header, const element& section) {
    // Focus moves to the section's first child, its header. With no such child the old header
    // keeps the focus.
    if (const element first = section.child(0)) {
        header.set_state(0, state::focus, true);
        first.set_state(state::focus, 0, true);
    }
}

} // namespace

bool behavior_command::on_mouse(element_handle handle, element_handle, std::uint32_t command, POINT position,
                                std::uint32_t, std::uint32_t) {
    const element area(handle);
    if (command == api::mouse_code::down) {
        // The capture brings the release here even when the pointer has left the element by then.
        api::element_capture_mouse(handle);
        area.set_state(state::current, 0, true);
        return true;
    }
    if (command != api::mouse_code::up)
        return false;
    ReleaseCapture();
    // The current state stands for "pressed" between press and release, so it is read before it is
    // cleared.
    const bool was_pressed = area.has_state(state::current);
    if (was_pressed)
        area.set_state(0, state::current, true);
    const RECT box = area.location(api::location_area::border_box | api::location_origin::self);
    // A release outside cancels the press: the state is cleared, but no notice is sent. The box's
    // edges count as inside.
    const bool inside =
        position.x >= box.left && position.x <= box.right && position.y >= box.top && position.y <= box.bottom;
    if (inside && was_pressed && area.has_text_attribute("id"))
        send_command_notice(area, area.attribute("id"));
    return true;
}

bool behavior_collapsible_by_icon::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                                            std::uint32_t, std::uint32_t) {
    if (command != api::mouse_code::down && command != api::mouse_code::double_click)
        return false;
    const element section(handle);
    const element icon = select_first_fmt(section, ".icon");
    // Only the icon itself toggles; a press elsewhere in the section is still reported as handled.
    // A double click counts as one more press.
    if (icon && icon == target) {
        toggle_state(section);
        if (keys_)
            section.update(true);
    }
    return true;
}

bool behavior_collapsible_by_icon::on_key(element_handle handle, element_handle, std::uint32_t command,
                                          std::uint32_t key, std::uint32_t) {
    if (!keys_ || command != api::key_code::down)
        return false;
    const element header(handle);
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        toggle_state(header);
        header.update(true);
        return true;
    // The header's parent is its section, and the neighbouring section is looked up from there.
    // The key is taken even when there is no neighbour.
    case VK_UP: move_focus_to_section(header, previous_sibling(header.parent())); return true;
    case VK_DOWN: move_focus_to_section(header, next_sibling(header.parent())); return true;
    default: return false;
    }
}

bool behavior_path::on_draw(element_handle handle, std::uint32_t layer, HDC dc, const RECT& area) {
    if (layer != api::draw_layer::content)
        return false;
    const std::wstring text = element(handle).inner_text();
    const UINT alignment = GetTextAlign(dc);
    // DrawTextW needs the default alignment, left and top without updating the current position,
    // which is the value 0. The old setting is restored because the device context is the
    // caller's.
    SetTextAlign(dc, 0);
    RECT box = area;
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    DrawTextW(dc, text.c_str(), -1, &box, DT_PATH_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    SetTextAlign(dc, alignment);
    return true;
}

std::shared_ptr<custom_behavior> current_objects_entry::instance_for(element_handle handle) {
    const element editor(handle);
    const wchar_t* selector = editor.attribute("objects-list");
    if (!selector)
        return nullptr;
    // The list is searched from the document's root, so it may lie outside the editor. "%S" takes
    // the wide selector in a narrow format.
    element list = select_first_fmt(root_of(editor), "%S", selector);
    if (!list)
        return nullptr;
    return std::make_shared<behavior_richtext_current_objects>(std::move(list));
}

bool behavior_richtext_current_objects::on_behavior_event(element_handle handle, element_handle, std::uint32_t command,
                                                          std::uint32_t) {
    if (command != api::behavior_code::selection_changed)
        return false;
    const tool::value objects = call_script_method(element(handle), "getCurrentObjects", {});
    // The old lines go first. If the count cannot be read it stays 0, and the list is left empty.
    list_.set_text({});
    int count = 0;
    api::value_element_count(&objects, &count);
    for (int i = 0; i < count; ++i) {
        tool::value item;
        api::value_nth_element(&objects, i, &item);
        const element line = create_element("li", value_to_wide(item).c_str());
        // INT_MAX lies past the last child, so lines are appended in the order of the objects.
        api::element_insert(list_.handle(), line.handle(), INT_MAX);
    }
    return false;
}

} // namespace product
