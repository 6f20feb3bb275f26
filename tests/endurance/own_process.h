#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace test {

/// Runs the tests of this program that `filter` names, disabled ones among them, in a process of their own, which
/// writes where this one does. Answers its exit code; nothing when it could not start, or did not end within
/// `patience` and was ended.
std::optional<DWORD> run_in_own_process(const std::string& filter, DWORD patience);

} // namespace test
