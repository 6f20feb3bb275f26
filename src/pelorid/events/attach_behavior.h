#pragma once

// Attaching the behaviours of `product::custom_behavior_list` to elements.

#include "api/notifications.h"

namespace pelorid {

/// Answers the engine's request for a behaviour; leaves the record alone when no behaviour of that name takes the
/// element.
void AttachBehaviorByName(api::attach_behavior_notification& request);

/// The element procedure of every behaviour attached so.
BOOL ElementProcedure(void* tag, api::element_handle element, std::uint32_t group, void* params) noexcept;

} // namespace pelorid
