/*
 * Shows small pages that hold a bitmap or an SVG drawing and compares the boxes and painted pixels
 * with numbers worked out by hand. A test first serves a file under a name, then shows markup that
 * asks for it, then paints; plain colours such as red and blue tell where the picture came to lie.
 * The last test serves files that are no pictures and counts the requests in the view instead.
 */
#include "boxes.h"

namespace {

using namespace test;

/// A page that serves "wide.png", 40 x 20 pixels.
class picture_page : public box_page {
public:
    // The file is served before the markup is shown, so that it can be answered as soon as the
    // image asks for it. box takes left, top, width and height.
    explicit picture_page(std::string_view shorthand) {
        serve_png(*this, "wide.png", {40, 20},
                  [](gfx::bitmap_graphics& surface) { surface.fill_rect(box(0, 0, 40, 20), red); });
        show(shorthand);
    }
};

TEST(image_element, keeps_the_ratio_of_its_picture_for_the_side_that_is_left_open) {
    // An open side follows the ratio of 2 to 1: width 80 gives 80 * 20 / 40 = 40. With both sides
    // set the ratio is given up. Empty or wordy values count as not set, while 10px is accepted,
    // unlike in attribute_list::get_int. The 50% is taken of the page's 400 pixels, giving 200 and
    // so a height of 100.
    const struct {
        const char* attributes;
        gfx::size expected;
    } cases[] = {
        {"", {40, 20}},
        {"width=80", {80, 40}},
        {"height=10", {20, 10}},
        {"width=30 height=30", {30, 30}},
        {"width=''", {40, 20}},
        {"height=tall", {40, 20}},
        {"height=10px", {20, 10}},
        {"style='height:30px'", {60, 30}},
        {"style='width:20px'", {20, 10}},
        {"width=50% style='vertical-align:top'", {200, 100}},
    };
    for (const auto& [attributes, expected] : cases) {
        picture_page page(std::string("<img src=wide.png ") + attributes + ">");
        EXPECT_EQ(page.content_box_of("img").size(), expected) << attributes;
    }
}

TEST(image_element, draws_its_picture_in_its_box) {
    picture_page page("<img src=wide.png style='margin:5px;width:80px'>");
    EXPECT_EQ(page.paint().bounds_of(red), box(5, 5, 80, 40));
}

TEST(image_element, scales_a_drawing_to_its_box) {
    // 40 x 20 pixels of its own, with a corner of 10 x 6 at its top left and another at its bottom right.
    const std::string_view drawing = "<svg width='40' height='20'><rect width='10' height='6' fill='red'/>"
                                     "<rect x='30' y='14' width='10' height='6' fill='blue'/></svg>";
    // In the second case the scale is one half, so the far corner moves to 5 + 30 / 2 = 20 and 5 +
    // 14 / 2 = 12; in the third it is 2, giving 5 + 60 = 65 and 5 + 28 = 33. As a background
    // without a size the drawing keeps its own size, even in a box of 90 x 50.
    const struct {
        const char* html;
        gfx::rect red, blue;
    } cases[] = {
        {"<img src=s.svg style='margin:5px'>", box(5, 5, 10, 6), box(35, 19, 10, 6)},
        {"<img src=s.svg style='margin:5px;width:20px;height:10px'>", box(5, 5, 5, 3), box(20, 12, 5, 3)},
        {"<img src=s.svg style='margin:5px;width:80px'>", box(5, 5, 20, 12), box(65, 33, 20, 12)},
        {"<div style='margin:5px;width:90px;height:50px;background:url(s.svg) no-repeat'></div>", box(5, 5, 10, 6),
         box(35, 19, 10, 6)},
        {"<div style='margin:5px;width:40px;height:20px;background:url(s.svg) no-repeat'></div>", box(5, 5, 10, 6),
         box(35, 19, 10, 6)},
    };
    for (const auto& [html, red_corner, blue_corner] : cases) {
        box_page page;
        page.serve("s.svg", drawing);
        page.show(html);
        const picture shown = page.paint();
        EXPECT_EQ(shown.bounds_of(red), red_corner) << html;
        // The count has to equal the area, which bounds alone would not show: a hole or a blended
        // edge would lose pure red pixels.
        EXPECT_EQ(shown.count_of(red), red_corner.width() * red_corner.height()) << html;
        EXPECT_EQ(shown.bounds_of(blue), blue_corner) << html;
        EXPECT_EQ(shown.count_of(blue), blue_corner.width() * blue_corner.height()) << html;
    }
}

TEST(image_element, repeats_a_drawing_at_its_own_size) {
    box_page page;
    page.serve("s.svg", "<svg width='40' height='20'><rect width='10' height='6' fill='red'/>"
                        "<rect x='30' y='14' width='10' height='6' fill='blue'/></svg>");
    page.show("<div style='margin:5px;width:90px;height:50px;background:url(s.svg)'></div>");
    const picture shown = page.paint();
    // Tiles stand at 5, 45 and 85 across and at 5, 25 and 45 down; the box ends at 94 and 54.
    EXPECT_EQ(shown.bounds_of(red), box(5, 5, 90, 46));
    EXPECT_EQ(shown.count_of(red), 3 * 3 * 10 * 6);
    // Blue starts at 35 and 75 across and at 19 and 39 down. The next ones, at 115 and 59, lie
    // outside, so 2 x 2 corners remain, from 35 to 84 and from 19 to 44. Red in the last row ends
    // at 50, which gives the height of 46 above.
    EXPECT_EQ(shown.bounds_of(blue), box(35, 19, 50, 26));
    EXPECT_EQ(shown.count_of(blue), 2 * 2 * 10 * 6);
}

TEST(image_element, draws_a_solid_frame_as_wide_as_its_border_attribute) {
    picture_page page("<img src=wide.png border=2 style='margin:5px;color:blue'>");
    const picture shown = page.paint();
    // The frame takes the text colour and lies outside the picture: 40 + 2 * 2 = 44 by 20 + 2 * 2
    // = 24. The picture therefore starts at 5 + 2 = 7.
    EXPECT_EQ(shown.bounds_of(blue), box(5, 5, 44, 24));
    EXPECT_EQ(shown.count_of(blue), 44 * 24 - 40 * 20);
    EXPECT_EQ(shown.bounds_of(red), box(7, 7, 40, 20));

    for (const char* unframed : {"border=0 style='border-width:3px'", "border=2 style='border-style:none'"})
        EXPECT_EQ(picture_page(std::string("<img src=wide.png ") + unframed + ">").paint().count_of(blue), 0)
            << unframed;
}

TEST(picture_element, asks_for_an_address_once_until_it_changes) {
    box_page page;
    // Neither file can be decoded. A failed picture must be remembered like a good one, or each
    // new layout would ask again.
    page.serve("bad.png", "not a picture");
    page.serve("wide.png", "still not one");
    page.show("<picture src=bad.png style='width:10px;height:10px'></picture>");
    for (int i = 0; i < 3; ++i) {
        // The width goes 30, 20, 30, so each pass is a real change that calls for a new layout
        // before painting.
        page["picture"].set_style_text("width", i % 2 ? L"20px" : L"30px");
        page.paint();
    }
    const auto asked = [&](std::string_view name) {
        // Compares only the end, because the view records whole addresses and not the names as
        // written in the markup.
        return std::ranges::count_if(page.view().requested_urls,
                                     [&](const std::string& url) { return url.ends_with(name); });
    };
    EXPECT_EQ(asked("bad.png"), 1);
    // A new address ends the memory of the old failure and allows exactly one more request.
    page["picture"].set_attribute(html::attr::src, L"wide.png");
    page.paint();
    EXPECT_EQ(asked("wide.png"), 1);
}

} // namespace
