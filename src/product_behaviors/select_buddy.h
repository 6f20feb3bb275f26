#pragma once

#include "product_behaviors/custom_behavior.h"

namespace product {

/// Moves options between the two lists inside the element, "[role=='source']" and "[role=='destination']", when a
/// button whose "action" names the move is clicked. An option that leaves the source keeps its index there in
/// "-srcindex", and goes back to it.
class behavior_select_buddy final : public custom_behavior {
public:
    behavior_select_buddy() : custom_behavior(api::event_group::behavior_event) {}

    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;
};

} // namespace product
