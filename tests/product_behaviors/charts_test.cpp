#include "product_behaviors/color_text.h"
#include "product_behaviors/product_page.h"

#include <gtest/gtest.h>

namespace product {
namespace {

constexpr css::color white = css::rgb(255, 255, 255);
constexpr css::color green = css::rgb(0, 255, 0);
constexpr css::color yellow = css::rgb(255, 255, 0);

TEST(color_text, reads_hexadecimal_and_function_forms) {
    const rgba fallback{1, 2, 3, 4};
    const struct {
        const wchar_t* text;
        rgba color;
    } cases[] = {
        {L"#fff", {255, 255, 255, 0}},
        {L"#f80", {255, 136, 0, 0}},
        {L"#f808", {255, 136, 0, 136}},
        {L"#102030", {16, 32, 48, 0}},
        {L"#ff800080", {255, 128, 0, 128}},
        {L"#ff80", {255, 255, 136, 0}},
        {L"#f", fallback},
        {L"#fg0", {255, 0, 0, 0}},
        {L"rgb(50%, 0, 100%)", {127, 0, 255, 0}},
        {L"rgb(300,0,0)", {255, 0, 0, 0}},
        {L"rgb(1,2,3,4)", {1, 2, 3, 4}},
        {L"rgb(1)", {1, 0, 0, 0}},
        {L"RGB(1,2,3)", fallback},
        {L"rgb(1,2,3", fallback},
        {L"", fallback},
        {L"red", fallback},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(color_from_text(text, fallback), color) << testing::PrintToString(std::wstring(text));
}

/// The rows of a column that have a colour, from the top.
std::vector<int> rows_of(const test::picture& picture, int x, css::color color) {
    std::vector<int> rows;
    for (int y = 0; y < picture.bitmap().size().height; ++y)
        if (picture.at({x, y}) == color)
            rows.push_back(y);
    return rows;
}

/// Those above the percentages, which stand at the bottom.
std::vector<int> bar_rows_of(const test::picture& picture, int x, css::color color) {
    auto rows = rows_of(picture, x, color);
    std::erase_if(rows, [](int y) { return y >= 150; });
    return rows;
}

constexpr std::string_view bars_sheet = "#chart { behavior: performance; width: 200px; height: 200px }";

TEST(performance_bars, stack_a_line_for_each_five_percent_and_keep_the_last_whole_pair) {
    test::product_page page(bars_sheet, R"(<div id="chart" overallPercentCPU="47" kovdPercentCPU="0"></div>)");
    // The caption box ends a third down, at 66; the bars stand 49 below it, with their first line under that.
    const auto lines = bar_rows_of(page.paint(), 50, green);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), 115 - 8 * 3);
    EXPECT_EQ(lines.back(), 116);
    EXPECT_TRUE(bar_rows_of(page.paint(), 150, yellow).empty());

