/*
 * Drags list items with simulated and real mouse input, and compares the trees, events and
 * pictures that result. The fixture's tests load a page of two lists and hand a row of steps to a
 * driver, which presses on the first item, moves off, and lets the drag's own loop fetch each step
 * through a hook of the view. A step may move, release, press a key or change the tree, so it runs
 * in the midst of the drag. After the drag the driver checks that no node keeps a mark of it. Two
 * tests send system input to a live window instead, where the loop reads real messages.
 */
#include "support/live_window.h"
#include "support/page.h"
#include "support/spy.h"

#include <gtest/gtest.h>

namespace {

using dom::element_state;
using view::key_code;
using view::mouse_code;
using step = std::function<void()>;

constexpr int control = view::key_modifier::control;

/// Items of 20 pixels in a list at x 0, and another list at x 200.
class drag_driver : public testing::Test {
protected:
    // The rules come after the base sheet, so one of equal weight wins: "p{draggable:only-move}"
    // overrides the copy-move above it.
    void load(const std::string& rules = "") {
        page.load_body("body{flow:horizontal} div{width:100px;height:200px;margin-right:100px;accept-drop:selector(p)}"
                       "p{margin:0;height:20px;draggable:copy-move}" +
                           rules,
                       "<div#home><p#one>1</p><p>2</p><p>3</p></div><div#away><p>4</p></div>");
        // Taken from the tree as parsed, since the source's markup need not be what the view
        // writes out again.
        before = page.html_of("body");
    }

    /// Starts to drag the first item, and takes the steps within the drag's loop. That ends as if the capture were
    /// lost.
    void drag(std::vector<step> steps, int key_state = 0, gfx::point first_move = {50, 15}) {
        std::size_t next = 0;
        // The counter goes up before the step runs, and the comma makes the answer true whatever
        // the step did. With three steps the hook answers true three times and false at the fourth
        // call, unless the drag has ended by then and asks no more.
        page.view().next_drag_input = [&] { return next < steps.size() && (steps[next++](), true); };
        page.mouse_down({50, 10}, view::mouse_button::main, key_state);
        // The drag's loop runs inside this call, so it returns only when the drag is over. The
        // default move goes 5 pixels down and is still on the item, which spans 0 to 20.
        page.move_mouse(first_move, key_state);
        // The hook refers to the steps and the counter of this call, so it must be gone before
        // they are.
        page.view().next_drag_input = nullptr;
        // Lets the button go for drags that ended without a release. The point lies outside both
        // lists, which end at x 300 and y 200, so a drag still alive would find no list here.
        page.mouse_up({390, 290});

        constexpr element_state marks = element_state::drag_source | element_state::drop_target |
                                        element_state::drop_marker | element_state::drag_over;
        page.document().visit([](dom::element& node) {
            EXPECT_FALSE(node.has_state(marks)) << test::name_of(&node);
            return false;
        });
        EXPECT_EQ(page.view().drag_source(), nullptr);
    }

    step move(gfx::point point) {
        // The point is copied, as the step runs long after this function has returned.
        return [=, this] { page.move_mouse(point); };
    }
    step release() {
        // Reads the point when the step runs, so the button goes up wherever the last move ended.
        return [this] { page.mouse_up(page.view().last_mouse().point); };
    }
    step key(key_code code, int virtual_key) {
        return [=, this] { page.view().key_input(code, virtual_key, 0); };
    }

    /// The items of both lists, which must also stand one below the other.
    std::string lists() {
        // The result reads like "231|4": the items of the first list, a bar, and those of the
        // second.
        std::string texts;
        for (const std::string list : {"#home", "#away"}) {
            int y = 0;
            for (const auto& item : page.all(list + " > p")) {
                texts += item->inner_text().to_utf8().c_str();
                // Tops must be 0, 20, 40 in either list. A gap that a dragged item left behind, or
                // a ghost still in the flow, would shift the items after it.
                EXPECT_EQ(item->position_in_view(), (gfx::point{list == "#home" ? 0 : 200, y})) << texts;
                y += 20;
            }
            texts += list == "#home" ? "|" : "";
        }
        return texts;
    }

