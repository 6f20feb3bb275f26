/*
 * Drives sliders, progress bars, scroll bars and file icons on test pages and checks the values,
 * geometry, events and painted pixels that result. A test builds a page from a sheet and markup,
 * acts on it by key, mouse or direct call, and compares what the page then reports. The tables of
 * cases build a fresh page for a row, so that one row cannot affect the next. Files that a page
 * refers to are served before the page is loaded.
 */
#include "event_log.h"

#include <gtest/gtest.h>

namespace {

using behavior::event_code;
using test::page;

// A 110px slider less its 10px thumb leaves 100px of travel, so over a range of 0 to 100 one pixel
// of thumb movement is one unit of value.
constexpr const char* slider_sheet = "#s[type==hslider]{width:110px} #s[type==vslider]{height:110px}"
                                     "#s[type==hslider]>.slider{width:10px} #s[type==vslider]>.slider{height:10px}";

// The buddy paragraph starts as "?", so a number found in it later must have been written by the
// slider.
std::string slider(std::string_view attributes) {
    return "<input#s buddy=text " + std::string(attributes) + "><p#text>?</p>";
}

// In the logs compared below, 2 marks state_changed and 0 marks click; the number after the slash
// is 1 when a key caused the event and 0 when the mouse did.
std::string changes(page& shown) {
    return test::take_log(shown, {event_code::state_changed, event_code::click});
}

TEST(slider, reads_its_value_and_places_its_thumb) {
    // With step 5, 7 goes to the nearest multiple, 5, and 8 goes to 10. The range 10 to 10 has no
    // length to divide by and keeps the thumb at 0. From 100 down to 0, the value 30 lies 70
    // along. A span of 4000000000 exceeds a signed 32-bit int, yet 0 must land in the middle. A
    // vertical slider counts from the bottom, so 30 puts the thumb 100 - 30 = 70 from the top.
    const struct {
        const char* attributes;
        int value;
        gfx::point thumb;
    } cases[] = {
        {"type=hslider value=7 step=5", 5, {5, 0}},
        {"type=hslider value=8 step=5", 10, {10, 0}},
        {"type=hslider value=7.5 min=10 max=10", 10, {0, 0}},
        {"type=hslider value=30 min=100 max=0", 30, {70, 0}},
        {"type=hslider value=0 min=-2000000000 max=2000000000", 0, {50, 0}},
        {"type=vslider value=30", 30, {0, 70}},
        {"type=VSlider value=30", 30, {0, 70}},
    };
    for (const auto& [attributes, value, thumb] : cases) {
        page shown(slider_sheet, slider(attributes));
        shown.paint();
        EXPECT_EQ(shown.value_of("#s"), tool::value(value)) << attributes;
        EXPECT_EQ(shown.box_of(".slider").origin() - shown.content_box_of("#s").origin(), thumb) << attributes;
    }
}

TEST(slider, steps_by_keys_and_tells_its_buddy) {
    page shown(slider_sheet, slider("type=hslider"));
    shown.focus("#s");
    shown.view().key_input(view::key_code::down, VK_NEXT, 0);
    EXPECT_EQ(shown.value_of("#s"), tool::value(16));
    EXPECT_EQ(shown.text_of("#text"), "16");
    EXPECT_EQ(changes(shown), "2:s>s/1 0:s>s/1");
    // Control with an arrow, and an arrow across the slider's axis, are not taken, so press
    // reports false.
    EXPECT_FALSE(shown.press(VK_RIGHT, view::key_modifier::control));
    EXPECT_FALSE(shown.press(VK_UP));

    // Setting text on the slider must not replace its content, because the thumb is an element
    // inside it.
    shown["#s"].set_text(L"16");
    EXPECT_TRUE(shown.find(".slider"));
    // A value set from code is held to the range, 500 becoming 100, and reaches the buddy just as
    // one set by key does.
    shown["#s"].set_value(500);
    EXPECT_EQ(shown.text_of("#text"), "100");
}

TEST(slider, follows_the_mouse) {
    // Forward is the direction in which the value grows: rightwards for a horizontal slider,
    // upwards and so negative in y for a vertical one.
    for (const auto& [type, forward] : {std::pair{"type=hslider", gfx::point{1, 0}}, {"type=vslider", {0, -1}}}) {
        page shown(slider_sheet, slider(type));
        shown.paint();
        const gfx::point start = shown.box_of(".slider").center();
        shown.drag({start, start + gfx::point{forward.x * 40, forward.y * 40}});
        EXPECT_EQ(shown.value_of("#s"), tool::value(40)) << type;
        EXPECT_EQ(changes(shown), "2:s>s/0 0:s>s/0") << type;
        EXPECT_FALSE(shown.find(".slider:active")) << type;

        shown.paint();
        // The thumb has moved 40 away, so its old centre is now bare track on the low side. The 25
        // expected after both actions agrees with 16 back, the distance VK_NEXT covers above, and
        // 1 forward for the wheel: 40 - 16 + 1.
        shown.click(start);
        shown.turn_wheel(start, 1);
        EXPECT_EQ(shown.value_of("#s"), tool::value(25)) << type;
    }
}

TEST(progress, fills_its_share_of_the_content_box) {
    // The right and bottom edges are inclusive: 3 to 62 is 60 pixels, which is 30% of 200. A box
    // taller than it is wide fills from the bottom, so 1 of 4 covers the last 25 of 100 rows, 78
    // to 102. Values above the maximum fill everything; negative ones, an empty range and "30px"
    // paint nothing.
    const struct {
        const char* attributes;
        gfx::rect filled;
    } cases[] = {
        {"value=30", {3, 3, 62, 12}},
        {"value=30 bar=clip", {3, 3, 62, 12}},
        {"value=150", {3, 3, 202, 12}},
        {"value=1 maxvalue=4 style='width:10px;height:100px'", {3, 78, 12, 102}},
        {"value=0 maxvalue=0", {}},
        {"value=-20", {}},
        {"value=30px", {}},
    };
    for (const auto& [attributes, filled] : cases) {
        page shown;
        // The red rectangle overhangs the viewBox and the image stretches freely, so the filled
        // part is pure red right up to its edges and bounds_of can look for the exact colour.
        shown.serve("red.svg", "<svg viewBox='0 0 8 8' preserveAspectRatio='none'><rect x='-1' y='-1' width='10' "
                               "height='10' fill='red'/></svg>");
        shown.load_body("widget{width:200px;height:10px;foreground-image:url(red.svg)}",
                        std::string("<widget type=progress ") + attributes + "></widget>");
        EXPECT_EQ(shown.paint().bounds_of(css::rgb(255, 0, 0)), filled) << attributes;
    }

    // The value is clamped to 0 to 100 before it is stored, and the attribute keeps it as text
    // with six decimals.
    page shown("", "<input type=progress>");
    for (const auto& [given, text] : {std::pair{-5, L"0.000000"}, {40, L"40.000000"}, {500, L"100.000000"}}) {
        shown["input"].set_value(given);
        EXPECT_EQ(shown["input"].attributes.get(html::attr::value), text);
    }
    EXPECT_EQ(shown.value_of("input"), tool::value(100.0));
}

// Gives false both when the bar does not take the call and when the method itself returns false.
// The argument vector is held by value, so the pointer put into the call stays valid until it
// returns.
tool::value call(page& shown, const char* name, std::vector<tool::value> arguments = {}) {
    behavior::script_call named;
    named.name = name;
    named.arguments = arguments.data();
    named.argument_count = static_cast<std::uint32_t>(arguments.size());
    return shown["#bar"].on_method_call(shown.view(), named) ? named.result : tool::value(false);
}

TEST(scroll_bar, keeps_the_values_that_it_is_given) {
    page shown("#bar{height:100px}", "<widget#bar type=vscrollbar></widget>");
    shown["#bar"].set_value(95);
    EXPECT_EQ(shown.value_of("#bar"), tool::value(90));
    // The arguments are position, minimum, maximum, page and step. The position may go no further
    // than maximum less page, so 300 becomes 100 - 20 = 80. The call with four arguments that
    // follows must change nothing.
    call(shown, "setValues", {300, 0, 100, 20, 5});
    EXPECT_EQ(call(shown, "setValues", {1, 0, 100, 20}), tool::value(false));
    EXPECT_EQ(call(shown, "POSITION"), tool::value(80));

    std::vector<int> positions;
    // The event carries the position asked for, 80 - 5 = 75. The body takes it on the way up, and
    // the bar then stays at 80.
    test::spy::on(shown["body"]).scroll = [&](dom::element&, view::scroll_event& event) {
        if (event.is(view::scroll_code::step_back))
            positions.push_back(event.position);
        return !event.sinking();
    };
    shown.paint();
    shown.click(shown.box_of("#bar").origin() + gfx::point{4, 4});
    EXPECT_EQ(positions, std::vector{75});
    EXPECT_EQ(shown.value_of("#bar"), tool::value(80));
}

TEST(scroll_bar, follows_a_target_without_bars_along_its_own_axis) {
    // The content is 400 by 200 in a box of 100 by 50, and the offsets are 30 and 7, so a figure
    // read from the wrong axis would show.
    page shown("#box{width:100px;height:50px;overflow:hidden-scroll} p{margin:0;width:400px;height:200px}",
               "<div#box><p>x</p></div><widget#bar type=hscrollbar for=#box></widget>");
    shown["#box"].scroll_to({30, 7});
    shown.paint();
    for (const auto& [name, value] : {std::pair{"position", 30}, {"min", 0}, {"max", 400}, {"page", 100}, {"step", 10}})
        EXPECT_EQ(call(shown, name), tool::value(value)) << name;

    shown.click(shown.box_of("#bar").corner() - gfx::point{4, 4});
    EXPECT_GT(shown["#box"].scroll_position().x, 30);
    EXPECT_EQ(shown.value_of("#bar"), tool::value(shown["#box"].scroll_position().x));
}

TEST(file_icon, paints_the_icon_of_a_name_in_either_size) {
    // Counts the pixels of a 40 by 40 page that are not white. Without no-repeat a small icon
    // would tile the box and hide the difference in size.
    const auto ink_of = [](std::string_view attributes) {
        page shown("div{behavior:file-icon;width:40px;height:40px;foreground-repeat:no-repeat}",
                   "<div " + std::string(attributes) + "></div>", {40, 40});
        return 40 * 40 - shown.paint().count_of(css::rgb(255, 255, 255));
    };
    const int small = ink_of("filename=report.txt");
    EXPECT_GT(small, 0);
    EXPECT_GT(ink_of("filename=report.txt icon-size=large"), small);
    EXPECT_EQ(ink_of(""), 0);
}

/// Also in a local page, markup that a server sent names no file to the shell.
TEST(file_icon, asks_the_shell_about_names_for_local_pages_only) {
    const std::string_view served = "http://pages.example/icons.htm";
    // Whether the shell was asked is judged by whether an icon was painted. The relative include
    // resolves against the local page and so counts as local, while the served one does not.
    const struct {
        std::string_view page_url, include_url;
        bool asks;
    } cases[] = {
        {page::default_url, "", true},
        {served, "", false},
        {page::default_url, "icons.htm", true},
        {page::default_url, served, false},
    };
    for (const auto& [page_url, include_url, asks] : cases) {
        page shown({40, 40});
        const std::string icon = "<div filename=report.txt></div>";
        if (!include_url.empty())
            shown.serve(include_url, icon);
        shown.load(
            test::document_with_body("div{behavior:file-icon;width:40px;height:40px;foreground-repeat:no-repeat}",
                                     include_url.empty() ? icon : "<include src='" + std::string(include_url) + "'>"),
            page_url);
        const int ink = 40 * 40 - shown.paint().count_of(css::rgb(255, 255, 255));
        EXPECT_EQ(ink > 0, asks) << page_url << " " << include_url;
    }
}

/// Nor does a served sheet on a local page, whether it names the behaviour or the file name.
TEST(file_icon, asks_the_shell_about_nothing_that_a_served_sheet_names) {
    const std::string served = "http://pages.example/icons.css";
    // The first row links an empty served sheet and still expects an icon, so it matters which
    // sheet a rule comes from, not that a served sheet is present.
    const struct {
        const char *local_rules, *served_rules;
        bool asks;
    } cases[] = {
        {"div{behavior:file-icon;-filename:\"report.txt\"}", "", true},
        {"div{-filename:\"report.txt\"}", "div{behavior:file-icon}", false},
        {"div{behavior:file-icon}", "div{-filename:\"report.txt\"}", false},
    };
    for (const auto& [local_rules, served_rules, asks] : cases) {
        page shown({40, 40});
        shown.serve(served, served_rules);
        shown.load("<html><head><link rel=stylesheet href='" + served +
                   "'><style>div{width:40px;height:40px;foreground-repeat:no-repeat}" + local_rules +
                   "</style></head><body style='margin:0'><div></div></body></html>");
        const int ink = 40 * 40 - shown.paint().count_of(css::rgb(255, 255, 255));
        EXPECT_EQ(ink > 0, asks) << local_rules << " " << served_rules;
    }
}

} // namespace
