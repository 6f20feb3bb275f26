/*
 * Reads, checks and shifts dates, leaving the arithmetic to std::chrono. Each operation converts
 * the three plain fields to a chrono type and back, so month lengths and leap years follow from
 * there. Shifts do not check the range of years; callers test the result with names_month or
 * is_valid.
 */
#include "builtin_behaviors/calendar/calendar_date.h"

#include "tool/date_time.h"
#include "tool/numbers.h"

#include <chrono>

namespace behavior {
namespace {

namespace chrono = std::chrono;

calendar_date date_of(tool::date_time time) {
    const tool::date_time::fields fields = time.split();
    return {fields.year, fields.month, fields.day};
}

chrono::year_month month_of(const calendar_date& date) {
    return chrono::year(date.year) / date.month;
}

/// Day 0 is the last day of the month before.
chrono::sys_days day_number(const calendar_date& date) {
    return chrono::sys_days(month_of(date) / 1) + chrono::days(date.day - 1);
}

calendar_date date_in(chrono::year_month month, int day) {
    return {static_cast<int>(month.year()), static_cast<int>(static_cast<unsigned>(month.month())), day};
}

} // namespace

date_numbers date_numbers::read(std::wstring_view text, wchar_t separator) {
    date_numbers result;
    // Reading stops at the first thing that does not fit and keeps what it has. "2024-05" gives
    // 2024, 5 and 0 with a count of 2, and text after the last number taken is ignored.
    for (int& number : result.numbers) {
        const tool::number_read<int> read = tool::read_int(text);
        if (!read)
            break;
        number = read.value;
        ++result.count;
        text.remove_prefix(static_cast<std::size_t>(read.length));
        if (text.empty() || (separator != 0 && text.front() != separator))
            break;
        text.remove_prefix(1);
    }
    return result;
}

calendar_date calendar_date::today() {
    return date_of(tool::date_time::now());
}

std::optional<calendar_date> calendar_date::parse(std::wstring_view text) {
    if (text.empty() || text == L"today")
        return today();
    const auto [numbers, count] = date_numbers::read(text, L'-');
    const calendar_date date{numbers[0], numbers[1], numbers[2]};
    // The count tells a month from a bad day: "2024-05" has two numbers and names all of May,
    // while "2024-05-00" has three and is refused. A year alone fails, as its month is 0.
    return (count == 2 ? date.names_month() : date.is_valid()) ? std::optional(date) : std::nullopt;
}

std::optional<calendar_date> calendar_date::from_value(const tool::value& value) {
    if (!value.is_date_time())
        return parse(value.to_text());
    const calendar_date date = date_of(tool::date_time(value.as_int64()));
    return date.is_valid() ? std::optional(date) : std::nullopt;
}

bool calendar_date::names_month() const {
    return year >= first_year && year <= last_year && month >= 1 && month <= months_per_year;
}

int calendar_date::days_in_month() const {
    // Needs a month from 1 to 12, which is why is_valid asks names_month first. February gives 29
    // for 2024 and 28 for 2023.
    return static_cast<int>(static_cast<unsigned>((month_of(*this) / chrono::last).day()));
}

int calendar_date::day_of_week() const {
    // The ISO encoding runs from 1 for Monday to 7 for Sunday.
    return static_cast<int>(chrono::weekday(day_number(*this)).iso_encoding()) - 1;
}

calendar_date calendar_date::plus_days(int days) const {
    const chrono::year_month_day reached(day_number(*this) + chrono::days(days));
    return date_in(reached.year() / reached.month(), static_cast<int>(static_cast<unsigned>(reached.day())));
}

calendar_date calendar_date::plus_months(int months) const {
    calendar_date reached = date_in(month_of(*this) + chrono::months(months), day);
    // January 31, 2024 plus one month becomes February 29. A day of 0 stays 0, so a whole month
    // remains one.
    reached.day = std::min(day, reached.days_in_month());
    return reached;
}

tool::ustring calendar_date::to_text() const {
    return tool::ustring::format(L"%04u-%02u-%02u", year, month, day);
}

tool::value calendar_date::to_value(std::uint32_t precision) const {
    return tool::value::make_date_time(tool::date_time(year, month, day).ticks(), precision);
}

} // namespace behavior
