/*
 * Checks the platform layer: number codes for system versions, the debug output hook, resources
 * held in the module, and functions looked up in system libraries. The hook is shared state, so
 * output_of installs its own, runs the given print and puts the previous one back.
 */
#include "platform/debug_output.h"
#include "platform/module.h"
#include "platform/os_version.h"
#include "platform/system_library.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using testing::ElementsAre;

TEST(os_version, codes_rise_with_the_version) {
    // Windows 9x codes lie below the NT ones. A version without a code, such as NT 5.3, gives 0,
    // so 0 must not be read as the oldest system.
    const std::pair<OSVERSIONINFOA, int> cases[] = {
        {{0, 4, 0, 0, VER_PLATFORM_WIN32_WINDOWS, " C"}, 258}, {{0, 4, 10, 0, VER_PLATFORM_WIN32_WINDOWS, ""}, 259},
        {{0, 3, 51, 0, VER_PLATFORM_WIN32_NT, ""}, 273},       {{0, 5, 1, 0, VER_PLATFORM_WIN32_NT, ""}, 275},
        {{0, 5, 3, 0, VER_PLATFORM_WIN32_NT, ""}, 0},          {{0, 10, 0, 0, VER_PLATFORM_WIN32_NT, ""}, 288},
    };
    for (const auto& [version, code] : cases)
        EXPECT_EQ(api::os_version_code_of(version), code);
    EXPECT_EQ(api::os_version_code(), api::os_version::windows_vista);
}

std::vector<int> output_of(auto print) {
    std::vector<int> output;
    const auto collect = [](void* target, int c) { static_cast<std::vector<int>*>(target)->push_back(c); };
    const api::debug_output_hook previous = api::set_debug_output_hook({collect, &output});
    print();
    // The hook holds the address of the local output, so it has to go before this function
    // returns.
    api::set_debug_output_hook(previous);
    return output;
}

TEST(debug_output, reaches_the_hook_character_by_character) {
    api::debug_print("dropped");
    // %S takes a wide string in this narrow format. The byte E9 arrives as a signed char: 233 -
    // 256 = -23.
    EXPECT_THAT(output_of([] { api::debug_print("%d%S\xE9", 1, L"a"); }), ElementsAre('1', 'a', -23));
    EXPECT_THAT(output_of([] { api::debug_print_wide({L"\uFFFD\0b", 3}); }), ElementsAre(0xFFFD, '\n', '\f'));
    // Long output is cut: of 3000 characters asked for, 2047 arrive.
    EXPECT_EQ(output_of([] { api::debug_print("%3000d", 1); }).size(), 2047u);
    EXPECT_EQ(output_of([] { api::debug_print_wide(std::wstring(3000, 'a')); }).size(), 2049u);
}

TEST(module, holds_the_master_style_sheet) {
    const auto sheet = api::load_master_css();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(tool::as_text(*sheet).find('\0'), std::string_view::npos);
    // Name and type must both match, so the sheet's name under another type finds nothing.
    EXPECT_FALSE(api::load_resource("MASTER-CSS", "PNG"));
}

TEST(system_library, comes_from_the_system_folder_only) {
    EXPECT_NE(platform::system_function<decltype(AlphaBlend)>("msimg32.dll", "AlphaBlend"), nullptr);
    EXPECT_EQ(platform::system_function<void()>("msimg32.dll", "NoSuchFunction"), nullptr);

    // The program itself lies in the first folder that an ordinary search looks in.
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    EXPECT_EQ(platform::system_library(std::filesystem::path(program).filename().string().c_str()), nullptr);
}

} // namespace
