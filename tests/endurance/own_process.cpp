/*
 * Starts this same executable again with a test filter, lends it the standard handles, and blocks
 * until it ends or its time is up.
 */
#include "endurance/own_process.h"

namespace test {

std::optional<DWORD> run_in_own_process(const std::string& filter, DWORD patience) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // CreateProcessW may write into the command line, hence a string that can be changed. The
    // filter is unquoted and widened char by char, so it must be ASCII without spaces.
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                           std::wstring(filter.begin(), filter.end());
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    std::optional<DWORD> status;
    if (WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = code;
    } else {
        // The status stays empty on this path, so the caller does not see the 99.
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

} // namespace test
