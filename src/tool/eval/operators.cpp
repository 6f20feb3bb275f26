/*
 * Works out the script operators. `vm::apply` picks a method by opcode, and the arithmetic methods
 * test the operand types in a fixed order, so the first match decides how both operands are read
 * and what type results. Lengths mostly meet in pixels through `length_pixels`, which asks the
 * global object about em, ex and percent. Comparisons rank their operands with `order`, which
 * `less_than` shares.
 */
#include "tool/eval/vm.h"
#include "tool/numbers.h"

#include <cmath>

// Whole numbers are worked in 64 bits, where no operands can overflow or trap, and then wrap to 32.

namespace tool::eval {
namespace {

/// Pixels per thousandth at the fixed 96 dpi of scripts.
constexpr struct {
    length_unit unit;
    // A length converts as number * numerator / denominator: 12pt is held as 12000, and 12000 * 4
    // / 3000 gives 16. Pixels are held whole, hence 1 / 1.
    int numerator, denominator;
} absolute_units[] = {
    {length_unit::px, 1, 1},      {length_unit::in, 96, 1000}, {length_unit::cm, 96, 2540},
    {length_unit::mm, 96, 25400}, {length_unit::pt, 4, 3000},  {length_unit::pc, 16, 1000},
};

std::int64_t whole(const value& operand) {
    return operand.to_int();
}

value wrapped(std::int64_t number) {
    return static_cast<int>(number);
}

value length_of(std::int64_t number, length_unit unit) {
    return value::make_length(static_cast<int>(number), unit);
}

value pixels(std::int64_t number) {
    return length_of(number, length_unit::px);
}

value shares(std::int64_t number) {
    return length_of(number, length_unit::share);
}

bool is_share(const value& operand) {
    return operand.as_length_unit() == length_unit::share;
}

bool either_is(value_type type, const value& left, const value& right) {
    return left.type() == type || right.type() == type;
}

/// Negative halves round toward zero.
int round_to_int(double number) {
    // 2.5 leaves 0.5 and is cut from 3.5 to 3. A negative number leaves zero or less, so it is
    // only cut: -2.5 gives -2.
    return truncate_to_int(std::fmod(number, 1) >= 0.5 ? number + 1 : number);
}

bool compare_as_text(const value& left, const value& right) {
    // An integer on either side makes the comparison numeric, so a text is then read as a number.
    return either_is(value_type::string, left, right) && !either_is(value_type::integer, left, right);
}

// Partial because a real may be NaN, which is neither below, equal to nor above anything; `<` and
// `==` are then both false.
std::partial_ordering order(const value& left, const value& right) {
    if (either_is(value_type::real, left, right))
        return left.to_double() <=> right.to_double();
    if (compare_as_text(left, right)) {
        const ustring first = left.to_text(), second = right.to_text();
        take_text_steps(std::int64_t{first.length()} + second.length());
        return first <=> second;
    }
    return left.to_int() <=> right.to_int();
}

bool are_equal(const value& left, const value& right) {
    // Types that `order` can rank go there, so 1 and 1.0 are equal; other pairs, such as two
    // objects, use the value's own equality.
    for (const value_type ordered : {value_type::real, value_type::integer, value_type::string})
        if (either_is(ordered, left, right))
            return order(left, right) == 0;
    return left.equals(right);
}

value compare(opcode relation, const value& left, const value& right) {
    // Undefined on either side gives undefined, even for `==`, and `vm::truth` counts that as
    // false.
    if (either_is(value_type::undefined, left, right))
        return {};
    switch (relation) {
    case opcode::less: return order(left, right) < 0;
    case opcode::less_or_equal: return order(left, right) <= 0;
    case opcode::greater: return order(left, right) > 0;
    case opcode::greater_or_equal: return order(left, right) >= 0;
    case opcode::equal: return are_equal(left, right);
    default: return !are_equal(left, right);
    }
}

} // namespace

bool less_than(const value& a, const value& b) {
    return order(a, b) < 0;
}

value vm::apply(opcode code, const value& left, const value& right) const {
    // Arithmetic reads a text as a number, to its end.
    take_text_steps(text_length(left) + text_length(right));
    switch (code) {
    case opcode::add: return add(left, right);
    case opcode::subtract: return subtract(left, right);
    case opcode::multiply: return multiply(left, right);
    case opcode::divide: return divide(left, right);
    case opcode::modulo: return modulo(left, right);
    case opcode::power: return power(left, right);
    case opcode::bit_or: return left.to_int() | right.to_int();
    case opcode::bit_and: return left.to_int() & right.to_int();
    default: return compare(code, left, right);
    }
}

value vm::add(const value& left, const value& right) const {
    // Text comes first, so "1" + 2 is "12". A real is tested before a length, so 1.5 + 10px is a
    // plain real.
    if (either_is(value_type::string, left, right))
        return join(left, right);
    if (either_is(value_type::real, left, right))
        return left.to_double() + right.to_double();
    if (either_is(value_type::length, left, right))
        return add_lengths(left, right, 1);
    if (either_is(value_type::integer, left, right))
        return wrapped(whole(left) + whole(right));
    return join(left, right);
}

value vm::subtract(const value& left, const value& right) const {
    // Lengths come before reals here, the reverse of `add`: 10px - 1.5 stays a length.
    if (either_is(value_type::length, left, right))
        return add_lengths(left, right, -1);
    if (either_is(value_type::real, left, right))
        return left.to_double() - right.to_double();
    require_int(left, right);
    return wrapped(whole(left) - whole(right));
}

value vm::multiply(const value& left, const value& right) const {
    // Only a share on the left keeps its unit: 200 shares * 3 is 600. On the right it reaches the
    // length branch, where a share has no pixels and raises.
    if (is_share(left) && right.is_int())
        return shares(whole(left) * whole(right));
    if (is_share(left) && right.is_float())
        return shares(round_to_int(left.as_int() * right.as_float()));
    if (either_is(value_type::length, left, right)) {
        const auto factor = [&](const value& operand) {
            // Reals keep their fraction, so 10px * 1.5 is 15px; anything else is first brought to
            // whole pixels.
            return operand.is_float() ? operand.as_float() : static_cast<double>(pixels_or_raise(operand));
        };
        return pixels(truncate_to_int(factor(left) * factor(right)));
    }
    if (either_is(value_type::real, left, right))
        return left.to_double() * right.to_double();
    require_int(left, right);
    return wrapped(whole(left) * whole(right));
}

value vm::divide(const value& left, const value& right) const {
    const double divisor = right.to_double();
    if (is_share(left) && (right.is_int() || right.is_float()) && divisor != 0)
        return shares(truncate_to_int(left.as_int() / divisor));
    if (left.is_length()) {
        const auto dividend = static_cast<double>(pixels_or_raise(left));
        return divisor != 0 ? pixels(truncate_to_int(dividend / divisor)) : value();
    }
    if (either_is(value_type::real, left, right))
        return divisor != 0 ? value(left.to_double() / divisor) : value();
    require_int(left, right);
    // In 64 bits -2147483648 / -1 is 2147483648, which then wraps; in 32 bits the division itself
    // would overflow. A zero divisor gives undefined.
    return whole(right) != 0 ? wrapped(whole(left) / whole(right)) : value();
}

value vm::modulo(const value& left, const value& right) const {
    if (left.is_length()) {
        const std::int64_t dividend = pixels_or_raise(left);
        return whole(right) != 0 ? pixels(dividend % whole(right)) : value();
    }
    if (either_is(value_type::real, left, right))
        return right.to_double() != 0 ? value(std::fmod(left.to_double(), right.to_double())) : value();
    require_int(left, right);
    return whole(right) != 0 ? wrapped(whole(left) % whole(right)) : value();
}

value vm::power(const value& left, const value& right) const {
    // Worked in floating point for integers too, so 2 to the power of -1 is 0.5 and is then cut to
    // 0.
    const double result = std::pow(left.to_double(), right.to_double());
    if (either_is(value_type::real, left, right))
        return result;
    require_int(left, right);
    return truncate_to_int(result);
}

value vm::join(const value& left, const value& right) const {
    const ustring head = left.to_text(), tail = right.to_text();
    // Subtracting avoids a sum that could overflow; a joined text of exactly `max_text_length`
    // still passes.
    if (head.length() > max_text_length - tail.length())
        raise(runtime_fault::text_too_long);
    take_text_steps(std::int64_t{head.length()} + tail.length());
    value joined = head + tail;
    hold_text(joined);
    return joined;
}

/// Two shares or two percentages keep their unit; any other pair meets in pixels.
value vm::add_lengths(const value& left, const value& right, int sign) const {
    const length_unit unit = left.as_length_unit();
    if (unit == right.as_length_unit() && (unit == length_unit::share || unit == length_unit::percent))
        return length_of(whole(left) + sign * whole(right), unit);
    return pixels(pixels_or_raise(left) + sign * pixels_or_raise(right));
}

// False means that the operand has no size in pixels, as with a share. Anything but a length
// succeeds: numbers count as pixels, other types as 0.
bool vm::length_pixels(const value& operand, int& pixels) const {
    if (!operand.is_length()) {
        pixels = operand.is_int() || operand.is_float() ? operand.to_int() : 0;
        return true;
    }
    const length_unit unit = operand.as_length_unit();
    for (const auto& absolute : absolute_units) {
        if (unit == absolute.unit) {
            // Multiplying comes first, as 96 / 1000 would be 0 in integers, and 64 bits hold the
            // product.
            pixels = static_cast<int>(std::int64_t{operand.as_int()} * absolute.numerator / absolute.denominator);
            return true;
        }
    }
    const bool is_relative = unit == length_unit::em || unit == length_unit::ex || unit == length_unit::percent;
    return is_relative && global_->length_to_pixels(operand, pixels);
}

// Widened to 64 bits so that `add_lengths` can add or subtract two of them without overflow.
std::int64_t vm::pixels_or_raise(const value& operand) const {
    int pixels = 0;
    if (!length_pixels(operand, pixels))
        raise(runtime_fault::bad_length_unit);
    return pixels;
}

void vm::require_int(const value& left, const value& right) const {
    // One integer is enough: 5 - "3" is 2, but "5" - "3" raises.
    if (!either_is(value_type::integer, left, right))
        raise(runtime_fault::not_a_number);
}

value vm::negate(const value& operand) {
    // Anything but a real comes back as a plain integer, even a length. Negating -2147483648 wraps
    // to the same number.
    return operand.is_float() ? value(-operand.as_float()) : wrapped(-whole(operand));
}

value vm::logical_not(const value& operand) {
    if (operand.is_float())
        return operand.as_float() == 0;
    // An empty text gives true here, though `vm::truth` counts every text as true in a condition.
    if (operand.is_string())
        return operand.as_text().empty();
    return !operand.to_bool();
}

} // namespace tool::eval
