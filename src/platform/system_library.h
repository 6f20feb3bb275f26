#pragma once

#include "platform/win32.h"

#include <type_traits>

namespace platform {

/// The DLL `name` ("uxtheme.dll") of Windows's system folder, never one from the host's folders or the search path.
/// It stays loaded for the life of the process. Null when there is none.
HMODULE system_library(const char* name) noexcept;

/// The function `name` of `library`; null when either is missing. `Function` is a function type or a pointer to one.
template <class Function>
std::remove_pointer_t<Function>* library_function(HMODULE library, const char* name) noexcept {
    const FARPROC address = library ? GetProcAddress(library, name) : nullptr;
    return reinterpret_cast<std::remove_pointer_t<Function>*>(reinterpret_cast<void (*)()>(address));
}

/// An optional function of Windows: `static const auto blend = system_function<decltype(AlphaBlend)>(...)`.
template <class Function>
std::remove_pointer_t<Function>* system_function(const char* library, const char* name) noexcept {
    return library_function<Function>(system_library(library), name);
}

} // namespace platform
