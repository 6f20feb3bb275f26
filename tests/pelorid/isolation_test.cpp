/*
 * Checks the settings read at start-up: single values from an INI file, the silo and registry hive
 * from isolate.ini, and the runtime folder from the registry. The first two tests write their
 * files into scratch folders. The last one creates a key under HKEY_LOCAL_MACHINE and so needs the
 * right to do that.
 */
#include "pelorid/startup/isolation.h"
#include "pelorid/startup/profile.h"
#include "runner/scratch_folder.h"

#include <gtest/gtest.h>

namespace pelorid {
namespace {

using namespace std::literals;

TEST(profile, finds_whole_names_inside_their_section) {
    // Names match without regard to case, and spaces around names and values are trimmed. A lone
    // \r ends a value, but a lone \n does not end a line. A bare k ends the search, and an empty
    // value gives the default. The bytes FF FE announce UTF-16, so 16 04 reads as U+0416; that row
    // needs the sv suffix because it contains zero bytes.
    const struct {
        std::string_view file;
        const wchar_t* value;
    } cases[] = {
        {"[a]\r\nk=v", L"v"},
        {" [A]\t\r\n;k=no\r\n#k=no\r\n\r\n K = v w \r\n", L"v w"},
        {"\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\x16\x04"sv, L"\u0416"},
        {"[a]\r\nk=v\rrest", L"v"},
        {"[a]\r\nkey=no\r\nk=v", L"v"},
        {"[ab]\r\nk=no", L"default"},
        {"[a]\r\n[b]\r\nk=no", L"default"},
        {"[a]\r\nk\r\nk=no", L"default"},
        {"[a]\r\nk=", L"default"},
        {"[a]\nk=no\n", L"default"},
        {"", L"default"},
    };
    const test::scratch_folder folder;
    for (const auto& [file, value] : cases)
        EXPECT_EQ(ReadProfileString(L"a", L"k", L"default", folder.write("x.ini", file).c_str()), value) << file;
}

TEST(isolation, reads_the_nearest_file_above_the_module) {
    const struct {
        std::string settings;
        DWORD silo_error, hive_error;
    } cases[] = {
        {"silo={01234567-89ab-CDEF-0123-456789abcdef}", 0, 0},
        {"silo={01234567-89ab-CDEF-0123-456789abcde}", ERROR_INVALID_DATA, 0},
        {"silo={01234567-89ab-CDEF-0123-456789abcdeg}", ERROR_INVALID_DATA, 0},
        {"silo={01234567-89ab-CDEF-0123-456789abcdef0}", ERROR_INSUFFICIENT_BUFFER, 0},
        {"reghive=" + std::string(99, 'h'), ERROR_INVALID_DATA, ERROR_INSUFFICIENT_BUFFER},
    };
    const test::scratch_folder folder;
    // The file is written one level above this folder, so the reader has to climb to find it.
    const std::wstring module_folder = folder.path() / "bin";
    std::wstring silo, hive;
    EXPECT_EQ(ReadIsolationSilo(module_folder, silo), DWORD(ERROR_FILE_NOT_FOUND));
    for (const auto& [settings, silo_error, hive_error] : cases) {
        folder.write("isolate.ini", "[isolation]\r\n" + settings);
        EXPECT_EQ(ReadIsolationSilo(module_folder, silo), silo_error) << settings;
        // The previous row may have filled silo, so a failure has to empty it.
        EXPECT_EQ(silo.empty(), silo_error != 0);
        EXPECT_EQ(GetRegistryHive(module_folder, hive), hive_error) << settings;
        // A file without a reghive line is no error and gives the default path; a value that is
        // too long gives an empty one.
        EXPECT_EQ(hive, hive_error ? L"" : L"Software\\Corvanix\\Isolation");
    }
}

TEST(isolation, takes_only_an_absolute_folder_from_the_registry) {
    const struct {
        std::wstring_view stored;
        DWORD type;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\runtime", REG_SZ, L"C:\\runtime"},
        {L"\\\\server\\share", REG_SZ, L"\\\\server\\share"},
        {L"runtime", REG_SZ, L""},
        {L"C:runtime", REG_SZ, L""},
        {L"\\runtime", REG_SZ, L""},
        {L"C:\\runtime", REG_EXPAND_SZ, L""},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\PeloridTest\\Tallowmere", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [stored, type, folder] : cases) {
        // The size counts two bytes per character and no terminating null, so the reader has to
        // supply the end itself.
        RegSetValueExW(key, L"TMRootX64", 0, type, reinterpret_cast<const BYTE*>(stored.data()), stored.size() * 2);
        EXPECT_EQ(ReadRuntimeFolder(L"Software\\PeloridTest"), folder);
    }
    RegCloseKey(key);
}

} // namespace
} // namespace pelorid
