/*
 * Checks scrolling at three levels: requests sent straight to a block, mouse input on its styled
 * bars, and the range arithmetic of a bar on its own. Most tests share one page whose bar has a
 * distinct colour for each part, so that the bounds of a colour in the painted picture give the
 * place of that part. Requests and mouse steps add up within a test, so each expected position
 * builds on the one before.
 */
#include "boxes.h"

#include "dom/block.h"
#include "support/spy.h"

namespace {

using namespace test;
using behavior::scroll_values;
using view::scroll_code;

/// Bars of 20 pixels whose slider is red, and blue under the mouse.
constexpr char styled_bars[] = "@set bars { .base { width: 20px; height: 20px; background-color: black; }"
                               ".slider { background-color: red; } .slider:hover { background-color: blue; }"
                               ".prev-page, .next-page { background-color: lime; } }"
                               "div { vertical-scrollbar: bars; horizontal-scrollbar: bars; }";

/// A block of 200 x 200 pixels around 500 rows. Its bar has a slider of 64 pixels, which travels 96.
class scrolling_page : public box_page {
public:
    // The bar's two 20 pixel buttons leave a track of 160, hence a slider of 160 x 200 / 500 = 64.
    // The extra sheet needs !important to replace what the shorthand declares for a box.
    explicit scrolling_page(std::string_view sheet = {})
        : box_page("a{overflow:auto;width:200px;height:200px}[b{height:500px}]", styled_bars + std::string(sheet)) {}

