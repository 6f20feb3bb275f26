#pragma once

// Starting and stopping the engine.

#include "platform/win32.h"

namespace api {

/// Starts the engine for `module`, or with `attach` false stops it. Called once each, under the loader's lock.
void engine_attach_detach(HINSTANCE module, bool attach);

/// Keeps the module handle, starts the library and registers the messages and the narrow window classes.
bool engine_attach(HINSTANCE module);

/// Builds the dictionaries and registers the built-in behaviours.
void library_start();
/// Releases the engine's process-wide objects.
void library_stop();

/// Each registers its three window classes, the first time, and answers the name of the host window class.
const char* register_classes();
const wchar_t* register_wide_classes();
void unregister_classes();
void unregister_wide_classes();

} // namespace api
