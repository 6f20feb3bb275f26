#include "platform/module.h"

/// The linker's name for the first byte of the module, which is also the module's handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace api {

namespace {

HINSTANCE attached_module = nullptr;

} // namespace

HINSTANCE module_handle() noexcept {
    return attached_module ? attached_module : reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void set_module_handle(HINSTANCE module) noexcept {
    attached_module = module;
}

std::optional<tool::byte_range> load_resource(const char* name, const char* type) noexcept {
    const HINSTANCE module = module_handle();
    const HRSRC resource = FindResourceA(module, name, type);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return tool::byte_range(static_cast<const std::uint8_t*>(bytes), SizeofResource(module, resource));
}

std::optional<tool::byte_range> load_html_resource(const char* name) noexcept {
    return load_resource(name, reinterpret_cast<const char*>(RT_HTML));
}

std::optional<tool::byte_range> load_master_css() noexcept {
    return load_html_resource("MASTER-CSS");
}

} // namespace api
