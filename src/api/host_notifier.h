#pragma once

#include "view/host/host_channel.h"

namespace api {

/// Turns what a window's view has to tell or ask into the records of "api/notifications.h".
view::host_channel& host_notifier();

} // namespace api
