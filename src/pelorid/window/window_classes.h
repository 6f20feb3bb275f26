#pragma once

// The window classes that the layer registers, and what their windows share.

#include "platform/win32.h"

namespace pelorid {

/// Registers `name` for this module as a copy of the class `base`, unless the module has such a class already.
/// A null `procedure` keeps that of `base`.
HRESULT EnsureWindowClass(const wchar_t* name, const wchar_t* base, WNDPROC procedure);

/// At unloading.
void UnregisterWindowClasses();

/// The numbers of the registered messages.
struct RegisteredMessages {
    UINT copy_document;
    UINT identify;
    UINT close_dialog;
    UINT end_dialog;
    UINT dialog_request; ///< Private: carries the end of a dialog to the dialog's own thread.
};
extern const RegisteredMessages registered_messages;

/// The media type that goes with the system's high-contrast setting.
const wchar_t* ScreenMediaType();

} // namespace pelorid
