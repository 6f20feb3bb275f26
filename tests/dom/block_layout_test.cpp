/*
 * Checks where block layout puts its boxes, from margins, shares and floats to the horizontal,
 * wrapping, column and grid flows, and whether very deep trees survive on a small stack. The
 * shorthand describes a tree: braces hold an element's declarations, a name before them is its id,
 * and brackets hold its children. expect_boxes lays such a tree out and compares the boxes of the
 * named elements in their order. Boxes are given as left, top, width and height without padding,
 * in a page of 400 by 300 pixels. Tests that change a page afterwards check that it is laid out
 * again.
 */
#include "boxes.h"

#include "dom/block.h"

namespace {

using namespace test;

// Of two positive margins the larger counts: 20 and 30 put b at 50 + 30 = 80. Of two negative ones
// the lower counts: b ends at 120, and -10 and -25 put c at 95. Mixed signs are added, so -10 and
// 30 after a height of 10 give 30. Border spacing joins in as if it were a margin: 8 beats the 2
// of the children, and c starts at 7 + 8 = 15.
TEST(vertical_flow, collapses_margins) {
    expect_boxes({
        {"a{height:50px;margin-bottom:20px} b{height:40px;margin-top:30px;margin-bottom:-10px}"
         "c{height:10px;margin-top:-25px}",
         {box(0, 0, 400, 50), box(0, 80, 400, 40), box(0, 95, 400, 10)}},
        {"{height:10px;margin-bottom:-10px} a{height:10px;margin-top:30px}", {box(0, 30, 400, 10)}},
        // A first child's margin moves out into its parent's, but only into one that is set and has no padding.
        {"a{margin-top:4px}[b{margin-top:10px;height:5px}]", {box(0, 10, 400, 5), box(0, 10, 400, 5)}},
        {"a{}[b{margin-top:10px;height:5px}]", {box(0, 0, 400, 15), box(0, 10, 400, 5)}},
        {"a{margin-top:4px;padding-top:1px}[b{margin-top:10px;height:5px}]", {box(0, 5, 400, 15), box(0, 15, 400, 5)}},
        {"{margin-bottom:4px}[{margin-bottom:10px;height:5px}] a{height:5px}", {box(0, 15, 400, 5)}},
        {"a{border-spacing:8px}[b{height:5px;margin:2px 0} c{height:5px;margin:2px 0}]",
         {box(0, 0, 400, 22), box(0, 2, 400, 5), box(0, 15, 400, 5)}},
    });
}

// Width and height act as minimums as long as no overflow is declared, and even `visible` counts
// as declared. A collapsed child still lends its width of 70 to an automatic width but takes no
// height, while an undisplayed one gives neither.
TEST(vertical_flow, grows_to_its_content_unless_an_overflow_is_given) {
    expect_boxes({
        {"a{width:20px;height:10px}[{width:60px;height:50px}]", {box(0, 0, 60, 50)}},
        {"a{width:20px;height:10px;overflow:visible}[{width:60px;height:50px}]", {box(0, 0, 20, 10)}},
        {"a{width:auto}[{width:70px;height:9px;visibility:collapse} {width:90px;display:none} b{height:5px}]",
         {box(0, 0, 70, 5), box(0, 0, 70, 5)}},
    });
}

// Shares divide what fixed sizes leave. In the first case 300 - 50 = 250 is split one to four,
// which gives 50 and 200. Margins and paddings can be shares as well: 200 - 50 - 20 leaves 130, so
// b moves down by 65 to 115. Vertical alignment moves floats along with the blocks in flow.
TEST(vertical_flow, shares_and_aligns_in_its_height) {
    expect_boxes({
        {"a{width:200px;height:50px;margin:0 auto} b{width:50%%;height:1*} c{height:4*}",
         {box(100, 0, 200, 50), box(0, 50, 200, 50), box(0, 100, 400, 200)}},
        {"{height:200px}[{height:50px} a{height:1*}]", {box(0, 50, 400, 150)}},
        {"{height:200px}[a{height:25%} b{height:20px;margin-top:1*;padding-bottom:1*}]",
         {box(0, 0, 400, 50), box(0, 115, 400, 20)}},
        // A share stays within its maximum and its minimum, and the rest goes to the other shares.
        {"{height:100px}[a{height:1*;max-height:40px}]", {box(0, 0, 400, 40)}},
        {"{height:100px}[a{height:1*;max-height:40px} b{height:1*}]", {box(0, 0, 400, 40), box(0, 40, 400, 60)}},
        {"{flow:vertical;height:100px}[a{height:1*;max-height:40px} b{height:1*}]",
         {box(0, 0, 400, 40), box(0, 40, 400, 60)}},
        {"{flow:vertical;height:100px}[a{height:1*;min-height:70px} b{height:1*}]",
         {box(0, 0, 400, 70), box(0, 70, 400, 30)}},
        {"{height:100px;vertical-align:middle}[a{height:60px}]", {box(0, 20, 400, 60)}},
        {"{height:100px;vertical-align:bottom}[a{height:60px}]", {box(0, 40, 400, 60)}},
        {"{height:100px;vertical-align:middle;overflow:hidden}[a{float:left;width:10px;height:60px} b{height:5px}]",
         {box(0, 20, 10, 60), box(0, 20, 400, 5)}},
    });
}

// The end is that of the content where it may reach out: with `visible` the 150px sibling puts a
// at 150 - 20 = 130. With `hidden` the block's own width counts, which gives 100 - 20 = 80.
TEST(vertical_flow, puts_right_to_left_children_at_the_end_of_its_content) {
    expect_boxes({
        {"a{direction:rtl;width:100px;height:5px;margin-right:10px}", {box(290, 0, 100, 5)}},
        {"{width:100px;overflow:visible}[{width:150px;height:5px} a{direction:rtl;width:20px;height:5px}]",
         {box(130, 5, 20, 5)}},
        {"{width:100px;overflow:hidden}[{width:150px;height:5px} a{direction:rtl;width:20px;height:5px}]",
         {box(80, 5, 20, 5)}},
    });
}

// Margins, borders, paddings and the width itself compete for the same free space. In the first
// case 300 pixels are split one to two, so the left padding gets 100. Bounds win over shares, even
// where a minimum of 500 reaches out of the page. An automatic width and a float take the width of
// their content.
TEST(share_placement, divides_the_free_width_within_bounds) {
    expect_boxes({
        {"a{width:100px;height:5px;padding-left:1*;border-right:2* solid}", {box(100, 0, 100, 5)}},
        {"a{height:5px;max-width:120px;margin-left:1*}", {box(280, 0, 120, 5)}},
        {"a{height:5px;width:25%%;min-width:150px}", {box(0, 0, 150, 5)}},
        {"a{height:5px;width:1*;max-width:40px}", {box(0, 0, 40, 5)}},
        {"a{height:5px;width:1*;min-width:500px}", {box(0, 0, 500, 5)}},
        {"a{width:auto}[{width:30px;height:5px} {width:80px;height:5px}]", {box(0, 0, 80, 10)}},
        {"a{float:left}[{width:30px;height:5px}]", {box(0, 0, 30, 5)}},
    });
}

TEST(share_placement, sizes_an_element_that_is_laid_out_as_a_block_as_a_block_whatever_it_declares) {
    constexpr gfx::size wide{600, 200};
    const struct {
        const char* sheet;
        const char* body;
        const char* as_block;
    } cases[] = {
        {"", "<div><p id=x style='display:inline'>Two words here</p></div>", "<div><p id=x>Two words here</p></div>"},
        {"", "<div><div id=x style='display:inline'>Two words here</div></div>",
         "<div><div id=x>Two words here</div></div>"},
        {"", "<ul><li id=x style='display:inline'>Two words here</li></ul>",
         "<ul><li id=x style='display:block'>Two words here</li></ul>"},
        {"p.title + p { display: inline; }", "<div><p class=title>Note</p><p id=x>Two words here</p></div>",
         "<div><p class=title>Note</p><p id=x>Two words here</p></div>"},
        {"", "<ul><li id=x style='display:inline;float:left'>Two words here</li></ul>",
         "<ul><li id=x style='float:left'>Two words here</li></ul>"},
    };
    // The height of a single line of text. A box of the same height further down proves that its
    // words did not wrap, as they would if the box had shrunk to its narrowest width.
    page one_word("", "<p id=x>Two</p>", wide);
    const int line = one_word.box_of("#x").height();
    for (const auto& [sheet, body, as_block] : cases) {
        // The same content is laid out once with `inline` and once as a plain block, so the
        // expected box does not depend on font metrics.
        page page(sheet, body, wide), expected("", as_block, wide);
        EXPECT_EQ(page.box_of("#x"), expected.box_of("#x")) << body;
        EXPECT_EQ(page.box_of("#x").height(), line) << body;
    }

    // Floats hold their content on one line where there is room, whatever their tags give their widths.
    page floats("", "<p>Text <span id=x style='float:left'>Two words here</span> more</p>", wide);
    page floated_block("", "<div><div id=x style='float:left'>Two words here</div></div>", wide);
    EXPECT_EQ(floats.box_of("#x").size(), floated_block.box_of("#x").size());
    // Rules out that the two floats agree merely because both fill their container.
    EXPECT_LT(floats.box_of("#x").width(), wide.width / 2);

    // A style set at run time takes the same way; inside text, inline stays inline.
    page restyled("", "<div><p id=x>Two words here</p></div>", wide);
    // Kept from before the change, since setting the style must leave the box exactly where it
    // was.
    const gfx::rect block = restyled.box_of("#x");
    restyled["#x"].set_style_text("display", L"inline");
    EXPECT_EQ(restyled.box_of("#x"), block);
    page in_text("", "<div><span id=x>Two words here</span></div>", wide);
    EXPECT_LT(in_text.box_of("#x").width(), wide.width / 2);
}

TEST(share_placement, takes_a_block_in_a_line_of_text_as_an_inline_block) {
    // Text and inline tags that stand in a block are held by a line of text, which lays a block out as an inline
    // block: its content's width, beside the text around it. Only where no text holds it does it fill its container.
    const struct {
        // An expected size of {0, 0} marks a body with text, whose width depends on the font. Such
        // cases are compared with an inline block instead. {0, 10} is a real size, because one
        // side other than zero is enough.
        const char* body;
        gfx::size expected;
    } cases[] = {
        {"<i id=x></i>", {0, 10}},
        {"<b id=x>Bold</b>", {0, 0}},
        {"<a id=x href=x>Link</a>", {0, 0}},
        {"Before <span id=x>Span</span> after", {0, 0}},
        {"<em id=x style='width:100px'></em>", {100, 10}},
        {"<label id=x>Label</label>", {0, 0}},
        {"<table><tr><td><i id=x>Cell</i></td></tr></table>", {0, 0}},
        {"<div id=x></div>", {400, 10}},
    };
    const std::string sheet = "html{overflow:hidden} #x{display:block;height:10px;background-color:red}";
    for (const auto& [body, expected] : cases) {
        page shown(sheet, body);
        const gfx::rect found = shown.box_of("#x");
        if (expected.width || expected.height) {
            EXPECT_EQ(found.size(), expected) << body;
            continue;
        }
        // With text, the box is as wide as the text that an inline block of it would hold.
        page as_inline_block(sheet + " #x{display:inline-block}", body);
        // Compares the position too, so text in front of the element has to push both versions
        // equally far.
        EXPECT_EQ(found, as_inline_block.box_of("#x")) << body;
        // Guards against both pages filling the 400 pixels of their container and so agreeing by
        // mistake.
        EXPECT_LT(found.width(), 100) << body;
    }
}

// The limits include the padding, the stored size does not. For a, the share settles at the least
// width, 100 - 10 = 90, and the height of 80 is cut to 50 - 10 = 40. For b, the content's 90 is
// cut to 60, while its height of 70 lies within the limits and stays.
TEST(share_placement, fits_a_box_into_what_is_available) {
    box_page page("a{width:1*;height:80px;padding:5px} b{width:auto;overflow:hidden}[{width:90px;height:70px}]");
    page["#a"].fit_to_box(page.view(), {100, 20}, {300, 50});
    EXPECT_EQ(page["#a"].size, (gfx::size{90, 40}));
    page["#b"].fit_to_box(page.view(), {10, 10}, {60, 300});
    EXPECT_EQ(page["#b"].size, (gfx::size{60, 70}));
}

TEST(block_baseline, is_that_of_the_first_line_or_else_the_bottom_of_the_content) {
    box_page page("a{margin-top:3px;padding:4px}[{height:20px}]"
                  "b{padding-top:7px}[<p style='margin:2px'>x<img style='width:5px;height:60px'></p>]");
    // Margin 3, padding 4 and content 20. There is no line of text, so the bottom of the content
    // counts.
    EXPECT_EQ(page["#a"].baseline(page.view()), 27);
    // Padding 7, paragraph margin 2 and the 60px image, which stands on the baseline of the first
    // line.
    EXPECT_EQ(page["#b"].baseline(page.view()), 69);
}

// A percentage breaks a page only once that much of it is used: at 30 of 100 pixels a 50% rule
// does nothing, at 60 it breaks. `avoid` inside an element moves the break up to its top, here 60
// + 10 = 70, but not for an element of 200 that fits on no page anyway.
TEST(page_breaks, follow_the_properties_of_the_children) {
    const struct {
        const char* shorthand;
        int first_break;
    } cases[] = {
        {"{height:30px} {height:200px}", 100},
        {"{height:30px} {height:200px;page-break-before:always}", 30},
        {"{height:30px} {height:200px;page-break-before:50%}", 100},
        {"{height:60px} {height:200px;page-break-before:50%}", 60},
        {"{height:60px} {height:200px;page-break-before:avoid}", 100},
        {"{height:30px;page-break-after:always} {height:200px}", 30},
        {"{height:60px} {}[{height:10px} {height:50px;page-break-inside:avoid}]", 70},
        {"{height:60px} {height:200px;page-break-inside:avoid}", 100},
    };
    for (const auto& [shorthand, first_break] : cases) {
        box_page page(shorthand);
        // The callback gives every page a height of 100, which is therefore where a break falls
        // when no property moves it.
        const auto pages = page.document().paginate(page.view(), [](int, int) { return 100; });
        EXPECT_EQ(pages.front().last, first_break) << shorthand;
    }
}

// ---- Floats ----

TEST(floats, take_the_first_room_that_fits) {
    expect_boxes({
        {"{width:250px;height:200px;overflow:hidden}[a{float:left;width:100px;height:50px}"
         "b{float:left;width:100px;height:30px} c{float:left;width:100px;height:20px}"
         "d{float:right;width:40px;height:10px} e{clear:both;height:10px}]",
         {box(0, 0, 100, 50), box(100, 0, 100, 30), box(100, 30, 100, 20), box(210, 0, 40, 10), box(0, 50, 250, 10)}},
        {"a{float:right;width:50px;height:10px;margin:5px} b{float:right;width:50px;height:10px}",
         {box(345, 5, 50, 10), box(290, 0, 50, 10)}},
        {"{width:100px;overflow:hidden}[{float:left;width:10px;height:30px} a{float:left;width:150px;height:10px}]",
         {box(0, 30, 150, 10)}},
        {"{height:15px} {padding-left:20px;width:100px}[a{float:left;width:10px;height:10px}"
         "b{float:right;width:10px;height:10px}]",
         {box(20, 15, 10, 10), box(110, 15, 10, 10)}},
        {"a{overflow:hidden}[{float:left;width:10px;height:50px}]", {box(0, 0, 400, 50)}},
    });
}

TEST(floats, leave_the_room_beside_them_to_a_block_that_holds_floats_of_its_own) {
    // The cases below point into strings that are put together in place. These temporaries live
    // until the expect_boxes statement ends, so the list cannot be moved into a variable of its
    // own without keeping the strings as well.
    const std::string logo = "{float:left;width:100px;height:50px}";
    const std::string cell = "<div style='width:30px;height:10px'></div>";
    // A block that is 40 high next to floats of 100 and 200 must clear both over its whole height.
    // With a fixed width of 250 it finds no room before 60, and without a width it narrows to the
    // 200 that are free beside the wider float. Below the floats it has the full width again. A
    // centred table is centred in what is left: 100 + (300 - 30) / 2 = 235.
    expect_boxes({
        {(logo + "a{overflow:hidden;height:20px}").c_str(), {box(100, 0, 300, 20)}},
        {"{float:right;width:100px;height:50px} a{overflow:auto;height:20px}", {box(0, 0, 300, 20)}},
        {(logo + "{float:right;width:50px;height:50px} a{overflow:hidden;height:20px}").c_str(),
         {box(100, 0, 250, 20)}},
        {(logo + "a{overflow:hidden;margin-left:10px;height:20px}").c_str(), {box(110, 0, 290, 20)}},
        {(logo + "a{overflow:hidden;width:200px;height:20px}").c_str(), {box(100, 0, 200, 20)}},
        {"{float:right;width:100px;height:50px} a{overflow:hidden;direction:rtl;width:100px;height:20px}",
         {box(200, 0, 100, 20)}},
        {(logo + "a{position:relative;height:20px}").c_str(), {box(100, 0, 300, 20)}},
        {(logo + "<p id=a style='overflow:hidden;margin:0;height:20px'>text</p>").c_str(), {box(100, 0, 300, 20)}},
        {(logo + "{}[a{overflow:hidden;height:20px}]").c_str(), {box(100, 0, 300, 20)}},
        {(logo + "{height:40px} a{overflow:hidden;height:20px}").c_str(), {box(100, 40, 300, 20)}},
        {(logo + "{height:60px} a{overflow:hidden;height:20px}").c_str(), {box(0, 60, 400, 20)}},
        // Where it does not fit, it goes below the floats that are in its way.
        {(logo + "a{overflow:hidden;width:350px;height:20px}").c_str(), {box(0, 50, 350, 20)}},
        {"{float:left;width:350px;height:50px} a{overflow:hidden;height:20px}[{width:100px;height:10px}]",
         {box(0, 50, 400, 20)}},
        {"{float:left;width:100px;height:30px} {float:left;clear:left;width:200px;height:30px}"
         "a{overflow:hidden;width:250px;height:40px}",
         {box(0, 60, 250, 40)}},
        {"{float:left;width:100px;height:30px} {float:left;clear:left;width:200px;height:30px}"
         "a{overflow:hidden;height:40px}",
         {box(200, 0, 200, 40)}},
        // A table's cells hold the floats of their content, so it too stands beside the floats around it.
        {(logo + "<table id=a style='border-spacing:0'><tr><td style='padding:0'>" + cell + "</td></tr></table>")
             .c_str(),
         {box(100, 0, 30, 10)}},
        {(logo + "<table id=a style='border-spacing:0;text-align:center'><tr><td style='padding:0'>" + cell +
          "</td></tr></table>")
             .c_str(),
         {box(235, 0, 30, 10)}},
        {(logo + "<table id=a style='border-spacing:0;width:350px'><tr><td style='padding:0'>" + cell +
          "</td></tr></table>")
             .c_str(),
         {box(0, 50, 350, 10)}},
    });
}

TEST(floats, leave_a_block_with_floats_of_its_own_the_width_in_which_its_text_flows) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "words ";
    box_page page("f{float:left;width:100px;height:50px;background-color:red} a{overflow:hidden}[<p style='margin:0'>" +
                  words + "</p>]");
    EXPECT_EQ(page.box_of("p").left, 100);
    EXPECT_EQ(page.box_of("p").width(), 300);
    // Looks at the painted text as well as at the boxes, because a line could be drawn under the
    // float while the paragraph's box is right.
    EXPECT_GE(page.paint().bounds_of(black).left, 100) << "no line runs under the float";
    // Makes sure that the text is long enough to pass the end of the float; otherwise the check
    // before it would say nothing about the lines further down.
    EXPECT_GT(page.box_of("p").height(), 50) << "the lines reach below the float";

