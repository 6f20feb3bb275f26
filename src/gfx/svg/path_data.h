#pragma once

#include "gfx/svg/vector_path.h"

#include <string_view>

namespace agg_svg {

/// Splits path data into command letters and numbers.
class path_tokenizer {
public:
    explicit path_tokenizer(std::string_view data) : rest_(data) {}

    /// Moves to the next command, which is the last one again when a number follows; false at the end of the data.
    bool next_command();

    /// The command's letter, or 0 before the first.
    char command() const { return command_; }
    /// Whether the command stands without a letter of its own.
    bool is_repeated() const { return repeated_; }

    double next_number();
    gfx::real_point next_point();
    bool next_flag();

private:
    std::string_view rest_;
    char command_ = 0;
    bool repeated_ = false;
};

/// Reads path data, the value of "d", into an empty path.
class path_builder {
public:
    explicit path_builder(gfx::vector_path& path) : path_(path) {}

    /// Throws `parse_exception` at the first fault; the path keeps the commands before it.
    void build(path_tokenizer tokens);

private:
    void add_command(path_tokenizer& tokens);
    void add_curve(path_tokenizer& tokens);
    void add_arc(path_tokenizer& tokens);

    gfx::vector_path& path_;
};

/// Adds lines through a list of coordinate pairs. Throws `parse_exception` at a missing coordinate; the path keeps the
/// points before it.
void add_points(gfx::vector_path& path, std::string_view list);

} // namespace agg_svg
