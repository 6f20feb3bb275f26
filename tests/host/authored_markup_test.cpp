// Markup as authors write it, shown through the installed module.

#include "host/host.h"

namespace test {
namespace {

LONG width_of(IElement& element) {
    const auto [left, top, right, bottom] = box_of(element);
    return right - left;
}

LONG height_of(IElement& element) {
    const auto [left, top, right, bottom] = box_of(element);
    return bottom - top;
}

/// The pixels of an element's box that differ from the page's background.
int drawn_pixels(const host_window& window, IElement& element) {
    canvas picture(300, 200);
    EXPECT_EQ(window->RenderToBitmap(picture.bitmap, nullptr), S_OK);
    const std::uint32_t background = picture.pixel(1, 1);
    const auto [left, top, right, bottom] = box_of(element);
    int drawn = 0;
    for (LONG y = std::max(top, 0L); y < std::min(bottom, 200L); ++y) {
        for (LONG x = std::max(left, 0L); x < std::min(right, 300L); ++x)
            drawn += picture.pixel(x, y) != background;
    }
    return drawn;
}

TEST(authored_markup, binds_controls_whose_types_are_written_in_capitals) {
    const library module;
    const char* controls = "<body style='flow:horizontal;height:100px'><input id=check type=%s><input id=text type=%s>"
                           "<widget id=bar type=%s></widget>";
    char capitals[256], lower[256];
    std::snprintf(capitals, sizeof capitals, controls, "CHECKBOX", "TEXT", "VScrollBar");
    std::snprintf(lower, sizeof lower, controls, "checkbox", "text", "vscrollbar");
    const host_window written(module, capitals), plain(module, lower);
    for (const char* id : {"#check", "#text", "#bar"}) {
        EXPECT_GT(drawn_pixels(written, *written.find(id)), 0) << id;
        EXPECT_EQ(box_of(*written.find(id)), box_of(*plain.find(id))) << id;
    }
    EXPECT_GT(height_of(*written.find("#bar")), 5 * width_of(*written.find("#bar")));

    const host_window calendar(module, "<body><input type=SYS-Calendar id=7>");
    EXPECT_TRUE(GetDlgItem(calendar.handle, 7));
}

TEST(authored_markup, lays_out_what_an_ancestor_s_focus_restyles) {
    const library module;
    const host_window window(module, "<style>#box:focus p { font-size: 40px }</style>"
                                     "<div id=box tabindex=1><p id=inner>x</p></div><p id=after>y</p>");
    const Ref<IElement> box = window.find("#box"), inner = window.find("#inner"), after = window.find("#after");
    const LONG small = height_of(*inner), first_top = box_of(*after)[1];
    ASSERT_EQ(box->SetElementState(0x8, 0, TRUE), S_OK);
    EXPECT_TRUE(pump_until([&] { return height_of(*inner) > 2 * small; }));
    // The block grew around its taller paragraph, and what follows it moved down.
    EXPECT_GE(box_of(*after)[1], box_of(*inner)[3]);
    EXPECT_GT(box_of(*after)[1], first_top + small);

    ASSERT_EQ(window.find("body")->SetElementState(0x8, 0, TRUE), S_OK);
    EXPECT_TRUE(pump_until([&] { return height_of(*inner) == small; }));
    EXPECT_EQ(box_of(*after)[1], first_top);

    // The same by the keyboard.
    SendMessageW(window.handle, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(window.handle, WM_KEYUP, VK_TAB, 0);
    EXPECT_TRUE(pump_until([&] { return height_of(*inner) > 2 * small; }));
    EXPECT_GT(box_of(*after)[1], first_top + small);
}

TEST(authored_markup, keeps_the_cells_below_a_deleted_row_in_their_columns) {
    const library module;
    const host_window window(module, "<table><tr><td id=a rowspan=2>a<td>b<td id=c rowspan=3>c<tr id=gone><td>d"
                                     "<tr><td id=e>e<td id=f>f</table>");
    const auto columns = [&] { return std::vector{box_of(*window.find("#e"))[0], box_of(*window.find("#f"))[0]}; };
    const std::vector<LONG> before = columns();
    ASSERT_EQ(window.find("#gone")->DeleteElement(), S_OK);
    ASSERT_EQ(window->UpdateWindow(), S_OK);
    EXPECT_EQ(columns(), before);

    Ref<IString> markup;
    ASSERT_EQ(window.find("#c")->GetElementHtml(markup.Put(), TRUE), S_OK);
    EXPECT_NE(std::wstring(markup->GetText()).find(L"rowspan=\"2\""), std::wstring::npos) << markup->GetText();
}

TEST(authored_markup, shares_heights_within_the_bounds_that_rows_and_blocks_give) {
    const library module;
    const host_window window(module, "<table style='height:102px' cellspacing=2><tr height=25%><td id=quarter>a"
                                     "<tr><td id=rest>b</table>"
                                     "<div style='height:100px'><div id=capped style='height:1*;max-height:40px'></div>"
                                     "<div id=share style='height:1*'></div></div>");
    EXPECT_EQ(height_of(*window.find("#quarter")), 25);
    EXPECT_EQ(height_of(*window.find("#rest")), 75);
    EXPECT_EQ(height_of(*window.find("#capped")), 40);
    EXPECT_EQ(height_of(*window.find("#share")), 60);
}

// The author's reference: an option holds what follows it up to its end tag, other options included.
TEST(authored_markup, nests_an_option_that_is_not_closed_in_the_one_before_it) {
    const library module;
    const host_window unclosed(module, "<select id=s type=select size=4><option>One<option>Two<option>Three</select>"),
        closed(module, "<select id=s type=select size=4><option>One</option><option>Two</option>"
                       "<option>Three</option></select>");
    int items = 0;
    ASSERT_EQ(unclosed.find("#s")->GetChildrenCount(&items), S_OK);
    EXPECT_EQ(items, 1);
    EXPECT_EQ(unclosed.find("#s > option > option > option")->IsElementVisible(), S_FALSE);
    ASSERT_EQ(closed.find("#s")->GetChildrenCount(&items), S_OK);
    EXPECT_EQ(items, 3);
    EXPECT_EQ(closed.find("#s > option:nth-child(3)")->IsElementVisible(), S_OK);
}

// The author's reference: an author's attribute test keeps the case of its value, unless it says otherwise.
TEST(authored_markup, matches_attribute_values_as_written_unless_told_to_ignore_case) {
    const library module;
    const host_window window(module, "<html><head><style>input { display: block; margin: 0; }"
                                     "#a[type=text], #b[type==text], #d[type=text] { margin-left: 20px; }"
                                     "#c[type=text i] { margin-left: 20px; }</style></head><body style='margin:0'>"
                                     "<input id=a type=Text><input id=b type=Text><input id=c type=Text>"
                                     "<input id=d type=text></body></html>");
    const struct {
        const char* id;
        LONG left;
    } cases[] = {{"#a", 0}, {"#b", 20}, {"#c", 0}, {"#d", 20}};
    for (const auto& [id, left] : cases)
        EXPECT_EQ(box_of(*window.find(id))[0], left) << id;
}

} // namespace
} // namespace test
