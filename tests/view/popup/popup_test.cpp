#include "support/live_window.h"
#include "support/spy.h"
#include "view/host/window_queries.h"
#include "view/popup/menu_loop.h"
#include "view/popup/placement.h"
#include "view/popup/popup_window.h"

#include <gmock/gmock.h>

namespace {

using behavior::event_code;
using dom::element_state;
using test::live_window;
using test::page;
using testing::ElementsAre;
namespace placement = view::placement;

constexpr char sheet[] = "div { margin: 100px 0 0 100px; width: 100px; height: 40px; }"
                         "popup { margin: 0; padding: 0; border: none; width: 60px; height: 80px; background: red; }"
                         "p { margin: 0; height: 20px; }";
constexpr char body[] = "<div tabindex=0></div><popup id=a><p>one</p><popup id=b></popup></popup><popup id=c></popup>";

TEST(popup_placement, follows_the_code) {
    const view::popup_geometry geometry{.anchor{100, 100, 199, 139}, .size{60, 20}};
    const std::pair<unsigned, gfx::point> cases[] = {
        {placement::below, {100, 139}},       {placement::above, {100, 81}},
        {placement::to_left, {41, 100}},      {placement::to_right, {199, 100}},
        {placement::bottom_left, {100, 120}}, {placement::bottom_right, {139, 119}},
        {placement::top_right, {140, 100}},   {placement::point_on_point(7, 3), {199, 139}},
    };
    for (const auto& [code, corner] : cases)
        EXPECT_EQ(view::place_popup(geometry, code)->origin(), corner) << code;
    EXPECT_FALSE(view::place_popup(geometry, 21));
}

TEST(popups, turn_to_the_other_side_where_they_do_not_fit) {
    page p(sheet, body, {220, 200});
    for (auto [code, used] :
         {std::pair{placement::below, placement::above}, {placement::to_right, placement::to_left}}) {
        ASSERT_TRUE(p.view().open_popup(p["div"], p["#c"], code, false));
        EXPECT_EQ(code, used);
        p.view().hide_popup_element(p["#c"]);
    }
    unsigned unknown = 21;
    EXPECT_FALSE(p.view().open_popup(p["div"], p["#c"], unknown, false));
    EXPECT_FALSE(p.view().has_popups());
}

TEST(popups, close_all_others_but_those_that_hold_them_and_give_the_focus_back) {
    page p(sheet, body);
    const auto show = [&](const char* popup, const char* anchor) {
        return p.view().show_popup(p[popup], p[anchor], placement::below, view::popup_options::take_focus);
    };
    ASSERT_TRUE(show("#a", "div"));
    EXPECT_FALSE(show("#a", "div"));
    EXPECT_TRUE(p["div"].has_state(element_state::owns_popup));
    ASSERT_TRUE(show("#b", "p"));
    EXPECT_EQ(p.all(":popup").size(), 2);
    ASSERT_TRUE(show("#c", "div"));
    EXPECT_EQ(p.all(":popup").size(), 1);
    EXPECT_EQ(p.view().focus_element(), &p["#c"]);

    p.view().hide_popup(p["div"]);
    p.flush();
    EXPECT_FALSE(p.view().has_popups());
    EXPECT_FALSE(p["div"].has_state(element_state::owns_popup));
    EXPECT_EQ(p.view().focus_element(), &p["div"]);
}

TEST(tooltips, show_the_nearest_title_until_the_mouse_moves) {
    const struct {
        const char *attributes, *text;
    } cases[] = {
        {"title='a<b>' tooltip=other", "a<b>"},
        {"tooltip='a<b>c</b>'", "ac"},
        {"titleid=own", "mine"},
        {"titleid=missing", nullptr},
        {"style='overflow:hidden; white-space:nowrap'", "words that are cut off"},
        {"style='overflow:hidden'", nullptr},
    };
    for (const auto& [attributes, text] : cases) {
        page p("p { margin: 0; width: 40px; height: 20px; }",
               "<p " + std::string(attributes) + "><b>words</b> that are cut off</p><popup id=own>mine</popup>");
        p.move_mouse(gfx::point{5, 5});
        p.view().mouse_input(view::mouse_code::idle, 0, 0, {5, 5});
        ASSERT_EQ(p.view().has_popups(), text != nullptr) << attributes;
        if (text) {
            EXPECT_EQ(p.text_of(":popup"), text);
        }
        p.move_mouse(gfx::point{6, 5});
        EXPECT_FALSE(p.view().has_popups()) << attributes;
    }
}

TEST(popup_windows, slide_away_from_their_anchor) {
    using view::popup_animation_flags;
    EXPECT_EQ(popup_animation_flags(css::transition::none, placement::below), std::nullopt);
    EXPECT_EQ(popup_animation_flags(css::transition::unset, placement::below), 0x80000u);
    EXPECT_EQ(popup_animation_flags(css::transition::window_slide_ttb, placement::above), 0x40008u);
    EXPECT_EQ(popup_animation_flags(css::transition::window_slide_ltr, placement::to_left), 0x40002u);
}

TEST(popup_windows, stand_above_an_anchor_at_the_bottom_of_the_screen_until_a_click_outside) {
    std::vector<event_code> events;
    int presses = 0;
    live_window window(sheet, body, {gfx::point{100, GetSystemMetrics(SM_CYSCREEN) - 160}, gfx::size{400, 160}});
    test::spy& spy = test::spy::on(window.view());
    spy.behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.sinking() && event.code() != event_code::visibility_changed)
            events.push_back(event.code());
        return false;
    };
    spy.mouse = [&](dom::element&, view::mouse_event& event) {
        presses += event.is(view::mouse_code::down);
        return false;
    };

    ASSERT_TRUE(window.view().show_popup(window["#c"], window["div"], placement::below, {}));
    const HWND popup = window["#c"].own_window();
    EXPECT_TRUE(view::has_extended_style(popup, WS_EX_TOPMOST));
    EXPECT_EQ(GetActiveWindow(), window.frame());
    EXPECT_EQ(view::window_rect_of(popup) - window.view().client_origin(), gfx::rect(100, 21, 159, 100));
    EXPECT_TRUE(test::pump_until([&] { return window.capture().at({110, 50}) == css::rgb(255, 0, 0); }));

    window.move_mouse({300, 50});
    mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    view::run_menu_loop();
    window.settle();
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(presses, 1);
    EXPECT_THAT(events, ElementsAre(event_code::popup_opening, event_code::popup_shown, event_code::popup_hidden));
}

