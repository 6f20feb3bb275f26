#pragma once

// What the property table holds for each property, and the templates that make its rows from the fields of a style.

#include <string_view>
#include <type_traits>

#include "css/properties/declaration.h"
#include "css/properties/property_id.h"

namespace css {

/// An operation that a property lacks is null.
struct property {
    std::string_view name;
    void (*apply)(dom::style&, const declaration&) = nullptr;
    void (*reset)(dom::style&) = nullptr;
    tool::ustring (*to_text)(const dom::style&) = nullptr;
    tool::value (*to_value)(const dom::style&) = nullptr;
    name_reading names = name_reading::colors_and_lengths;

    constexpr property with(name_reading reading) const { return {name, apply, reset, to_text, to_value, reading}; }
};

/// The row of a name in any letter case; for an unknown name, one without operations.
const property& property_by_name(std::string_view name);

/// A field of a style record, named by the members that lead to it.
template <auto... Path>
struct field {
    /// A member of this field.
    template <auto Member>
    using at = field<Path..., Member>;

    static auto& of(auto& style) { return (style.*....*Path); }
};

template <class... Fields>
void unset_fields(dom::style& style) {
    ((Fields::of(style) = Fields::of(dom::unresolved_style())), ...);
}

/// A property of one field. `Read` fills it from the whole declaration or from the first term; `ToText` and `ToValue`,
/// where given, read it back.
template <class Field, auto Read, auto ToText = nullptr, auto ToValue = nullptr>
constexpr property field_property(std::string_view name) {
    property row{name, nullptr, unset_fields<Field>};
    row.apply = [](dom::style& style, const declaration& source) {
        if constexpr (std::is_invocable_v<decltype(Read), decltype(Field::of(style)), const declaration&>)
            Read(Field::of(style), source);
        else
            Read(Field::of(style), source.first());
    };
    if constexpr (!std::is_null_pointer_v<decltype(ToText)>)
        row.to_text = [](const dom::style& style) { return ToText(Field::of(style)); };
    if constexpr (!std::is_null_pointer_v<decltype(ToValue)>)
        row.to_value = [](const dom::style& style) { return ToValue(Field::of(style)); };
    return row;
}

} // namespace css
