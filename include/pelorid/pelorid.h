#pragma once

// Everything that a host needs. It takes C++17 and any compiler for 64-bit Windows; there is nothing to link. Load
// pelorid.dll, find its two exports (see `GetFactoryFunction`), and reach the rest through interfaces.

#include "pelorid/codes.h"
#include "pelorid/dialog.h"
#include "pelorid/element.h"
#include "pelorid/events.h"
#include "pelorid/helpers.h"
#include "pelorid/messages.h"
#include "pelorid/object.h"
#include "pelorid/printing.h"
#include "pelorid/resource.h"
#include "pelorid/runtime.h"
#include "pelorid/window.h"