    page["#f"].set_style_text("width", L"150px");
    // The height depends on the font and is taken from the page itself. Position and width are
    // what is compared: 150 and 400 - 150.
    EXPECT_EQ(page.box_of("p"), box(150, 0, 250, page.box_of("p").height()));
    page["#f"].set_style_text("display", L"none");
    EXPECT_EQ(page.box_of("p").left, 0);
    EXPECT_EQ(page.box_of("p").width(), 400);
}

// Floats count across wrappers in both directions: one inside an earlier sibling, and one outside
// when the clearing element is nested two levels deep. The 1px float catches a clearance that
// stops a row short. Clearing the right side ignores a float on the left, and a float can itself
// clear another.
TEST(floats, are_cleared_to_their_last_row_from_any_depth) {
    expect_boxes({
        {"{}[{float:left;width:100px;height:50px} a{clear:both;height:10px}]", {box(0, 50, 400, 10)}},
        {"{float:left;width:100px;height:50px} {}[{}[a{clear:left;height:10px}]]", {box(0, 50, 400, 10)}},
        {"{float:left;width:100px;height:1px} a{clear:left;height:10px}", {box(0, 1, 400, 10)}},
        {"{float:left;width:100px;height:50px} a{clear:right;height:10px}", {box(0, 0, 400, 10)}},
        {"{float:left;width:100px;height:50px} a{float:left;clear:left;width:5px;height:5px}", {box(0, 50, 5, 5)}},
    });
}

