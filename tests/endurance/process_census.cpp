#include "endurance/process_census.h"

#include "runner/guarded_heap.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace test {
namespace {

/// Less the blocks that this program's `operator new` holds, which include those that it holds back once freed.
long count_heap_blocks() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    long count = 0;
    for (const HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            count += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        HeapUnlock(heap);
    }
    return count - long(ordinary_heap_blocks());
}

/// GetGuiResources answers 0 under Wine, so the handle table is probed instead.
long count_gdi_objects() {
    long count = 0;
    for (std::uintptr_t handle = 32; handle <= 65535; ++handle)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
    return count;
}

BOOL CALLBACK count_window(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<long*>(count);
        EnumChildWindows(window, count_window, count);
    }
    return TRUE;
}

long count_windows() {
    long count = 0;
    EnumWindows(count_window, reinterpret_cast<LPARAM>(&count));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        count_window(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

/// GetProcessHandleCount answers 0 under Wine, so each handle value is asked for its type.
std::map<std::wstring, long> count_handles() {
    using query_object = NTSTATUS(WINAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<query_object>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    constexpr std::uintptr_t last_handle = 0x10000;
    std::map<std::wstring, long> counts;
    alignas(PUBLIC_OBJECT_TYPE_INFORMATION) char buffer[1024];
    for (std::uintptr_t value = 4; query && value <= last_handle; value += 4) {
        ULONG length = 0;
        if (query(reinterpret_cast<HANDLE>(value), ObjectTypeInformation, buffer, sizeof buffer, &length) < 0)
            continue;
        const UNICODE_STRING& name = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer)->TypeName;
        ++counts[std::wstring(name.Buffer, name.Length / sizeof(wchar_t))];
    }
    return counts;
}

/// The private memory committed in regions that no heap of the process owns. The guarded blocks of this program's
/// `operator new` are a region each, mapped and unmapped as blocks come and go, so regions of one page and its guard
/// are left out too.
long count_committed_kb() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    std::vector<void*> heap_regions;
    for (const HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_REGION)
                heap_regions.push_back(entry.lpData);
        HeapUnlock(heap);
    }
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    std::size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* at = static_cast<char*>(system.lpMinimumApplicationAddress);
         at < system.lpMaximumApplicationAddress && VirtualQuery(at, &region, sizeof(region)) == sizeof(region);
         at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State != MEM_COMMIT || region.Type != MEM_PRIVATE || region.RegionSize <= 4096)
            continue;
        const bool in_heap = std::any_of(heap_regions.begin(), heap_regions.end(), [&](void* data) {
            return data >= region.AllocationBase &&
                   static_cast<char*>(data) < static_cast<char*>(region.BaseAddress) + region.RegionSize;
        });
        if (!in_heap)
            bytes += region.RegionSize;
    }
    return long(bytes / 1024);
}

} // namespace

long count_threads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    long count = 0;
    THREADENTRY32 entry{.dwSize = sizeof(entry)};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

process_census process_census::take() {
    return {count_heap_blocks(), count_gdi_objects(), count_windows(),
            count_threads(),     count_handles(),     count_committed_kb()};
}

std::ostream& operator<<(std::ostream& out, const process_census& census) {
    out << census.heap_blocks << " heap blocks, " << census.gdi_objects << " GDI objects, " << census.windows
        << " windows, " << census.threads << " threads, " << census.committed_kb << " KB committed;";
    for (const auto& [type, count] : census.handles)
        out << ' ' << count << ' ' << std::string(type.begin(), type.end());
    return out;
}

std::optional<DWORD> run_test_alone(const std::string& test,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    DWORD patience) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                           std::wstring(test.begin(), test.end());
    for (const auto& [name, value] : environment)
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    // It writes where this one does.
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    for (const auto& [name, value] : environment)
        SetEnvironmentVariableA(name.c_str(), nullptr);
    if (!started)
        return std::nullopt;
    std::optional<DWORD> status;
    if (WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = code;
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

int rounds_from_environment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : otherwise;
}

} // namespace test
