#pragma once

#include "platform/win32.h"

#include <functional>

namespace pelorid {

/// Reads a file of less than 4 GiB into the room that `make_room` answers for its size (null: out of memory).
HRESULT ReadWholeFile(const wchar_t* path, const std::function<void*(UINT size)>& make_room);

HRESULT WriteWholeFile(const wchar_t* path, bool overwrite, const void* bytes, UINT size);

} // namespace pelorid