// Neither the paragraph nor its wrapper is touched, only a sibling before them. Its change has to
// invalidate their lines too, or the image would stay at 80.
TEST(floats, make_the_text_beside_them_flow_again_when_they_change) {
    box_page page("a{float:left;width:80px;height:50px} {}[<p style='margin:0'><img></p>]",
                  "img { width: 60px; height: 40px; vertical-align: top; }");
    EXPECT_EQ(page.box_of("img"), box(80, 0, 60, 40));
    page["#a"].set_style_text("width", L"120px");
    EXPECT_EQ(page.box_of("img"), box(120, 0, 60, 40));
    page["#a"].set_style_text("display", L"none");
    EXPECT_EQ(page.box_of("img"), box(0, 0, 60, 40));
}

// The float's wrapper has no height, so b starts at the top as well and comes later in the tree.
// The float must still be painted over it and be hit first, and the point just past its edge at 20
// belongs to b.
TEST(floats, lie_above_the_blocks_in_flow) {
    box_page page("{}[a{float:left;width:20px;height:20px;background-color:red}] b{height:40px;background-color:blue}");
    EXPECT_EQ(page.paint().bounds_of(red), box(0, 0, 20, 20));
    EXPECT_EQ(page.id_at({19, 19}), "a");
    EXPECT_EQ(page.id_at({20, 19}), "b");
}