    test::page page;
    // The body's markup as last loaded, which a cancelled drag has to restore.
    std::string before;
};

// The points lie close to an item's middle, where the place of the drop changes. The second item
// spans 20 to 40, so y 31 is just past its middle and gives "213"; y 8 is above the middle of the
// 4 and puts the 1 before it. A copy shows as a 1 in both lists. Control turns a move into a copy
// where the style allows both, and changes nothing under only-move. The point at x 150 is the gap
// between the lists.
TEST_F(drag_driver, drops_as_the_styles_say) {
    const struct {
        const char* rules;
        int key_state;
        gfx::point to;
        const char* lists;
    } cases[] = {
        {"", 0, {50, 55}, "231|4"},
        {"", 0, {50, 31}, "213|4"},
        {"", 0, {250, 8}, "23|14"},
        {"", control, {250, 150}, "123|41"},
        {"p{draggable:only-move}", control, {250, 150}, "23|41"},
        {"p{draggable:only-copy}", 0, {250, 150}, "123|41"},
        {"p{draggable:none}", 0, {250, 150}, "123|4"},
        {"#away{drop:append}", 0, {250, 8}, "23|41"},
        {"#away{drop:prepend}", control, {250, 150}, "123|14"},
        {"#away{drop:replace}", 0, {250, 150}, "23|1"},
        {"#away{drop:recycle}", 0, {250, 150}, "23|4"},
        {"#away{drop:recycle}", control, {250, 150}, "123|4"},
        {"", 0, {150, 150}, "123|4"},
        // The only list that accepts the item confines it.
        {"#away{accept-drop:none}", 0, {250, 150}, "231|4"},
        // Neither the item nor its ghost takes the item in.
        {"div{accept-drop:none} #one{accept-drop:selector(p)}", 0, {50, 12}, "123|4"},
    };
    for (const auto& [rules, key_state, to, expected] : cases) {
        load(rules);
        // The first step stays within the item, so the drag is already running when the pointer
        // jumps to the target.
        drag({move({50, 16}), move(to), release()}, key_state);
        EXPECT_EQ(lists(), expected) << rules << ' ' << to.x << ' ' << to.y;
    }
}

TEST_F(drag_driver, starts_with_a_quick_move_off_the_item_and_keeps_it_where_it_was_grabbed) {
    // The first move already leaves the item, which spans 0 to 20, so the drag must start for the
    // item that was pressed and not for what is now under the pointer.
    const struct {
        gfx::point first_move, to;
        const char* lists;
    } cases[] = {
        {{50, 55}, {50, 55}, "231|4"},
        {{250, 8}, {250, 8}, "23|14"},
        {{250, 8}, {50, 31}, "213|4"},
    };
    for (const auto& [first_move, to, expected] : cases) {
        load();
        gfx::point ghost;
        // The first step looks at the ghost before any further move, so it sees where the start of
        // the drag put it.
        drag({[&] { ghost = page.view().dragged_element()->position_in_view(); }, move(to), release()}, 0, first_move);
        // The item stood at 0, 0 and was pressed at 50, 10, so the ghost's corner keeps that
        // distance from the pointer: a first move to 250, 8 puts it at 200, -2.
        EXPECT_EQ(ghost, first_move - (gfx::point{50, 10}));
        EXPECT_EQ(lists(), expected) << first_move.x << ' ' << first_move.y;
    }
}

/// Sends the real mouse's changes, each at a point of the window, in one batch.
bool send_mouse(const test::live_window& window, std::initializer_list<std::pair<DWORD, gfx::point>> changes) {
    std::vector<INPUT> batch;
    for (const auto& [change, point] : changes) {
        const gfx::point on_screen = point + window.view().client_origin();
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        INPUT& input = batch.emplace_back(INPUT{.type = INPUT_MOUSE});
        // Absolute input divides the primary screen into 65536 parts a side. The division rounds
        // up, so that the way back to pixels, which drops the fraction, finds the same pixel: on a
        // width of 1920, x 100 becomes 3414 and returns as 100, where 3413 would return as 99.
        input.mi = {.dx = (on_screen.x * 65536 + width - 1) / width,
                    .dy = (on_screen.y * 65536 + height - 1) / height,
                    .dwFlags = change | MOUSEEVENTF_ABSOLUTE};
    }
    // The system answers with the number of events that it took in, which is smaller when input is
    // blocked. Events of one call are not mixed with other input.
    return SendInput(static_cast<UINT>(batch.size()), batch.data(), sizeof(INPUT)) == batch.size();
}

TEST(dragging, starts_from_real_input_that_leaves_a_small_item_at_once) {
    test::live_window window("div { width: 100px; height: 200px; accept-drop: selector(p) }"
                             "p { margin: 0; height: 20px; draggable: only-move }",
                             "<div#home><p>1</p><p>2</p><p>3</p></div>");
    // The whole gesture is queued before the window handles any of it, so the pointer is already
    // at y 55, off the first item, by the time the press is seen.
    ASSERT_TRUE(send_mouse(window, {{MOUSEEVENTF_MOVE, {50, 10}},
                                    {MOUSEEVENTF_LEFTDOWN, {50, 10}},
                                    {MOUSEEVENTF_MOVE, {50, 55}},
                                    {MOUSEEVENTF_LEFTUP, {50, 55}}}));
    window.settle();

    std::string order;
    for (dom::element* item : window["#home"].children)
        order += item->inner_text().to_utf8().c_str();
    EXPECT_EQ(order, "231");
}

/// The user drags with the real mouse, and a timer's code takes the item away: the window's loop of the drag ends at
/// once, the mouse is let go to Windows and to the view, and the release that follows puts nothing anywhere.
TEST(dragging, ends_the_loop_of_real_input_as_code_takes_the_item_away) {
    test::live_window window("body { flow: horizontal } div { width: 100px; height: 200px; margin-right: 100px;"
                             "accept-drop: selector(p) } p { margin: 0; height: 20px; draggable: only-move }",
                             "<div#home><p#one>1</p><p>2</p><p>3</p></div><div#away><p>4</p></div>");
    const HWND handle = window.view().window_handle();
    // The handle keeps the item alive once it is detached, for the checks at the end.
    const tool::handle<dom::element> item = &window["#one"];
    // The timer's callback is a plain function, which cannot capture, so what it shares with the
    // test has to be static.
    static bool taken, released;
    static gfx::point release_at;
    // Statics outlive a run, so a repeated test has to set them back.
    taken = released = false;
    release_at = gfx::point{250, 100} + window.view().client_origin();
    // Runs while the drag is on, from the loop that the drag itself drives.
    window.in_next_loop([&] {
        dom::element::detach(item.get());
        taken = true;
        // Should the drag's loop go on, the user moves on over the other list and lets go.
        SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
            // A thread's timer fires again and again until it is killed by the id that it was
            // given.
            KillTimer(nullptr, id);
            released = true;
            SetCursorPos(release_at.x, release_at.y);
            mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
            mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        });
    });
    // There is no release in this batch: the button stays down, so a drag that ends before the
    // timer's release has ended because the item went.
    ASSERT_TRUE(send_mouse(
        window, {{MOUSEEVENTF_MOVE, {50, 10}}, {MOUSEEVENTF_LEFTDOWN, {50, 10}}, {MOUSEEVENTF_MOVE, {250, 150}}}));
    window.settle_until([&] { return taken && !window.view().drag_source(); }, 5000);
    // This has to be asked before the wait below, as the timer releases the button after a second
    // in either case.
    EXPECT_TRUE(taken && !released);
    EXPECT_NE(GetCapture(), handle);
    EXPECT_EQ(window.view().capture_element(), nullptr);
    // Waits for the release to come through, to see that it drops nothing, and so that the real
    // button is up again when the test is left.
    window.settle_until([&] { return released; }, 5000);
    window.settle();
    EXPECT_EQ(window.view().drag_source(), nullptr);
    EXPECT_EQ(item->parent, nullptr);
    EXPECT_FALSE(item->has_state(element_state::drag_source | element_state::drop_marker));
    EXPECT_EQ(window["#away"].children.size(), 1);
    EXPECT_EQ(window["#home"].children.size(), 2);
}

