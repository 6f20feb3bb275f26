/*
 * Converts between ticks, calendar fields and ISO 8601 text. `build` and `split` are the two
 * directions everything else goes through: the setters split, change a field and build again,
 * `to_iso` prints what `split` gives, and the reader collects fields for `build`. Sums are made in
 * 128 bits and checked once before they are narrowed to 64, so a result out of range is reported
 * instead of wrapping.
 */
#include "tool/date_time.h"

#include "tool/numbers.h"

#include <chrono>

namespace tool {

namespace {

namespace chrono = std::chrono;
using tick_span = chrono::duration<std::int64_t, std::ratio<1, date_time::ticks_per_second>>;

// Day 0 of the tick count, which `build` subtracts and `split` adds back.
constexpr chrono::sys_days epoch = chrono::year(1601) / chrono::January / 1;
constexpr int months_per_year = 12;
constexpr int nanoseconds_per_tick = 100;
constexpr int ticks_per_microsecond = 10;
constexpr int ticks_per_millisecond = 10'000;

/// Wide enough for any sum of 32-bit fields, each scaled to ticks.
__extension__ using wide_ticks = __int128;

std::optional<date_time> if_representable(wide_ticks ticks) {
    if (ticks < INT64_MIN || ticks > INT64_MAX)
        return std::nullopt;
    return date_time(static_cast<std::int64_t>(ticks));
}

/// The quotient rounded down, and the remainder that goes with it, which is never negative.
std::pair<std::int64_t, std::int64_t> divide_down(std::int64_t number, std::int64_t divisor) {
    // C++ division rounds toward zero, so a negative remainder is moved up by one divisor: -1 by
    // 12 gives -1 and 11, not 0 and -1.
    const std::int64_t remainder = number % divisor;
    return remainder < 0 ? std::pair(number / divisor - 1, remainder + divisor)
                         : std::pair(number / divisor, remainder);
}

/// Reads one ISO 8601 text. Fields have any width, and one without digits is 0.
class iso_reader {
public:
    explicit iso_reader(range text) : rest_(text) {}

    iso_date read() {
        if (!read_fields() || has_overflowed_)
            return {};
        const std::optional<date_time> local = date_time::build(parts_);
        // Local time minus its offset is UTC: 12:00+02:00 becomes 10:00. Any failure gives
        // precision 0, which means "not a date".
        const auto time = local ? if_representable(local->ticks() - offset_) : std::nullopt;
        return time ? iso_date{*time, precision_} : iso_date{};
    }

private:
    bool read_fields() {
        // Only the next character tells what this number was: a year before '-', otherwise the
        // hour of a text without a date.
        const int first = number();
        if (accept('-')) {
            parts_.year = first;
            parts_.month = number();
            // `build` would quietly turn month 0 into January, so it is refused here.
            if (parts_.month < 1 || !accept('-'))
                return false;
            parts_.day = number();
            precision_ = date_precision::date;
            if (rest_.empty())
                return true;
            if (!accept('T') && !accept(' '))
                return false;
            parts_.hour = number();
        } else {
            parts_.hour = first;
        }

        // An hour never stands alone; minutes must follow.
        if (!accept(':'))
            return false;
        parts_.minute = number();
        precision_ |= date_precision::time;
        if (accept(':')) {
            parts_.second = number();
            precision_ |= date_precision::seconds;
        }
        return rest_.empty() || read_zone();
    }

    bool read_zone() {
        precision_ |= date_precision::utc;
        if (accept('Z'))
            return true;
        const bool is_ahead = accept('+');
        if (!is_ahead && !accept('-'))
            return false;
        offset_ = wide_ticks{number()} * date_time::ticks_per_hour;
        if (accept(':'))
            offset_ += wide_ticks{number()} * date_time::ticks_per_minute;
        // Negated only after the minutes are added, so that -03:30 means minus three and a half
        // hours.
        if (!is_ahead)
            offset_ = -offset_;
        return rest_.empty();
    }

