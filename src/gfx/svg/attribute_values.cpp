#include "gfx/svg/attribute_values.h"

#include "css/values/color.h"
#include "gfx/color.h"
#include "gfx/svg/keywords.h"
#include "gfx/svg/numbers.h"
#include "tool/token_splitter.h"

namespace agg_svg {

double read_length(std::string_view value) {
    return read_number(value);
}

double read_unit_value(std::string_view value) {
    return std::clamp(read_number(value), 0.0, 1.0);
}

double read_stop_offset(std::string_view value) {
    // An empty offset stands where a missing one does, at 0, so that the drawing goes on.
    if (value.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return 0;
    const double divisor = value.ends_with('%') ? 100 : 1;
    return read_number(value) / divisor;
}

gfx::vector_color read_color(std::string_view value) {
    const css::color color = css::parse_color(value);
    if (color == css::color_unset)
        throw parse_exception();
    if (color == css::color_transparent)
        return {0, 0, 0, 0};
    const css::color rgb = css::is_system_color(color) ? gfx::resolve_color(color) : color;
    return {css::red_of(rgb), css::green_of(rgb), css::blue_of(rgb)};
}

paint read_paint(std::string_view value) {
    if (value == "none")
        return {paint_kind::none};
    if (value == "currentColor")
        return {paint_kind::current_color};
    if (value.ends_with(')') && skip_prefix(value, "url(#")) {
        value.remove_suffix(1);
        return {.kind = paint_kind::gradient, .gradient_id = std::make_shared<const std::string>(value)};
    }
    return {paint_kind::color, read_color(value)};
}

int read_keyword(std::string_view value) {
    if (const auto number = find_keyword(value))
        return *number;
    throw parse_exception();
}

double read_miter_limit(std::string_view value) {
    const double limit = read_number(value);
    if (limit < 1)
        throw render_logic_exception();
    return limit;
}

view_box read_view_box(std::string_view value) {
    return {{read_listed_number(value), read_listed_number(value)},
            {read_listed_number(value), read_listed_number(value)}};
}

gfx::viewport_fit read_aspect_ratio(std::string_view value) {
    tool::token_splitter words(value, space_characters);
    std::string_view alignment;
    words.next(alignment);
    gfx::viewport_fit fit{alignment == "none" ? gfx::viewport_alignment::none
                                              : gfx::viewport_alignment{read_keyword(alignment)}};
    for (const std::string_view word : words) {
        if (!word.empty())
            fit.slice = read_keyword(word) != 0;
    }
    return fit;
}

std::optional<declaration> read_declaration(std::string_view text) {
    skip_space(text);
    if (text.empty())
        return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon >= text.size() - 1)
        throw parse_exception();
    return declaration{text.substr(0, colon), trimmed(text.substr(colon + 1))};
}

} // namespace agg_svg
