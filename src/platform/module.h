#pragma once

// The engine's own module and its resources, whose bytes stay valid as long as it is loaded.

#include "platform/win32.h"
#include "tool/array.h"

#include <optional>

namespace api {

/// The instance of every window class and engine window. Until one is set, it is the module that holds this code.
HINSTANCE module_handle() noexcept;
void set_module_handle(HINSTANCE module) noexcept;

/// `name` and `type` may also be made with MAKEINTRESOURCEA.
std::optional<tool::byte_range> load_resource(const char* name, const char* type) noexcept;
std::optional<tool::byte_range> load_html_resource(const char* name) noexcept;

/// The text of the master style sheet, without a terminator.
std::optional<tool::byte_range> load_master_css() noexcept;

} // namespace api
