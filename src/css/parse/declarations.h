#pragma once

#include <string_view>

namespace dom {
class style;
}
namespace view {
class document;
}

namespace css {

/// Reads the declarations of a style attribute into `style`.
void parse_declaration_text(dom::style& style, std::wstring_view text, view::document& document);

/// Reads the value of one property into `style`. False when the text is no value.
bool parse_inline_style(view::document& document, dom::style& style, std::string_view property,
                        std::wstring_view value);

} // namespace css
