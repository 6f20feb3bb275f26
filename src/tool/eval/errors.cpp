#include "tool/eval/errors.h"

#include "tool/format.h"

namespace tool::eval {
namespace {

const char* pattern_of(parse_fault fault) {
    switch (fault) {
    case parse_fault::unknown_character: return "unknown character with code 0x%S";
    case parse_fault::unexpected_token: return "unexpected token '%S'";
    case parse_fault::required_token: return "got '%S' but required %S";
    case parse_fault::not_assignable: return "is not an l-value";
    case parse_fault::unknown_variable: return "unknown variable '%S'";
    case parse_fault::too_complex: return "script is too complex";
    }
    return "";
}

const char* pattern_of(runtime_fault fault) {
    switch (fault) {
    case runtime_fault::not_a_number: return "is not a number";
    case runtime_fault::attribute_not_written: return "attribute '%S' not found or is read only";
    case runtime_fault::attribute_not_found: return "attribute '%S' not found";
    case runtime_fault::state_not_written: return "state flag '%S' not found or is read only";
    case runtime_fault::state_not_found: return "state flag '%S' not found";
    case runtime_fault::function_not_found: return "function '%S' not found";
    case runtime_fault::bad_length_unit: return "bad length unit value";
    case runtime_fault::not_enumerable: return "left side is not enumerable";
    case runtime_fault::not_a_function: return "is not a function";
    case runtime_fault::constant_not_found: return "constant '%S' not found";
    case runtime_fault::calls_too_deep: return "calls are nested too deeply";
    case runtime_fault::too_many_steps: return "script takes too many steps";
    case runtime_fault::text_too_long: return "string is too long";
    case runtime_fault::too_much_memory: return "script holds too much memory";
    case runtime_fault::unknown_variable: return "unknown variable '%S'";
    }
    return "";
}

string format_message(const char* pattern, ...) {
    char message[1023];
    std::va_list arguments;
    va_start(arguments, pattern);
    format_narrow(message, sizeof message, pattern, arguments);
    va_end(arguments);
    return message;
}

} // namespace

parse_error::parse_error(parse_fault fault, int at_line, wrange quoted, wrange required)
    : code(fault), message(format_message(pattern_of(fault), ustring(quoted).c_str(), ustring(required).c_str())),
      line(at_line) {}

runtime_error::runtime_error(runtime_fault fault, int at_line, wrange name)
    : code(fault), message(format_message(pattern_of(fault), ustring(name).c_str())), line(at_line) {}

} // namespace tool::eval
