/*
 * Checks that behaviours named in style reach the real windows: a region read from a file shapes
 * the frame, and layering is set on the view window or cleared from the frame. Each test loads a
 * body into a shaped_window, whose notice handler attaches the named behaviours, and then reads
 * the outcome back through Win32 calls. The region tests write their file to the temporary folder
 * first and poll until it has been applied, so settle_region must run before they look at the
 * window.
 */
#include "product_behaviors/product_page.h"
#include "support/live_window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace product {
namespace {

/// A window whose host answers for the product behaviours, as the window object does.
class shaped_window : public test::live_window {
public:
    shaped_window() : live_window(gfx::rect{gfx::point{100, 100}, gfx::size{400, 100}}) {
        on_notice = [](NMHDR& record) -> LRESULT {
            if (record.code == api::nc_attach_behavior)
                pelorid::AttachBehaviorByName(reinterpret_cast<api::attach_behavior_notification&>(record));
            return 0;
        };
    }

    /// Waits for the region file to arrive and be applied, or not.
    void settle_region() {
        // The attribute serves as the signal that the region was applied. Where it never appears,
        // all 50 rounds run, which costs at least half a second of sleep.
        for (int round = 0; round < 50 && !test::attribute_of((*this)["html"], "region"); ++round) {
            settle();
            Sleep(10);
        }
    }
};

/// Writes the region data of a rectangle into a file and answers its URL.
std::string region_file(const char* name, int width, int height, std::size_t cut = 0) {
    const HRGN region = CreateRectRgn(0, 0, width, height);
    // Called without a buffer, GetRegionData answers the size in bytes, which the second call then
    // fills.
    std::vector<char> data(GetRegionData(region, 0, nullptr));
    GetRegionData(region, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
    DeleteObject(region);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::string path = tool::ustring(folder).to_utf8().c_str() + std::string(name);
    // The cut comes off the end, so the header stays whole and still announces the full data. One
    // rectangle takes 32 bytes of header and 16 of coordinates; a cut of 8 leaves 40 of 48. The
    // temporary stream closes with this statement, so the file is complete before its URL is used.
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size() - cut));
    // The path ends up in a quoted style string, where a backslash would start an escape.
    std::ranges::replace(path, '\\', '/');
    return "file:///" + path;
}

RECT region_box(HWND window) {
    RECT box{};
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist, and answers ERROR for a window
    // without one. The box then stays zero, which is why the tests read a right edge of 0 as no
    // region.
    if (GetWindowRgn(window, region) != ERROR)
        GetRgnBox(region, &box);
    DeleteObject(region);
    return box;
}

TEST(region_window, stretches_the_region_to_the_top_level_window_and_takes_it_back) {
    shaped_window window;
    window.load_body("html { -region: \"" + region_file("shape.rgn", 200, 100) + "\"; behavior: region-window }", "");
    window.settle_region();
    ASSERT_TRUE(test::attribute_of(window["html"], "region"));
    EXPECT_EQ(std::wstring(test::attribute_of(window["html"], "region")), L"1");
    const RECT box = region_box(window.frame());
    // The file's shape is 200 wide and the window 400, so the width doubles while the height of
    // 100 stays.
    EXPECT_EQ(box.right - box.left, 400);
    EXPECT_EQ(box.bottom - box.top, 100);

    window.load_body("", "");
    EXPECT_EQ(region_box(window.frame()).right, 0) << "detaching removes the region";
}

TEST(region_window, ignores_a_file_that_is_cut_short) {
    shaped_window window;
    window.load_body("html { -region: \"" + region_file("cut.rgn", 200, 100, 8) + "\"; behavior: region-window }", "");
    window.settle_region();
    EXPECT_EQ(test::attribute_of(window["html"], "region"), nullptr);
    EXPECT_EQ(region_box(window.frame()).right, 0);
}

bool is_layered(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

TEST(transparent_window, layers_the_view_window_and_a_host_event_takes_the_frame_back) {
    shaped_window window;
    window.load_body("html { behavior: transparent-window } #shape { behavior: region-window }",
                     "<div id=\"shape\"></div>");
    EXPECT_TRUE(is_layered(window.handle()));
    EXPECT_TRUE(IsWindowVisible(window.handle()));

    // The frame is layered by hand, so that the check below can only pass if the event cleared the
    // style.
    SetWindowLongW(window.frame(), GWL_EXSTYLE, GetWindowLongW(window.frame(), GWL_EXSTYLE) | WS_EX_LAYERED);
    api::element_send_event(&window["#shape"], api::behavior_code::make_window_opaque, nullptr, 0, nullptr);
    EXPECT_FALSE(is_layered(window.frame()));
}

/// A page from a server layers no window, nor takes the layers that the host gave the window away: the window is not
/// its document's to change, even when it shows nothing else.
TEST(transparent_window, leaves_the_window_alone_for_a_page_of_a_server) {
    for (const std::string_view url : {test::page::default_url, std::string_view("http://pages.example/shaped.htm")}) {
        const bool local = url == test::page::default_url;
        shaped_window window;
        window.load_body("html { behavior: transparent-window } #shape { behavior: region-window }",
                         "<div id=\"shape\"></div>", url);
        EXPECT_EQ(is_layered(window.handle()), local) << url;

        SetWindowLongW(window.frame(), GWL_EXSTYLE, GetWindowLongW(window.frame(), GWL_EXSTYLE) | WS_EX_LAYERED);
        api::element_send_event(&window["#shape"], api::behavior_code::make_window_opaque, nullptr, 0, nullptr);
        // The expectation is inverted: the local page's event strips the style, giving false,
        // while the served page's event leaves it, giving true.
        EXPECT_EQ(is_layered(window.frame()), !local) << url;
    }
}

} // namespace
} // namespace product
