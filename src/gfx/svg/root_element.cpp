/*
 * Finds the size a document gives itself without drawing it. find_root_element() scans no further
 * than the svg element's start tag and gives up at whatever may not stand before it.
 * drawing_size() turns the lengths found into whole pixels, with defaults for those missing.
 */
#include "gfx/svg/root_element.h"

#include "gfx/image/bitmap.h"
#include "gfx/svg/markup_scanner.h"
#include "gfx/svg/numbers.h"

#include <cmath>

namespace agg_svg {
namespace {

using token = markup_scanner::token;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_declaration(std::string_view tag_name) {
    return tag_name.starts_with('?') || tag_name.starts_with('!');
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f") == std::string_view::npos;
}

/// A length in pixels: a number that is not negative, alone or followed by "px", at most the longest bitmap side.
std::optional<double> pixels(std::string_view value) {
    value = trimmed(value);
    const std::optional<double> number = parse_number(value);
    // What follows the number decides: "12px" leaves "px" and passes, while "50%" and "2em" are
    // refused.
    if (!number || !(value.empty() || value == "px") || !(*number >= 0))
        return std::nullopt;
    return std::min(*number, double{gfx::max_bitmap_side});
}

int whole_pixels(std::optional<double> length, int fallback) {
    // The bound of 0.5 keeps the rounded result from being 0: 0.5 becomes 1, and 0.4 gives the
    // fallback.
    if (!length || !(*length >= 0.5))
        return fallback;
    return static_cast<int>(std::lround(*length));
}

} // namespace

std::optional<root_element> find_root_element(std::string_view document) {
    // Left in place, the mark would come as text that is not blank and end the search.
    skip_prefix(document, byte_order_mark);
    markup_scanner scanner(document);
    bool in_declaration = false;
    for (;;) {
        switch (scanner.next()) {
        case token::text:
            if (!is_blank(scanner.value()))
                return std::nullopt;
            break;
        case token::comment: break;
        // The svg element's attributes are read in a loop of their own below, so one that arrives
        // here is accepted only within a declaration.
        case token::attribute:
            if (!in_declaration)
                return std::nullopt;
            break;
        case token::head_end:
            if (!in_declaration)
                return std::nullopt;
            in_declaration = false;
            break;
        case token::tag_start: {
            in_declaration = is_declaration(scanner.tag_name());
            if (in_declaration)
                break;
            if (scanner.tag_name() != "svg")
                return std::nullopt;
            root_element root;
            // Stops at the first token that is no attribute, be it the tag's end or an error, and
            // keeps what was read until then. A length that pixels() refuses stays unset.
            for (token next; (next = scanner.next()) == token::attribute;) {
                if (scanner.attribute_name() == "width")
                    root.width = pixels(scanner.value());
                else if (scanner.attribute_name() == "height")
                    root.height = pixels(scanner.value());
            }
            return root;
        }
        default: return std::nullopt;
        }
    }
}

gfx::size drawing_size(const std::optional<root_element>& root) {
    if (!root)
        return default_drawing_size;
    return {whole_pixels(root->width, default_drawing_size.width),
            whole_pixels(root->height, default_drawing_size.height)};
}

} // namespace agg_svg
