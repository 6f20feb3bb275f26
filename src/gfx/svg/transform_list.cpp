/*
 * Parses a transform list and applies each item to the target as soon as it is read. The
 * `string_view` passed by reference is the cursor: each reader removes what it consumes, so name,
 * arguments and separators have to be read in that order. Items are looked up in a table by name
 * and argument count. A fault throws and leaves the earlier items applied.
 */
#include "gfx/svg/transform_list.h"

#include "gfx/svg/numbers.h"

#include <array>
#include <span>

namespace agg_svg {
namespace {

using target_type = gfx::transform_operations;
using arguments = std::span<const double>;

constexpr std::size_t max_arguments = 6;

/// A transform with one particular number of arguments.
struct item_form {
    std::string_view name;
    std::size_t argument_count;
    void (*apply)(target_type& target, arguments n);
};

// Optional arguments are separate rows: "scale(2)" scales both axes by 2, and "translate(5)" moves
// by 5 and 0.
constexpr item_form item_forms[] = {
    {"matrix", 6, [](target_type& target, arguments n) { target.apply_matrix(n[0], n[1], n[2], n[3], n[4], n[5]); }},
    {"translate", 1, [](target_type& target, arguments n) { target.translate(n[0], 0); }},
    {"translate", 2, [](target_type& target, arguments n) { target.translate(n[0], n[1]); }},
    {"scale", 1, [](target_type& target, arguments n) { target.scale(n[0], n[0]); }},
    {"scale", 2, [](target_type& target, arguments n) { target.scale(n[0], n[1]); }},
    {"rotate", 1, [](target_type& target, arguments n) { target.rotate(to_radians(n[0])); }},
    {"rotate", 3, [](target_type& target, arguments n) { target.rotate_about(to_radians(n[0]), n[1], n[2]); }},
    {"skewX", 1, [](target_type& target, arguments n) { target.skew_x(to_radians(n[0])); }},
    {"skewY", 1, [](target_type& target, arguments n) { target.skew_y(to_radians(n[0])); }},
};

/// Reads up to and including the opening parenthesis.
std::string_view read_item_name(std::string_view& list) {
    // Without a parenthesis `find` gives `npos`, so the name takes all that is left and the check
    // below throws on the empty rest.
    const std::string_view name = list.substr(0, list.find('('));
    list.remove_prefix(name.size());
    if (!skip_prefix(list, "("))
        throw parse_exception();
    return trimmed(name);
}

/// Reads up to and including the closing parenthesis.
arguments read_arguments(std::string_view& list, std::array<double, max_arguments>& numbers) {
    skip_space(list);
    numbers[0] = read_number(list);
    for (std::size_t count = 1;; ++count) {
        skip_space(list);
        if (skip_prefix(list, ")"))
            return {numbers.data(), count};
        // Checked before the write, so a seventh number throws instead of landing past the array's
        // end.
        if (count == max_arguments)
            throw parse_exception();
        numbers[count] = read_listed_number(list);
    }
}

void apply_item(target_type& target, std::string_view& list) {
    // `given` is a view into this array, which therefore has to outlive the call to `apply`.
    std::array<double, max_arguments> numbers{};
    const std::string_view name = read_item_name(list);
    const arguments given = read_arguments(list, numbers);
    for (const item_form& form : item_forms) {
        if (form.name == name && form.argument_count == given.size())
            return form.apply(target, given);
    }
    // A known name with an unsupported count ends here too, such as "rotate(1, 2)".
    throw parse_exception();
}

} // namespace

void apply_transform_list(gfx::transform_operations& target, std::string_view list) {
    list = trimmed(list);
    if (list.empty())
        return;
    apply_item(target, list);
    while (!list.empty()) {
        // The list was trimmed at the start, so it is empty after its last item. Anything that
        // still follows, even a lone comma, has to lead to another item or it is a fault.
        skip_separators(list);
        apply_item(target, list);
    }
}

} // namespace agg_svg
