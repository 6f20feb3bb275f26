#pragma once

// The cursors of the process, by the ids that styles, behaviours and hosts use. Safe on any thread.

#include "platform/win32.h"
#include "tool/array.h"

#include <string_view>

namespace view {

/// The ids from this one on are those of cursors that documents name by URL.
inline constexpr int first_data_cursor = 32;

/// Null for an unknown id, and for a URL whose cursor has not been loaded.
HCURSOR cursor_by_id(int id);

struct data_cursor {
    int id;
    bool is_new; ///< The URL had no id before.
};

data_cursor find_or_add_cursor(std::string_view url);

/// Makes the content of a cursor file the cursor of a URL. Bytes that are no cursor change nothing.
void load_cursor(std::string_view url, tool::byte_range bytes);

} // namespace view
