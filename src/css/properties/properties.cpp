/*
 * Routes reads, writes and resets of a style, by property name, to the function in that property's
 * table row. Where the row has none, a write or reset does nothing and a read gives empty text.
 */
#include "css/properties/properties.h"

#include "css/properties/property.h"

namespace css {

name_reading name_reading_of(std::string_view name) {
    return property_by_name(name).names;
}

void apply_declaration(view::document& document, std::string_view base_url, dom::style& style, std::string_view name,
                       term_list terms, std::string_view source) {
    const auto apply = property_by_name(name).apply;
    // Empty terms stop here, because a reader may take first() without asking for the size.
    if (apply && !terms.empty())
        apply(style, {document, base_url, terms, source});
}

tool::ustring property_to_text(const dom::style& style, std::string_view name) {
    if (name.starts_with('-'))
        return style.attribute_declarations.get(html::attribute_atom(name));
    const auto to_text = property_by_name(name).to_text;
    return to_text ? to_text(style) : tool::ustring();
}

tool::value get_style_property(const dom::style& style, std::string_view name) {
    if (name.empty())
        return {};
    const auto to_value = property_by_name(name).to_value;
    // Without a typed form the text stands in: z-index, for one, comes back as text.
    return to_value ? to_value(style) : tool::value(property_to_text(style, name));
}

void reset_declared_property(dom::style& style, std::string_view name) {
    if (const auto reset = property_by_name(name).reset)
        reset(style);
}

dom::style& important_record(dom::style& declared) {
    if (!declared.important)
        declared.important = tool::make_handle<dom::style>();
    return *declared.important;
}

} // namespace css
