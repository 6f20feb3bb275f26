#pragma once

#include "api/types.h"

namespace pelorid {

/// Puts the outer markup of `root` on the clipboard, as UTF-8 in CF_TEXT. Answers its length; 0 for a failure.
LRESULT CopyMarkupToClipboard(HWND owner, api::element_handle root);

} // namespace pelorid
