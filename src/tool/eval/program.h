#pragma once

#include "tool/eval/script_object.h"
#include "tool/hash_map.h"

#include <algorithm>
#include <cstring>

namespace tool::eval {

/// An instruction is its opcode and the 32-bit operands named here. Results go to the accumulator; an operator with
/// two operands pops its left one and finds its right one in the accumulator.
enum class opcode : std::uint8_t {
    line = 0, ///< line
    push = 1,
    pop = 2,
    add = 3,
    subtract = 4,
    multiply = 5,
    divide = 6,
    modulo = 7,
    power = 8,
    negate = 9,
    logical_not = 10,
    load_literal = 11, ///< index in `program::constants`
    load_true = 12,
    load_false = 13,
    load_undefined = 14,
    load_cancel = 15,
    load_global = 16,
    load_self = 17,
    get_constant = 18,  ///< name
    get_attribute = 19, ///< name
    set_attribute = 20, ///< name
    get_property = 21,  ///< name
    set_property = 22,  ///< name
    get_local = 23,     ///< `local_address`
    set_local = 24,     ///< `local_address`
    call = 25,          ///< name, number of stacked values (the receiver and the arguments)
    leave = 26,
    enumerate = 27,
    jump_if_false = 28, ///< position
    jump_if_true = 29,  ///< position
    jump = 30,          ///< position
    less = 31,
    less_or_equal = 32,
    greater = 33,
    greater_or_equal = 34,
    equal = 35,
    not_equal = 36,
    bit_or = 37,
    bit_and = 38,
    enter = 39,         ///< number of locals
    load_function = 40, ///< position of its `enter`
    get_style = 41,     ///< name
    set_style = 42,     ///< name
};
constexpr opcode last_opcode = opcode::set_style;

constexpr int operand_size = sizeof(std::int32_t);

/// Where a variable is: in this slot of the function so many definitions outward. Fits an operand.
struct local_address {
    std::uint16_t slot;
    std::uint16_t distance;
};

/// A function is an int with this unit, holding the position of its `enter` instruction.
constexpr std::uint32_t function_unit = 0xFFFF;

/// A compiled script. It never changes once compiled and refers to nothing outside itself, so threads can share it.
/// It is a script object only so that a value can hold it.
class program final : public script_object {
public:
    bool truth() const override { return true; }

    int operand_at(int position) const {
        std::int32_t operand;
        std::memcpy(&operand, &bytecode[position], operand_size);
        return operand;
    }

    /// Whether `candidate` is a function of this program. Hosts and other scripts can make look-alikes.
    bool has_function(const value& candidate) const {
        return candidate.is_int() && candidate.unit() == function_unit &&
               std::ranges::binary_search(function_starts, candidate.as_int());
    }

    byte_array bytecode;
    value_array constants;
    /// The URL of the resource whose text this is, where that is not the text of the document that holds the program;
    /// empty for the document's own. What the program may reach is judged by where its text came from.
    string source;
    /// What name operands index.
    watom_table names;
    /// Ascending.
    int_array function_starts;

    /// A variable that a function reaches in a function around it, by the position of the operand that addresses it.
    struct outer_variable {
        int operand_position;
        int name;
    };
    /// Ascending by position.
    array<outer_variable> outer_variables;

    /// The name of the variable that the operand at `position` reaches outside its function; empty if none.
    wrange outer_variable_name(int position) const {
        const auto found = std::ranges::lower_bound(outer_variables, position, {}, &outer_variable::operand_position);
        return found != outer_variables.end() && found->operand_position == position ? wrange(names[found->name])
                                                                                     : wrange();
    }

    /// Whether `other` does what this does: the same code, constants and names, from the same source. A text that is
    /// compiled again gives such a program.
    bool same_code(const program& other) const {
        const auto same_constant = [](const value& a, const value& b) { return a == b && a.unit() == b.unit(); };
        const auto same_outer = [](const outer_variable& a, const outer_variable& b) {
            return a.operand_position == b.operand_position && a.name == b.name;
        };
        return this == &other ||
               (bytecode == other.bytecode && source == other.source && function_starts == other.function_starts &&
                std::ranges::equal(constants, other.constants, same_constant) &&
                std::ranges::equal(names, other.names) &&
                std::ranges::equal(outer_variables, other.outer_variables, same_outer));
    }
};

} // namespace tool::eval