TEST(popup_windows, hand_their_clicks_to_the_document_and_end_a_tracked_menu_with_the_item) {
    live_window window(sheet, body);
    test::spy::on(window["p"]).mouse = [&](dom::element& item, view::mouse_event& event) {
        if (event.is(view::mouse_code::up))
            window.view().post_element_event(item, event_code::menu_item_click);
        return false;
    };
    window.in_next_loop([] {
        SetCursorPos(live_window::default_place.left + 60, live_window::default_place.top + 60);
        mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    });
    EXPECT_EQ(window.view().track_popup_menu(window["#a"], &window["div"], {50, 50}, false), &window["p"]);
    EXPECT_EQ(view::top_popup_window(), nullptr);
}

TEST(popup_windows, hand_a_quit_on_and_go_with_their_element) {
    live_window window(sheet, body);
    window.in_next_loop([] { PostQuitMessage(7); });
    EXPECT_FALSE(window.view().track_popup_menu(window["#a"], &window["div"], {50, 50}, false));
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 7u);

    ASSERT_TRUE(window.view().show_popup(window["#c"], window["div"], placement::below, {}));
    dom::element::detach(&window["#c"]);
    EXPECT_EQ(view::top_popup_window(), nullptr);
    EXPECT_FALSE(window.view().has_popups());
}

TEST(popup_windows, carry_a_floating_element_only_while_it_leaves_the_window) {
    live_window window(sheet, body);
    dom::element& box = window["div"];
    window.view().place_fixed_element(box, {20, 30});
    EXPECT_EQ(box.own_window(), nullptr);
    window.view().place_fixed_element(box, {350, 30});
    ASSERT_NE(box.own_window(), nullptr);
    EXPECT_EQ(view::window_rect_of(box.own_window()) - window.view().client_origin(), gfx::rect(350, 30, 449, 69));
    window.view().place_fixed_element(box, {20, 30});
    EXPECT_EQ(box.own_window(), nullptr);
    EXPECT_EQ(box.border_box_in_view().origin(), gfx::point(20, 30));
}

} // namespace
