/*
 * Checks where popups and tooltips go, what opens and closes them, and which page's content they
 * may reach. The first tests use a `page` without a window of its own and read boxes, focus and
 * states from the view. The later ones use a `live_window` with real popup windows, and some move
 * the system's pointer and post clicks. There the message loop has to run before a result can be
 * read, so they pump or settle first, or queue input ahead of a call that blocks. Window
 * rectangles are in screen coordinates and are compared after the client origin is taken off.
 */
#include "runner/http_server.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/element_search.h"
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

// The `div` serves as anchor and covers (100, 100, 199, 139). The popups are 60 by 80, and many
// numbers below follow from these two sizes.
constexpr char sheet[] = "div { margin: 100px 0 0 100px; width: 100px; height: 40px; }"
                         "popup { margin: 0; padding: 0; border: none; width: 60px; height: 80px; background: red; }"
                         "p { margin: 0; height: 20px; }";
// `#b` lies inside `#a`, while `#c` stands apart; which popups stay open together depends on this
// nesting.
constexpr char body[] = "<div tabindex=0></div><popup id=a><p>one</p><popup id=b></popup></popup><popup id=c></popup>";

// A popup beside its anchor shares one row or column with it: `below` starts at 139, the anchor's
// last row, and `above` puts the 20 rows at 81 to 100. With `point_on_point(7, 3)` the popup's top
// left corner lands on the anchor's bottom right one.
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
    // A code that names no placement gives no position at all, rather than a default one.
    EXPECT_FALSE(view::place_popup(geometry, 21));
}

// Below, the popup would run from 139 to 218 in a view 200 high, and to the right from 199 to 258
// in one 220 wide, so both turn over.
TEST(popups, turn_to_the_other_side_where_they_do_not_fit) {
    page p(sheet, body, {220, 200});
    // The pairs are copied, because `open_popup` writes the side it really used back into `code`.
    for (auto [code, used] :
         {std::pair{placement::below, placement::above}, {placement::to_right, placement::to_left}}) {
        ASSERT_TRUE(p.view().open_popup(p["div"], p["#c"], code, false));
        EXPECT_EQ(code, used);
        // Closed again, so that the next case starts with no popup open.
        p.view().hide_popup_element(p["#c"]);
    }
    unsigned unknown = 21;
    // A refused code must also leave nothing half open, which `has_popups` confirms.
    EXPECT_FALSE(p.view().open_popup(p["div"], p["#c"], unknown, false));
    EXPECT_FALSE(p.view().has_popups());
}

TEST(popups, close_all_others_but_those_that_hold_them_and_give_the_focus_back) {
    page p(sheet, body);
    const auto show = [&](const char* popup, const char* anchor) {
        return p.view().show_popup(p[popup], p[anchor], placement::below, view::popup_options::take_focus);
    };
    ASSERT_TRUE(show("#a", "div"));
    // A popup that is already open is not shown a second time, and the call says so.
    EXPECT_FALSE(show("#a", "div"));
    EXPECT_TRUE(p["div"].has_state(element_state::owns_popup));
    // The anchor `p` is inside `#a`, so `#a` stays open under `#b`, which makes two.
    ASSERT_TRUE(show("#b", "p"));
    EXPECT_EQ(p.all(":popup").size(), 2);
    // Anchored in the page itself, `#c` closes both `#a` and `#b`.
    ASSERT_TRUE(show("#c", "div"));
    EXPECT_EQ(p.all(":popup").size(), 1);
    EXPECT_EQ(p.view().focus_element(), &p["#c"]);

    // Takes the anchor, not the popup. The states and the focus are read after the flush, and the
    // focus is then on the anchor.
    p.view().hide_popup(p["div"]);
    p.flush();
    EXPECT_FALSE(p.view().has_popups());
    EXPECT_FALSE(p["div"].has_state(element_state::owns_popup));
    EXPECT_EQ(p.view().focus_element(), &p["div"]);
}

// A `title` is plain text and wins over `tooltip`, which is read as markup: `a<b>c</b>` shows as
// "ac". A `titleid` shows the text of the element it names, or nothing if there is none. Without
// any of these, the text itself is shown if it is cut off on one line; text that may wrap gives
// none.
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
        // Moving the mouse does not suffice: the tooltip comes with the idle input at the same
        // point.
        p.view().mouse_input(view::mouse_code::idle, 0, 0, {5, 5});
        ASSERT_EQ(p.view().has_popups(), text != nullptr) << attributes;
        if (text) {
            EXPECT_EQ(p.text_of(":popup"), text);
        }
        // One pixel is enough to close it.
        p.move_mouse(gfx::point{6, 5});
        EXPECT_FALSE(p.view().has_popups()) << attributes;
    }
}

