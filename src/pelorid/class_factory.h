#pragma once

#include "pelorid/object.h"

namespace pelorid {

/// A new factory for a class; what the export "GetFactory" does.
HRESULT MakeClassFactory(const GUID& id, IClassFactory** out);

} // namespace pelorid
