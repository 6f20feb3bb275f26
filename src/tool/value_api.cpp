/*
 * Wraps tool::value in free functions that report through value_result. Pointers are checked
 * first, the stored type next where it matters, and the target or out parameter is written last,
 * so an early return leaves the caller's data as it was. value_init has to come first on raw
 * memory, because the other functions work on an existing value.
 */
#include "tool/value_api.h"

#include "tool/xjson.h"

#include <cstdlib>

namespace api {

using tool::value;

value_result value_init(value* target) {
    if (!target)
        return value_result::null_argument;
    // Starts a lifetime without ending an earlier one, so on a live value this would skip the
    // release of what it holds.
    std::construct_at(target);
    return value_result::ok;
}

value_result value_clear(value* target) {
    if (!target)
        return value_result::null_argument;
    target->clear();
    return value_result::ok;
}

value_result value_copy(value* target, const value* source) {
    if (!target || !source)
        return value_result::null_argument;
    *target = *source;
    return value_result::ok;
}

value_result value_get_string(const value* source, const wchar_t** characters, unsigned* length) {
    if (!source || !characters)
        return value_result::null_argument;
    if (!source->is_string() && !source->is_named_map())
        return value_result::wrong_type;
    // A source that is not a string must be a named map by now, which is what makes the as_map
    // call valid.
    const tool::wrange text = source->is_string() ? source->as_text() : source->as_map()->name.view();
    *characters = text.data();
    if (length)
        *length = static_cast<unsigned>(text.size());
    return value_result::ok;
}

value_result value_get_int(const value* source, int* number) {
    if (!source || !number)
        return value_result::null_argument;
    if (!source->is_bool() && !source->is_int())
        return value_result::wrong_type;
    *number = source->as_int();
    return value_result::ok;
}

value_result value_set_string(value* target, const wchar_t* characters, unsigned count, std::uint32_t unit) {
    // A null pointer with a count of 0 passes and gives an empty string.
    if (!target || (!characters && count > 0))
        return value_result::null_argument;
    *target = value(tool::wrange(characters, count), unit);
    return value_result::ok;
}

value_result value_set_int(value* target, int number, tool::value_type type, std::uint32_t unit) {
    if (!target)
        return value_result::null_argument;
    // The type decides how `unit` is read: a length takes it as its length_unit. For a boolean,
    // any non-zero number becomes true.
    switch (type) {
    case tool::value_type::boolean: *target = value(number != 0, unit); break;
    case tool::value_type::integer: *target = value(number, unit); break;
    case tool::value_type::length: *target = value::make_length(number, static_cast<tool::length_unit>(unit)); break;
    default: return value_result::wrong_type;
    }
    return value_result::ok;
}

value_result value_element_count(const value* source, int* count) {
    if (!source || !count)
        return value_result::null_argument;
    if (!source->is_container())
        return value_result::wrong_type;
    *count = source->item_count();
    return value_result::ok;
}

// The absolute value of INT_MIN does not fit an int, so that index gives an undefined value
// without a lookup; -3 reads item_at(3).
value_result value_nth_element(const value* source, int index, value* item) {
    if (!source || !item)
        return value_result::null_argument;
    if (!source->is_container())
        return value_result::wrong_type;
    *item = index == INT_MIN ? value() : source->item_at(std::abs(index));
    return value_result::ok;
}

value_result value_to_string(value* target, value_text_mode mode) {
    if (!target)
        return value_result::null_argument;
    // The new text is made in full from the old value before the assignment replaces it. An
    // unknown mode still reports ok.
    switch (mode) {
    case value_text_mode::plain: *target = target->to_text(); break;
    case value_text_mode::value_text: *target = tool::xjson::to_text(*target); break;
    case value_text_mode::map_body: *target = tool::xjson::to_text(*target, true); break;
    default: *target = tool::ustring();
    }
    return value_result::ok;
}

} // namespace api
