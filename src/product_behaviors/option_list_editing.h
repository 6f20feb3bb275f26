#pragma once

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

/// Lets the user add options to the select inside the element, and remove empty ones, with a button whose "action"
/// is "edit-list", "save-list" or "add-new" and with Enter, Down and Up. The element has "editable" while it edits.
class behavior_editable_select final : public custom_behavior {
public:
    behavior_editable_select()
        : custom_behavior(api::event_group::key | api::event_group::focus | api::event_group::behavior_event) {}

    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_focus(element_handle element, element_handle other, std::uint32_t command) override;
};

/// Gives each "option" and "options" group below the element a three-state mark in its attribute "check": "on", "off"
/// or "mixed", where a group follows its members. A click on a caption's icon, or Space, toggles an item.
class behavior_select_checkmark final : public custom_behavior {
public:
    behavior_select_checkmark()
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::focus) {}

    void attached(element_handle element) override;
    bool unpack_mouse(element_handle element, api::mouse_params& params) override;
    bool unpack_key(element_handle element, api::key_params& params) override;
};

} // namespace product
