// Three services of the C++ run-time, made here for the module alone.
//
// The run-time's own guards of statics and records of exceptions rest on its thread library, which makes a lock, a
// condition variable and a per-thread key the first time they are needed and never gives their handles back:
// semaphores and events stayed behind with every unload of the module. These rest on the system's slim locks,
// condition variables and fiber-local slots.
//
// The module keeps its own list of what is to run when it is detached (the destructors of its statics, and whatever
// else is given to `atexit`), so that the end of the process leaves its statics alone.

#include "pelorid/startup/runtime_support.h"

#include <atomic>
#include <cstddef>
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

// ---- What runs when the module is detached ----
//
// The run-time runs the functions given to `atexit` whenever the module is detached: also when the process ends, and
// then the system may detach the module while other threads still run in it for a moment (a request's worker, an
// exchange left to end by itself, a host's other window thread), since it asks for them to end without waiting until
// they have. A static destroyed under such a thread (a map, a lock, a per-thread slot) made it fault after the
// process's work was done. So the link sends every `atexit` of the module here: the functions are kept in the module's
// own list, which the run-time is given to run once, and which runs, the last given first, only when the module is
// unloaded while the process goes on. At the end of the process every static is left as it is, for the process to take
// back whole.

namespace {

using exit_function = void (*)();

SRWLOCK exit_lock = SRWLOCK_INIT;
/// On the process's heap, which outlives the module's own pools: they are given back by one of these functions.
exit_function* exit_functions = nullptr;
std::size_t exit_count = 0;
std::size_t exit_capacity = 0;
bool list_given = false;
std::atomic<bool> process_ending = false;

/// Answers the next function to run, the last given first; null when none is left.
exit_function TakeLastExitFunction() {
    AcquireSRWLockExclusive(&exit_lock);
    const exit_function next = exit_count != 0 ? exit_functions[--exit_count] : nullptr;
    ReleaseSRWLockExclusive(&exit_lock);
    return next;
}

void RunExitFunctions() {
    if (process_ending.load(std::memory_order_acquire))
        return;
    // A function that runs may make a function-local static, and so give one more.
    while (const exit_function next = TakeLastExitFunction())
        next();
    AcquireSRWLockExclusive(&exit_lock);
    HeapFree(GetProcessHeap(), 0, exit_functions);
    exit_functions = nullptr;
    exit_capacity = 0;
    ReleaseSRWLockExclusive(&exit_lock);
}

bool MakeRoomForExitFunction() {
    if (exit_count < exit_capacity)
        return true;
    const std::size_t capacity = exit_capacity != 0 ? exit_capacity * 2 : 128;
    const HANDLE heap = GetProcessHeap();
    void* const grown = exit_functions ? HeapReAlloc(heap, 0, exit_functions, capacity * sizeof(exit_function))
                                       : HeapAlloc(heap, 0, capacity * sizeof(exit_function));
    if (!grown)
        return false;
    exit_functions = static_cast<exit_function*>(grown);
    exit_capacity = capacity;
    return true;
}

} // namespace

extern "C" int __real_atexit(exit_function function);

extern "C" int __wrap_atexit(exit_function function) {
    AcquireSRWLockExclusive(&exit_lock);
    if (!list_given)
        list_given = __real_atexit(RunExitFunctions) == 0;
    const bool kept = list_given && MakeRoomForExitFunction();
    if (kept)
        exit_functions[exit_count++] = function;
    ReleaseSRWLockExclusive(&exit_lock);
    return kept ? 0 : -1;
}

namespace pelorid {

void KeepStaticsAtExit() {
    process_ending.store(true, std::memory_order_release);
}

void FreeRuntimeRecords() {
    // Freeing the slot frees the record of every thread that still has one.
    if (const DWORD slot = exception_slot.exchange(FLS_OUT_OF_INDEXES); slot != FLS_OUT_OF_INDEXES)
        FlsFree(slot);
}

} // namespace pelorid
