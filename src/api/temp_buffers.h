#pragma once

// The texts that the flat functions hand out live in two process-wide rings. A buffer comes empty, and is its caller's
// until 16 more of its width have been asked for.

#include "tool/string.h"

namespace api {

tool::string& next_temp_buffer();
tool::ustring& next_temp_wbuffer();

} // namespace api
