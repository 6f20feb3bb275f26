/*
 * Compares the calendar arithmetic with that of Windows and fixes how out-of-range fields, ISO
 * text and locales are treated. Ticks are units of 100 nanoseconds counted from the start of 1601,
 * as in a FILETIME.
 */
#include "tool/date_time.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

string day_of(date_time date) {
    return date.to_iso(date_precision::date);
}

TEST(date_time, agrees_with_the_system_calendar) {
    // 97 days shift the weekday by six, and the rest adds about 20 minutes 34.6 seconds, so the
    // samples spread over weekdays, months and times of day.
    constexpr std::int64_t step = 97 * date_time::ticks_per_day + 12'345'678'901;
    for (std::int64_t ticks = 0; ticks < date_time(2500, 1, 1).ticks(); ticks += step) {
        const auto file_time = std::bit_cast<FILETIME>(ticks);
        SYSTEMTIME time;
        ASSERT_TRUE(FileTimeToSystemTime(&file_time, &time));
        const date_time::fields f = date_time(ticks).split();
        // Here Monday is day 0, while Windows counts from Sunday; adding 1 modulo 7 turns Monday
        // into 1 and Sunday into 0.
        ASSERT_EQ(
            std::tuple(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, (f.day_of_week + 1) % 7),
            std::tuple(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds,
                       time.wDayOfWeek));
        ASSERT_EQ(date_time::build(f), date_time(ticks));
    }
    // The day of the year counts from 0: 31 + 29 days come before the first of March.
    EXPECT_EQ(date_time(2008, 3, 1).split().day_of_year, 60);
    // One tick before the epoch must round down into 1600, not towards zero.
    EXPECT_EQ(date_time(-1).to_iso(7), "1600-12-31T23:59:59");
}

TEST(date_time, carries_every_field_but_the_month) {
    EXPECT_EQ(day_of({2008, 1, 60}), "2008-02-29");
    // Month 13 is held at December; day 0 then gives November 30, and hour -1 the day before.
    EXPECT_EQ(day_of({2008, 13, 0, -1}), "2008-11-29");
    // The last field is in nanoseconds and rounds to the nearest tick: 9.49 becomes 9 and 9.5
    // becomes 10.
    EXPECT_EQ(date_time(1601, 1, 1, 0, 0, 0, 0, 0, 949).ticks(), 9);
    EXPECT_EQ(date_time(1601, 1, 1, 0, 0, 0, 0, 0, 950).ticks(), 10);
    EXPECT_FALSE(date_time::build({29001, 1, 1}));
    EXPECT_FALSE(date_time::build({-29000, 1, 1}));
    EXPECT_FALSE(date_time::build({2008, 1, INT_MAX}));

    // Unlike the constructor, `set_month` carries the month into the year. February 31 in a leap
    // year runs two days over, into March 2.
    for (const auto& [month, day] :
         {std::pair{0, "2007-12-31"}, {2, "2008-03-02"}, {12, "2008-12-31"}, {13, "2009-01-31"}}) {
        date_time date(2008, 5, 31);
        date.set_month(month);
        EXPECT_EQ(day_of(date), day);
    }
}

TEST(date_time, reads_and_writes_iso_text) {
    const struct {
        wrange text;
        std::uint32_t precision;
        range written;
    } cases[] = {
        {L"2008-1-5", 0x1, "2008-01-05"},
        {L"12:30", 0x2, "12:30"},
        {L"13:14:15z!", 0x16, "13:14:15Z"},
        {L" 2008-03-04 05:06 ", 0x3, "2008-03-04T05:06"},
        {L"2008-03-04t05:06:07Z", 0x17, "2008-03-04T05:06:07Z"},
        {L"2008-03-04T05:06+02:00", 0x13, "2008-03-04T03:06Z"},
        {L"2008-03-04T05:06-01:30", 0x13, "2008-03-04T06:36Z"},
        {L"01:00+02", 0x12, "23:00Z"},
    };
    for (const auto& [text, precision, written] : cases) {
        // The precision is a set of bits: 1 for a date, 2 for a time, 4 for seconds and 16 for a
        // zone. An offset is subtracted to reach UTC, so 01:00+02 becomes 23:00Z.
        const iso_date read = date_time::parse_iso(text);
        EXPECT_EQ(read.precision, precision) << written;
        EXPECT_EQ(read.time.to_iso(read.precision), written);
    }
    EXPECT_EQ(date_time::parse_iso(L"12:30").time.ticks(), 750 * date_time::ticks_per_minute);

    for (const wchar_t* text : {L"", L"2008", L"2008-03-04X", L"2008-03-04Z", L"12:00:00.5", L"2008-00-05",
                                L"30000-01-01", L"\u0132008-03-04", L"99999999999:00", L"12:00+2147483647"}) {
        const iso_date read = date_time::parse_iso(text);
        EXPECT_TRUE(!read && read.time == date_time()) << ustring(text);
    }
}

TEST(date_time, follows_the_locale_of_the_thread) {
    const LCID previous = GetThreadLocale();
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    const date_time date(2008, 10, 14);
    EXPECT_EQ(date.format_date(false), L"14.10.2008");
    EXPECT_EQ(date.format_with_picture(L"MMMM"), L"Oktober");
    EXPECT_EQ(date_time(1500, 1, 1).format_date(true), L"");
    EXPECT_EQ(locale_name_text(locale_names::months), L"Januar");
    EXPECT_EQ(locale_name_text(locale_names::months, 3), L"Jan");
    EXPECT_EQ(locale_first_day_of_week(), 0);
    EXPECT_EQ(locale_date_order().order, date_order::day_month_year);
    EXPECT_EQ(locale_date_order().separator, L'.');
    // The locale belongs to the thread and would otherwise carry over into later tests. The checks
    // above are EXPECTs, which do not leave the test early.
    SetThreadLocale(previous);
}

} // namespace
} // namespace tool