    // Lower-case text matches too, but the argument itself must not be a lower-case letter.
    // Nothing is passed unless it matches.
    bool accept(char upper_case) {
        if (rest_.empty() || ascii_upper(rest_.front()) != upper_case)
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    int number() {
        const auto read = read_int(rest_);
        rest_.remove_prefix(read.length);
        // Remembered rather than acted on, so `read` can check once for all fields.
        has_overflowed_ |= read.out_of_range;
        return read.value;
    }

    range rest_;
    date_time::fields parts_;
    std::uint32_t precision_ = 0;
    wide_ticks offset_ = 0;
    bool has_overflowed_ = false;
};

} // namespace

date_time::date_time(int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond,
                     int nanosecond)
    : date_time(
          build({year, month, day, hour, minute, second, millisecond, microsecond, nanosecond}).value_or(date_time())) {
}

std::optional<date_time> date_time::build(const fields& parts) noexcept {
    if (parts.year < -max_year || parts.year > max_year)
        return std::nullopt;
    wide_ticks days = 0;
    // Without a date the day count stays 0, and the ticks are just the time of day.
    if (parts.year != 0 || parts.month != 0 || parts.day != 0) {
        // The first of a month exists in every month, so the day can be added as a plain count: 31
        // February 2023 is 1 February plus 30 days, 3 March.
        const chrono::sys_days first = chrono::year(parts.year) / std::clamp(parts.month, 1, months_per_year) / 1;
        days = wide_ticks{(first - epoch).count()} + parts.day - 1;
    }
    return if_representable(days * ticks_per_day + wide_ticks{parts.hour} * ticks_per_hour +
                            wide_ticks{parts.minute} * ticks_per_minute + wide_ticks{parts.second} * ticks_per_second +
                            wide_ticks{parts.millisecond} * ticks_per_millisecond +
                            wide_ticks{parts.microsecond} * ticks_per_microsecond +
                            (wide_ticks{parts.nanosecond} + nanoseconds_per_tick / 2) / nanoseconds_per_tick);
}

date_time::fields date_time::split() const noexcept {
    // Rounding down keeps the time of day from being negative before 1601: tick -1 is the last
    // tick of 31 December 1600.
    const auto [days, ticks_of_day] = divide_down(ticks_, ticks_per_day);
    const chrono::sys_days today = epoch + chrono::days(days);
    const chrono::year_month_day date(today);
    const chrono::hh_mm_ss<tick_span> time{tick_span(ticks_of_day)};
    // Counts ticks below one second: 1,234,567 splits into 123 ms, 456 µs and 700 ns.
    const auto fraction = static_cast<int>(time.subseconds().count());
    return {
        .year = static_cast<int>(date.year()),
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(time.hours().count()),
        .minute = static_cast<int>(time.minutes().count()),
        .second = static_cast<int>(time.seconds().count()),
        .millisecond = fraction / ticks_per_millisecond,
        .microsecond = fraction % ticks_per_millisecond / ticks_per_microsecond,
        .nanosecond = fraction % ticks_per_microsecond * nanoseconds_per_tick,
        .day_of_year = static_cast<int>((today - chrono::sys_days(date.year() / chrono::January / 1)).count()),
        .day_of_week = static_cast<int>(chrono::weekday(today).iso_encoding()) - 1,
    };
}

void date_time::set_day(int day) noexcept {
    // The time of day survives the round trip, since `split` gives whole hundreds of nanoseconds
    // and rounding in `build` leaves them alone.
    fields parts = split();
    parts.day = day;
    *this = build(parts).value_or(*this);
}

void date_time::set_year(int year) noexcept {
    fields parts = split();
    parts.year = year;
    *this = build(parts).value_or(*this);
}

void date_time::set_month(int month) noexcept {
    // Months count from 0 for the division: 14 becomes 13, which is one year and remainder 1, so
    // February of the next year. Widening first keeps the subtraction from overflowing.
    const auto [years, months] = divide_down(std::int64_t{month} - 1, months_per_year);
    fields parts = split();
    parts.year += static_cast<int>(years);
    parts.month = static_cast<int>(months) + 1;
    *this = build(parts).value_or(*this);
}

string date_time::to_iso(std::uint32_t precision) const {
    using namespace date_precision;
    constexpr std::uint32_t undefined_flag = 0x8;
    // The undefined flag suppresses the time even when its bit is set. Without a time the date is
    // always written, even for precision 0.
    const bool has_time = (precision & (time | undefined_flag)) == time;
    const bool has_date = !has_time || (precision & date);

    const fields parts = split();
    string text;
    if (has_date)
        text = string::format("%.4d-%02d-%02d%s", parts.year, parts.month, parts.day, has_time ? "T" : "");
    if (has_time)
        text += string::format("%02d:%02d", parts.hour, parts.minute);
    if (has_time && (precision & seconds))
        text += string::format(":%02d", parts.second);
    if (precision & utc)
        text += 'Z';
    return text;
}

iso_date date_time::parse_iso(wrange text) {
    constexpr std::size_t max_length = 63;
    char ascii[max_length];
    // A unit outside ASCII becomes '?', which is neither a digit nor a separator, instead of being
    // cut down to a character that might be one.
    const auto to_ascii = [](wchar_t unit) { return unit < 0x80 ? static_cast<char>(unit) : '?'; };
    return parse_iso_text({ascii, std::ranges::transform(trim(text).substr(0, max_length), ascii, to_ascii).out});
}

iso_date date_time::parse_iso_text(range text) {
    return iso_reader(text).read();
}

} // namespace tool
