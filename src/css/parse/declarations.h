#pragma once

#include <string_view>

#include "tool/string.h"

namespace dom {
class style;
}
namespace view {
class document;
}

namespace css {

class lexer;

/// Reads declarations into `style` up to the block's '}' or the end of the text. Bad ones are reported and skipped.
/// The lexer's source name is the URL of the text.
void parse_declaration_block(lexer& source, view::document& document, dom::style& style);

/// Moves past the '}' that closes the next block, or the `open_blocks` blocks that the position is in.
void skip_block(lexer& source, int open_blocks);

/// Reads the declarations of a style attribute into `style`. `source` is where the attribute's text came from, as
/// `dom::element::markup_source` gives it.
void parse_declaration_text(dom::style& style, std::wstring_view text, view::document& document,
                            const tool::string& source = {});

/// Reads the value of one property into `style`. False when the text is no value. `source` is the URL of the code
/// that declares it, where that is of another origin than the document (`view::foreign_source`).
bool parse_inline_style(view::document& document, dom::style& style, std::string_view property, std::wstring_view value,
                        const tool::string& source = {});

} // namespace css