// ---- The other flows ----

TEST(horizontal_flow, shares_its_width_among_one_row) {
    expect_boxes({
        {"{flow:horizontal;height:30px}[a{width:1*;height:1*} b{width:100px;height:10px;vertical-align:middle}"
         "c{width:2*;height:10px;margin-top:1*}]",
         {box(0, 0, 100, 30), box(100, 10, 100, 10), box(200, 20, 200, 10)}},
        {"{flow:horizontal;border-spacing:6px}[a{width:10px;height:5px;margin:0 9px} b{width:10px;height:5px}"
         "c{width:10px;height:5px}]",
         {box(9, 0, 10, 5), box(28, 0, 10, 5), box(44, 0, 10, 5)}},
        {"{flow:horizontal;direction:rtl}[a{width:50px;height:5px} b{width:30px;height:5px;padding-right:4px}]",
         {box(350, 0, 50, 5), box(316, 0, 30, 5)}},
        {"a{flow:horizontal;width:50px}[{width:40px;height:5px} {width:40px;height:9px}]", {box(0, 0, 80, 9)}},
        {"a{flow:horizontal;width:50px;overflow-x:hidden}[{width:40px;height:5px} {width:40px;height:9px}]",
         {box(0, 0, 50, 9)}},
        {"{flow:horizontal}[a{width:1*;max-width:30px;height:5px} b{width:1*;height:5px}]",
         {box(0, 0, 30, 5), box(30, 0, 370, 5)}},
    });
}

