#include "pelorid/window/window_classes.h"

#include "pelorid/failures.h"
#include "platform/critical_section.h"
#include "platform/module.h"

#include "pelorid/messages.h"

#include <vector>

namespace pelorid {
namespace {

tool::critical_section class_lock;
std::vector<ATOM> registered_classes;

} // namespace

const RegisteredMessages registered_messages{
    .copy_document = RegisterWindowMessageW(message_name::copy_document),
    .identify = RegisterWindowMessageW(message_name::identify),
    .close_dialog = RegisterWindowMessageW(message_name::close_dialog),
    .end_dialog = RegisterWindowMessageW(message_name::end_dialog),
    .dialog_request = RegisterWindowMessageW(L"PeloridDialogRequest"),
};

HRESULT EnsureWindowClass(const wchar_t* name, const wchar_t* base, WNDPROC procedure) {
    const tool::critical_section_guard guard(class_lock);
    const HINSTANCE module = api::module_handle();
    WNDCLASSEXW info{.cbSize = sizeof info};
    if (GetClassInfoExW(module, name, &info))
        return S_OK;
    if (!GetClassInfoExW(nullptr, base, &info) && !GetClassInfoExW(module, base, &info))
        return FailWithLastError();

    info.lpszClassName = name;
    info.hInstance = module;
    info.style &= ~CS_GLOBALCLASS;
    if (procedure)
        info.lpfnWndProc = procedure;
    const ATOM atom = RegisterClassExW(&info);
    if (!atom)
        return FailWithLastError();
    registered_classes.push_back(atom);
    return S_OK;
}

void UnregisterWindowClasses() {
    // No lock: nothing else runs at unloading, and at process exit its holder may have been ended.
    for (const ATOM atom : std::exchange(registered_classes, {}))
        UnregisterClassW(MAKEINTRESOURCEW(atom), api::module_handle());
}

const wchar_t* ScreenMediaType() {
    HIGHCONTRASTW contrast{.cbSize = sizeof contrast};
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    return contrast.dwFlags & HCF_HIGHCONTRASTON ? L"contrast-screen" : L"screen";
}

} // namespace pelorid
