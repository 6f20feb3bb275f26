#include "product_behaviors/command_notice.h"
#include "product_behaviors/product_page.h"
#include "product_behaviors/sizing.h"
#include "runner/http_server.h"
#include "support/live_window.h"
#include "view/element_search.h"

namespace test {
namespace {

constexpr std::string_view splitter_sheet = "#panes { flow: horizontal; width: 400px; height: 50px } #panes > div { "
                                            "height: 50px } #left { width: 100px } #bar { behavior: splitter; "
                                            "width: 10px } #right { width: *; }";
constexpr std::string_view splitter_body = "<div#panes><div#left/><div#bar/><div#right/></div>";

TEST(splitter, moves_the_boundary_by_a_drag_that_began_on_the_bar) {
    product_page shown(splitter_sheet, splitter_body);
    ASSERT_EQ(shown.box_of("#left").width(), 100);
    const gfx::point bar = shown.box_of("#bar").center();

    shown.mouse_down(shown.box_of("#right").center());
    shown.move_mouse(bar + gfx::point{30, 0});
    shown.mouse_up(bar + gfx::point{30, 0});
    EXPECT_EQ(shown.box_of("#left").width(), 100) << "a press elsewhere moves nothing";

    shown.mouse_down(bar);
    shown.move_mouse(bar + gfx::point{30, 0});
    shown.mouse_up(bar + gfx::point{30, 0});
    EXPECT_EQ(shown.box_of("#left").width(), 130);
}

TEST(splitter, leaves_the_other_pane_the_room_that_is_left_after_a_real_drag) {
    // Either pane may be the sized one, across and down; the panes and the bar fill the parent exactly.
    const struct {
        const char* sheet;
        int drag;
        const char* sized_pane;
        int sized; ///< Its extent after the drag.
    } cases[] = {
        {"#panes { flow: horizontal; width: 400px; height: 50px } #one { width: 100px } #two { width: * }", 30, "#one",
         130},
        {"#panes { flow: horizontal; width: 400px; height: 50px } #one { width: * } #two { width: 100px }", 30, "#two",
         70},
        {"#panes { flow: vertical; width: 100px; height: 240px } #one { height: 60px } #two { height: * }", -20, "#one",
         40},
    };
    for (const auto& [sheet, drag, sized_pane, sized] : cases) {
        live_window window;
        serve_product_behaviors(window);
        window.load_body(std::string(sheet) + " #bar { behavior: splitter; width: 10px; height: 10px }",
                         "<div#panes><div#one/><div#bar/><div#two/></div>");
        const bool across = std::string_view(sheet).find("horizontal") != std::string_view::npos;
        const auto extent = [&](const char* selector) {
            const gfx::rect box = window[selector].content_box_in_view();
            return across ? box.width() : box.height();
        };
        const int whole = extent("#panes");
        const gfx::point bar = window["#bar"].content_box_in_view().center();
        const gfx::point to = bar + (across ? gfx::point{drag, 0} : gfx::point{0, drag});
        window.move_mouse(bar);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        window.settle();
        window.move_mouse(to);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        window.settle();
        window.view().flush();

        EXPECT_EQ(extent(sized_pane), sized) << sheet;
        EXPECT_EQ(extent("#one") + extent("#bar") + extent("#two"), whole) << sheet;
        const gfx::rect two = window["#two"].content_box_in_view(), panes = window["#panes"].content_box_in_view();
        EXPECT_EQ(across ? two.right : two.bottom, across ? panes.right : panes.bottom) << sheet;
    }
}

TEST(splitter, ignores_a_bar_without_a_next_pane) {
    product_page shown(splitter_sheet, "<div#panes><div#left/><div#bar/></div>");
    const gfx::point bar = shown.box_of("#bar").center();
    EXPECT_FALSE(shown.mouse_down(bar));
}

TEST(gripper, hands_the_parent_to_the_drag_on_a_left_press) {
    product_page shown("", "<div#frame><div#grip>g</div></div>");
    product::behavior_gripper gripper;
    api::mouse_params right{.command = 4, .buttons = 2};
    EXPECT_FALSE(gripper.unpack_mouse(&shown["#grip"], right));
    api::mouse_params left{.command = 4, .buttons = 1};
    EXPECT_TRUE(gripper.unpack_mouse(&shown["#grip"], left));
    EXPECT_EQ(left.dragging, &shown["#frame"]);
    EXPECT_EQ(left.drag_mode, 1u);
}

TEST(sizer, resizes_its_element_from_the_icon_within_its_setting) {
    const struct {
        const char* markup;
        gfx::size size;
    } cases[] = {
        {"<div#s/>", {0, 70}},
        {"<div#s resize=vertical style='-resize:horizontal'/>", {100, 70}},
        {"<div#s.h/>", {0, 50}},
    };
    for (const auto& [markup, size] : cases) {
        product_page shown("#s { width: 100px; height: 50px } .h { -resize: horizontal; }", markup);
        product::behavior_sizer sizer;
        api::element_handle element = &shown["#s"];
        api::mouse_params press{.command = 0x8004, .position = {90, 40}, .buttons = 1, .is_on_icon = TRUE};
        EXPECT_TRUE(sizer.unpack_mouse(element, press));
        api::mouse_params move{.command = 0x8002, .position = {-50, 60}, .buttons = 1};
        EXPECT_TRUE(sizer.unpack_mouse(element, move));
        api::mouse_params release{.command = 0x8003, .position = {-50, 60}};
        EXPECT_TRUE(sizer.unpack_mouse(element, release));
        EXPECT_FALSE(sizer.unpack_mouse(element, move)) << "the drag has ended";
        EXPECT_EQ(shown.content_box_of("#s").size(), size) << markup;
    }
}

TEST(sizer, stops_tracking_when_the_drag_ended_elsewhere) {
    live_window window("#s { width: 100px; height: 50px }", "<div#s>s</div>");
    product::behavior_sizer sizer;
    api::element_handle element = &window["#s"];
    api::mouse_params press{.command = 0x8004, .position = {90, 40}, .buttons = 1, .is_on_icon = TRUE};
    ASSERT_TRUE(sizer.unpack_mouse(element, press));
    EXPECT_EQ(GetCapture(), window.handle());
    api::mouse_params hover{.command = 0x8002, .position = {10, 10}};
    EXPECT_FALSE(sizer.unpack_mouse(element, hover)) << "the button went up where the sizer did not see it";
    api::mouse_params move{.command = 0x8002, .position = {10, 10}, .buttons = 1};
    EXPECT_FALSE(sizer.unpack_mouse(element, move));
    EXPECT_EQ(window["#s"].inline_style(), nullptr) << "nothing was resized";
    ReleaseCapture();
}

TEST(scroller, follows_the_pointer_without_a_button) {
    product_page shown(
        "#sc { behavior: scroller; height: 100px; width: 100px; overflow: hidden } #in { height: 300px }",
        "<div#sc><div#in/></div>");
    const gfx::rect box = shown.box_of("#sc");
    POINT position{};
    RECT view{};
    SIZE content{};
    shown.move_mouse(box.origin() + gfx::point{50, 50});
    api::element_get_scroll_info(&shown["#sc"], &position, &view, &content);
    EXPECT_EQ(position.y, (content.cy - (view.bottom - view.top)) * 50 / (view.bottom - view.top));
    EXPECT_GT(position.y, 0);

    shown.mouse_down(box.origin() + gfx::point{50, 50});
    shown.move_mouse(box.origin() + gfx::point{50, 10});
    shown.mouse_up(box.origin() + gfx::point{50, 10});
    POINT held{};
    api::element_get_scroll_info(&shown["#sc"], &held, &view, &content);
    EXPECT_EQ(held.y, position.y) << "not with a button held";
}

/// The command notices that reach a window.
std::vector<std::pair<std::wstring, UINT>> heard_notices;
WNDPROC engine_procedure = nullptr;

LRESULT CALLBACK listen(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == product::command_notice::message && wparam == product::command_notice::wparam) {
        const auto& notice = *reinterpret_cast<const product::command_notice*>(lparam);
        heard_notices.emplace_back(notice.id, notice.header.code);
    }
    return CallWindowProcW(engine_procedure, window, message, wparam, lparam);
}

TEST(command, reports_a_press_and_release_inside_to_its_window) {
    live_window window;
    window.on_notice = [](NMHDR& header) {
        if (header.code == api::nc_attach_behavior)
            pelorid::AttachBehaviorByName(reinterpret_cast<api::attach_behavior_notification&>(header));
        return LRESULT{0};
    };
    window.load_body("#go, .quiet, .spare { behavior: command; width: 100px; height: 40px }",
                     "<div#go>go</div><div.quiet>q</div><div.spare>s</div>");
    engine_procedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
    heard_notices.clear();

    window.click({50, 20});
    window.click({50, 60});
    // Pressed on "go" and released below every element: the capture brings the release back, outside.
    window.move_mouse({50, 20});
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    window.settle();
    window.move_mouse({50, 200});
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    window.settle();
    std::uint32_t go_state = 0;
    api::element_get_state(&window["#go"], &go_state);
    EXPECT_FALSE(go_state & api::element_state::current) << "a release outside clears the press";
    const std::wstring long_id(3000, L'i');
    api::element_set_attribute_by_name(&window[".spare"], "id", long_id.c_str());
    window.click({50, 100});
    window.settle();
    SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(engine_procedure));
    ASSERT_EQ(heard_notices.size(), 2u);
    EXPECT_EQ(heard_notices[0].first, L"go");
    EXPECT_EQ(heard_notices[0].second, product::command_notice::command_code);
    EXPECT_EQ(heard_notices[1].first, long_id.substr(0, 2047)) << "a long id is cut to what the record holds";
}

