#include "endurance/process_census.h"

#include "runner/guarded_heap.h"

#include <tlhelp32.h>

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

long count_threads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    long count = 0;
    THREADENTRY32 entry{.dwSize = sizeof(entry)};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

} // namespace

process_census process_census::take() {
    return {count_heap_blocks(), count_gdi_objects(), count_windows(), count_threads()};
}

std::ostream& operator<<(std::ostream& out, const process_census& census) {
    return out << census.heap_blocks << " heap blocks, " << census.gdi_objects << " GDI objects, " << census.windows
               << " windows, " << census.threads << " threads";
}

int rounds_from_environment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : otherwise;
}

} // namespace test