// Inline content directly in a horizontal flow stands in an implied TEXT element, and is still the row's content.
TEST(horizontal_flow, keeps_the_inline_content_it_holds_in_one_row) {
    page buttons("#r{flow:horizontal;width:400px} #r button{display:block;width:64px;height:20px;margin-left:6px}"
                 "#r #b0{margin-left:0} #r #b1{margin-left:1*}",
                 "<div id=r><button id=b0>Help</button><button id=b1>Back</button><button id=b2>Next</button>"
                 "<button id=b3>Finish</button></div>");
    const std::vector<gfx::rect> row = buttons.boxes_of("button");
    // An assertion, because the lines below index the row directly.
    ASSERT_EQ(row.size(), 4U);
    EXPECT_EQ(row[0].left, 0);
    // `right` names the last column inside the box, so a full row of 400 ends at 399, and after a
    // margin of 6 the next box starts at right + 7.
    EXPECT_EQ(row[3].right, 399);
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i].top, row[0].top) << i;
        EXPECT_EQ(row[i].width(), row[0].width()) << i;
    }
    // A gap wider than the plain margin shows that the share in b1's margin took up the free
    // width.
    EXPECT_GT(row[1].left, row[0].right + 6);
    EXPECT_EQ(row[2].left, row[1].right + 7);
    EXPECT_EQ(row[3].left, row[2].right + 7);

    // Words do not wrap either; the row grows to hold them, as it does for children that are too wide.
    page words("#r{flow:horizontal;width:40px} #w{width:40px}",
               "<div id=r>one two three</div><div id=w>one two three</div>");
    // In 40 pixels the three words of #w wrap to three lines. A third of that height means that #r
    // kept them on one.
    EXPECT_EQ(words.box_of("#r > text").height(), words.box_of("#w > text").height() / 3);
    EXPECT_GT(words.box_of("#r").width(), 40);
}

