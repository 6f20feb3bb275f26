#pragma once

#include "api/notifications.h"

namespace pelorid {

/// Gives an element whose "type" is "sys-datetime" or "sys-calendar" the system's control, with the style bits that
/// its attributes name. Other requests are left alone.
void CreateDefaultControl(api::control_notification& request);

} // namespace pelorid
