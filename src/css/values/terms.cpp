/*
 * Carries lengths into and out of `tool::value` terms and tells the kinds of terms apart. Term
 * units use the numbers of `length_unit`, so a cast converts them; just the percentages need
 * `number_of` on the way out and `length_of` on the way in. `parse_length_value` tries none, then
 * the percent functions, then compiled programs, and last the numbers with a unit. A program
 * travels as an object, not as a number, which is why calc() has its own path.
 */
#include "css/values/terms.h"

#include "tool/eval/program.h"
#include "tool/narrow_url.h"

namespace css {

namespace {

/// A percentage without a basis travels in values as its plain signed number.
int number_of(const length& source) {
    // With a basis the packed value stays whole: width(50%) leaves as 65586, which is 1 in the
    // high half and 50 in the low one.
    return source.is_percent() && source.basis() == percent_basis::none ? source.percentage() : source.value;
}

length length_of(length_unit unit, int number) {
    const length as_stored(unit, number);
    // The high half decides: 65586 holds the width basis and is kept as it is, while 50 and -50
    // have 0 and -1 there and are packed anew as plain percentages.
    const bool has_basis = as_stored.basis() == percent_basis::width || as_stored.basis() == percent_basis::height;
    return unit == length_unit::percent && !has_basis ? length::percent(number) : as_stored;
}

/// width(50%) or height(50%)
bool parse_percent_function(length& out, const tool::map_object& function) {
    // All checks come before the write, so a refused function leaves `out` alone.
    if (function.items.size() != 1 || function.items.item(0).as_length_unit() != tool::length_unit::percent)
        return false;
    if (function.name != L"width" && function.name != L"height")
        return false;
    out = length::percent(function.items.item(0).as_int(),
                          function.name == L"width" ? percent_basis::width : percent_basis::height);
    return true;
}

} // namespace

tool::value make_length_term(const length& source) {
    return {number_of(source), static_cast<std::uint32_t>(source.unit)};
}

tool::value make_url_term(std::wstring_view url) {
    return {url, tool::value_unit::url};
}

bool is_keyword_term(const tool::value& term, length_keyword keyword) {
    // The unit counts as much as the number: a plain 11 has the number of inherit but is no
    // keyword.
    return term.is_int() && term.unit() == tool::value_unit::keyword && term.as_int() == static_cast<int>(keyword);
}

bool is_none_value(const tool::value& term) {
    return is_keyword_term(term, length_keyword::none);
}

bool is_inherit_value(const tool::value& term) {
    return is_keyword_term(term, length_keyword::inherit);
}

bool is_url_term(const tool::value& term) {
    return term.is_string() && term.unit() == tool::value_unit::url;
}

bool is_color_term(const tool::value& term) {
    return term.is_int() && term.unit() == tool::value_unit::color;
}

tool::string narrow_text(const tool::value& term) {
    return tool::narrow_url(term.to_text());
}

tool::eval::program* program_of(const tool::value& term) {
    // The cast also gives null for a script object of another type.
    return dynamic_cast<tool::eval::program*>(term.as_script_object());
}

length length::calc(tool::eval::program& program) {
    length result(length_unit::calc, 0);
    result.script = &program;
    return result;
}

tool::eval::program* length::program() const {
    // The cast is unchecked, so whoever sets `script` must put nothing but a program there.
    return static_cast<tool::eval::program*>(script.get());
}

bool parse_length_value(length& out, const tool::value& term) {
    // This has to come before the test of units, which would accept none as a keyword length that
    // counts as set.
    if (is_none_value(term)) {
        out = {};
        return true;
    }
    if (term.is_named_map())
        return parse_percent_function(out, *term.as_map());
    if (tool::eval::program* program = program_of(term)) {
        out = length::calc(*program);
        return true;
    }
    // `count` is the last unit that a number alone can express; calc, the next one, needs its
    // program.
    if ((!term.is_int() && !term.is_length()) || term.unit() > static_cast<std::uint32_t>(length_unit::count))
        return false;
    const auto unit = static_cast<length_unit>(term.unit());
    // A number without a unit means pixels, so a bare 12 becomes 12px.
    out = length_of(unit == length_unit::none ? length_unit::px : unit, term.as_int());
    return true;
}

tool::value length_to_value(const length& source) {
    if (source.is(length_keyword::none))
        return tool::value::make_null();
    // Number and unit cannot carry a program, so calc() shares the undefined answer of an unset
    // length.
    if (!source.is_set() || source.is_calc())
        return {};
    return tool::value::make_length(number_of(source), static_cast<tool::length_unit>(source.unit));
}

} // namespace css
