#pragma once

// Behaviours that open, place and close popups, or follow their showing. A popup child is the first ".popup,popup"
// below the behaviour's element.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

/// Clicks its element after the mouse rested on it for "delay" ms; closes the popup inside when the mouse leaves.
class behavior_hover_click final : public custom_behavior {
public:
    behavior_hover_click() : custom_behavior(api::event_group::mouse | api::event_group::timer) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
    bool on_timer(element_handle element) override;
};

/// Shows its popup child below itself on a button down.
class behavior_dropdown final : public custom_behavior {
public:
    behavior_dropdown() : custom_behavior(api::event_group::mouse | api::event_group::behavior_event) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
};

/// Closes the popup that it is in on a button up, a click of a button or link inside, and when the focus leaves.
class behavior_popup final : public custom_behavior {
public:
    behavior_popup()
        : custom_behavior(api::event_group::mouse | api::event_group::focus | api::event_group::behavior_event) {}

    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command, std::uint32_t) override;
    bool on_focus(element_handle element, element_handle other, std::uint32_t command) override;
};

/// A menu item whose popup child opens on hover at its right, or at its left where the screen ends.
class behavior_popup_side_to_side_ex final : public custom_behavior {
public:
    behavior_popup_side_to_side_ex()
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::focus |
                          api::event_group::timer | api::event_group::behavior_event) {}

    void attached(element_handle element) override;
    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t buttons,
                  std::uint32_t keys) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_timer(element_handle element) override;
    bool on_focus(element_handle element, element_handle other, std::uint32_t command) override;

private:
    void open(const element& item, const element& target) const;
};

/// Shows its previous sibling only while the element itself is shown.
class behavior_associate_prev final : public custom_behavior {
public:
    behavior_associate_prev() : custom_behavior(api::event_group::behavior_event) {}

    void attached(element_handle element) override;
    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;
};

} // namespace product
