#include "tool/eval/length_text.h"
#include "tool/eval/vm.h"

namespace tool::eval {
namespace {

using argument_list = std::span<const value>;

value to_length(argument_list arguments) {
    const value first = item_or_zero(arguments, 0);
    return first.is_string() ? script_parse_length(first.as_text())
                             : value::make_length(first.to_int(), length_unit::px);
}

value to_integer(argument_list arguments) {
    return item_or_zero(arguments, 0).to_int();
}

value to_float(argument_list arguments) {
    return item_or_zero(arguments, 0).to_double();
}

value least(argument_list arguments) {
    return arguments.empty() ? value() : *std::ranges::min_element(arguments, less_than);
}

value greatest(argument_list arguments) {
    return arguments.empty() ? value() : *std::ranges::max_element(arguments, less_than);
}

/// limit(v, low) or limit(v, low, high). Where the bounds cross, the lower one wins.
value limit(argument_list arguments) {
    if (arguments.size() != 2 && arguments.size() != 3)
        return {};
    const value& capped = arguments.size() == 3 && less_than(arguments[2], arguments[0]) ? arguments[2] : arguments[0];
    return less_than(capped, arguments[1]) ? arguments[1] : capped;
}

constexpr std::pair<wrange, value (*)(argument_list)> builtins[] = {
    {L"length", to_length}, {L"int", to_integer}, {L"float", to_float},
    {L"min", least},        {L"max", greatest},   {L"limit", limit},
};

bool call_builtin(wrange name, argument_list arguments, value& result) {
    for (const auto& [builtin_name, function] : builtins) {
        if (name == builtin_name) {
            result = function(arguments);
            return true;
        }
    }
    return false;
}

bool call_string_method(wrange name, const ustring& text, value& result) {
    if (name == L"toUpper")
        result = text.upper_cased();
    else if (name == L"toLower")
        result = text.lower_cased();
    else
        return false;
    return true;
}

} // namespace

bool vm::call_native(wrange name, const value& receiver, argument_list arguments, value& result) {
    if (receiver.is_string())
        return call_string_method(name, receiver.copy_ustring(), result);
    script_object* object = object_of(receiver);
    if (object == global_ && call_builtin(name, arguments, result))
        return true;
    if (object)
        take_steps(object_operation_steps);
    return object && object->call(name, arguments, result);
}

} // namespace tool::eval
