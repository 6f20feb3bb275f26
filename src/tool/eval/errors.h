#pragma once

#include "tool/string.h"

namespace tool::eval {

enum class parse_fault {
    unknown_character = 0,
    unexpected_token = 1,
    required_token = 2,
    not_assignable = 3,
    unknown_variable = 5,
    too_complex = 6,
};

enum class runtime_fault {
    not_a_number = 1,
    attribute_not_written = 2,
    attribute_not_found = 3,
    state_not_written = 4,
    state_not_found = 5,
    function_not_found = 6,
    bad_length_unit = 7,
    not_enumerable = 9,
    not_a_function = 10,
    constant_not_found = 11,
    calls_too_deep = 12,
    too_many_steps = 13,
    text_too_long = 14,
    unknown_variable = 15,
    too_much_memory = 16,
};

/// Ends a compilation. Lines count from 0 at the start of the script.
struct parse_error {
    /// `quoted` and `required` fill the gaps in the fault's message.
    parse_error(parse_fault fault, int at_line, wrange quoted = {}, wrange required = {});

    parse_fault code;
    string message;
    int line;
};

/// Ends a run.
struct runtime_error {
    runtime_error(runtime_fault fault, int at_line, wrange name = {});

    runtime_fault code;
    string message;
    int line;
};

} // namespace tool::eval