/// The markup of a tooltip that a server sent, also in an include of a local page, is the server's: it includes no
/// local file. The same from a local include does.
TEST(tooltips, keep_the_origin_of_the_markup_that_gives_them) {
    for (const bool served : {true, false}) {
        page p;
        const std::string include_url = served ? "http://pages.example/tip.htm" : "tip.htm";
        p.serve("part.htm", "part");
        // The address names the `part.htm` that is served above. The word "tip" stands beside the
        // include, so a popup opens in both cases and only the word "part" tells whether the file
        // was let in.
        p.serve(include_url, "<p tooltip=\"<include src='file:///C:/site/part.htm'></include> tip\">text</p>");
        p.load(test::document_with_body("p { margin: 0; width: 40px; height: 20px; }",
                                        "<include src='" + include_url + "'></include>"));
        p.flush();
        p.move_mouse(gfx::point{5, 5});
        p.view().mouse_input(view::mouse_code::idle, 0, 0, {5, 5});
        ASSERT_TRUE(p.view().has_popups()) << served;
        EXPECT_EQ(p.text_of(":popup").find("part") != std::string::npos, !served) << p.text_of(":popup");
    }
}

/// A page from a server shows its popups, whichever way, as if the box of the frame that shows it were the screen; a
/// local page's have the screen. A popup takes the focus only from an element that its page may see.
TEST(popups, of_a_served_page_stay_within_its_frame_and_take_no_focus_from_another_page) {
    constexpr std::string_view big = "<popup id=big style='width:1000px; height:760px; margin:0; padding:0; "
                                     "border:none'>big</popup>";
    // In the second case a local frame holds a served one, and the inner frame sets the bounds,
    // not the outer. In the last a `res:` page sits in a served window and still has the screen.
    const struct {
        const char *window, *shown, *inner;
        const char* bounds; ///< The frame whose box bounds the popup; none for the screen.
    } cases[] = {
        {"file:///C:/site/index.htm", "http://host/a.htm", nullptr, "outer"},
        {"file:///C:/site/index.htm", "b.htm", "http://host/a.htm", "inner"},
        {"file:///C:/site/index.htm", "b.htm", "a.htm", nullptr},
        {"http://host/index.htm", "res:a.htm", nullptr, nullptr},
    };
    for (const auto& [window, shown, inner, bounds] : cases) {
        for (const bool at_point : {false, true}) {
            page p(gfx::size{1200, 900});
            // The asking element begins 250 pixels from the left, beyond the 200 of the inner
            // frame. Its anchor is thus out of sight there, and the popup must be brought back
            // into the frame as well as made smaller.
            const std::string asking =
                "<p id=go style='margin:150px 0 0 250px; width:40px; height:20px'>go</p>" + std::string(big);
            // The innermost page holds the popup, so it goes to `inner` where there is one;
            // `shown` then only carries the frame around it.
            p.serve(inner ? inner : shown, asking);
            if (inner)
                p.serve(shown, "<frame id=inner src='" + std::string(inner) +
                                   "' style='margin:20px 0 0 30px; width:200px; height:150px'>");
            p.load("<input id=mine><frame id=outer src='" + std::string(shown) +
                       "' style='margin:60px 0 0 80px; width:300px; height:200px'>",
                   window);
            p.flush();
            // Gives the focus to an element of the outermost page, which a served page in a frame
            // must not take it from.
            p.focus("#mine");
            const bool shows = at_point ? p.view().show_popup_at(p["#big"], &p["#go"], p.box_of("#go").corner(),
                                                                 view::popup_options::take_focus)
                                        : p.view().show_popup(p["#big"], p["#go"], placement::point_on_point(7, 3),
                                                              view::popup_options::take_focus);
            ASSERT_TRUE(shows) << shown << " " << at_point;
            const gfx::rect box = p.box_of("#big");
            if (bounds) {
                // The content box is the limit, so the popup may not cover the border of the frame
                // either.
                const gfx::rect frame = p.content_box_of("#" + std::string(bounds));
                EXPECT_TRUE(frame.contains(box)) << shown << " " << at_point << " " << box.left << "," << box.top << " "
                                                 << box.width() << "x" << box.height();
                EXPECT_EQ(p.view().focus_element(), &p["#mine"]) << shown << " " << at_point;
            } else {
                // Without a frame as limit, the popup keeps its 1000 pixels beside an element, but
                // at a point its width is expected to be cut to 900.
                EXPECT_EQ(box.width(), at_point ? 900 : 1000) << shown << " " << at_point;
            }
        }
    }
}

