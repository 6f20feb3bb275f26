/*
 * Moves, presses and drags a simulated pointer over three nested or stacked boxes and checks which
 * elements hear of it, in which order and with what coordinates. The fixture builds the page anew
 * for each test; `watch` makes the boxes write chosen events to a shared log, and `take_log`
 * empties it, so that each expectation covers only the steps since the last one. Later tests put
 * their own spies on the boxes for focus, drags and context menus. The last test needs no page and
 * checks the thread's message loop.
 */
#include "support/page.h"
#include "support/spy.h"

#include <gtest/gtest.h>

namespace {

using dom::element_state;
using test::name_of;
using test::page;
using test::spy;
using view::mouse_code;

/// The child covers (20, 20) to (59, 59) of its parent, and the other element lies below that.
class mouse : public testing::Test {
protected:
    // The parent is 20 + 60 + 20 = 100 pixels high, so #other starts at y = 100 and (5, 110) is
    // inside it; (5, 5) hits only the parent's padding.
    static constexpr gfx::point on_parent{5, 5}, on_child{30, 30}, on_other{5, 110};

    /// Logs the bubbling events of these codes.
    void watch(std::vector<mouse_code> codes) {
        // Replaces the mouse listener of each box, so a later call does not add to the codes of an
        // earlier one.
        for (const char* selector : {"#parent", "#child", "#other"}) {
            spy::on(p[selector]).mouse = [=, this](dom::element& self, view::mouse_event& event) {
                // Events pass each element on the way down and again on the way up; skipping the
                // first pass leaves one entry each, innermost first.
                if (!event.sinking() && std::ranges::count(codes, event.code()) > 0)
                    log += name_of(&self) + ":" + std::to_string(static_cast<int>(event.code())) + " ";
                return false;
            };
        }
    }

    std::string take_log() { return std::exchange(log, {}); }

