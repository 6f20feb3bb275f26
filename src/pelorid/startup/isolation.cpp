#include "pelorid/startup/isolation.h"

#include "pelorid/startup/profile.h"
#include "tool/chars.h"

#include <shlwapi.h>

#include <algorithm>
#include <memory>

namespace pelorid {
namespace {

constexpr wchar_t section[] = L"isolation";
constexpr wchar_t default_hive[] = L"Software\\Corvanix\\Isolation";
constexpr std::size_t longest_silo = 38;
constexpr std::size_t longest_hive = 98;

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<HKEY__, KeyCloser>;

LSTATUS OpenMachineKey(const std::wstring& path, RegistryKey& out) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key);
    out.reset(status == ERROR_SUCCESS ? key : nullptr);
    return status;
}

DWORD FindIsolationFile(const std::wstring& start_folder, std::wstring& out) {
    if (start_folder.size() >= MAX_PATH)
        return ERROR_INTERNAL_ERROR;
    wchar_t folder[MAX_PATH] = {};
    start_folder.copy(folder, start_folder.size());
    do {
        if (PathIsUNCServerW(folder))
            break;
        wchar_t candidate[MAX_PATH];
        if (!PathCombineW(candidate, folder, L"isolate.ini"))
            return ERROR_INTERNAL_ERROR;
        if (GetFileAttributesW(candidate) != INVALID_FILE_ATTRIBUTES) {
            out = candidate;
            return ERROR_SUCCESS;
        }
    } while (PathRemoveFileSpecW(folder) && *folder);
    return ERROR_FILE_NOT_FOUND;
}

DWORD ReadSetting(const std::wstring& folder, const wchar_t* key, const wchar_t* fallback, std::size_t longest,
                  std::wstring& out) {
    out.clear();
    std::wstring path;
    if (const DWORD error = FindIsolationFile(folder, path))
        return error;
    std::wstring value = ReadProfileString(section, key, fallback, path.c_str());
    if (value.size() > longest)
        return ERROR_INSUFFICIENT_BUFFER;
    out = std::move(value);
    return ERROR_SUCCESS;
}

bool IsBraceGuid(std::wstring_view text) {
    constexpr std::string_view form = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    return std::ranges::equal(
        text, form, [](wchar_t c, char wanted) { return wanted == 'x' ? tool::is_hex_digit(c) : c == wanted; });
}

bool IsAbsolute(const std::wstring& path) {
    const bool has_drive = path.size() > 2 && tool::is_alpha(path[0]) && path[1] == L':';
    return has_drive ? path[2] == L'\\' || path[2] == L'/' : PathIsUNCW(path.c_str());
}

void ReportHiveProblem(const std::wstring& problem) {
    OutputDebugStringW((L"CDelayLoader::GetRegistryHive(): " + problem).c_str());
}

} // namespace

std::wstring ModuleFolder(HMODULE module) {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size())));
    // The last backslash stays on a drive's root only.
    const std::size_t last = path.rfind(L'\\');
    return last == path.npos ? std::wstring() : path.substr(0, last > 0 && path[last - 1] == L':' ? last + 1 : last);
}

DWORD ReadIsolationSilo(const std::wstring& folder, std::wstring& silo) {
    if (const DWORD error = ReadSetting(folder, L"silo", L"", longest_silo, silo))
        return error;
    if (IsBraceGuid(silo))
        return ERROR_SUCCESS;
    silo.clear();
    return ERROR_INVALID_DATA;
}

DWORD GetRegistryHive(const std::wstring& folder, std::wstring& hive) {
    const DWORD error = ReadSetting(folder, L"reghive", default_hive, longest_hive, hive);
    if (error == ERROR_INTERNAL_ERROR)
        ReportHiveProblem(L"returning ERROR_INTERNAL_ERROR");
    else if (error == ERROR_INSUFFICIENT_BUFFER)
        ReportHiveProblem(L"returning ERROR_INSUFFICIENT_BUFFER");
    if (error)
        return error;

    RegistryKey key;
    switch (OpenMachineKey(hive, key)) {
    case ERROR_SUCCESS: break;
    case ERROR_ACCESS_DENIED: ReportHiveProblem(L"RegOpenKeyEx() returned ERROR_ACCESS_DENIED"); break;
    case ERROR_FILE_NOT_FOUND: ReportHiveProblem(L"RegOpenKeyEx() returned ERROR_FILE_NOT_FOUND"); break;
    default: hive.clear(); return ERROR_INVALID_DATA;
    }
    return ERROR_SUCCESS;
}

std::wstring ReadRuntimeFolder(const std::wstring& isolation_key) {
    RegistryKey key;
    if (OpenMachineKey(isolation_key + L"\\Tallowmere", key) != ERROR_SUCCESS)
        return {};
    // The registry does not promise a terminator: the last character here is never overwritten.
    wchar_t text[MAX_PATH + 1] = {};
    DWORD type = REG_NONE;
    DWORD size = MAX_PATH * sizeof(wchar_t);
    if (RegQueryValueExW(key.get(), L"TMRootX64", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return {};
    const std::wstring folder = text;
    const bool fits = folder.size() + std::size(L"\\tmL80U.dll") <= MAX_PATH;
    return type == REG_SZ && fits && IsAbsolute(folder) ? folder : std::wstring();
}

std::optional<Isolation> ReadIsolation(HMODULE module) {
    const std::wstring module_folder = ModuleFolder(module);
    if (module_folder.empty()) {
        ReportHiveProblem(L"GetModuleFileName() failed");
        return std::nullopt;
    }
    std::wstring silo, hive;
    if (ReadIsolationSilo(module_folder, silo) || GetRegistryHive(module_folder, hive))
        return std::nullopt;
    Isolation isolation{.key = hive + L'\\' + silo};
    isolation.runtime_folder = ReadRuntimeFolder(isolation.key);
    return isolation.runtime_folder.empty() ? std::nullopt : std::optional(isolation);
}

} // namespace pelorid