// A block that holds its content as lines of text (a paragraph, a list item) is one row too when its flow is
// horizontal.
TEST(horizontal_flow, keeps_a_text_block_of_that_flow_in_one_row) {
    for (const char* tag : {"p", "li"}) {
        const std::string open = std::string("<") + tag + " id=r>", close = std::string("</") + tag + ">";
        page shown(std::string("#r{flow:horizontal;width:200px;margin:0} #r button{display:block;width:64px}"
                               "#r #b1{margin-left:1*} #w{width:40px}"),
                   open + "<button>A</button><button id=b1>B</button><button>C</button><button>D</button>" + close +
                       std::string("<") + tag + " id=w style='flow:horizontal'>one two three" + close);
        const std::vector<gfx::rect> row = shown.boxes_of("button");
        ASSERT_EQ(row.size(), 4U) << tag;
        for (std::size_t i = 1; i < row.size(); ++i) {
            EXPECT_EQ(row[i].top, row[0].top) << tag << " " << i;
            EXPECT_GT(row[i].left, row[i - 1].right) << tag << " " << i;
        }
        // A second line, or an empty one after the buttons, would make the block higher than its
        // row.
        EXPECT_EQ(shown.box_of("#r").height(), row[0].height()) << tag;
        EXPECT_GT(shown.box_of("#w").width(), 40) << tag;
    }
}

// Sizes are bounded, and the sums of many of them stop at the bound too.
TEST(flows, bound_the_sums_of_their_children) {
    constexpr int largest_sum = 1 << 29;
    std::string wide, high;
    for (int i = 0; i < 300; ++i) {
        wide += "{width:16000000px;height:5px;margin:0 16000000px}";
        high += "{height:16000000px;margin:16000000px 0}";
    }
    for (const char* flow : {"horizontal", "h-flow", "v-flow", "vertical", "grid"}) {
        for (const std::string& children : {wide, high}) {
            box_page page("a{flow:" + std::string(flow) + ";border-spacing:2147483647px}[" + children + "]");
            const gfx::rect box = page.content_box_of("#a");
            EXPECT_LE(std::max(box.width(), box.height()), largest_sum) << flow;
        }
    }
}

// Two children of 100 fit into 250 and the third starts a new row. `clear:left` breaks before a
// child and `clear:right` after it, which is why c stays beside b and d moves down. Two widths of
// 50%% use up a whole share, so the next child wraps. Percentages are of 400: 120 + 150 + 160 is
// 430, and the last child wraps.
TEST(wrapping_flow, breaks_rows_at_its_width_at_a_whole_share_and_at_clearance) {
    expect_boxes(
        {
            {"{flow:h-flow;width:250px}[a{} b{} c{}]", {box(0, 0, 100, 20), box(100, 0, 100, 20), box(0, 20, 100, 20)}},
            {"{flow:h-flow;width:250px;direction:rtl}[a{} b{} c{}]",
             {box(300, 0, 100, 20), box(200, 0, 100, 20), box(300, 20, 100, 20)}},
            {"{flow:h-flow;width:250px;border-spacing:7px}[a{} b{} c{}]",
             {box(0, 0, 100, 20), box(107, 0, 100, 20), box(0, 27, 100, 20)}},
            {"{flow:h-flow}[a{} b{clear:left} c{clear:right} d{}]",
             {box(0, 0, 100, 20), box(0, 20, 100, 20), box(100, 20, 100, 20), box(0, 40, 100, 20)}},
            {"{flow:h-flow}[a{width:50%%} b{width:50%%} c{width:1*}]",
             {box(0, 0, 200, 20), box(200, 0, 200, 20), box(0, 20, 400, 20)}},
            {"{flow:h-flow;width:auto}[a{} b{} c{}]", {box(0, 0, 100, 20), box(100, 0, 100, 20), box(200, 0, 100, 20)}},
            // A row is measured with the widths that percentages of the block give.
            {"{flow:h-flow}[a{width:50%} b{width:50%} c{width:50%}]",
             {box(0, 0, 200, 20), box(200, 0, 200, 20), box(0, 20, 200, 20)}},
            {"{flow:h-flow}[a{width:30%} b{width:150px;max-width:50%} c{width:40%}]",
             {box(0, 0, 120, 20), box(120, 0, 150, 20), box(0, 20, 160, 20)}},
        },
        "[id] { width: 100px; height: 20px; }");
}

// Two children of 60 fit into 150 and the third would reach 180, so it opens the next column. An
// undisplayed child takes no place. The next column begins where the widest child ends: 50% is
// 200, a maximum of 10% cuts 50 to 40, and a minimum of 25% raises b to 100.
TEST(column_flow, breaks_columns_at_its_height) {
    expect_boxes(
        {
            {"{flow:v-flow;height:150px}[a{} {display:none} b{} c{}]",
             {box(0, 0, 40, 60), box(0, 60, 40, 60), box(40, 0, 40, 60)}},
            // The child that starts the next column has widened this one too.
            {"{flow:v-flow;height:150px}[a{width:1*} b{} c{width:70px}]",
             {box(0, 0, 70, 60), box(0, 60, 40, 60), box(70, 0, 70, 60)}},
            // A column is measured with the widths that percentages of the block give, so none overlaps the next.
            {"{flow:v-flow;height:150px}[a{width:20px} b{width:50%} c{width:20px}]",
             {box(0, 0, 20, 60), box(0, 60, 200, 60), box(200, 0, 20, 60)}},
            {"{flow:v-flow;height:150px}[a{width:20px} b{width:50px;max-width:10%} c{width:20px}]",
             {box(0, 0, 20, 60), box(0, 60, 40, 60), box(40, 0, 20, 60)}},
            {"{flow:v-flow;height:150px}[a{width:20px} b{min-width:25%} c{width:20px}]",
             {box(0, 0, 20, 60), box(0, 60, 100, 60), box(100, 0, 20, 60)}},
        },
        "[id] { width: 40px; height: 60px; }");
}