/// A title id names an element of each document on the way up from the mouse, as long as the page of the element that
/// names it may see that element: local pages name each other's, a served page and the local page around it do not.
TEST(tooltips, name_by_id_only_elements_that_the_naming_page_may_see) {
    // The `%` stands for the address of the framed page and is filled in below; each of the two
    // strings needs exactly one.
    constexpr char frame_and_popup[] = "<frame src='%'></frame><popup id=secret>secret</popup>";
    // Here the name is given outside the frame and the popup is inside, the reverse of the string
    // before. The mouse is over the framed `p`, and the search upwards reaches the `div` around
    // the frame.
    constexpr char frame_in_named[] = "<div titleid=inner><frame src='%'></frame></div>";
    // An element in the framed page comes before one of the same id further out, so "own" wins
    // over "secret" also between two local pages. A plain `title` needs no lookup and shows in a
    // served page too.
    const struct {
        const char *outer, *shown, *inside;
        const char* text;
    } cases[] = {
        {frame_and_popup, "http://host/a.htm", "<p titleid=secret>x</p>", nullptr},
        {frame_and_popup, "http://host/a.htm", "<p titleid=secret>x</p><popup id=secret>own</popup>", "own"},
        {frame_and_popup, "a.htm", "<p titleid=secret>x</p>", "secret"},
        {frame_and_popup, "a.htm", "<p titleid=secret>x</p><popup id=secret>own</popup>", "own"},
        {frame_and_popup, "http://host/a.htm", "<p title=plain>x</p>", "plain"},
        {frame_in_named, "http://host/a.htm", "<p>x</p><popup id=inner>inner</popup>", nullptr},
        {frame_in_named, "a.htm", "<p>x</p><popup id=inner>inner</popup>", "inner"},
    };
    for (const auto& [outer, shown, inside, text] : cases) {
        page p;
        // With no margins here or on the frame, the point (5, 5) used below falls on the `p` of
        // the framed page.
        p.serve(shown, "<html><head><style>p { margin: 0 }</style></head><body style='margin:0'>" +
                           std::string(inside) + "</body></html>");
        std::string markup = outer;
        markup.replace(markup.find('%'), 1, shown);
        p.load_body("frame { width: 200px; height: 100px; margin: 0; padding: 0; border: none } "
                    "p, div { margin: 0 }",
                    markup);
        p.flush();
        p.move_mouse(gfx::point{5, 5});
        p.view().mouse_input(view::mouse_code::idle, 0, 0, {5, 5});
        ASSERT_EQ(p.view().has_popups(), text != nullptr) << shown << " " << inside;
        if (text) {
            EXPECT_EQ(p.text_of(":popup"), text) << shown << " " << inside;
            // Even a tooltip that the served page may show has to stay inside the frame.
            if (std::string_view(shown).starts_with("http:")) {
                EXPECT_TRUE(p.content_box_of("frame").contains(p.box_of(":popup"))) << inside;
            }
        }
    }
}

/// The window of a big popup that a served page in a small frame shows with a click covers no more than that frame,
/// then and after it grew.
TEST(popup_windows, of_a_served_page_cover_only_its_frame) {
    // Declared before the window, so it is destroyed after it and can answer as long as the window
    // lives.
    test::http_server server;
    server.serve(
        "/a.htm", "text/html",
        "<html><head><style>#go { width: 60px; height: 20px; click!: self.show-popup($1(#big)); } "
        "#big { width: 1000px; height: 760px; background: red; } #big.wide { width: 1200px; height: 900px; }"
        "</style></head><body style='margin:0'><button id=go>go</button><popup id=big>big</popup></body></html>");
    live_window window;
    window.load_body("frame { margin: 40px 0 0 50px; padding: 0; border: none; width: 300px; height: 200px }",
                     "<frame src='" + server.url("/a.htm") + "'></frame>");
    // Looks into the framed document as well, and searches anew on each call, because the frame's
    // content arrives only while messages are pumped. Until then it gives null.
    const auto find = [&](std::wstring_view selector) {
        return view::find_relative_element(window.view().root_element(), selector, false, true);
    };
    // Waits for a size too: before the layout the centre of the button would not be where the
    // click has to go.
    ASSERT_TRUE(test::pump_until([&] { return find(L"#go") && !find(L"#go")->size.empty(); }));
    window.settle();
    window.click(find(L"#go")->border_box_in_view().center());
    ASSERT_TRUE(test::pump_until([&] { return find(L"#big")->own_window() != nullptr; }));
    const gfx::rect frame = window["frame"].content_box_in_view();
    // The page's script may make it grow at any time; the window follows at the next layout of the page.
    for (const bool laid_out_again : {false, true}) {
        if (laid_out_again) {
            find(L"#big")->set_attribute(html::attr::class_, L"wide");
            // The element itself takes its full 1200 pixels; only the window that shows it is held
            // to the frame.
            ASSERT_TRUE(window.settle_until([&] { return find(L"#big")->border_box().width() == 1200; }));
            window.view().relayout();
            window.settle();
        }
        const gfx::rect shown = view::window_rect_of(find(L"#big")->own_window()) - window.view().client_origin();
        EXPECT_TRUE(frame.contains(shown))
            << shown.left << "," << shown.top << " " << shown.width() << "x" << shown.height() << " " << laid_out_again;
        // Being inside the frame is not enough, since a tiny window would be too. It has to use
        // the full 300 pixels of width.
        EXPECT_EQ(shown.width(), frame.width());
    }
    view::close_all_popups();
    window.settle();
}

