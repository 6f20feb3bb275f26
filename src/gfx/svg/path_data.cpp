/*
 * Turns path data and point lists into calls on a vector path. path_tokenizer keeps the last
 * command letter, so that numbers without a letter repeat it, and path_builder pulls just the
 * arguments a command takes before it asks for the next command. Faulty data ends the reading with
 * an exception.
 */
#include "gfx/svg/path_data.h"

#include "gfx/svg/numbers.h"

namespace agg_svg {
namespace {

constexpr std::string_view command_letters = "MmZzLlHhVvCcSsQqTtAa";

/// An arc's flag is set when its number is greater than this.
constexpr double flag_threshold = 0.1;

// Braces guarantee evaluation from left to right, so x is read before y.
gfx::real_point read_point(std::string_view& text, error_code on_failure) {
    return {read_listed_number(text, on_failure), read_listed_number(text, on_failure)};
}

} // namespace

bool path_tokenizer::next_command() {
    skip_separators(rest_);
    if (rest_.empty())
        return false;
    // Whatever is not a command letter counts as the start of a repeated command's numbers; if it
    // is no number either, the command throws. In "M1 2 3 4" the second round finds the 3 and
    // keeps 'M'.
    repeated_ = command_letters.find(rest_.front()) == std::string_view::npos;
    if (!repeated_) {
        command_ = rest_.front();
        rest_.remove_prefix(1);
    }
    return true;
}

double path_tokenizer::next_number() {
    return read_listed_number(rest_, error_code::missing_path_number);
}

gfx::real_point path_tokenizer::next_point() {
    return read_point(rest_, error_code::missing_path_number);
}

bool path_tokenizer::next_flag() {
    return next_number() > flag_threshold;
}

void path_builder::build(path_tokenizer tokens) {
    while (tokens.next_command())
        add_command(tokens);
}

void path_builder::add_command(path_tokenizer& tokens) {
    switch (tokens.command()) {
    // Further pairs after a move draw lines: "M1 2 3 4" moves to (1, 2) and draws to (3, 4).
    case 'M': return tokens.is_repeated() ? path_.line_to(tokens.next_point()) : path_.move_to(tokens.next_point());
    case 'm': return tokens.is_repeated() ? path_.line_rel(tokens.next_point()) : path_.move_rel(tokens.next_point());
    case 'L': return path_.line_to(tokens.next_point());
    case 'l': return path_.line_rel(tokens.next_point());
    case 'H': return path_.hline_to(tokens.next_number());
    case 'h': return path_.hline_rel(tokens.next_number());
    case 'V': return path_.vline_to(tokens.next_number());
    case 'v': return path_.vline_rel(tokens.next_number());
    case 'T': return path_.smooth_quad_to(tokens.next_point());
    case 't': return path_.smooth_quad_rel(tokens.next_point());
    case 'Q':
    case 'q':
    case 'S':
    case 's':
    case 'C':
    case 'c': return add_curve(tokens);
    case 'A':
    case 'a': return add_arc(tokens);
    case 'Z':
    case 'z':
        // Closing reads no numbers, so repeating it at a stray number would never get past that
        // number.
        if (tokens.is_repeated())
            throw parse_exception();
        return path_.close_polygon();
    // Reached when the data begins without a letter, as the command is then still 0.
    default: throw parse_exception();
    }
}

void path_builder::add_curve(path_tokenizer& tokens) {
    // Both points are read into locals, because the order in which a call's arguments are
    // evaluated is not fixed.
    const gfx::real_point first = tokens.next_point();
    const gfx::real_point second = tokens.next_point();
    switch (tokens.command()) {
    case 'Q': return path_.quad_to(first, second);
    case 'q': return path_.quad_rel(first, second);
    case 'S': return path_.smooth_cubic_to(first, second);
    case 's': return path_.smooth_cubic_rel(first, second);
    case 'C': return path_.cubic_to(first, second, tokens.next_point());
    default: return path_.cubic_rel(first, second, tokens.next_point());
    }
}

void path_builder::add_arc(path_tokenizer& tokens) {
    const gfx::arc_shape shape{tokens.next_number(), tokens.next_number(), to_radians(tokens.next_number()),
                               tokens.next_flag(), tokens.next_flag()};
    if (tokens.command() == 'A')
        path_.arc_to(shape, tokens.next_point());
    else
        path_.arc_rel(shape, tokens.next_point());
}

void add_points(gfx::vector_path& path, std::string_view list) {
    skip_space(list);
    if (list.empty())
        return;
    // The list must end with its last number: anything after it, even white space, counts as the
    // start of another pair.
    path.move_to(read_point(list, error_code::missing_point_coordinate));
    while (!list.empty())
        path.line_to(read_point(list, error_code::missing_point_coordinate));
}

} // namespace agg_svg
