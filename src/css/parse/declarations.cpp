/*
 * Reads CSS declarations from a lexer and applies them to a style. parse_declaration_block is the
 * main loop: it takes a name and a colon, lets parse_declaration choose a reader by the form of
 * the name, and reports what fails. The value itself is read by a term_reader on the same lexer,
 * so the loop goes on where the reader stopped. Text that is not part of a style sheet enters
 * through parse_declaration_text, for whole declarations, or parse_inline_style, for a single
 * value.
 */
#include "css/parse/declarations.h"

#include "css/parse/term_reader.h"
#include "css/properties/properties.h"
#include "platform/debug_output.h"
#include "view/document.h"

namespace css {

namespace {

bool parse_declaration_value(lexer& source, view::document& document, dom::style& style, std::string_view name) {
    const auto value = term_reader(source, document.style_sheet()).read_value_terms(name_reading_of(name));
    if (value) {
        // An important value goes into a record of its own within the style, apart from the
        // ordinary declarations. When no value can be read, neither is touched.
        dom::style& target = value->important ? important_record(style) : style;
        apply_declaration(document, source.source_name(), target, name, value->terms, source.code_source());
    }
    return value.has_value();
}

/// After the colon of an event property, an attribute declaration or an ordinary property.
bool parse_declaration(lexer& source, view::document& document, dom::style& style, std::string_view name) {
    // The '!' is tested first, so a name that also starts with '-' still counts as an event
    // property.
    if (name.ends_with('!')) {
        const auto script = term_reader(source, document.style_sheet()).read_script();
        // The script is passed as a list of one term, which points into the local `script` and is
        // valid for this call.
        if (script)
            apply_declaration(document, source.source_name(), style, name, {&*script, 1}, source.code_source());
        return script.has_value();
    }
    if (name.starts_with('-')) {
        const auto text = term_reader(source, document.style_sheet()).read_attribute_value();
        if (text)
            style.declare_attribute(html::attribute_atom(name), *text, source.code_source());
        return text.has_value();
    }
    return parse_declaration_value(source, document, style, name);
}

} // namespace

void parse_declaration_block(lexer& source, view::document& document, dom::style& style) {
    for (;;) {
        const token first = source.next_statement_token();
        if (first == token::semicolon)
            continue;
        // The closing brace, which has been consumed by now, and the end of the text both leave
        // the loop here.
        if (first != token::name)
            return;

        // Start, line and name are taken now because reading the value moves the lexer on and
        // replaces its token text. The report then shows the text from the name up to where
        // reading stopped.
        const std::size_t start = source.token_start();
        const int line = source.line();
        const tool::string name = tool::string::from_wide(source.token_text());
        const auto report = [&](const char* fault) {
            api::debug_print("CSS ERROR in %s at line %d: %s:\n\t", source.source_name(), line, fault);
            api::debug_print_wide(source.text_since(start));
        };

        if (source.next_statement_token() != token::colon) {
            // The token in place of the colon may be the block's own '}'. In "a { color }" it is
            // put back so that skip_block can count it; otherwise skipping would run on into the
            // next rule. A missing colon gives up the rest of the block, whereas a bad value below
            // loses one declaration.
            source.put_back();
            skip_block(source, 1);
            return report("bad attribute declaration syntax");
        }
        if (!parse_declaration(source, document, style, name))
            report("bad attribute syntax, ignored");
    }
}

// With open_blocks 0 the first '{' raises the count to 1 and its matching '}' ends the skipping;
// with 1 the next unmatched '}' does. Braces in comments don't count, since next_statement_token
// passes over comments, and the end of the text stops the loop in any case.
void skip_block(lexer& source, int open_blocks) {
    for (token read; (read = source.next_statement_token()) != token::end;) {
        if (read == token::open_brace)
            ++open_blocks;
        else if (read == token::close_brace && --open_blocks <= 0)
            return;
    }
}

void parse_declaration_text(dom::style& style, std::wstring_view text, view::document& document,
                            const tool::string& source_url) {
    lexer source(text, document.location.text);
    source.set_code_source(source_url);
    parse_declaration_block(source, document, style);
}

bool parse_inline_style(view::document& document, dom::style& style, std::string_view property, std::wstring_view value,
                        const tool::string& source_url) {
    lexer source(value, document.location.text);
    source.set_code_source(source_url);
    return parse_declaration_value(source, document, style, property);
}

} // namespace css