    // One value alone changes nothing; both together do.
    test::set_attribute(page["#chart"], "overallPercentCPU", L"100");
    test::set_attribute(page["#chart"], "kovdPercentCPU", nullptr);
    EXPECT_EQ(bar_rows_of(page.paint(), 50, green).size(), 10u);
    test::set_attribute(page["#chart"], "kovdPercentCPU", L"4");
    EXPECT_EQ(bar_rows_of(page.paint(), 50, green).size(), 21u);
    EXPECT_EQ(bar_rows_of(page.paint(), 150, yellow), std::vector<int>{116});
}

TEST(performance_bars, draw_no_more_lines_than_the_clip_holds_and_none_below_zero) {
    test::product_page page(bars_sheet, R"html(<div id="chart" overallPercentCPU="2000000000" kovdPercentCPU="-5"
        systembar-color="rgb(0,0,255)"></div>)html");
    const test::picture picture = page.paint();
    EXPECT_EQ(bar_rows_of(picture, 50, css::rgb(0, 0, 255)).size(), 116u / 3 + 2);
    EXPECT_TRUE(bar_rows_of(picture, 150, yellow).empty());
}

TEST(performance_bars, keep_the_values_of_each_chart_apart) {
    test::product_page page("div { behavior: performance; width: 200px; height: 200px }",
                            R"(<div id="a" overallPercentCPU="100" kovdPercentCPU="0"></div><div id="b"></div>)");
    const test::picture picture = page.paint();
    EXPECT_EQ(bar_rows_of(picture, 50, green).size(), 21u);
    EXPECT_TRUE(rows_of(picture, 50, green).back() < 200) << "the second chart shows the first one's values";
}

constexpr std::string_view graph_sheet = "#graph { behavior: performance-graph; width: 100px; height: 100px }";

TEST(performance_graph, draws_each_sample_as_a_column_from_the_bottom) {
    // Two samples to a character: overall 128 and kovd 64 in both columns, never idle.
    test::product_page page(graph_sheet, R"(<div id="graph" overall="&#x8080;" kovd="&#x4040;" idle="&#x0101;"
        buffersize="2" redraw></div>)");
    const test::picture picture = page.paint();
    for (const int x : {10, 90}) {
        EXPECT_EQ(picture.at({x, 99}), yellow);
        EXPECT_EQ(picture.at({x, 75}), yellow);
        EXPECT_EQ(picture.at({x, 74}), green);
        EXPECT_EQ(picture.at({x, 50}), green);
        EXPECT_EQ(picture.at({x, 49}), white);
    }
    EXPECT_EQ(test::attribute_of(page["#graph"], "redraw"), nullptr);
}

TEST(performance_graph, marks_idle_runs_and_refuses_sizes_that_cannot_be_drawn) {
    // Idle 65 in the first column opens a run, whose top is then dark; 64 only takes the idle colours.
    test::product_page page(
        "#graph { -systemidlebar-color: #00f; behavior: performance-graph; width: 100px; height: 100px }",
        R"(<div id="graph" overall="&#x8080;" kovd="&#x0000;" idle="&#x4041;"
                                buffersize="2" redraw></div>)");
    const test::picture picture = page.paint();
    EXPECT_EQ(picture.at({10, 20}), css::rgb(39, 39, 39));
    EXPECT_EQ(picture.at({10, 60}), css::rgb(0, 0, 255));
    EXPECT_EQ(picture.at({90, 20}), white);
    EXPECT_EQ(picture.at({90, 60}), css::rgb(0, 0, 255));

    for (const wchar_t* size : {L"0", L"-3", L"2147483647", L"5"}) {
        auto& graph = page["#graph"];
        test::set_attribute(graph, "buffersize", size);
        test::set_attribute(graph, "redraw", L"");
        page.paint(); // The samples are shorter than five: the rest stays white.
    }
}

TEST(performance_graph, shows_nothing_of_its_former_bitmap_when_a_redraw_lacks_samples) {
    for (const bool zoomable : {false, true}) {
        test::product_page page(graph_sheet, std::string("<div id=graph overall='&#x8080;' kovd='&#x0101;' "
                                                         "idle='&#x0101;' buffersize=2 redraw") +
                                                 (zoomable ? " zoomable" : "") + "></div>");
        auto& graph = page["#graph"];
        EXPECT_EQ(page.pixel({10, 60}), green);
        test::set_attribute(graph, "idle", nullptr);
        test::set_attribute(graph, "redraw", L"");
        EXPECT_EQ(page.pixel({10, 60}), white) << zoomable;
        // Without a redraw the graph shows the bitmap that it holds, which a zoomable one has let go.
        EXPECT_EQ(page.pixel({10, 60}), zoomable ? white : green);
    }
}

TEST(performance_graph, keeps_the_colours_of_each_graph_apart) {
    test::product_page page("div { behavior: performance-graph; width: 100px; height: 100px }"
                            "#b { -systembar-color: #00f; }",
                            "<div id=a overall='&#x8080;' kovd='&#x0101;' idle='&#x0101;' buffersize=2 redraw></div>"
                            "<div id=b overall='&#x8080;' kovd='&#x0101;' idle='&#x0101;' buffersize=2 redraw></div>");
    const test::picture picture = page.paint();
    EXPECT_EQ(picture.at({10, 60}), green);
    EXPECT_EQ(picture.at({10, 160}), css::rgb(0, 0, 255));
}

/// The first and the last column that hold anything but white, or {-1, -1}.
std::pair<int, int> drawn_columns(const test::picture& picture) {
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < picture.bitmap().size().width; ++x) {
        for (int y = 0; y < picture.bitmap().size().height; ++y) {
            if (picture.at({x, y}) != white) {
                columns = {columns.first < 0 ? x : columns.first, x};
                break;
            }
        }
    }
    return columns;
}

TEST(performance_graph, labels_an_idle_run_by_the_whole_buffer_unless_a_zoom_starts_later) {
    // Four samples, of which the last two are idle: a run from sample 2 to the last one, 3.
    const struct {
        const char* offsets;
        int left, right; ///< Of the run's box, in which the label stands centred.
    } cases[] = {
        {"", 50, 75},
        {"startOffset=0 stopOffset=2", 50, 75},
        {"startOffset=1 stopOffset=2", 50, 100},
        {"startOffset=-2000000000 stopOffset=1", 100, 100},
    };
    for (const auto& [offsets, left, right] : cases) {
        test::product_page page("#graph { -separatorbar-color: #fff; behavior: performance-graph; width: 100px; "
                                "height: 100px }",
                                std::string("<div id=graph overall='&#x0101;&#x0101;' kovd='&#x0101;&#x0101;' "
                                            "idle='&#x0101;&#x4141;' buffersize=4 idleLabel=ii redraw ") +
                                    offsets + "></div>");
        const auto [first, last] = drawn_columns(page.paint());
        if (left == right) {
            EXPECT_EQ(first, -1) << offsets;
            continue;
        }
        EXPECT_GE(first, left) << offsets;
        EXPECT_LT(last, right) << offsets;
        EXPECT_NEAR((first + last) / 2, (left + right) / 2, 2) << offsets;
    }
}

TEST(performance_graph, reports_a_dragged_selection_within_the_width) {
    test::product_page page(graph_sheet, R"(<div id="graph"></div>)");
    page.drag({{20, 50}, {60, 50}, {300, 50}});
    auto& graph = page["#graph"];
    EXPECT_EQ(std::wstring(test::attribute_of(graph, "start")), L"20");
    EXPECT_EQ(std::wstring(test::attribute_of(graph, "stop")), L"100");
    EXPECT_EQ(std::wstring(test::attribute_of(graph, "scale")), L"100");
    const auto codes = page.take_event_codes();
    EXPECT_NE(std::ranges::find(codes, behavior::event_code::click), codes.end());
}

} // namespace
} // namespace product