TEST_F(drag_driver, tells_the_targets_and_the_dropped_element) {
    load();
    std::string log;
    test::spy::on(page["body"]).mouse = [&](dom::element&, view::mouse_event& event) {
        // The body sees the events of all that is in it. Those on their way down are passed over,
        // so that an event is logged once, as it comes back up.
        if (!event.sinking() && event.code() >= mouse_code::drop && event.code() <= mouse_code::drag_request)
            log += std::to_string(static_cast<int>(event.code())) + test::name_of(event.target) + " ";
        // False leaves the event unhandled, so that the drag goes on.
        return false;
    };
    drag({move({50, 16}), move({250, 100}), release()});
    // An entry is the event's code and the name of its target. The item gets the first and the
    // last event; between them the first list gets 10 and then 11, and the second list gets 10 as
    // the pointer reaches it.
    EXPECT_EQ(log, "12one 10home 11home 10away 9one ");
}

TEST_F(drag_driver, shows_a_ghost_under_the_pointer) {
    constexpr css::color red = css::rgb(255, 0, 0);
    load("p:moving{background-color:red}");
    const step look = [&] {
        // The first move ended on the item at y 15, and the ghost hangs from that point: 150 - 15
        // = 135. The marker in the list is not red, or the bounds would reach up to it.
        EXPECT_EQ(page.paint().bounds_of(red), gfx::rect({200, 135}, {100, 20}));
        EXPECT_TRUE(page["#away"].has_state(element_state::drop_target));
        EXPECT_TRUE(page["#away > #one"].has_state(element_state::drop_marker));
    };
    drag({move({250, 150}), look, release()});
    EXPECT_EQ(page.paint().count_of(red), 0);
}

