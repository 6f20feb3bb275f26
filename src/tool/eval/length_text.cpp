/*
 * Turns a text such as "1.5em" into a length value: the whole number comes off the front, then the
 * fraction, and what is left must equal a spelling in the unit table.
 */
#include "tool/eval/length_text.h"

#include "tool/numbers.h"

namespace tool::eval {
namespace {

constexpr int thousandths = 1000;

/// A scale of 1000 keeps the fraction; the others apply to the whole part alone.
constexpr struct {
    wrange text;
    length_unit unit;
    int scale;
} units[] = {
    {L"em", length_unit::em, thousandths}, {L"ex", length_unit::ex, thousandths}, {L"px", length_unit::px, 1},
    {L"pt", length_unit::pt, thousandths}, {L"pc", length_unit::pc, thousandths}, {L"in", length_unit::in, thousandths},
    {L"cm", length_unit::cm, thousandths}, {L"mm", length_unit::mm, thousandths}, {L"%", length_unit::percent, 1},
    {L"%%", length_unit::share, 1},        {L"*", length_unit::share, 100},       {L"#", count_unit, 1},
    {L"", no_unit, thousandths},
};

constexpr wrange unit_initials = L"epicm";

/// Takes a '.' and its digits from the start of `text`, and answers them in thousandths.
int take_fraction(wrange& text) {
    if (!text.starts_with(L'.'))
        return 0;
    int fraction = 0;
    text.remove_prefix(1);
    // Digits weigh 100, 10 and 1, so .25 gives 250; further ones weigh 0 and are only passed over.
    for (int weight = thousandths / 10; !text.empty() && is_digit(text[0]); weight /= 10, text.remove_prefix(1))
        fraction += digit_value(text[0]) * weight;
    return fraction;
}

} // namespace

value script_parse_length(wrange text) {
    // The sign is read apart because the whole part of "-0.5em" is 0 and can't carry it; the
    // fraction then counts as -500.
    const int sign = trim(text).starts_with(L'-') ? -1 : 1;
    const auto whole = read_int(text);
    text.remove_prefix(whole.length);
    const int fraction = sign * take_fraction(text);

    // One initial alone counts as no unit, so "12p" gives 12000 in `no_unit`.
    if (text.size() == 1 && unit_initials.find(text[0]) != wrange::npos)
        text = {};
    for (const auto& [unit_text, unit, scale] : units) {
        if (text == unit_text) {
            // Worked as double, so that a large whole part can't overflow int here. "1.5em" gives
            // 1500, "2*" gives 200.
            const double number = static_cast<double>(whole.value) * scale + (scale == thousandths ? fraction : 0);
            return value::make_length(truncate_to_int(number), unit);
        }
    }
    return {};
}

} // namespace tool::eval