// Both columns take 60% of 400, together 480. Were the block widened to that, the next pass would
// take 60% of 480 and it would grow every time. The repeated updates check that nothing feeds
// back.
TEST(column_flow, lets_columns_that_percentages_widen_reach_out_of_it_without_widening_it) {
    box_page page("a{flow:v-flow;height:60px}[b{width:60%;height:60px} c{width:60%;height:60px}]");
    for (int pass = 0; pass < 3; ++pass) {
        page["#a"].request_update(true);
        EXPECT_EQ(page.content_boxes_of("[id]"),
                  (std::vector{box(0, 0, 400, 60), box(0, 0, 240, 60), box(240, 0, 240, 60)}));
    }
}

TEST(column_flow, is_as_high_as_its_children_are_at_the_width_of_their_column) {
    // The text is first laid out when it is placed in its column, as narrow as its longest word.
    constexpr const char* words = "a{flow:v-flow}[<p id=b style='margin:0'>a few words that wrap around here</p>]";
    box_page page(words);
    const gfx::rect text = page.content_box_of("#b");
    // Makes sure that the text really wraps in its column; on a single line the comparison of
    // heights below would prove little.
    EXPECT_GT(text.height(), 30);
    EXPECT_EQ(page.content_box_of("#a").height(), text.height());

    box_page restyled("a{}[<p id=b style='margin:0'>a few words that wrap around here</p>]");
    restyled["#a"].set_style_text("flow", L"v-flow");
    // Switching the flow on a page that is already laid out must leave no trace of the wider
    // vertical layout.
    EXPECT_EQ(restyled.content_boxes_of("[id]"), page.content_boxes_of("[id]"));
}

// A number with "#" names a track. In the first case column one is 50 wide and the spacing 10, so
// b gets 340, and c spans both columns in the 100 - 20 - 10 = 70 that the rows leave. A position
// of 1001# is not honoured, and b is placed like a cell without one. Edges given the wrong way
// round, from 3 to 1, still span all three tracks, and b gets a third of 400, cut to 133.
TEST(grid_flow, sizes_tracks_from_the_cells_that_name_them) {
    expect_boxes({
        {"{flow:grid;border-spacing:10px;height:100px}[a{left:1#;top:1#;width:50px;height:20px}"
         "b{left:2#;top:1#;width:1*;height:20px} c{left:1#;right:2#;top:2#;height:1*}]",
         {box(0, 0, 50, 20), box(60, 0, 340, 20), box(0, 30, 400, 70)}},
        {"{flow:grid}[a{height:10px} b{height:10px;left:1001#}]", {box(0, 0, 400, 10), box(0, 10, 400, 10)}},
        {"{flow:grid;height:100px}[a{left:1#;top:1#;width:1*;max-width:40px;height:1*;max-height:30px}]",
         {box(0, 0, 40, 30)}},
        {"a{flow:grid;width:auto;border-spacing:10px}[{left:1#;top:1#;width:50px;height:5px}"
         "{left:2#;top:1#;width:80px;height:5px}]",
         {box(0, 0, 140, 5)}},
        {"{flow:grid}[a{left:3#;right:1#;top:2#;bottom:1#;width:3*;height:1*} b{left:2#;top:2#;height:10px}]",
         {box(0, 0, 400, 10), box(133, 0, 133, 10)}},
    });
}

// The columns ask for 40 and 60 and the heading for 300, so they grow two to three, to 120 and
// 180, and b starts at 120. Down the rows, 10 and 30 grow to 20 and 60 for a cell of 80, which
// puts b at 20.
TEST(grid_flow, grows_spanned_tracks_to_hold_a_spanning_cell_and_gives_no_room_to_undisplayed_cells) {
    expect_boxes({
        // A heading over two narrow columns widens them, in proportion to what they ask, to its own width; the cells
        // in them keep their own widths.
        {"{flow:grid;width:auto}[a{left:1#;top:2#;width:40px;height:5px} b{left:2#;top:2#;width:60px;height:5px}"
         "c{left:1#;right:2#;top:1#;width:300px;height:5px}]",
         {box(0, 5, 40, 5), box(120, 5, 60, 5), box(0, 0, 300, 5)}},
        // The same down the rows.
        {"{flow:grid}[a{left:1#;top:1#;width:10px;height:10px} b{left:1#;top:2#;width:10px;height:30px}"
         "c{left:2#;top:1#;bottom:2#;width:10px;height:80px}]",
         {box(0, 0, 10, 10), box(0, 20, 10, 30), box(10, 0, 10, 80)}},
        // A cell that is not displayed holds no row.
        {"{flow:grid}[a{height:10px} {display:none;height:50px} b{height:10px}]",
         {box(0, 0, 400, 10), box(0, 10, 400, 10)}},
    });
}

// Neighbours do not add their margins and the spacing: a margin of 20 alone puts b at 70, and with
// a spacing of 30 the larger of the two puts it at 80.
TEST(grid_flow, counts_a_margin_between_tracks_once) {
    expect_boxes({
        {"{flow:grid}[a{left:1#;top:1#;width:50px;height:10px;margin-right:20px;margin-bottom:5px}"
         "b{left:2#;top:1#;width:50px;height:10px} c{left:1#;top:2#;width:50px;height:10px}]",
         {box(0, 0, 50, 10), box(70, 0, 50, 10), box(0, 15, 50, 10)}},
        {"{flow:grid;border-spacing:30px}[a{left:1#;top:1#;width:50px;height:10px;margin-right:20px}"
         "b{left:2#;top:1#;width:50px;height:10px}]",
         {box(0, 0, 50, 10), box(80, 0, 50, 10)}},
    });
}

