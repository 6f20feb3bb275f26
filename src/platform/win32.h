#pragma once

// The one way in to <windows.h>. The build defines UNICODE, NOMINMAX and WIN32_LEAN_AND_MEAN; include the headers of
// other system components (<objbase.h>, <commctrl.h>, <wininet.h> ...) after this one, in a block of their own.
#include <windows.h>
