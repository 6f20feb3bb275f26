#pragma once

#include "platform/win32.h"

#include <functional>

namespace pelorid {

/// A drive path written as in a URL, "/C:/dir/a.htm", as Windows writes it: "C:/dir/a.htm". Other paths as they are.
const wchar_t* WithoutSlashBeforeDrive(const wchar_t* path);

/// Reads a file of less than 4 GiB into the room that `make_room` answers for its size (null: out of memory).
HRESULT ReadWholeFile(const wchar_t* path, const std::function<void*(UINT size)>& make_room);

HRESULT WriteWholeFile(const wchar_t* path, bool overwrite, const void* bytes, UINT size);

} // namespace pelorid