    int position() { return (*this)["#a"].scroll_position().y; }
    bool request(scroll_code code, int position = 0) {
        ::view::scroll_event event(code, &(*this)["#a"], true, position);
        return (*this)["#a"].on_scroll_request(view(), event);
    }
};

TEST(block_scrolling, gives_the_room_of_a_bar_up_while_it_is_needed) {
    scrolling_page page;
    EXPECT_EQ(page["#a"].as_block()->scrollbars.vertical->values(), (scroll_values{0, 0, 500, 200, 16}));
    EXPECT_EQ(page.box_of("#b").width(), 180);
    page.request(scroll_code::to_end);
    // The block is scrolled to its end when its content shrinks to fit, so the bar's 20 pixels and
    // the offset must both go back.
    page["#b"].set_style_text("height", L"200px");
    page.paint();
    EXPECT_EQ(page.box_of("#b"), box(0, 0, 200, 200));
}

TEST(block_scrolling, repaints_a_bar_when_it_changes_and_only_then) {
    scrolling_page page;
    dom::block& a = *page["#a"].as_block();
    // Taken in view coordinates before the change, to compare with the invalid area afterwards.
    const gfx::rect bar = a.scrollbars.vertical->area() + a.position_in_view();
    page.view().invalid_area = {};
    a.update_scrollbars(page.view());
    EXPECT_TRUE(page.view().invalid_area.empty());

    page["#b"].set_style_text("height", L"800px");
    page.paint();
    EXPECT_EQ(a.scrollbars.vertical->values().max, 800);
    EXPECT_TRUE(page.view().invalid_area.contains(bar));
}

TEST(block_scrolling, shows_the_bars_that_overflow_and_content_ask_for) {
    // One pixel too many brings no bar, two do. Content of 190 x 300 needs a vertical bar, whose
    // width then leaves less than 190 and calls for the horizontal one as well.
    const struct {
        const char *overflow, *content;
        bool horizontal, vertical;
    } cases[] = {
        {"auto", "width:200px;height:201px", false, false}, {"auto", "height:202px", false, true},
        {"auto", "width:202px;height:9px", true, false},    {"auto", "width:190px;height:300px", true, true},
        {"auto", "width:300px;height:190px", true, true},   {"scroll", "height:9px", true, true},
        {"hidden-scroll", "height:500px", false, false},
    };
    for (const auto& [overflow, content, horizontal, vertical] : cases) {
        box_page page(std::string("a{width:200px;height:200px;overflow:") + overflow + "}[{" + content + "}]");
        EXPECT_EQ(page["#a"].has_horizontal_scrollbar(), horizontal) << overflow << content;
        EXPECT_EQ(page["#a"].has_vertical_scrollbar(), vertical) << overflow << content;
    }
}

TEST(block_scrolling, answers_requests_within_the_content) {
    scrolling_page page;
    // The last position is 500 - 200 = 300, so the second page forward stops there instead of at
    // 420. The 77 goes along with each request, but matters just to to_position.
    const struct {
        scroll_code code;
        int expected;
    } steps[] = {
        {scroll_code::step_forward, 20}, {scroll_code::page_forward, 220}, {scroll_code::page_forward, 300},
        {scroll_code::step_back, 280},   {scroll_code::page_back, 80},     {scroll_code::to_position, 77},
        {scroll_code::to_start, 0},      {scroll_code::to_end, 300},
    };
    for (const auto& [code, expected] : steps) {
        EXPECT_TRUE(page.request(code, 77));
        EXPECT_EQ(page.position(), expected);
    }
    EXPECT_FALSE(page.request(scroll_code::step_forward));
    EXPECT_FALSE(scrolling_page("#a { overflow: hidden !important; }").request(scroll_code::to_end));
}

TEST(block_scrolling, keeps_a_far_offset_without_bars_as_far_as_a_position_reaches) {
    for (const char* overflow : {"hidden", "hidden-scroll"}) {
        box_page page("a{overflow:" + std::string(overflow) + ";width:100px;height:50px}[b{height:20px}]");
        dom::element& block = page["#a"];
        for (const gfx::point asked : {gfx::point{INT_MAX, INT_MAX}, gfx::point{INT_MIN, INT_MIN},
                                       gfx::point{0, INT_MAX}, gfx::point{INT_MIN, 5}}) {
            EXPECT_TRUE(page.view().scroll_element_to(asked, block, dom::scroll_mode::plain, true)) << overflow;
            // Each axis is bounded by itself: {INT_MIN, 5} becomes {-largest_sum_pixels, 5}.
            const gfx::point bounded{std::clamp(asked.x, -css::largest_sum_pixels, css::largest_sum_pixels),
                                     std::clamp(asked.y, -css::largest_sum_pixels, css::largest_sum_pixels)};
            EXPECT_EQ(block.scroll_position(), bounded) << overflow;
            page.paint();
            EXPECT_EQ(page.id_at({50, 25}), "a") << "the content lies far away: " << overflow;
        }
    }
}

TEST(block_scrolling, keeps_a_right_to_left_block_at_its_far_end) {
    for (const std::string flow : {"vertical", "horizontal"}) {
        box_page page("a{direction:rtl;overflow:auto;width:50%;height:100px;flow:" + flow +
                      "}[b{width:500px;height:9px}]");
        // The block takes half the view, so it shrinks and then grows past its first width; its
        // content must stay aligned at the right each time.
        for (const int width : {400, 300, 600}) {
            page.resize({width, 300});
            page.paint();
            EXPECT_EQ(page.box_of("#b").right, page.box_of("#a").right) << flow << width;
        }
    }
}

TEST(block_scrolling, puts_the_bar_of_a_right_to_left_block_at_the_left) {
    scrolling_page page("#a { direction: rtl; }");
    // The block itself sits at the right of the 400 pixel view, from x = 200. Its bar takes 200 to
    // 219, and the content starts at 220.
    EXPECT_EQ(page.paint().bounds_of(red), box(200, 20, 20, 64));
    EXPECT_EQ(page.box_of("#b"), box(220, 0, 180, 500));
    EXPECT_EQ(page.id_at({219, 100}), "a");
    EXPECT_EQ(page.id_at({220, 100}), "b");
}

TEST(scroll_bars, paint_their_parts_in_the_styles_of_their_states) {
    scrolling_page page;
    EXPECT_EQ(page.paint().bounds_of(red), box(180, 20, 20, 64));
    // Position 150 of 300 moves the slider by half its travel of 96, from y = 20 to 68, which puts
    // it under the mouse at y = 100. Lime bounds span both page areas and so the slider between
    // them.
    page.request(scroll_code::to_position, 150);
    page.move_mouse({190, 100});
    EXPECT_EQ(page.paint().bounds_of(blue), box(180, 68, 20, 64));
    EXPECT_EQ(page.paint().bounds_of(lime), box(180, 20, 20, 160));
    page.move_mouse({100, 100});
    EXPECT_EQ(page.paint().bounds_of(red), box(180, 68, 20, 64));
}

TEST(scroll_bars, have_a_slider_only_where_there_is_room_and_range) {
    // In proportion the slider would be under one pixel high, but it keeps 10. In a block of 30
    // pixels the buttons alone need 40, and without a range even a bar that is always shown has no
    // slider.
    EXPECT_EQ(scrolling_page("#b { height: 90000px !important; }").paint().bounds_of(red), box(180, 20, 20, 10));
    EXPECT_EQ(scrolling_page("#a { height: 30px !important; }").paint().count_of(red), 0);
    scrolling_page idle("#a { overflow-y: scroll !important; } #b { height: 9px !important; }");
    EXPECT_EQ(idle.paint().count_of(red), 0);
    EXPECT_EQ(idle.pixel({190, 100}), black);
}

TEST(scroll_bars, step_page_and_turn_with_the_mouse) {
    scrolling_page page;
    // A notch scrolls 25 over the content and 40 over the bar. The clicks then hit the forward
    // button (+20), the track below the slider (+200), the track above it (-200) and the back
    // button (-20).
    page.turn_wheel({50, 50}, -1);
    EXPECT_EQ(page.position(), 25);
    page.turn_wheel({190, 150}, -1);
    EXPECT_EQ(page.position(), 65);
    page.click({190, 190});
    EXPECT_EQ(page.position(), 85);
    page.click({190, 170});
    EXPECT_EQ(page.position(), 285);
    page.click({190, 30});
    page.click({190, 10});
    EXPECT_EQ(page.position(), 65);
}

TEST(scroll_bars, follow_a_dragged_slider_to_either_end) {
    scrolling_page page;
    std::vector<scroll_code> sent;
    spy::on(page["#a"]).scroll = [&](dom::element&, view::scroll_event& event) {
        sent.push_back(event.code());
        return false;
    };
    page.mouse_down({190, 30});
    // The slider is held at y = 30, so y = 78 is 48 of 96 pixels, or 150 of 300, and one pixel
    // gives 3. The mouse is beside the bar at x = 300, and the drag goes on.
    const std::pair<int, int> stops[] = {{78, 150}, {290, 300}, {1, 0}, {31, 3}};
    for (const auto& [y, position] : stops) {
        page.move_mouse({300, y});
        EXPECT_EQ(page.position(), position);
    }
    page.mouse_up({190, 31});
    EXPECT_EQ(sent.back(), scroll_code::slider_released);
    page.move_mouse({190, 100});
    EXPECT_EQ(page.position(), 3);
}

TEST(scroll_bars, page_while_the_button_is_held_until_the_slider_is_under_the_mouse) {
    scrolling_page page("#b { height: 2000px !important; }");
    page.mouse_down({190, 75});
    // The slider is 160 x 200 / 2000 = 16 pixels high and moves 16 for each page. At 600 it covers
    // y = 68 to 83 and so the mouse at 75, and the remaining ticks change nothing.
    for (int tick = 0; tick < 9; ++tick)
        page.view().mouse_input(view::mouse_code::hold_tick, view::mouse_button::main, 0, {190, 75});
    EXPECT_EQ(page.position(), 600);
}

TEST(scroll_bars, stay_put_when_short_buttons_leave_the_slider_no_travel) {
    box_page page(
        "a{overflow:auto;width:100px;height:60px}[{height:150px}]",
        "@set bars { .base { width: 20px; } .prev, .next { height: 5px; } } #a { vertical-scrollbar: bars; }");
    page.drag({{90, 25}, {90, 50}});
    EXPECT_EQ(page["#a"].scroll_position().y, 0);
}

TEST(scroll_bars, take_any_range) {
    behavior::styled_scrollbar bar(true);
    // The distance between these limits doesn't fit an int. The last position is the maximum less
    // a page; where that falls below the minimum, as 10 - 100 does, the minimum counts.
    bar.set_values({INT_MAX, INT_MIN, INT_MAX, 10, 1});
    EXPECT_EQ(bar.position(), INT_MAX - 10);
    bar.set_values({50, 5, 10, 100, 1});
    EXPECT_EQ(bar.position(), 5);
}

} // namespace

namespace {

TEST(block_scrolling, gives_the_room_of_its_bars_back_when_its_style_stops_asking_for_them) {
    const std::string content = "[<p style='height:1*'>one two three four five six seven eight nine ten</p>"
                                "<ul>a few words that wrap around here and again</ul>]";
    test::box_page page("a{overflow:auto;height:40px}" + content);
    // Without a bar at the start, the comparison below would prove nothing.
    ASSERT_TRUE(page["#a"].has_vertical_scrollbar());
    // Replaces the whole inline style, so overflow and height go with it and the text must wrap at
    // the full width again.
    page["#a"].set_attribute(html::attr::style, L"margin:0 1*");
    page.paint();
    test::box_page fresh("a{margin:0 1*}" + content);
    EXPECT_FALSE(page["#a"].has_vertical_scrollbar());
    EXPECT_EQ(page.content_box_of("#a"), fresh.content_box_of("#a"));
    EXPECT_EQ(page.boxes_of("#a *"), fresh.boxes_of("#a *"));
}

} // namespace
