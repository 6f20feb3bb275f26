#pragma once

// Clicks, or has its container activate, the element whose "accesskey" or "accesskey-alt" names the key pressed, in
// capitals or not: a character for Alt with it, "!" and a key name for the key alone, "^" and a key name for Control
// with it.

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"

#include <optional>
#include <string>

namespace product {

/// The access-key text of a key down, or none.
std::optional<std::wstring> key_name(std::uint32_t key, std::uint32_t keys);

/// Clicks the first enabled and shown element below `root` with the access key `name`, or has its parent activate
/// it with event 146; whether either was handled.
bool trigger_access_key(const element& root, std::wstring_view name);

class behavior_accesskeys final : public custom_behavior {
public:
    behavior_accesskeys() : custom_behavior(api::event_group::key) {}

    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
};

} // namespace product
