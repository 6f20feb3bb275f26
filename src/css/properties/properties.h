#pragma once

#include <string_view>

#include "css/properties/property_id.h"
#include "css/values/terms.h"
#include "tool/string.h"
#include "tool/value.h"

namespace dom {
class style;
}
namespace view {
class document;
}

// The properties of a style record by name, in any letter case. Unknown names change nothing and read as empty.

namespace css {

/// How the names in a value of this property are to be read.
name_reading name_reading_of(std::string_view name);

/// Stores one declaration. Images and cursors are loaded through `document`, their URLs joined with `base_url`.
/// `source` is the URL of the declaring text when it is of another origin than the document (`view::foreign_source`):
/// what the value names is asked for as that resource's, and the URLs and behaviours that the style keeps carry it.
void apply_declaration(view::document& document, std::string_view base_url, dom::style& style, std::string_view name,
                       term_list terms, std::string_view source = {});

/// Empty for shorthands and for the few properties that have no text form. A name that begins with '-' reads the
/// record's attribute declaration of that name.
tool::ustring property_to_text(const dom::style& style, std::string_view name);

/// A typed value for most lengths, for single colours and for opacity; else the text. Undefined for an empty name.
tool::value get_style_property(const dom::style& style, std::string_view name);

/// Unsets a property, or the members of a shorthand.
void reset_declared_property(dom::style& style, std::string_view name);

/// The record for the !important declarations of `declared`, made on first need.
dom::style& important_record(dom::style& declared);

} // namespace css
