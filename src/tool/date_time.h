#pragma once

#include "tool/string.h"

#include <compare>
#include <cstdint>
#include <optional>

namespace tool {

/// Which parts of a date its ISO text has: the unit of a date value. 0 means "not a date".
namespace date_precision {
constexpr std::uint32_t date = 0x1;
constexpr std::uint32_t time = 0x2; ///< Hours and minutes.
constexpr std::uint32_t seconds = 0x4;
constexpr std::uint32_t utc = 0x10;
} // namespace date_precision

struct iso_date;

/// A point in time: ticks of 100 ns since 1601-01-01 00:00 in the proleptic Gregorian calendar, without a time zone.
class date_time {
public:
    static constexpr std::int64_t ticks_per_second = 10'000'000;
    static constexpr std::int64_t ticks_per_minute = 60 * ticks_per_second;
    static constexpr std::int64_t ticks_per_hour = 60 * ticks_per_minute;
    static constexpr std::int64_t ticks_per_day = 24 * ticks_per_hour;
    static constexpr int max_year = 29000;

    struct fields {
        int year = 0;
        int month = 0; ///< 1 to 12.
        int day = 0;   ///< 1 to 31.
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
        int microsecond = 0;
        int nanosecond = 0;
        int day_of_year = 0; ///< From 0. Not read by `build`.
        int day_of_week = 0; ///< 0 is Monday. Not read by `build`.
    };

    constexpr date_time() = default;
    constexpr explicit date_time(std::int64_t ticks) : ticks_(ticks) {}
    /// As `build`; ticks 0 where that fails.
    date_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
              int microsecond = 0, int nanosecond = 0);

    static date_time now(bool utc = false);

    /// The month is limited to 1..12; every other field carries, so day 0 is the last day of the month before. Year,
    /// month and day all 0 mean a time without a date. Nothing for a year beyond `max_year` or ticks beyond 64 bits.
    static std::optional<date_time> build(const fields& parts) noexcept;
    fields split() const noexcept;

    constexpr std::int64_t ticks() const noexcept { return ticks_; }
    int year() const noexcept { return split().year; }
    int month() const noexcept { return split().month; }
    int day() const noexcept { return split().day; }
    int day_of_week() const noexcept { return split().day_of_week; }

    /// Each changes one field and builds again, so 31 January with month 2 is in March. When that fails, nothing
    /// changes.
    void set_day(int day) noexcept;
    void set_year(int year) noexcept;
    /// The month carries here: 13 is January of the next year, and 0 December of the year before.
    void set_month(int month) noexcept;

    /// The ISO 8601 form that `precision` names. The 'Z' only reflects the flag: nothing is converted.
    string to_iso(std::uint32_t precision) const;
    /// A date, a time, or both; a UTC offset is applied. White space around 16-bit text is ignored.
    static iso_date parse_iso(wrange text);
    static iso_date parse_iso_text(range text);

    /// In the locale of the calling thread; empty when the system cannot write the date.
    ustring format_date(bool long_form) const;
    ustring format_with_picture(const wchar_t* picture) const;

    auto operator<=>(const date_time&) const = default;

private:
    std::int64_t ticks_ = 0;
};

struct iso_date {
    date_time time;
    std::uint32_t precision = 0;

    explicit operator bool() const noexcept { return precision != 0; }
};

// The calendar of the calling thread's locale.

/// 0 is Monday.
int locale_first_day_of_week();

/// Where each list of names starts among the indexes of `locale_name_text`.
namespace locale_names {
constexpr int short_days = 0; ///< From Monday.
constexpr int months = 7;
constexpr int short_months = 19;
} // namespace locale_names

/// A `cut` from 1 to 63 limits the length of the name.
ustring locale_name_text(int index, int cut = 0);

enum class date_order { month_day_year = 0, day_month_year = 1, year_month_day = 2 };
struct date_layout {
    date_order order;
    wchar_t separator;
};
date_layout locale_date_order();

/// Milliseconds since the system started. Wraps.
std::uint32_t tick_count() noexcept;

} // namespace tool
