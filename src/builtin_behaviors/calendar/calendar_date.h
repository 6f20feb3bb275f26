#pragma once

#include "tool/value.h"

#include <array>
#include <optional>

namespace behavior {

/// A day of the Gregorian calendar. A field of 0 is unset: a date without a day names a whole month.
struct calendar_date {
    static constexpr int first_year = 1, last_year = 9999;
    static constexpr int months_per_year = 12, days_per_week = 7;

    int year = 0;
    int month = 0; ///< 1 to 12.
    int day = 0;

    static calendar_date today();

    /// "2024-05-09", "2024-05", and "today" or the empty text; nothing for a month or a day that does not exist.
    static std::optional<calendar_date> parse(std::wstring_view text);

    /// The day of a date value, or any other value parsed as a text.
    static std::optional<calendar_date> from_value(const tool::value& value);

    /// Whether year and month are set and within their limits.
    bool names_month() const;
    bool is_valid() const { return names_month() && day >= 1 && day <= days_in_month(); }
    int days_in_month() const;

    /// 0 is Monday.
    int day_of_week() const;

    /// May leave the range of years.
    calendar_date plus_days(int days) const;

    /// These keep the day, as far as the month that they reach has it. They may leave the range of years.
    calendar_date plus_months(int months) const;
    calendar_date with_year(int new_year) const { return plus_months((new_year - year) * months_per_year); }

    tool::ustring to_text() const;

    /// A date value at midnight.
    tool::value to_value(std::uint32_t precision) const;

    friend bool operator==(const calendar_date&, const calendar_date&) = default;
};

/// Up to three numbers with one character between each two, which has to be `separator` unless that is 0.
struct date_numbers {
    std::array<int, 3> numbers{}; ///< Those that are missing are 0.
    int count = 0;

    static date_numbers read(std::wstring_view text, wchar_t separator);
};

} // namespace behavior
