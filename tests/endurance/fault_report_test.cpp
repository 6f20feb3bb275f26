// The report of a fault comes while another thread holds the loader's lock, as one does that loads or unloads a module
// or ends the process: the moments when a host's threads are most likely to fault.

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace test {
namespace {

using lock_loader_function = LONG(NTAPI*)(ULONG flags, ULONG* disposition, ULONG_PTR* cookie);

/// The process that faults: it is this program again, started by the test below.
TEST(fault_report, DISABLED_of_a_fault_while_the_loader_is_busy) {
    const auto lock_loader = reinterpret_cast<lock_loader_function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock")));
    ASSERT_NE(lock_loader, nullptr);
    const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const auto hold = [](void* parameter) -> DWORD {
        ULONG_PTR cookie = 0;
        const auto lock = reinterpret_cast<lock_loader_function>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock")));
        lock(0, nullptr, &cookie);
        SetEvent(parameter);
        Sleep(INFINITE);
        return 0;
    };
    CloseHandle(CreateThread(nullptr, 0, hold, held, 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0);
    // A read near null, as through a member of an object that is gone.
    std::printf("%d\n", *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(8)));
}

/// Runs the test above; answers its exit code and what it wrote to its error stream, or nothing when it did not end
/// within `patience`.
std::optional<std::pair<DWORD, std::string>> run_faulting(DWORD patience) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    // Large enough for all that the process writes, which is read once it has ended.
    if (!CreatePipe(&read_end, &write_end, &inherited, 1 << 20))
        return std::nullopt;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_also_run_disabled_tests "
                           L"--gtest_filter=fault_report.DISABLED_of_a_fault_while_the_loader_is_busy";
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return std::nullopt;
    }
    std::optional<std::pair<DWORD, std::string>> result;
    if (WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.emplace(code, "");
        char buffer[4096];
        for (DWORD read = 0; ReadFile(read_end, buffer, sizeof buffer, &read, nullptr) && read > 0;)
            result->second.append(buffer, read);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(read_end);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

TEST(fault_report, names_the_frames_while_another_thread_holds_the_loader_s_lock) {
    const auto ended = run_faulting(30000);
    ASSERT_TRUE(ended) << "the faulting process hung";
    const auto& [code, errors] = *ended;
    EXPECT_EQ(code, 3u) << errors;
    EXPECT_NE(errors.find("[  CRASHED ] access violation"), std::string::npos) << errors;
    // The frame at fault is of this program, named by its file.
    const std::size_t frame = errors.find("frame 0x");
    ASSERT_NE(frame, std::string::npos) << errors;
    const std::string line = errors.substr(frame, errors.find('\n', frame) - frame);
    EXPECT_NE(line.find("endurance_tests.exe"), std::string::npos) << errors;
}

} // namespace
} // namespace test