    // Declared before the page and so destroyed after it: whatever the listeners write while the
    // page is torn down still has its string.
    std::string log;
    page p{"#parent { width: 60px; height: 60px; padding: 20px; } #child, #other { width: 40px; height: 40px; }"
           "#other { cursor: pointer; }",
           "<div#parent><div#child></div></div><div#other tabindex=0></div>"};
};

TEST_F(mouse, enters_and_leaves_only_what_changes) {
    watch({mouse_code::enter, mouse_code::leave});
    p.move_mouse(on_child);
    EXPECT_EQ(take_log(), "child:0 parent:0 ");
    p.move_mouse(on_parent);
    // The parent stays hovered while the pointer goes from its child to its padding, so it gets no
    // second enter.
    EXPECT_EQ(take_log(), "child:1 ");
    p.move_mouse(on_other);
    EXPECT_EQ(take_log(), "parent:1 other:0 ");
    EXPECT_EQ(p.view().cursor, static_cast<int>(css::cursor::pointer));
    p.leave_with_mouse();
    EXPECT_EQ(take_log(), "other:1 ");
    EXPECT_FALSE(p.document().has_state(element_state::hover));
}

TEST_F(mouse, gives_each_element_its_own_coordinates) {
    gfx::point seen;
    spy::on(p["#parent"]).mouse = [&](dom::element&, view::mouse_event& event) {
        seen = event.position;
        return false;
    };
    p.move_mouse(on_child);
    // The parent's 20 pixels of padding come off: 30 - 20 = 10 on both axes.
    EXPECT_EQ(seen, (gfx::point{10, 10}));
}

TEST_F(mouse, hovers_nothing_until_it_is_in_the_window) {
    p.press('A');
    // The parent covers (0, 0), so a pointer position that merely defaulted to zero would show up
    // as a hover here.
    EXPECT_EQ(p.view().hover_element(), nullptr);
    p.move_mouse(on_child);
    p.leave_with_mouse();
    p.press('A');
    EXPECT_EQ(p.view().hover_element(), nullptr);
}

TEST_F(mouse, follows_a_change_of_the_layout_under_it) {
    p.click(on_child);
    p.view().delete_element(&p["#parent"]);
    // No move is sent. With the parent gone #other slides up to the top, where its 40 x 40 pixels
    // cover the resting pointer at (30, 30).
    EXPECT_TRUE(p["#other"].has_state(element_state::hover));
}

TEST_F(mouse, leaves_the_ancestors_of_a_hovered_element_that_was_removed) {
    p.move_mouse(on_child);
    p.view().delete_element(&p["#child"]);
    p.move_mouse(on_other);
    EXPECT_FALSE(p["#parent"].has_state(element_state::hover));
}

TEST_F(mouse, goes_to_the_capturing_element_until_the_button_is_released) {
    p.move_mouse(on_parent);
    watch({mouse_code::enter, mouse_code::move});
    // Plain capture draws in events from outside the parent, while its own child still gets enter
    // and move. Strict capture, set below, gives #other the move even over the parent, and no
    // enter to anyone.
    p.view().set_capture_element(&p["#parent"]);
    p.move_mouse(on_other);
    EXPECT_EQ(take_log(), "parent:2 ");
    p.move_mouse(on_child);
    EXPECT_EQ(take_log(), "child:0 child:2 parent:2 ");

    p.view().set_strict_capture(&p["#other"]);
    p.move_mouse(on_parent);
    EXPECT_EQ(take_log(), "other:2 ");
    p.mouse_up(on_parent);
    EXPECT_EQ(p.view().capture_element(), nullptr);
}

TEST_F(mouse, moves_the_focus_unless_a_listener_has) {
    p.click(on_other);
    EXPECT_EQ(name_of(p.view().focus_element()), "other");
    p.click(on_child);
    // Nothing around the child can take the focus, so it goes to the root. The listener added next
    // sets it during the press, and the click must then leave it alone.
    EXPECT_EQ(name_of(p.view().focus_element()), "html");

    spy::on(p["#child"]).mouse = [&](dom::element&, view::mouse_event& event) {
        return event.is(mouse_code::down) && p.view().set_focus(&p["#other"]);
    };
    p.click(on_child);
    EXPECT_EQ(name_of(p.view().focus_element()), "other");
}

TEST_F(mouse, asks_for_a_drag_of_the_nearest_draggable_after_four_pixels) {
    spy::on(p["#parent"]).mouse = [&](dom::element&, view::mouse_event& event) {
        if (event.is(mouse_code::drag_request))
            log += name_of(event.target) + (event.dragging_mode == view::drag_mode::copy ? " copy" : " move");
        return event.is(mouse_code::drag_request);
    };
    p["#parent"].set_style_text("draggable", L"copy-move");
    // Three pixels across and two down stay below the threshold; four across reach it. The press
    // is on the child, but the request names the parent, which is the draggable one.
    p.drag({on_child, on_child + gfx::point{3, 2}});
    EXPECT_EQ(take_log(), "");
    p.drag({on_child, on_child + gfx::point{4, 0}}, view::key_modifier::control);
    EXPECT_EQ(take_log(), "parent copy");

    // A nearer "none" ends the search, so the parent's own setting no longer counts.
    p["#child"].set_style_text("draggable", L"none");
    p.drag({on_child, on_child + gfx::point{9, 0}});
    EXPECT_EQ(take_log(), "");
}

TEST_F(mouse, gives_a_drag_to_the_element_that_was_pressed_wherever_the_pointer_is_by_then) {
    spy::on(p.document()).mouse = [&](dom::element&, view::mouse_event& event) {
        if (event.is(mouse_code::drag_request))
            log += name_of(event.target) + " ";
        return event.is(mouse_code::drag_request);
    };
    p["#child"].set_style_text("draggable", L"copy-move");
    // The first move already lands on #other, yet the request must name the child, where the
    // button went down.
    p.drag({on_child, on_other});
    p.drag({on_child, on_child + gfx::point{1, 1}, on_other});
    EXPECT_EQ(take_log(), "child child ");

    // A press elsewhere drags nothing, however the pointer crosses the draggable element; nor does a move after the
    // button came up.
    p.drag({on_other, on_child, on_child + gfx::point{9, 0}});
    p.click(on_child);
    p.move_mouse(on_other);
    EXPECT_EQ(take_log(), "");
}

TEST_F(mouse, asks_for_a_context_menu_where_it_hovers_and_the_keyboard_where_the_focus_is) {
    spy::on(p.view()).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.is(behavior::event_code::context_menu_request))
            log += name_of(event.heir()) + ":" + std::to_string(event.reason) + " ";
        return false;
    };
    EXPECT_FALSE(p.view().context_menu(std::nullopt));
    p.focus("#other");
    p.move_mouse(on_child);
    // A point outside the page still names the hovered child, with reason 1. Without a point the
    // menu counts as asked for by key, with reason 0, and goes to the focus element, or to the
    // root if there is none.
    p.view().context_menu(gfx::point{-1, -1});
    p.view().context_menu(std::nullopt);
    EXPECT_EQ(log, "html:0 child:1 other:0 ");
}

TEST(message_pump, hands_a_quit_on_to_the_outer_loop) {
    PostQuitMessage(7);
    // The pump returns false on the quit message and has to post it again with its exit code;
    // otherwise the loop around it would never learn of it.
    while (view::pump_message()) {
    }
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