// No transition gives no flags at all, while an unset one still gives a value. For a slide the
// side counts: `above` and `to_left` differ in the low bits, 8 and 2, beside the common 0x40000.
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
    // The window ends at the bottom of the screen. The anchor's last row is 139 of 160, so 80 rows
    // do not fit below it, and the popup goes above, to rows 21 to 100.
    live_window window(sheet, body, {gfx::point{100, GetSystemMetrics(SM_CYSCREEN) - 160}, gfx::size{400, 160}});
    test::spy& spy = test::spy::on(window.view());
    spy.behavior_event = [&](dom::element&, dom::behavior_event& event) {
        // Counts an event only on its way down, so one that also comes back up is not listed
        // twice.
        if (event.sinking() && event.code() != event_code::visibility_changed)
            events.push_back(event.code());
        return false;
    };
    spy.mouse = [&](dom::element&, view::mouse_event& event) {
        presses += event.is(view::mouse_code::down);
        return false;
    };

    ASSERT_TRUE(window.view().show_popup(window["#c"], window["div"], placement::below, {}));
    // Kept in a variable, so that the same window can be tested with `IsWindow` after the popup is
    // gone.
    const HWND popup = window["#c"].own_window();
    EXPECT_TRUE(view::has_extended_style(popup, WS_EX_TOPMOST));
    // The popup is topmost but does not become active; the frame of the page stays the active
    // window.
    EXPECT_EQ(GetActiveWindow(), window.frame());
    EXPECT_EQ(view::window_rect_of(popup) - window.view().client_origin(), gfx::rect(100, 21, 159, 100));
    // The point lies inside the popup, whose background is red. It is painted in its own time,
    // hence the wait.
    EXPECT_TRUE(test::pump_until([&] { return window.capture().at({110, 50}) == css::rgb(255, 0, 0); }));

    // Outside the popup, but still within the window of 400 by 160, so the page can receive the
    // press.
    window.move_mouse({300, 50});
    mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    // Takes the queued click from the system and returns once it has closed the popup.
    view::run_menu_loop();
    window.settle();
    EXPECT_FALSE(IsWindow(popup));
    // The click that closes the popup is not swallowed: the page gets its press, exactly once.
    EXPECT_EQ(presses, 1);
    EXPECT_THAT(events, ElementsAre(event_code::popup_opening, event_code::popup_shown, event_code::popup_hidden));
}

TEST(popup_windows, hand_their_clicks_to_the_document_and_end_a_tracked_menu_with_the_item) {
    live_window window(sheet, body);
    // The item turns the release of the button into a menu click itself, by posting the event that
    // ends the tracking.
    test::spy::on(window["p"]).mouse = [&](dom::element& item, view::mouse_event& event) {
        if (event.is(view::mouse_code::up))
            window.view().post_element_event(item, event_code::menu_item_click);
        return false;
    };
    // `track_popup_menu` does not return until the menu ends, so the click is arranged beforehand
    // and made from inside its loop. The menu stands at (50, 50) and its `p` covers the first 20
    // rows, so the point (60, 60) hits it.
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
    // The quit ends the tracking with no item chosen.
    EXPECT_FALSE(window.view().track_popup_menu(window["#a"], &window["div"], {50, 50}, false));
    MSG message{};
    // The menu's loop must pass the quit on, or this loop would wait without end. `GetMessageW`
    // returns zero for it, and `wParam` then holds the exit code.
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 7u);

    ASSERT_TRUE(window.view().show_popup(window["#c"], window["div"], placement::below, {}));
    // Taking the element out of the document must close its window too, with no call to hide it.
    dom::element::detach(&window["#c"]);
    EXPECT_EQ(view::top_popup_window(), nullptr);
    EXPECT_FALSE(window.view().has_popups());
}

// The box is 100 by 40. At 20 it lies inside the window and is drawn by the view; at 350 it would
// reach to 449, past the edge, and gets a window of its own. Moving it back gives that window up.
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
    // The given point is where the border box starts; the margin of 100 from the sheet is not
    // added.
    EXPECT_EQ(box.border_box_in_view().origin(), gfx::point(20, 30));
}

} // namespace
