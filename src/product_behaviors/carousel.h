#pragma once

// A "ul" whose "li" items show as many at a time as fit, one of them current, turning without end: an item that would
// leave the window moves to the other end of the list.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

namespace product {

class behavior_carousel final : public custom_behavior {
public:
    /// The event that asks for a layout pass; it is posted to the list.
    static constexpr std::uint32_t layout_request = 0xFFFF;

    behavior_carousel()
        : custom_behavior(api::event_group::mouse | api::event_group::key | api::event_group::scroll |
                          api::event_group::timer | api::event_group::size | api::event_group::behavior_event |
                          api::event_group::method_call) {}

    void attached(element_handle element) override;
    bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                  std::uint32_t) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    void on_size(element_handle element) override;
    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command, std::uint32_t) override;

private:
    /// Compared only: the target of the last button down of any carousel.
    element_handle pressed_ = nullptr;
};

} // namespace product
