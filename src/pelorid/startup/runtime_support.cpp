// Two services of the C++ run-time, made here for the module alone, so that an unload leaves nothing behind.
//
// The run-time's own forms rest on its thread library, which makes a lock, a condition variable and a per-thread key
// the first time they are needed and never gives their handles back: semaphores and events stayed behind with every
// unload of the module. These rest on the system's slim locks, condition variables and fiber-local slots.

#include "pelorid/startup/runtime_support.h"

#include <atomic>
#include <cstdint>

namespace {

// ---- Guards of function-local statics ----
//
// The guard is the 64-bit object that the compiler gives each such static. Its first byte, which the compiled code
// reads before it calls here, says that the static is made; its second that a thread is making it.

SRWLOCK guard_lock = SRWLOCK_INIT;
CONDITION_VARIABLE guard_released = CONDITION_VARIABLE_INIT;

std::uint8_t* BytesOf(std::int64_t* guard) {
    return reinterpret_cast<std::uint8_t*>(guard);
}

/// Clears the mark of the making thread, and says whether the static is made now.
void EndMaking(std::int64_t* guard, bool made) {
    AcquireSRWLockExclusive(&guard_lock);
    BytesOf(guard)[1] = 0;
    if (made)
        __atomic_store_n(BytesOf(guard), std::uint8_t{1}, __ATOMIC_RELEASE);
    ReleaseSRWLockExclusive(&guard_lock);
    WakeAllConditionVariable(&guard_released);
}

} // namespace

/// 1 when the caller is to make the static, 0 when it is made.
extern "C" int __cxa_guard_acquire(std::int64_t* guard) {
    if (__atomic_load_n(BytesOf(guard), __ATOMIC_ACQUIRE))
        return 0;
    AcquireSRWLockExclusive(&guard_lock);
    int result = 0;
    for (;;) {
        if (*BytesOf(guard))
            break;
        if (!BytesOf(guard)[1]) {
            BytesOf(guard)[1] = 1;
            result = 1;
            break;
        }
        SleepConditionVariableSRW(&guard_released, &guard_lock, INFINITE, 0);
    }
    ReleaseSRWLockExclusive(&guard_lock);
    return result;
}

extern "C" void __cxa_guard_release(std::int64_t* guard) {
    EndMaking(guard, true);
}

/// The making threw: another thread may try.
extern "C" void __cxa_guard_abort(std::int64_t* guard) {
    EndMaking(guard, false);
}

// ---- The exception record of each thread ----

namespace {

/// The run-time's record of the exceptions that a thread has caught and has yet to catch.
struct ExceptionRecord {
    void* caught;
    unsigned int uncaught;
};

std::atomic<DWORD> exception_slot{FLS_OUT_OF_INDEXES};
/// For a thread whose own record cannot be made.
ExceptionRecord shared_record{};

void WINAPI FreeExceptionRecord(void* record) {
    HeapFree(GetProcessHeap(), 0, record);
}

DWORD ExceptionSlot() {
    DWORD slot = exception_slot.load(std::memory_order_acquire);
    if (slot != FLS_OUT_OF_INDEXES)
        return slot;
    const DWORD made = FlsAlloc(FreeExceptionRecord);
    if (made == FLS_OUT_OF_INDEXES || exception_slot.compare_exchange_strong(slot, made))
        return made;
    FlsFree(made);
    return slot;
}

} // namespace

extern "C" void* __cxa_get_globals() noexcept {
    const DWORD slot = ExceptionSlot();
    if (slot == FLS_OUT_OF_INDEXES)
        return &shared_record;
    if (void* const record = FlsGetValue(slot))
        return record;
    void* const record = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ExceptionRecord));
    if (!record || !FlsSetValue(slot, record)) {
        HeapFree(GetProcessHeap(), 0, record);
        return &shared_record;
    }
    return record;
}

extern "C" void* __cxa_get_globals_fast() noexcept {
    return __cxa_get_globals();
}

namespace pelorid {

void FreeRuntimeRecords() {
    // Freeing the slot frees the record of every thread that still has one.
    if (const DWORD slot = exception_slot.exchange(FLS_OUT_OF_INDEXES); slot != FLS_OUT_OF_INDEXES)
        FlsFree(slot);
}

} // namespace pelorid