TEST_F(drag_driver, follows_the_control_key) {
    load();
    // The key changes the drag with no move of the mouse after it: a move becomes a copy here, and
    // below a copy becomes a move as the key goes up.
    drag({move({250, 150}), key(key_code::down, VK_CONTROL), release()});
    EXPECT_EQ(lists(), "123|41");
    load();
    drag({move({250, 150}), key(key_code::up, VK_CONTROL), release()}, control);
    EXPECT_EQ(lists(), "23|41");
}

TEST_F(drag_driver, leaves_the_tree_as_it_was_when_cancelled) {
    // Whatever listens may refuse the drag by setting its mode to none. The spy needs an event to
    // answer, hence the move by one pixel.
    const step veto = [&] {
        test::spy::on(page["body"]).mouse = [](dom::element&, view::mouse_event& event) {
            event.dragging_mode = view::drag_mode::none;
            return false;
        };
        page.move_mouse({250, 151});
    };
    const step press_another_button = [&] {
        page.mouse_down({250, 150}, view::mouse_button::right);
        page.mouse_up({250, 150}, view::mouse_button::right);
    };
    // Does nothing, so the steps run out and the hook's false ends the loop.
    const step lose_capture = [] {};
    for (const step& cancel : {key(key_code::down, VK_ESCAPE), veto, press_another_button, lose_capture}) {
        // A move has taken the item out of its list and a copy has put a second one into the
        // other, so the two need different things undone.
        for (const int key_state : {0, control}) {
            load();
            drag({move({250, 150}), cancel}, key_state);
            EXPECT_EQ(page.html_of("body"), before);
            EXPECT_EQ(lists(), "123|4");
        }
    }
}

TEST_F(drag_driver, outlives_the_document) {
    load();
    // The load replaces the document whose elements the drag holds. The steps left over, if they
    // still run, must not put anything into the new lists.
    drag({move({250, 150}), [&] { load(); }, move({250, 100}), release()});
    EXPECT_EQ(lists(), "123|4");
}

/// The item that a drag moves, or the list that it came from, leaves the tree while the drag runs: the drag ends, and
/// what it put into the other list goes.
TEST_F(drag_driver, ends_without_a_drop_when_the_item_or_its_list_leaves) {
    const struct {
        bool list;
        int key_state;
        const char* away;
    } cases[] = {
        {false, 0, "4"},
        {false, control, "4"},
        {true, 0, "4"},
        {true, control, "4"},
    };
    for (const auto& [list, key_state, away] : cases) {
        load();
        // The view is asked for the item only when the step runs, as there is no drag source
        // before.
        const auto remove = [&] { dom::element::detach(list ? &page["#home"] : page.view().drag_source(), true); };
        drag({move({250, 150}), remove, move({250, 100}), release()}, key_state);
        EXPECT_EQ(page.text_of("#away"), away) << list << ' ' << key_state;
        EXPECT_EQ(page.all("#home > p").size(), list ? 0u : 2u) << list << ' ' << key_state;
    }
}