/// A served page's command behaviour tells the host nothing, and a click in a served frame presses no local command
/// around it; a local command beside the frame reports as ever.
TEST(command, reports_to_the_host_only_for_a_page_that_may_use_it) {
    http_server server;
    server.serve("/frame.htm", "text/html",
                 "<html><head><style>#served-go { behavior: command; height: 30px }</style></head>"
                 "<body style='margin:0'><div#served-go>s</div><div style='height:30px'>plain</div></body></html>");
    live_window window;
    window.on_notice = [](NMHDR& header) {
        if (header.code == api::nc_attach_behavior)
            pelorid::AttachBehaviorByName(reinterpret_cast<api::attach_behavior_notification&>(header));
        return LRESULT{0};
    };
    window.load_body("#around, #local-go { behavior: command; display: block; width: 200px } frame { display: block; "
                     "width: 200px; height: 60px; margin: 0; border: none } #local-go { height: 30px }",
                     "<div#around><frame src='" + server.url("/frame.htm") + "'></frame></div><div#local-go>l</div>");
    const auto find = [&](std::wstring_view selector) {
        return view::find_relative_element(window.view().root_element(), selector, false, true);
    };
    ASSERT_TRUE(pump_until([&] { return find(L"#served-go") && !find(L"#served-go")->size.empty(); }));
    window.settle();
    engine_procedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
    heard_notices.clear();

    window.click(find(L"#served-go")->border_box_in_view().center());
    window.click({100, 45});
    window.click(find(L"#local-go")->border_box_in_view().center());
    SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(engine_procedure));
    ASSERT_EQ(heard_notices.size(), 1u);
    EXPECT_EQ(heard_notices[0].first, L"local-go");
}

} // namespace
} // namespace test
