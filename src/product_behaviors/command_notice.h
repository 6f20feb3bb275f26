#pragma once

#include "api/types.h"

#include <cstddef>

namespace product {

/// How a behaviour reports a command to the window that shows its element. It is sent, never posted, with
/// `message`, `wparam` and the record's address.
struct command_notice {
    static constexpr UINT message = 0x464;
    static constexpr WPARAM wparam = 1;
    static constexpr UINT command_code = 1; ///< The header's code.

    NMHDR header;
    wchar_t id[2048];            ///< The element's "id".
    api::element_handle element; ///< Borrowed.
};
static_assert(offsetof(command_notice, element) == 4120 && sizeof(command_notice) == 4128);

} // namespace product
