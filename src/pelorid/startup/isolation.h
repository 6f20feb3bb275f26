#pragma once

// Where an installation keeps the shared runtime: "isolate.ini", in or above the module's folder, selects a registry
// key, and that key names the folder.

#include "platform/win32.h"

#include <optional>
#include <string>

namespace pelorid {

struct Isolation {
    std::wstring key;            ///< Hive and silo.
    std::wstring runtime_folder; ///< Absolute.
};

/// Nothing when the configuration is absent or incomplete.
std::optional<Isolation> ReadIsolation(HMODULE module);

/// Empty, with the last error set, when the system does not tell.
std::wstring ModuleFolder(HMODULE module);

/// The two read the nearest "isolate.ini" in or above `folder`, and answer a Win32 error code.
DWORD ReadIsolationSilo(const std::wstring& folder, std::wstring& silo);
DWORD GetRegistryHive(const std::wstring& folder, std::wstring& hive);

/// Empty when the registry has no absolute path under `isolation_key`.
std::wstring ReadRuntimeFolder(const std::wstring& isolation_key);

} // namespace pelorid
