/*
 * Paints small pages into a picture and checks pixels, bounding boxes and counts of pure colours
 * against the box model worked out by hand. Most pages come from a shorthand of nested boxes in
 * braces; image_page adds a two-coloured dot that shows where an image layer lies and where it is
 * cut. The tests go from borders and opacity through image layers, clipping and hit tests to list
 * markers. Text is often made white there, so that red can only come from the marker.
 */
#include "boxes.h"

#include "dom/bookmark.h"
#include "gfx/bitmap_graphics.h"
#include "support/spy.h"

namespace {

using namespace test;

/// A page that serves "dot.png": 10 x 10 pixels, red in the left half and blue in the right.
class image_page : public box_page {
public:
    // Serves the picture before the page that refers to it is shown. The two halves differ in
    // colour, so a test can tell the phase of a tile and not just its place.
    explicit image_page(std::string_view shorthand, std::string_view sheet = {}) {
        serve_png(*this, "dot.png", {10, 10}, [](gfx::bitmap_graphics& surface) {
            surface.fill_rect(box(0, 0, 5, 10), red);
            surface.fill_rect(box(5, 0, 5, 10), blue);
        });
        show(shorthand, sheet);
    }

    // Joins both halves. A layer may be cut so that one colour is missing; its empty bounds must
    // not widen the result. The page itself must use neither red nor blue.
    gfx::rect painted_area() {
        const picture shown = paint();
        return shown.bounds_of(red) | shown.bounds_of(blue);
    }
};

// The red channel tells white, 255, from black or blue, 0, and gives the shades between them.
int red_of(css::color color) {
    return GetRValue(color);
}

TEST(element_painting, draws_background_borders_and_outline) {
    box_page page("a{margin:10px;width:100px;height:60px;padding:5px;border:3px double blue;border-top-color:red;"
                  "background-color:lime;outline-style:solid;outline-width:2px;outline-color:black}");
    // The margin of 10, the border of 3 and the padding of 5 add up to 18.
    EXPECT_EQ(page.content_box_of("#a"), box(18, 18, 100, 60));
    const picture shown = page.paint();
    // The border box runs from 10 to 125 across and to 85 down, since 100 + 2 * 5 + 2 * 3 = 116
    // and 60 + 16 = 76. The outline takes 2 pixels outside it, 8 and 9 at the start, 126 and 127
    // at the end. Columns 10 to 12 are blue throughout, so a double border of 3 pixels shows no
    // gap. The padding at 13 has the background.
    const std::pair<gfx::point, css::color> pixels[] = {
        {{7, 7}, white},  {{8, 8}, black},  {{9, 9}, black},  {{10, 10}, red},   {{10, 40}, blue},
        {{11, 40}, blue}, {{12, 40}, blue}, {{13, 13}, lime}, {{125, 85}, blue}, {{127, 87}, black},
    };
    for (const auto& [point, color] : pixels)
        EXPECT_EQ(shown.at(point), color) << testing::PrintToString(point);
}

TEST(element_painting, draws_dashes_and_gradients) {
    // Dots are as long as the border is wide and stand three widths apart; dashes are three widths long every five.
    // Each band here holds a whole number of periods, and ends in a dot or a dash.
    const picture lines = box_page("{width:54px;border-top:3px dashed red} {width:56px;border-top:2px dotted red}"
                                   "{width:54px;height:57px;border-left:3px dotted red}")
                              .paint();
    // The borders lie below one another: rows 0 to 2 are dashed, rows 3 and 4 dotted, and the left
    // border starts at row 5. The periods are 3 * 5 = 15, 2 * 3 = 6 and 3 * 3 = 9.
    for (int i = 0; i < 54; ++i) {
        EXPECT_EQ(lines.at({i, 1}), i % 15 < 9 ? red : white) << i;
        EXPECT_EQ(lines.at({i, 4}), i % 6 < 2 ? red : white) << i;
        EXPECT_EQ(lines.at({1, 5 + i}), i % 9 < 3 ? red : white) << i;
    }

    // The four colours belong to the corners, the top two first, so the shade runs from red down
    // to blue and is near 255 / 2 halfway.
    const picture shaded = box_page("{height:100px;background-color:red red blue blue}").paint();
    EXPECT_GT(red_of(shaded.at({200, 0})), 250);
    EXPECT_NEAR(red_of(shaded.at({200, 50})), 127, 5);
    EXPECT_LT(red_of(shaded.at({200, 99})), 5);
}

TEST(element_painting, blends_an_element_with_all_that_overflows_it_as_one_picture) {
    const picture shown = box_page("{margin:30px;width:20px;height:20px;overflow:visible;opacity:0.5;"
                                   "background-color:black}[{position:relative;left:-10px;top:-10px;width:20px;"
                                   "height:20px;background-color:black}]")
                              .paint();
    // The boxes cover 20 to 39 and 30 to 49, so 35 lies in both. Half black over white is 127;
    // blended one by one, the overlap would be near 64.
    for (const gfx::point point : {gfx::point{20, 20}, {35, 35}, {49, 49}})
        EXPECT_NEAR(red_of(shown.at(point)), 127, 1) << testing::PrintToString(point);
    EXPECT_EQ(shown.at({19, 19}), white);
    EXPECT_EQ(shown.at({50, 50}), white);
}

TEST(element_painting, leaves_out_what_is_hidden_or_clear) {
    for (const char* declarations : {"visibility:hidden", "opacity:0"}) {
        // The child has its own red background, so hiding must reach it too.
        box_page page(std::string("{background-color:red;") + declarations +
                      "}[{height:10px;background-color:red}] a{height:5px}");
        EXPECT_EQ(page.paint().count_of(red), 0) << declarations;
        // What is hidden still takes its 10 pixels of height.
        EXPECT_EQ(page.box_of("#a").top, 10);
    }
}

TEST(element_painting, surrounds_a_box_with_a_fading_glow) {
    const picture shown = box_page("{margin:40px;width:40px;height:40px;background-color:red;outline-style:glow;"
                                   "outline-width:8px;outline-color:black}")
                              .paint();
    EXPECT_EQ(shown.bounds_of(red), box(40, 40, 40, 40));
    // The glow is 8 wide and covers 32 to 39 beside the box. It is darkest next to the box, and 31
    // is already clear.
    EXPECT_LT(red_of(shown.at({39, 60})), red_of(shown.at({35, 60})));
    EXPECT_EQ(shown.at({31, 60}), white);
}

TEST(element_painting, survives_a_behavior_that_removes_elements) {
    box_page page("a{}[b{height:10px} c{height:10px;float:left;width:9px} d{height:10px;position:relative}]"
                  "{height:10px;background-color:red}");
    // Detaches the parent of b while that parent is being painted. Once it is out of the tree it
    // has no parent itself, so the condition stops a second detach if b is drawn again. The
    // siblings c and d, one floating and one positioned, go away together with b.
    spy::on(page["#b"]).draw = [](dom::element& self) {
        if (self.parent && self.parent->parent)
            dom::element::detach(self.parent, true);
        return false;
    };
    // This first painting only has to come through the removal; the second shows that the red box
    // moved up to 0.
    page.paint();
    EXPECT_EQ(page.paint().bounds_of(red), box(0, 0, 400, 10));
}

TEST(image_layers, lie_where_their_position_size_and_repeat_say) {
    // The box covers 20 to 119 across and 20 to 79 down. A percentage is taken of the room left
    // over: 20 + (100 - 10) / 2 = 65 and 20 + (60 - 10) / 2 = 45. Distances from the far side
    // count inwards: 80 - 3 - 10 = 67. Stretched between 5 and 15, the width is 100 - 5 - 15 = 80,
    // and with the ratio kept the smaller side, 60, decides.
    const struct {
        const char* declarations;
        gfx::rect expected;
    } cases[] = {
        {"background-position-left:50%;background-position-top:50%", box(65, 45, 10, 10)},
        {"background-position-right:0;background-position-bottom:3px", box(110, 67, 10, 10)},
        {"background-position-left:-4px", box(20, 20, 6, 10)},
        {"background-offset-left:7px", box(27, 20, 10, 10)},
        {"background-size:30px auto", box(20, 20, 30, 30)},
        {"background-attachment:fixed;background-position-left:15px;background-position-top:30px", box(20, 30, 5, 10)},
        {"background-repeat:repeat", box(20, 20, 100, 60)},
        {"background-repeat:repeat-x;background-position-top:100%", box(20, 70, 100, 10)},
        {"background-repeat:repeat-y;background-position-left:8px", box(28, 20, 10, 60)},
        {"background-repeat:stretch;background-position-left:5px;background-position-right:15px", box(25, 20, 80, 60)},
        {"background-repeat:stretch keep-ratio", box(20, 20, 60, 60)},
        {"background-repeat:expand;background-position:2px 2px 2px 2px", box(20, 20, 100, 60)},
        {"background-image:none;foreground-image:url(dot.png);foreground-repeat:no-repeat;"
         "foreground-position-left:-4px",
         box(16, 20, 10, 10)},
    };
    for (const auto& [declarations, expected] : cases) {
        image_page page(std::string("{margin:20px;width:100px;height:60px;background-image:url(dot.png);"
                                    "background-repeat:no-repeat;") +
                        declarations + "}");
        // A background is cut at the box: at -4 only 6 of 10 columns are left. The fixed one
        // counts from the view, covers 15 to 24 and shows just its blue half from 20 on. The
        // foreground at -4 is not cut and keeps its 10 columns from 16.
        EXPECT_EQ(page.painted_area(), expected) << declarations;
    }
}

TEST(image_layers, tile_from_their_position_and_scroll_with_the_content) {
    image_page page("a{width:100px;height:60px;overflow:hidden;background-image:url(dot.png);"
                    "background-position-left:2px}[{width:300px;height:5px}]");
    // Tiles start at 2 and repeat to the left as well, so column 1 is the blue end of the tile
    // before.
    EXPECT_EQ(page.pixel({1, 0}), blue);
    EXPECT_EQ(page.pixel({2, 0}), red);
    // Scrolling by 3 moves the start of the tile from 2 to -1. Its red half then ends at 3 and
    // blue begins at 4.
    page["#a"].scroll_to({3, 0});
    EXPECT_EQ(page.pixel({3, 0}), red);
    EXPECT_EQ(page.pixel({4, 0}), blue);
}

TEST(block_painting, clips_by_the_overflow_of_each_axis) {
    // The width of the scroll bar is asked of the view, so the expected box does not depend on the
    // system's setting.
    const int bar = box_page().view().vertical_scroll_bar_width();
    // The child starts at 20 + 5 = 25. A hidden axis cuts at the outer edge of the padding, 130,
    // which leaves 105; the other axis stays at 200 if it is visible. With a scroll bar both axes
    // are cut at the content, 100, and the bar is taken off the right.
    const struct {
        const char* overflow;
        gfx::rect expected;
    } cases[] = {
        {"overflow:visible", box(25, 25, 200, 200)},
        {"overflow:hidden", box(25, 25, 105, 105)},
        {"overflow-x:hidden;overflow-y:visible", box(25, 25, 105, 200)},
        {"overflow-x:hidden;overflow-y:scroll", box(25, 25, 100 - bar, 100)},
    };
    for (const auto& [overflow, expected] : cases) {
        box_page page(std::string("{margin:20px;padding:5px;width:100px;height:100px;") + overflow +
                      "}[{width:200px;height:200px;background-color:red}]");
        EXPECT_EQ(page.paint().bounds_of(red), expected) << overflow;
    }
}

TEST(hit_tests, find_the_innermost_visible_box) {
    box_page page("a{width:100px;height:100px;border:5px solid;overflow:visible}[b{width:150px;height:20px}"
                  "c{height:20px;visibility:hidden}[d{height:20px}]]");
    EXPECT_EQ(page.id_at({5, 5}), "b");
    // Column 107 is in the right border of a. b reaches across it to 154, yet is not hit outside
    // the content of its parent, and at 120 nothing is hit even though the overflow is visible.
    EXPECT_EQ(page.id_at({107, 10}), "a");
    EXPECT_EQ(page.id_at({120, 10}), "");
    // Rows 25 to 44 belong to the hidden c. Its child d inherits that, so the hit falls through to
    // a.
    EXPECT_EQ(page.id_at({10, 30}), "a");
}

TEST(hit_tests, find_the_position_in_the_child_at_or_after_a_point) {
    box_page page("a{height:100px}[<p id=b>x</p><p id=c>y</p>] r{flow:horizontal}[<p id=d>x</p><p id=e>y</p>]",
                  "p { height: 30px; margin: 5px 0; }");
    const auto holder_at = [&](const char* block, gfx::point point) {
        return name_of(page[block].find_positioned_at(page.view(), point).element);
    };
    EXPECT_EQ(holder_at("#a", {3, 10}), "b");
    // Row 37 is past the 5 + 30 pixels that b can take at most, so c answers.
    EXPECT_EQ(holder_at("#a", {3, 37}), "c");
    EXPECT_EQ(holder_at("#r", {203, 10}), "e");
    // The two paragraphs with their margins end at 80 at the latest, so 90 is after both and gives
    // the closing position of the block.
    EXPECT_EQ(page["#a"].find_positioned_at(page.view(), {3, 90}), page["#a"].end_bookmark());
}

// ---- List markers ----

TEST(list_markers, number_the_like_items_before_them) {
    // An item counts on from the like items directly before it. A paragraph between them breaks
    // the run, so c starts again at 3, and so does another marker type: a, b and c are then 1
    // each. An item's own value resets the count, and 11 follows 10.
    const struct {
        const char* list;
        std::vector<int> numbers;
    } cases[] = {
        {"<ol start=5><li>a<li>b<li>c</ol>", {5, 6, 7}},
        {"<ol><li>a<li value=10>b<li>c</ol>", {1, 10, 11}},
        {"<ol start=3><li>a</li><li>b</li><p>x</p><li>c</ol>", {3, 4, 3}},
        {"<ol><li>a<li style='list-style-type:lower-roman'>b<li>c</ol>", {1, 1, 1}},
    };
    for (const auto& [list, numbers] : cases) {
        box_page page(list);
        std::vector<int> found;
        for (const auto& item : page.all("li"))
            found.push_back(item->parent->list_item_number(page.view(), *item));
        EXPECT_EQ(found, numbers) << list;
    }
}

TEST(list_markers, write_numbers_below_one_in_decimal) {
    const auto painted = [](std::string type) {
        return box_page("<ol start=-3 style='list-style-type:" + type + "'><li>a</ol>").paint();
    };
    // Roman numerals and letters have no form for -3, so the pictures must match the decimal one
    // exactly. The comparison with none proves that a marker was painted at all.
    EXPECT_EQ(painted("upper-roman"), painted("decimal"));
    EXPECT_EQ(painted("lower-alpha"), painted("decimal"));
    EXPECT_NE(painted("none"), painted("decimal"));
}

TEST(list_markers, stand_before_the_start_of_the_first_line) {
    for (const std::string type : {"disc", "circle", "square", "decimal", "upper-alpha", "'+'"}) {
        for (const bool rtl : {false, true}) {
            box_page page("<ul><li>a<br>b</ul>", "ul { font-size: 40px; color: white; list-marker-color: red;"
                                                 "list-style-type:" +
                                                     type + (rtl ? "; direction: rtl }" : "}"));
            const gfx::rect marker = page.paint().bounds_of(red), item = page.box_of("li");
            ASSERT_FALSE(marker.empty()) << type;
            // With the direction reversed the start is on the right, so the marker must lie past
            // that edge.
            EXPECT_TRUE(rtl ? marker.left > item.right : marker.right < item.left) << type;
            // The item has two lines, so its upper half is the first one.
            EXPECT_TRUE(marker.top >= item.top && marker.bottom <= item.center().y) << type;
        }
    }
}

TEST(list_markers, stand_on_the_first_line_of_text_however_deep_it_lies) {
    // Margin, padding and a relative offset each push the first line down. A marker placed by the
    // top of the item would miss it.
    const char* sheet = "ul { font-size: 40px; color: white; list-marker-color: red; margin: 0 }"
                        "p { margin: 30px 0 0 0 } div { padding-top: 25px; position: relative; top: 10px }";
    for (const std::string type : {"disc", "decimal", "'+'"}) {
        for (const char* list : {"<ul><li><p>a<br>b</p></ul>", "<ul><li><div><p>a<br>b</p></div></ul>",
                                 "<ul style='list-style-position:inside'><li><div><p>a<br>b</p></div></ul>"}) {
            box_page page(list, std::string(sheet) + "ul { list-style-type: " + type + " }");
            const gfx::rect marker = page.paint().bounds_of(red), text = page.box_of("p");
            ASSERT_FALSE(marker.empty()) << type << list;
            // p has two lines, so the middle of its box divides the first from the second.
            EXPECT_TRUE(marker.top >= text.top && marker.bottom <= text.center().y)
                << type << list << testing::PrintToString(marker) << testing::PrintToString(text);
        }
    }
}

TEST(list_markers, centre_an_image_beside_the_first_line_of_a_paragraph) {
    image_page page("<ul style='margin:0;padding-left:30px;list-style-image:url(dot.png)'>"
                    "<li><p style='margin:20px 0 0 0;line-height:40px'>a</p></ul>");
    // Centred across the padding, (30 - 10) / 2 = 10, and down the line, 20 + (40 - 10) / 2 = 35.
    // The margin of the paragraph has to count.
    EXPECT_EQ(page.painted_area(), box(10, 35, 10, 10));
}

// Whatever comes before the first line of text (a float, an empty or hidden block) and whatever paints under it (the
// background and border of the block that holds it), the marker stands on that line and shows.
TEST(list_markers, show_on_the_first_line_of_text_past_floats_empty_blocks_and_backgrounds) {
    // Text, floats and backgrounds are white, black and lime. Red or blue can therefore only come
    // from the marker, even where it is painted over a background.
    const char* sheet =
        "ul { font-size: 40px; color: white; list-marker-color: red; margin: 0; padding-left: 60px }"
        "p { margin: 30px 0 0 0 } .f { float: left; width: 30px; height: 150px; background-color: black }"
        ".b { background-color: lime; border: 3px solid lime }";
    const char* items[] = {
        "<li><p id=t class=b><span>a</span><br>b</p>",
        "<li><div class=b><p id=t class=b><span>a</span><br>b</p></div>",
        "<li><div class=f></div><p id=t><span>a</span><br>b</p>",
        "<li><img class=f><p id=t class=b><span>a</span><br>b</p>",
        "<li><p></p><div></div><p id=t class=b><span>a</span><br>b</p>",
        "<li><div style='display:none'>x</div><p id=t><span>a</span><br>b</p>",
        "<li><div style='position:absolute'>x</div><p id=t><span>a</span><br>b</p>",
        "<li class=b><div class=f></div><span id=t><span>a</span><br>b</span>",
    };
    for (const std::string marker :
         {"list-style-type:disc", "list-style-type:decimal", "list-style-type:'+'", "list-style-image:url(dot.png)"}) {
        for (const bool inside : {false, true}) {
            for (const char* item : items) {
                image_page page(std::string("<ul>") + item + "</ul>",
                                std::string(sheet) + "ul {" + marker +
                                    (inside ? "; list-style-position: inside }" : "}"));
                const picture shown = page.paint();
                const bool is_image = marker.starts_with("list-style-image");
                // The dot has both colours, while the other markers are drawn in red alone.
                const gfx::rect drawn = is_image ? shown.bounds_of(red) | shown.bounds_of(blue) : shown.bounds_of(red);
                const std::string name = marker + (inside ? " inside " : " ") + item;
                // Empty bounds would make the comparisons below meaningless. The failure is
                // recorded and the loop goes on, so one run names each combination that lost its
                // marker.
                if (drawn.empty()) {
                    ADD_FAILURE() << "no marker: " << name;
                    continue;
                }
                const gfx::rect text = page.box_of("#t");
                EXPECT_TRUE(drawn.top >= text.top && drawn.bottom <= text.center().y)
                    << name << testing::PrintToString(drawn) << testing::PrintToString(text);
                if (!inside) {
                    EXPECT_LT(drawn.right, page.box_of("li").left) << name;
                    continue;
                }
                // Inside, the marker takes the room that the line leaves before its first word, beside any float.
                const auto floats = page.all(".f");
                // right is the last column of the float, so the room starts one further. Without a
                // float it starts at the edge of the text block.
                const int start = floats.empty() ? text.left : page.box_of(".f").right + 1;
                EXPECT_GE(drawn.left, start) << name << testing::PrintToString(drawn);
                EXPECT_LT(drawn.right, page.box_of("#t span").left) << name << testing::PrintToString(drawn);
            }
        }
    }
}

// A marker of one character of the author's choice is that character, wherever it stands in Unicode.
TEST(list_markers, draw_a_character_of_any_code) {
    const auto page_with = [](std::string marker) {
        return std::make_unique<box_page>("<ul style='font-size:30px;list-style-type:\"" + marker + "\"'><li>a</ul>");
    };
    const auto question = page_with("?");
    const std::pair<const char*, int> cases[] = {{"\u2192", 0x2192}, {"\u2605", 0x2605},      {"\u2713", 0x2713},
                                                 {"\u00E9", 0xE9},   {"\U0001F600", 0x1F600}, {"*", '*'}};
    for (const auto& [marker, code] : cases) {
        const auto page = page_with(marker);
        // The style keeps the whole code as a number. U+1F600 lies beyond 16 bits and takes two
        // units in UTF-16, so reading a single unit would give the wrong code.
        EXPECT_EQ(static_cast<int>(page->style_of("li").list_style_type), code) << code;
        // A character that was lost on the way could show as a question mark, so the picture must
        // differ from that one.
        EXPECT_NE(page->paint(), question->paint()) << code;
    }
    // Two arrows must also differ from each other, which a common substitute for both would not.
    EXPECT_NE(page_with("\u2192")->paint(), page_with("\u2190")->paint());
}

TEST(list_markers, centre_an_image_in_the_room_beside_the_item) {
    image_page page("<ul style='margin:0;padding-left:30px;list-style-image:url(dot.png)'>"
                    "<li style='line-height:40px'>a</ul>");
    // There is no margin here, so the line starts at 0 and the dot stands at (40 - 10) / 2 = 15.
    EXPECT_EQ(page.painted_area(), box(10, 15, 10, 10));
}

TEST(list_markers, get_room_inside_every_item) {
    image_page page("<ul style='padding:0;list-style-position:inside;list-style-image:url(dot.png)'>"
                    "<li><img style='width:5px;height:5px'><li><img style='width:5px;height:5px'></ul>");
    for (const gfx::point corner : page.corners_of("img"))
        EXPECT_EQ(corner.x, 18);
}

// The marker stands on one line only, and only that line leaves room for it.
TEST(list_markers, leave_room_inside_on_the_first_line_of_text_alone) {
    box_page page("<ul style='padding:0;list-style-position:inside'><li><p id=a><span>a</span></p><div><p id=b>"
                  "<span>b</span></p></div><div><div></div><p id=c><span>c</span></p></div></ul>");
    // The paragraphs belong to one item. Only a has its text moved to the right; b and c, the
    // latter behind an empty block, start at their own left edge.
    EXPECT_GT(page.box_of("#a span").left, page.box_of("#a").left);
    EXPECT_EQ(page.box_of("#b span").left, page.box_of("#b").left);
    EXPECT_EQ(page.box_of("#c span").left, page.box_of("#c").left);
}

TEST(list_markers, join_the_items_of_a_tree_by_lines) {
    box_page page("<ul><li>{}</li><li>{}</li><li style='display:none'>{}</li></ul>",
                  "ul { margin: 0; padding-left: 20px; list-style-type: tree-line; list-marker-color: red; }"
                  "div { height: 21px; }");
    const picture shown = page.paint();
    // This rectangle is given by its edges, right and bottom included. The vertical line stands at
    // 10, half of the padding, and ends at row 31, the middle of the second item: 21 + 10. It goes
    // no further, because the third item is not displayed.
    EXPECT_EQ(shown.bounds_of(red), gfx::rect(10, 0, 20, 31));
    // The vertical line has 32 pixels, rows 0 to 31. Two branches, at rows 10 and 31, add 10 each
    // from column 11 to 20.
    EXPECT_EQ(shown.count_of(red), 32 + 2 * 10);
}

} // namespace