/// Code takes the item or its list out of the tree while something still holds it, as a script that keeps it does:
/// the drag ends at once without a drop, the item stays where the code left it (in its list, when that went), and it
/// keeps no mark of the drag.
TEST_F(drag_driver, ends_without_a_drop_when_code_takes_away_the_item_or_its_list) {
    const struct {
        bool list;
        bool over_the_other_list;
        int key_state;
    } cases[] = {
        {false, true, 0}, {false, true, control}, {false, false, 0}, {false, false, control},
        {true, true, 0},  {true, true, control},  {true, false, 0},  {true, false, control},
    };
    for (const auto& [list, over_the_other_list, key_state] : cases) {
        load();
        // These handles are what still holds the item and the list after they are detached.
        const tool::handle<dom::element> item = &page["#one"], home = &page["#home"];
        // Counts steps that run after the removal. It stays 0 only if the loop ends without asking
        // for another.
        int steps_after = 0;
        const step count = [&] { ++steps_after; };
        drag({move(over_the_other_list ? gfx::point{250, 150} : gfx::point{50, 50}),
              [&] { dom::element::detach(list ? home.get() : item.get()); }, count, move({250, 100}), count, release()},
             key_state);
        const auto where = [&] { return testing::Message() << list << over_the_other_list << key_state; };
        EXPECT_EQ(steps_after, 0) << where();
        EXPECT_EQ(page.text_of("#away"), "4") << where();
        EXPECT_EQ(page.all("#home > p").size(), list ? 0u : 2u) << where();
        // The item is back among the three children of the detached list, even when the drag had
        // already moved it over to the other one.
        EXPECT_EQ(home->children.size(), list ? 3 : 2) << where();
        EXPECT_EQ(item->parent, list ? home.get() : nullptr) << where();
        constexpr element_state marks = element_state::drag_source | element_state::drop_marker;
        EXPECT_FALSE(item->has_state(marks)) << where();
    }
}

/// An item moved over a list in a frame goes back to its own list when the frame's document leaves mid-drag.
TEST_F(drag_driver, brings_the_item_back_when_the_frame_that_it_was_over_leaves) {
    page.serve("inner.htm", "<style>body { margin: 0 } div { width: 100px; height: 200px; accept-drop: selector(p) }"
                            "p { margin: 0; height: 20px }</style><div#inner><p>4</p></div>");
    page.serve("other.htm", "<p id=other>other</p>");
    page.load_body("body { flow: horizontal } #home { width: 100px; height: 200px; margin-right: 100px;"
                   "accept-drop: selector(p) } p { margin: 0; height: 20px; draggable: only-move }"
                   "frame { display: block; width: 100px; height: 200px }",
                   "<div#home><p#one>1</p><p>2</p><p>3</p></div><frame#f src=inner.htm>");
    const tool::handle<dom::element> item = &page["#one"];
    const auto navigate = [&] {
        const auto next = tool::make_handle<view::data_request>("file://C:/site/other.htm", view::data_kind::html);
        // Delivers another document to the frame while the item stands in the old one.
        next->requesting_element = &page["#f"];
        page.view().request_and_deliver(*next);
    };
    bool was_over_the_frame = false;
    drag({move({250, 150}), [&] { was_over_the_frame = page.find("frame #one") != nullptr; }, navigate,
          move({250, 100}), release()});
    // Without this the test would also pass if the item had never entered the frame.
    EXPECT_TRUE(was_over_the_frame);
    ASSERT_NE(page.find("frame #other"), nullptr);
    // The 1 comes first again, so the item returns to its old place and not merely to its old
    // list.
    EXPECT_EQ(page.text_of("#home"), "1\r\n2\r\n3");
    EXPECT_EQ(item->parent, &page["#home"]);
}

TEST_F(drag_driver, moves_the_rows_of_a_table) {
    page.load_body(
        "table{accept-drop:selector(tr);width:100px;border-spacing:0} tr{draggable:only-move} td{height:20px}",
        "<table><tr><td>1<tr><td>2<tr><td>3</table>");
    drag({move({50, 16}), move({50, 55}), release()});
    std::string order;
    // Cells come in document order, so their texts give the order of the rows.
    for (const auto& cell : page.all("td"))
        order += cell->inner_text().to_utf8().c_str();
    EXPECT_EQ(order, "231");
}

} // namespace
