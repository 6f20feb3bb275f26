#pragma once

#include "platform/win32.h"

namespace api {

/// Version codes. A later Windows has a higher one.
namespace os_version {
constexpr int unknown = 0;
constexpr int win32s = 0x100;
constexpr int windows_95 = 0x101;
constexpr int windows_95_osr2 = 0x102;
constexpr int windows_98 = 0x103;
constexpr int windows_98_se = 0x104;
constexpr int windows_me = 0x105;
constexpr int windows_nt4 = 0x111;
constexpr int windows_2000 = 0x112; ///< The first with layered windows.
constexpr int windows_xp = 0x113;   ///< The first with themes and drop shadows.
constexpr int windows_2003 = 0x114;
constexpr int windows_vista = 0x120; ///< And everything since.
} // namespace os_version

/// The code of the running Windows.
int os_version_code() noexcept;

int os_version_code_of(const OSVERSIONINFOA& version) noexcept;

} // namespace api
