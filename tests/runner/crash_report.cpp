#include "runner/crash_report.h"

#include "platform/win32.h"

#include <psapi.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace test {
namespace {

constexpr int most_frames = 40;
constexpr UINT crash_exit_code = 3;

// Reports are written by a thread of their own: the thread at fault may be out of stack, or hung.
HANDLE watched_thread;
HANDLE report_wanted;
std::atomic<ULONGLONG> deadline = ~0ull;
std::atomic_flag reporting;
const char* report_reason;
CONTEXT report_context;

/// The module that holds an address, and the path of its file; a null base where the address lies in none.
struct module_place {
    DWORD64 base = 0;
    char path[MAX_PATH] = "?";
};

/// Found without the loader's lock, which another thread holds while it loads or unloads a module or ends the process:
/// a report that waited for it would never come.
module_place module_at(DWORD64 address) {
    module_place place;
    MEMORY_BASIC_INFORMATION memory{};
    if (!VirtualQuery(reinterpret_cast<void*>(address), &memory, sizeof memory) || memory.Type != MEM_IMAGE)
        return place;
    char mapped[MAX_PATH];
    const DWORD length = GetMappedFileNameA(GetCurrentProcess(), memory.AllocationBase, mapped, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return place;
    place.base = reinterpret_cast<DWORD64>(memory.AllocationBase);
    // The file is named as the system's object manager knows it.
    constexpr std::string_view dos_devices = "\\??\\";
    const std::string_view name(mapped, length);
    const std::string_view path = name.starts_with(dos_devices) ? name.substr(dos_devices.size()) : name;
    path.copy(place.path, path.size());
    place.path[path.size()] = '\0';
    return place;
}

/// The address that a module's symbols count from. The loader overwrites it in memory, so it is read from the file.
DWORD64 linked_base(const char* path) {
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS64 nt{};
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadFile(file, &dos, sizeof dos, &read, nullptr);
    SetFilePointer(file, dos.e_lfanew, nullptr, FILE_BEGIN);
    ReadFile(file, &nt, sizeof nt, &read, nullptr);
    CloseHandle(file);
    return nt.OptionalHeader.ImageBase;
}

/// scripts/wine turns these lines into function names.
void print_frame(DWORD64 address) {
    const module_place module = module_at(address);
    if (module.base)
        address += linked_base(module.path) - module.base;
    std::fprintf(stderr, "frame 0x%llx %s\n", address, module.path);
}

void step_to_caller(CONTEXT& context) {
    DWORD64 base = 0;
    if (auto* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
        void* handler_data = nullptr;
        DWORD64 frame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handler_data, &frame, nullptr);
    } else {
        context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
        context.Rsp += sizeof(DWORD64);
    }
}

[[noreturn]] void report(const char* reason, CONTEXT context) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n[  CRASHED ] %s\n", reason);
    for (int depth = 0; depth < most_frames && (depth == 0 || context.Rip != 0); ++depth) {
        print_frame(depth == 0 ? context.Rip : context.Rip - 1); // A return address lies after its call.
        std::fflush(stderr);
        step_to_caller(context);
    }
    TerminateProcess(GetCurrentProcess(), crash_exit_code);
    __builtin_unreachable();
}

DWORD WINAPI watch(void* started) {
    SetEvent(started);
    while (WaitForSingleObject(report_wanted, 500) == WAIT_TIMEOUT) {
        if (GetTickCount64() < deadline || reporting.test_and_set())
            continue;
        SuspendThread(watched_thread);
        report_context.ContextFlags = CONTEXT_FULL;
        GetThreadContext(watched_thread, &report_context);
        report("time-out", report_context);
    }
    report(report_reason, report_context);
}

[[noreturn]] void request_report(const char* reason, const CONTEXT& context) {
    if (!reporting.test_and_set()) {
        report_reason = reason;
        report_context = context;
        SetEvent(report_wanted);
    }
    // The wait ends only if the report itself fails.
    Sleep(5000);
    TerminateProcess(GetCurrentProcess(), crash_exit_code);
    __builtin_unreachable();
}

const char* fault_name(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "undefined behaviour (trap)";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW: return "bad integer division";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    default: return nullptr;
    }
}

/// The folder of the system's own modules, as `module_at` names it: two levels above the system's kernel.
module_place system_folder;

bool is_system_code(DWORD64 address) {
    const module_place module = module_at(address);
    const std::size_t length = std::strlen(system_folder.path);
    return module.base && system_folder.base && _strnicmp(module.path, system_folder.path, length) == 0;
}

/// Sees a fault before the system can swallow it in a window procedure. The system's own code faults on purpose to
/// probe pointers, so its faults count only when they stay unhandled.
LONG WINAPI on_first_chance(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    const char* name = fault_name(code);
    if (name && (code == EXCEPTION_STACK_OVERFLOW || !is_system_code(exception->ContextRecord->Rip)))
        request_report(name, *exception->ContextRecord);
    return EXCEPTION_CONTINUE_SEARCH;
}

LPTOP_LEVEL_EXCEPTION_FILTER runtime_filter;

LONG WINAPI on_unhandled(EXCEPTION_POINTERS* exception) {
    if (const char* name = fault_name(exception->ExceptionRecord->ExceptionCode))
        request_report(name, *exception->ContextRecord);
    return runtime_filter ? runtime_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void install_crash_report() {
    system_folder = module_at(reinterpret_cast<DWORD64>(GetModuleHandleW(L"kernel32.dll")));
    for (int level = 0; level < 2; ++level) {
        if (char* const end = std::strrchr(system_folder.path, '\\'))
            *end = '\0';
    }
    std::strcat(system_folder.path, "\\");
    watched_thread = OpenThread(THREAD_ALL_ACCESS, FALSE, GetCurrentThreadId());
    report_wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // A thread's start takes the loader's lock, which may be held when the report is wanted: so the reporter has
    // started before anything may fault.
    const HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (const HANDLE watcher = CreateThread(nullptr, 0, watch, started, 0, nullptr)) {
        WaitForSingleObject(started, INFINITE);
        CloseHandle(watcher);
    }
    CloseHandle(started);
    AddVectoredExceptionHandler(TRUE, on_first_chance);
    runtime_filter = SetUnhandledExceptionFilter(on_unhandled);
    std::signal(SIGABRT, [](int) { crash("abort"); });
}

void set_deadline(std::chrono::seconds from_now) {
    deadline = GetTickCount64() + std::chrono::milliseconds(from_now).count();
}

void crash(const char* reason) {
    CONTEXT context;
    RtlCaptureContext(&context);
    request_report(reason, context);
}

} // namespace test
