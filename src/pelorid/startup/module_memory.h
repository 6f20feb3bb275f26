#pragma once

namespace pelorid {

/// The process is exiting: its other threads are gone, perhaps in the middle of an allocation, and the system takes
/// back all memory itself, so the module's pools are left as they are rather than given back.
void KeepMemoryAtExit();

} // namespace pelorid