TEST(flows, skip_empty_child_slots) {
    for (const char* flow : {"vertical", "horizontal", "h-flow", "v-flow", "grid"}) {
        box_page page(std::string("a{height:50px;flow:") + flow + "}[{width:9px;height:9px} b{width:7px;height:7px}]");
        // Leaves an empty slot in the list of children instead of closing the gap, so every flow
        // has to expect null children.
        page["#a"].take_child_at(0);
        page["#a"].request_update(true);
        // b moves to the corner, because the slot before it takes no room and no spacing.
        EXPECT_EQ(page.box_of("#b"), box(0, 0, 7, 7)) << flow;
    }
}

// ---- Depth ----

/// Runs `work` on a thread with the stack that a host's threads have by default.
void on_small_stack(std::function<void()> work) {
    // CreateThread passes one pointer, so the function object travels through it. The lambda
    // captures nothing, which lets it convert to a plain function pointer.
    const auto run = [](void* function) -> DWORD {
        (*static_cast<std::function<void()>*>(function))();
        return 0;
    };
    // 1 << 20 is one megabyte. The flag makes this the reserved size, the real limit of the stack;
    // without it the number would set the memory committed at the start.
    const HANDLE thread = CreateThread(nullptr, 1 << 20, run, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    // Returns from this function on failure, before anything waits on a null handle.
    ASSERT_NE(thread, nullptr);
    // Waiting is what keeps `work` and all that it captures by reference alive while the thread
    // uses them.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(deep_trees, are_laid_out_painted_and_hit_on_a_small_stack_in_every_flow) {
    for (const char* declarations : {"", "margin:1px 0", "height:1*", "flow:horizontal", "flow:h-flow", "flow:v-flow",
                                     "flow:grid", "float:left", "position:relative", "position:absolute;left:0;top:0",
                                     "overflow:auto;height:100%", "opacity:0.999", "display:list-item", "width:auto"}) {
        // The page is built and destroyed inside the function, so parsing, layout, painting and
        // tearing down the deep tree all run on the small stack. A failed assertion in here ends
        // this one case, and the loop goes on.
        on_small_stack([&] {
            box_page page("<p id=a style='width:9px;height:9px;background-color:red'></p>",
                          std::string("div {") + declarations + "}");
            dom::element* parent = &page["body"];
            // Stops one level short of the limit, so that the paragraph inserted afterwards lies
            // at the greatest depth that the tree allows.
            while (parent->depth() < dom::max_tree_depth - 1) {
                const auto level = dom::create_element(html::tag::div);
                ASSERT_TRUE(dom::element::insert_child(parent, 0, level));
                parent = level;
            }
            // The paragraph already stands in the body; inserting it here moves it to the
            // innermost level.
            ASSERT_TRUE(dom::element::insert_child(parent, 0, &page["#a"]));
            page.paint();
            const gfx::rect innermost = page.box_of("#a");
            EXPECT_EQ(page.id_at(innermost.center()), "a") << declarations;
            EXPECT_NE(page.pixel(innermost.center()), white) << declarations;
            // A change at the very bottom has to find its way through all the levels above it,
            // which tests the update as well as the first layout.
            page["#a"].set_style_text("width", L"20px");
            EXPECT_EQ(page.box_of("#a").width(), 20) << declarations;
        });
    }
}

TEST(deep_trees, of_inline_elements_tables_and_lists_are_laid_out_painted_and_hit_on_a_small_stack) {
    // Leaves its tags open and lets the parser close them, so the inline block ends up inside all
    // of the levels.
    const auto nested = [](const char* level, int count) {
        std::string markup;
        for (int i = 0; i < count; ++i)
            markup += level;
        return markup + "<b id=a style='display:inline-block;width:9px;height:9px;background-color:red'></b>";
    };
    // The counts aim at about the same depth: 235 spans, 78 tables of at least three elements
    // each, and 118 lists of two.
    const struct {
        std::string markup, sheet;
    } cases[] = {
        {"<p>" + nested("<span>x ", 235), ""},
        {"<p>" + nested("<span>x ", 235), "span { position: relative; border: 1px solid blue; outline: 1px solid; }"},
        {nested("<table><tr><td>", 78), ""},
        {nested("<ol><li>", 118), "ol { margin: 0; padding-left: 2px; }"},
    };
    for (const auto& [markup, sheet] : cases) {
        on_small_stack([&] {
            box_page page(markup, sheet);
            // Guards the premise: should the limit rise or the parser nest less deeply, the markup
            // would no longer come close to the limit, and the test would pass without proving
            // anything.
            ASSERT_GT(page["#a"].depth(), dom::max_tree_depth - 20);
            const gfx::rect innermost = page.box_of("#a");
            EXPECT_EQ(page.id_at(innermost.center()), "a") << sheet;
            EXPECT_NE(page.pixel(innermost.center()), white) << sheet;
            page["#a"].set_style_text("width", L"20px");
            EXPECT_EQ(page.box_of("#a").width(), 20) << sheet;
        });
    }
}

} // namespace
