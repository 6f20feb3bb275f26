#pragma once

// A tab control: tabs with a "panel" attribute in a ".strip" child, and panels with a "name" among the other children.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

class behavior_tabs final : public custom_behavior {
public:
    behavior_tabs()
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::focus |
                          api::event_group::behavior_event) {}

    void attached(element_handle tabs) override;
    bool on_mouse(element_handle tabs, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
    bool on_key(element_handle tabs, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_behavior_event(element_handle tabs, element_handle heir, std::uint32_t command, std::uint32_t) override;
};

} // namespace product
