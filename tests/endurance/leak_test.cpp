#include "endurance/gallery_client.h"
#include "endurance/process_census.h"
#include "runner/crash_report.h"

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace test {
namespace {

/// One window for each gallery page: made, shown, used a little and destroyed.
void visit_the_gallery(const library& module) {
    for (const std::string& page : gallery_pages()) {
        const Ref<gallery_client> document(new gallery_client(page));
        const host_window window(module, document.Get());
        use_a_little(window);
        pump_until([] { return true; });
        window->DestroyWindow();
    }
}

/// Heap blocks that a round may leave behind without failing. The module keeps its per-thread values in slots that it
/// gives back, but the run-time linked into it does not: the lock and key of its exception records, made when the
/// module is loaded, and the record of each thread that threw inside it, stay when the module goes while the thread
/// lives on, as do the system's per-thread copies of the module's thread data; and Wine's own caches settle slowly.
/// That comes to about 19 blocks a load here; any leak of the module's own shows well above these.
constexpr long heap_blocks_per_window_round = 4;
constexpr long heap_blocks_per_load = 24;

/// The module's pools commit memory 64 KB at a time and keep what is freed for the next window, so a round may leave
/// some of that; a load must leave none, since the module gives its pools back when it is unloaded.
constexpr long committed_kb_per_window_round = 256;
constexpr long committed_kb_per_load = 64;

/// `now` holds what `before` held, give or take `slack` times what a round may leave.
void expect_given_back(const process_census& before, const process_census& now, long slack, long heap_blocks,
                       long committed_kb) {
    const long heap_slack = slack * heap_blocks;
    EXPECT_EQ(now.gdi_objects, before.gdi_objects) << now;
    EXPECT_EQ(now.windows, before.windows) << now;
    // A thread of the process that was ending when `before` was taken may have ended since; none may be left over.
    EXPECT_LE(now.threads, before.threads) << now;
    EXPECT_LE(now.committed_kb, before.committed_kb + slack * committed_kb) << before << " before, " << now << " after";
    EXPECT_LE(now.heap_blocks, before.heap_blocks + heap_slack) << before << " before, " << now << " after";
    EXPECT_GE(now.heap_blocks, before.heap_blocks - heap_slack) << before << " before, " << now << " after";
}

/// Threads and windows may take a moment to end once they are told to.
process_census settled_census(const process_census& expected) {
    process_census now = process_census::take();
    pump_until([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        now = process_census::take();
        return now.threads <= expected.threads && now.windows == expected.windows &&
               now.gdi_objects == expected.gdi_objects;
    });
    return now;
}

/// Runs `test` of this program in a process of its own, within `patience`, and answers whether it passed. What the
/// process holds is counted whole, and in a process that has run other tests their servers' exchanges and threads may
/// still be at work, taking and giving back blocks of the heaps meanwhile: alone, only what the test makes is counted.
bool passes_alone(const char* test, std::chrono::seconds patience) {
    set_deadline(patience + std::chrono::seconds(30));
    return run_test_alone(test, {}, DWORD(std::chrono::milliseconds(patience).count())) == 0u;
}

TEST(leaks, gallery_windows_give_back_what_they_take) {
    const int rounds = rounds_from_environment("PELORID_ENDURANCE_ROUNDS", 3);
    EXPECT_TRUE(passes_alone("leaks.DISABLED_alone_gallery_windows", std::chrono::seconds(60 + 5 * rounds)));
}

TEST(leaks, DISABLED_alone_gallery_windows) {
    const int rounds = rounds_from_environment("PELORID_ENDURANCE_ROUNDS", 3);
    set_deadline(std::chrono::seconds(60 + 5 * rounds));
    const library module;
    visit_the_gallery(module);
    visit_the_gallery(module);
    const process_census before = settled_census(process_census::take());
    for (int round = 0; round < rounds; ++round) {
        visit_the_gallery(module);
        EXPECT_EQ(module.object_count(), 0) << "round " << round;
    }
    expect_given_back(before, settled_census(before), rounds, heap_blocks_per_window_round,
                      committed_kb_per_window_round);
    std::cout << rounds << " rounds: " << before << " before, " << process_census::take() << " after\n";
}

TEST(leaks, loading_and_unloading_the_module_gives_back_what_it_takes) {
    const int loads = rounds_from_environment("PELORID_ENDURANCE_LOADS", 3);
    EXPECT_TRUE(passes_alone("leaks.DISABLED_alone_loading_and_unloading", std::chrono::seconds(60 + 5 * loads)));
}

TEST(leaks, DISABLED_alone_loading_and_unloading) {
    const int loads = rounds_from_environment("PELORID_ENDURANCE_LOADS", 3);
    set_deadline(std::chrono::seconds(60 + 5 * loads));
    // Some system DLLs keep what they made each time they are loaded: those that the module imports stay loaded here,
    // so that only what the module itself leaves counts.
    std::vector<HMODULE> held;
    for (const wchar_t* name :
         {L"advapi32.dll", L"comctl32.dll", L"gdi32.dll", L"imm32.dll", L"ole32.dll", L"oleacc.dll", L"oleaut32.dll",
          L"shell32.dll", L"shlwapi.dll", L"user32.dll", L"wininet.dll", L"winmm.dll"})
        held.push_back(LoadLibraryW(name));
    const auto run_once = [] {
        const library module;
        visit_the_gallery(module);
    };
    run_once();
    run_once();
    const process_census before = settled_census(process_census::take());
    for (int load = 0; load < loads; ++load) {
        run_once();
        EXPECT_EQ(GetModuleHandleW((binary_folder() / "pelorid.dll").c_str()), nullptr) << "load " << load;
    }
    expect_given_back(before, settled_census(before), loads, heap_blocks_per_load, committed_kb_per_load);
    for (const HMODULE library : held)
        FreeLibrary(library);
    std::cout << loads << " loads: " << before << " before, " << process_census::take() << " after\n";
}

/// A round of what a host does with a load of the module: a window with a button and an editor, which the user types
/// into and clicks, and a document printed on the side.
void show_print_and_unload() {
    const library module;
    {
        const host_window window(module, "<body><button>Go</button><richtext><p>text</p></richtext>");
        window->UpdateWindow();
        window.click(10, 10);
        window.click(40, 60);
        SendMessageW(window.handle, WM_CHAR, 'Z', 0);
        const auto* print = reinterpret_cast<const PrintFunctions*>(
            SendMessageW(window.handle, function_table_message, print_table_key.wparam, print_table_key.lparam));
        PrintHandle job = nullptr;
        print->create(print, &job);
        const std::string html = "<body><p>printed</p><richtext><p>edited</p></richtext>";
        print->load_html(print, job, "", reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
        HDC paper = CreateCompatibleDC(nullptr);
        int pages = 0;
        print->paginate(print, job, paper, 300, 300, 300, &pages);
        print->render_page(print, job, paper, 0, 0, 0);
        DeleteDC(paper);
        print->destroy(print, job);
        window->DestroyWindow();
    }
    pump_until([] { return true; });
}

TEST(leaks, each_load_of_the_module_closes_the_handles_that_it_opened) {
    constexpr int loads = 10;
    set_deadline(std::chrono::seconds(120));
    // Some system DLLs leave registry keys open each time they are loaded, with the module or without it: those that
    // the module imports stay loaded here, so that only the module's own handles count.
    std::vector<HMODULE> imports;
    for (const wchar_t* name :
         {L"advapi32.dll", L"comctl32.dll", L"gdi32.dll", L"imm32.dll", L"ole32.dll", L"oleacc.dll", L"oleaut32.dll",
          L"shell32.dll", L"shlwapi.dll", L"user32.dll", L"wininet.dll", L"winmm.dll"})
        imports.push_back(LoadLibraryW(name));
    show_print_and_unload();
    show_print_and_unload();
    const process_census before = settled_census(process_census::take());
    for (int load = 0; load < loads; ++load)
        show_print_and_unload();
    process_census now = settled_census(before);
    // A handle or thread of the process that was going when `before` was taken may have gone since; none may be left.
    const auto left_over = [&] {
        std::vector<std::wstring> kinds;
        for (const auto& [kind, count] : now.handles)
            if (const auto was = before.handles.find(kind); was == before.handles.end() || count > was->second)
                kinds.push_back(kind);
        return kinds;
    };
    pump_until([&] {
        now = process_census::take();
        return left_over().empty();
    });
    EXPECT_TRUE(left_over().empty()) << before << " before, " << now << " after";
    EXPECT_LE(now.threads, before.threads) << now;
    for (const HMODULE system : imports)
        FreeLibrary(system);
}

} // namespace
} // namespace test
