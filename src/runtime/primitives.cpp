// Memory, locks and events.

#include "runtime/exports.h"

#include <utility>

namespace runtime {

void* tmAllocate(std::size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void tmFree(void* block) {
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

void tmLockConstruct(Lock* lock) {
    InitializeCriticalSection(&lock->section);
}

void tmLockDestroy(Lock* lock) {
    DeleteCriticalSection(&lock->section);
}

void tmLockTake(Lock* lock) {
    EnterCriticalSection(&lock->section);
}

void tmLockRelease(Lock* lock) {
    LeaveCriticalSection(&lock->section);
}

BOOL tmEventPrepare(Event* event) {
    if (event->handle)
        return ResetEvent(event->handle);
    event->handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event->handle != nullptr;
}

void tmEventDestroy(Event* event) {
    if (event->handle)
        CloseHandle(std::exchange(event->handle, nullptr));
}

BOOL tmEventSet(Event* event) {
    return SetEvent(event->handle);
}

BOOL tmEventWait(Event* event, DWORD milliseconds) {
    return WaitForSingleObject(event->handle, milliseconds) == WAIT_OBJECT_0;
}

} // namespace runtime
