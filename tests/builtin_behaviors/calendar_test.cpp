/*
 * Tests the calendar and the date field that opens it in a popup, by sending keys, clicks and
 * wheel turns and reading the result back from the page. Each cell carries its date in its value
 * attribute, so a test finds a day by selector and reads the chosen one from the cell that matches
 * td:current. Changes are read from the event log, which is emptied by reading, so a bare call of
 * changes discards what came before.
 */
#include "builtin_behaviors/calendar/calendar_page.h"
#include "event_log.h"
#include "tool/date_time.h"

#include <gtest/gtest.h>

namespace {

using behavior::calendar_date;
using behavior::event_code;
using test::page;

std::string calendar(std::string_view value) {
    return "<input#c type=calendar value='" + std::string(value) + "'>";
}

// Gives "none" when the selector finds no cell, so a failed comparison shows that instead of
// crashing on a null pointer.
std::string date_in(page& shown, std::string_view selector) {
    const dom::element* const cell = shown.find(selector);
    return cell ? cell->attributes.get_narrow(html::attr::value).c_str() : "none";
}

std::string changes(page& shown) {
    return test::take_log(shown, {event_code::selection_changed});
}

// Each click on the caption button leads to the next coarser page: from days to months, years and
// decades.
void zoom_out(page& shown, int levels) {
    for (int i = 0; i < levels; ++i)
        shown.click("div.button");
}

TEST(calendar, writes_the_month_of_its_value) {
    page shown("", calendar("2024-05-09"));
    EXPECT_EQ(shown.all("td.day").size(), 42);
    // Six weeks make 42 cells, and May has 31 days, which leaves 11 for the neighbouring months.
    EXPECT_EQ(shown.all("td.other-month").size(), 11);
    EXPECT_TRUE(shown.find("td.off[value='2024-05-11']") && shown.find("td.off[value='2024-05-12']"));
    EXPECT_EQ(shown.value_of("#c"), (calendar_date{2024, 5, 9}.to_value(0)));
    EXPECT_TRUE(shown.content_box_of("#c").contains(shown.box_of(".statusbar")));

    for (const char* value : {"2024-05", "2024-02-30", "soon"}) {
        page dayless("", calendar(value));
        EXPECT_TRUE(dayless.find("#c:empty") && !dayless.find("td:current")) << value;
        // A month without a day still decides what is shown, so May 2024 has no cell for today.
        // The other two values fall back to the current month. The std::string makes this a
        // comparison of text rather than of pointers.
        EXPECT_EQ(dayless.find("td.today") != nullptr, value != std::string("2024-05")) << value;
    }
}

TEST(calendar, moves_by_keys_on_every_page) {
    // A day that the target month lacks is cut to its last: January 31 goes to February 29. Two
    // steps give March 31, so the original day is remembered. On the page of years, Up and Down
    // keep the column when they change the page: 2027 and 2028 start the last row of 2019-2030,
    // and Down leads to 2029 and 2030, which start the first row of 2029-2040. At years 1 and 9994
    // the limits stop the move.
    const struct {
        const char* from;
        int zoom;
        std::vector<int> keys;
        const char *to, *caption;
    } cases[] = {
        {"2024-05-31", 0, {VK_RIGHT, VK_DOWN}, "2024-06-08", "2024"},
        {"2024-05-09", 0, {VK_END}, "2024-05-31", "2024"},
        {"2024-01-31", 0, {VK_NEXT}, "2024-02-29", "2024"},
        {"0001-01-01", 0, {VK_LEFT, VK_PRIOR}, "0001-01-01", "1"},
        {"2024-01-31", 1, {VK_RIGHT}, "2024-02-29", "2024"},
        {"2024-01-31", 1, {VK_RIGHT, VK_RIGHT}, "2024-03-31", "2024"},
        {"2024-02-10", 1, {VK_UP, VK_END}, "2023-12-10", "2023"},
        {"2024-02-29", 2, {VK_END}, "2029-02-28", "2019-2030"},
        {"2028-05-09", 2, {VK_DOWN}, "2030-05-09", "2029-2040"},
        {"2027-05-09", 2, {VK_DOWN}, "2029-05-09", "2029-2040"},
        {"2022-05-09", 2, {VK_UP}, "2020-05-09", "2009-2020"},
        {"2024-05-09", 3, {VK_HOME}, "2004-05-09", "1990-2100"},
        {"2024-05-09", 3, {VK_NEXT, VK_RETURN}, "2124-05-09", "2119-2130"},
        {"9994-05-09", 3, {VK_NEXT, VK_RIGHT}, "9994-05-09", "9890-10000"},
    };
    for (const auto& [from, zoom, keys, to, caption] : cases) {
        page shown("", calendar(from));
        const gfx::rect box = shown.box_of("#c");
        shown.focus("#c");
        zoom_out(shown, zoom);
        for (const int key : keys)
            shown.press(key);
        EXPECT_EQ(date_in(shown, "td:current"), to) << from;
        EXPECT_EQ(shown.text_of("div.button:not(.month)"), caption) << from;
        // The control must keep its place and size whichever page it shows.
        EXPECT_EQ(shown.box_of("#c"), box) << from;
    }
}

TEST(calendar, follows_the_mouse) {
    page shown("", calendar("2024-05-09"));
    shown.click("td[value='2024-05-20']");
    EXPECT_EQ(changes(shown), "5:c>c/2 5:c>c/0");
    // From May 20 the button leads to June, one wheel step over the month to July, and one step
    // back over the year to 2023.
    shown.click(".next-date");
    shown.turn_wheel(shown.box_of("div.month").center(), 1);
    shown.turn_wheel(shown.box_of("div.year").center(), -1);
    EXPECT_EQ(date_in(shown, "td:current"), "2023-07-20");

    zoom_out(shown, 1);
    shown.click("td[value='2023-03-20']");
    EXPECT_EQ(date_in(shown, "td.day:current"), "2023-03-20");

    // Drops the changes logged by the steps above, so the empty log below belongs to the click on
    // today alone.
    changes(shown);
    shown.click("span.today");
    EXPECT_TRUE(shown.find("td.today:current"));
    EXPECT_EQ(changes(shown), "");

    shown["#c"].set_text(L"1999-12-31");
    shown["#c"].set_text(L"no date");
    // Text that is no date leaves the previous date in place.
    EXPECT_EQ(date_in(shown, "td:current"), "1999-12-31");
}

// ---- The date field ----

tool::value day_of_may(int day) {
    return calendar_date{2024, 5, day}.to_value(tool::date_precision::date);
}

constexpr const char* date_field = "<input#d type=date value=2024-05-09><button#next>next</button>";

TEST(date, shows_and_takes_a_date_in_the_order_of_the_locale) {
    // The expected caption and the typed digits hold only for this order, so another locale ends
    // the test here.
    ASSERT_EQ(tool::locale_date_order().order, tool::date_order::month_day_year);
    page shown("", date_field);
    EXPECT_EQ(shown.value_of("caption"), tool::value(L"05/09/2024"));
    shown.click("caption");
    EXPECT_EQ(shown.view().focus_element(), &shown["#d"]);
    shown.press(VK_HOME);
    // After Home the digits fill the month and then the day with no separator typed: 05, then 17.
    // The value follows before the field loses the focus.
    shown.type(L"0517");
    EXPECT_EQ(shown.value_of("#d"), day_of_may(17));
    shown.press(VK_TAB);
    EXPECT_EQ(shown.view().focus_element(), &shown["#next"]);

    for (const tool::value& nothing : {tool::value(), tool::value::make_null(), tool::value(L"2024-13-01")}) {
        // Sets a real date first, so that each of the three values has something to clear.
        shown["#d"].set_value(day_of_may(1));
        shown["#d"].set_value(nothing);
        EXPECT_TRUE(shown.value_of("#d:empty").is_undefined()) << nothing;
    }
}

TEST(date, takes_the_date_of_its_calendar) {
    page shown("", date_field);
    shown.focus("#d");
    // Down opens the calendar on the 9th and Right moves to the 10th, which the field takes at
    // once. Escape puts the 9th back, so the second pass starts from the same date, and Return
    // then keeps the 10th.
    for (const auto& [closing_key, day] : {std::pair{VK_ESCAPE, 9}, {VK_RETURN, 10}}) {
        shown.press(VK_DOWN);
        shown.press(VK_RIGHT);
        EXPECT_EQ(changes(shown), "5:widget>d/1");
        EXPECT_EQ(shown.value_of("#d"), day_of_may(10));
        shown.press(closing_key);
        EXPECT_FALSE(shown.find("popup"));
        EXPECT_EQ(shown.value_of("#d"), day_of_may(day));
    }

    shown.click("#d > button");
    shown.click("td[value='2024-05-20']");
    EXPECT_FALSE(shown.find("popup"));
    EXPECT_EQ(shown.value_of("#d:focus"), day_of_may(20));

    // A calendar that the menu loop closes is not shown again with its old date.
    shown.click("#d > button");
    shown.view().popup_hidden(shown["popup"]);
    shown.flush();
    // The new date is set while the calendar is closed, and the calendar opened next must start
    // from it.
    shown["#d"].set_value(day_of_may(2));
    shown.press(VK_DOWN);
    EXPECT_EQ(date_in(shown, "td:current"), "2024-05-02");
}

} // namespace
