/*
 * Reads and writes lengths that elements hold as attribute text, clamping absolute sizes on
 * reading but not on writing.
 */
#include "richtext/document/size_attributes.h"

namespace richtext {

css::length length_attribute(const element& holder, html::attr name) {
    css::length length;
    if (const tool::ustring* text = holder.attributes().find(name))
        css::parse_length_wtext(length, *text);
    // With an attribute of -5 pixels the caller gets 0, and above max_length_pixels it gets that
    // maximum; the attribute's text stays as it was.
    if (const int pixels = length.absolute_pixels(); pixels < 0 || pixels > max_length_pixels)
        return css::length::px(std::clamp(pixels, 0, max_length_pixels));
    return length;
}

bool take_length_attribute(const element& holder, html::attr name, css::length& field) {
    const css::length length = length_attribute(holder, name);
    if (length.is_set())
        field = length;
    return length.is_set();
}

void set_length_attribute(element& holder, html::attr name, const css::length& length) {
    if (length.is_set())
        holder.set_attribute(name, css::length_to_text(length));
    else
        holder.remove_attribute(name);
}

} // namespace richtext
