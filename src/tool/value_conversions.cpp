// Values to and from numbers, truth and plain text.

#include "tool/value.h"

#include "tool/date_time.h"
#include "tool/numbers.h"

#include <cmath>

namespace tool {

namespace {

// How a length unit is written and stored. With a scale of 1000 the stored number counts
// thousandths, so 2500 in em is 2.5em; with a scale of 1 it counts whole units.
struct length_notation {
    length_unit unit;
    const wchar_t* suffix;
    /// How many of the stored number make one unit.
    int scale;
};

constexpr length_notation length_notations[] = {
    {length_unit::em, L"em", 1000}, {length_unit::ex, L"ex", 1000}, {length_unit::percent, L"%", 1},
    {length_unit::share, L"%%", 1}, {length_unit::px, L"px", 1},    {length_unit::in, L"in", 1000},
    {length_unit::cm, L"cm", 1000}, {length_unit::mm, L"mm", 1000}, {length_unit::pt, L"pt", 1000},
    {length_unit::pc, L"pc", 1000},
};

// Null for a unit that is not in the table; whole_units_of then gives 0 and length_to_text a fixed
// text.
const length_notation* notation_of(const value& length) {
    const auto* found = std::ranges::find(length_notations, length.as_length_unit(), &length_notation::unit);
    return found != std::end(length_notations) ? found : nullptr;
}

double whole_units_of(const value& length) {
    const length_notation* notation = notation_of(length);
    return notation ? static_cast<double>(length.as_int()) / notation->scale : 0;
}

/// Six decimals at most, and one at least.
ustring float_to_text(double number) {
    ustring text = ustring::format(L"%f", number);
    // Zeros go one at a time until another digit or ".0" ends the text: 1.500000 becomes 1.5 and
    // 2.000000 becomes 2.0.
    while (text.ends_with(L"0") && !text.ends_with(L".0"))
        text.cut(-1);
    return text;
}

} // namespace

// A number has to cover the whole text, otherwise the result is undefined. 3000000000 does not fit
// an int and its first digit is not 0, so it becomes a float.
value value::from_number_text(wrange text) {
    const auto integer = read_int(text, automatic_radix);
    const auto real = read_real(text);
    // Only a decimal number goes on as a float; an octal or hexadecimal one stops at the nearest int.
    if (integer.covers(text) && (!integer.out_of_range || text[text.find_first_of(L"0123456789")] == '0'))
        return integer.value;
    return real.covers(text) ? value(real.value) : value();
}

value value::from_text(const ustring& text) {
    // The integer is measured first so that a percent sign right after it can be dropped: "50%"
    // becomes the number 50, while "1.5%" has '.' in that place and stays text.
    const wrange integer = text.view().substr(0, read_int(text, automatic_radix).length);
    const bool is_percentage = text[static_cast<int>(integer.size())] == '%';
    if (value number = from_number_text(is_percentage ? integer : text.view()); !number.is_undefined())
        return number;
    if (text == L"true" || text == L"false")
        return text == L"true";
    // Dates come after numbers, so a bare "2008" has already been returned as an integer.
    if (const iso_date date = date_time::parse_iso(text))
        return make_date_time(date.time.ticks(), date.precision);
    return text;
}

int value::to_int(int fallback) const noexcept {
    switch (type_) {
    case value_type::boolean:
    case value_type::integer: return as_int();
    case value_type::real: return truncate_to_int(as_float());
    // A string does not use the fallback; the result is whatever tool::to_int makes of the text.
    case value_type::string: return tool::to_int(as_text(), automatic_radix);
    case value_type::length: return truncate_to_int(whole_units_of(*this));
    default: return fallback;
    }
}

// Booleans and strings get the fallback here; to_double handles those two itself and passes the
// rest on.
double value::to_float(double fallback) const noexcept {
    switch (type_) {
    case value_type::integer: return as_int();
    case value_type::real: return as_float();
    case value_type::length: return whole_units_of(*this);
    default: return fallback;
    }
}

double value::to_double(double fallback) const {
    switch (type_) {
    case value_type::boolean: return as_int();
    case value_type::string: return read_real(as_text()).value;
    default: return to_float(fallback);
    }
}

bool value::to_bool(bool fallback) const noexcept {
    switch (type_) {
    case value_type::boolean:
    case value_type::integer:
    case value_type::length: return as_int() != 0;
    // A real is true from a magnitude of 1 upwards, so 0.5 is false and -1.0 is true.
    case value_type::real: return std::fabs(as_float()) >= 1;
    // Only the empty string and "false" are false, so "0" is true.
    case value_type::string: return !text_.empty() && text_ != L"false";
    case value_type::array:
    case value_type::map: return item_count() > 0;
    case value_type::script_object: return object_ != nullptr;
    default: return fallback;
    }
}

// Arrays, maps and script objects have no case here and give the fallback.
ustring value::to_text_or_default(const ustring& fallback) const {
    switch (type_) {
    case value_type::null: return L"null";
    case value_type::boolean: return as_int() ? L"true" : L"false";
    case value_type::integer: return int_to_text(as_int());
    case value_type::real: return float_to_text(as_float());
    case value_type::string: return text_;
    case value_type::date_time: return ustring::from_utf8(date_time(as_int64()).to_iso(unit_));
    case value_type::length: return length_to_text();
    default: return fallback;
    }
}

ustring value::length_to_text() const {
    const length_notation* notation = notation_of(*this);
    if (!notation)
        return L"{not a length unit}";
    // A multiple of the scale is written without decimals: 2000 in em gives 2em, but 1500 gives
    // 1.500000em, trailing zeros included.
    if (as_int() % notation->scale == 0)
        return ustring::format(L"%d%s", as_int() / notation->scale, notation->suffix);
    return ustring::format(L"%f%s", whole_units_of(*this), notation->suffix);
}

} // namespace tool
