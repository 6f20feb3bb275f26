// The side of "tool/date_time.h" that asks Windows: the clocks and the locale.

#include "tool/date_time.h"

#include "platform/win32.h"
#include "tool/numbers.h"

#include <bit>

namespace tool {

namespace {

constexpr int locale_text_size = 64;

ustring locale_text(LCTYPE item) {
    wchar_t text[locale_text_size];
    // The system's count includes the terminating zero, which the text must not.
    return {text, GetLocaleInfoW(GetThreadLocale(), item, text, locale_text_size) - 1};
}

ustring locale_date_text(date_time date, DWORD flags, const wchar_t* picture) {
    // A FILETIME also counts 100 ns ticks from 1601, low half first, so the bits can be taken over
    // as they are. Negative ticks are refused by the conversion below and give empty text.
    const auto file_time = std::bit_cast<FILETIME>(date.ticks());
    SYSTEMTIME time;
    if (!FileTimeToSystemTime(&file_time, &time))
        return {};
    wchar_t text[locale_text_size];
    return {text, GetDateFormatW(GetThreadLocale(), flags, &time, picture, text, locale_text_size) - 1};
}

} // namespace

date_time date_time::now(bool utc) {
    SYSTEMTIME time;
    if (utc)
        GetSystemTime(&time);
    else
        GetLocalTime(&time);
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

ustring date_time::format_date(bool long_form) const {
    return locale_date_text(*this, long_form ? DATE_LONGDATE : DATE_SHORTDATE, nullptr);
}

ustring date_time::format_with_picture(const wchar_t* picture) const {
    // The flags stay 0 because the system takes its long and short date flags only without a
    // picture.
    return locale_date_text(*this, 0, picture);
}

int locale_first_day_of_week() {
    return to_int(locale_text(LOCALE_IFIRSTDAYOFWEEK));
}

ustring locale_name_text(int index, int cut) {
    // Relies on the system numbering short days, months and short months consecutively: index 7 is
    // the full name of January.
    const ustring name = locale_text(LOCALE_SABBREVDAYNAME1 + index);
    return cut > 0 && cut < name.length() ? name.substr(0, cut) : name;
}

date_layout locale_date_order() {
    // The locale's answer is the digit 0, 1 or 2, and `date_order` has the same values.
    return {static_cast<date_order>(to_int(locale_text(LOCALE_IDATE))), locale_text(LOCALE_SDATE)[0]};
}

std::uint32_t tick_count() noexcept {
    return GetTickCount();
}

} // namespace tool
