#include "platform/os_version.h"

#include <atomic>

namespace api {

namespace {

int code_of_windows_9x(const OSVERSIONINFOA& version) {
    const char edition = version.szCSDVersion[1];
    switch (version.dwMajorVersion == 4 ? version.dwMinorVersion : MAXDWORD) {
    case 0: return edition == 'C' ? os_version::windows_95_osr2 : os_version::windows_95;
    case 10: return edition == 'A' ? os_version::windows_98_se : os_version::windows_98;
    case 90: return os_version::windows_me;
    default: return os_version::unknown;
    }
}

int code_of_windows_nt(const OSVERSIONINFOA& version) {
    if (version.dwMajorVersion != 5)
        return version.dwMajorVersion < 5 ? os_version::windows_nt4 : os_version::windows_vista;
    switch (version.dwMinorVersion) {
    case 0: return os_version::windows_2000;
    case 1: return os_version::windows_xp;
    case 2: return os_version::windows_2003;
    default: return os_version::unknown;
    }
}

} // namespace

int os_version_code_of(const OSVERSIONINFOA& version) noexcept {
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return os_version::win32s;
    case VER_PLATFORM_WIN32_WINDOWS: return code_of_windows_9x(version);
    case VER_PLATFORM_WIN32_NT: return code_of_windows_nt(version);
    default: return os_version::unknown;
    }
}

int os_version_code() noexcept {
    static std::atomic<int> code = os_version::unknown;
    if (code == os_version::unknown) {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        if (GetVersionExA(&version))
            code = os_version_code_of(version);
    }
    return code;
}

} // namespace api
