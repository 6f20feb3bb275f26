/*
 * Turns the tokens after a declaration's colon into typed terms, all from one lexer whose position
 * the readers share. read_value_terms deals with punctuation, constants and calc itself and hands
 * other tokens to read_term, which sorts them into functions, lists, lengths and colours. A reader
 * that has gone one token too far puts it back, so that the next one starts there. Failure travels
 * up as an empty optional, and the public reader then skips the rest of the value, which lets the
 * next declaration be read.
 */
#include "css/parse/term_reader.h"

#include "css/cascade/style_sheet.h"
#include "platform/debug_output.h"
#include "tool/eval/compiler.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"
#include "view/data_request.h"

namespace css {

namespace {

/// A list of this many terms takes no further constant, which keeps constants of constants from multiplying.
constexpr std::size_t max_terms_before_constant = 32;

} // namespace

std::optional<declared_value> term_reader::read_value_terms(name_reading names) {
    declared_value value;
    std::vector<tool::value>& terms = value.terms;
    for (;;) {
        const token read = source_.next_value_token();
        switch (read) {
        case token::close_brace: source_.put_back(); return value;
        case token::semicolon:
        case token::end: return value;
        case token::important: value.important = true; break;
        case token::slash:
            if (terms.empty())
                return value;
            terms.emplace_back(L"/");
            break;
        case token::at_name: {
            if (terms.size() >= max_terms_before_constant)
                return value;
            // An unknown name gives an empty list and adds nothing. The limit is tested before the
            // insertion, so with 31 terms held a constant of 10 still goes in whole and makes 41.
            const term_list constant = constant_of_token();
            terms.insert(terms.end(), constant.begin(), constant.end());
            break;
        }
        case token::calc:
            // A script that does not compile is reported and left out, and the value goes on
            // without it.
            if (auto script = compile_script(source_.token_text(), nullptr))
                terms.push_back(std::move(*script));
            break;
        default:
            auto term = read_term(read, names);
            // One unreadable term drops the whole declaration, with the terms read before it.
            if (!term)
                return give_up();
            terms.push_back(std::move(*term));
        }
    }
}

std::optional<tool::value> term_reader::read_term(token first, name_reading names) {
    if (first == token::function)
        return read_function();
    if (first == token::string)
        return read_string_list();
    if (first != token::name && first != token::length)
        return read_function_argument(first);

    // A length token becomes a length in every reading. A name does so too unless names are read
    // as text; then inherit and the keyword none are the two exceptions, and other length words
    // stay text.
    if (const auto size = length_of_token()) {
        if (first == token::length || names != name_reading::text || size->is_inherit() ||
            size->is(length_keyword::none))
            return make_length_term(*size);
    }
    if (first == token::length)
        return std::nullopt;
    // The font shorthand reads its names as lengths but not as colours, so a font family called
    // Red stays text there.
    const auto named_color = names == name_reading::colors_and_lengths ? color_of_token() : std::nullopt;
    return named_color ? named_color : read_string_list();
}

/// Names and strings between commas are one term, as a list of font families is.
std::optional<tool::value> term_reader::read_string_list() {
    // The first item is copied before the lexer moves on. Written as a, b, c, the list gives the
    // single term a,b,c.
    tool::ustring list = source_.token_text();
    while (source_.next_value_token() == token::comma) {
        const token item = source_.next_value_token();
        if (item != token::name && item != token::string)
            return std::nullopt;
        list.append(L',').append(source_.token_text());
    }
    // The token that ended the list is not part of it, and may be the next term or the end of the
    // value.
    source_.put_back();
    return list;
}

std::optional<tool::value> term_reader::read_function() {
    const tool::value function = tool::value::make_named_map(tool::ustring(source_.token_text()));
    tool::value_map& arguments = function.as_map()->items;
    // The end of the text stops this loop too: it is no argument, so read_function_argument fails
    // on it. A function inside a function fails the same way.
    for (token read; (read = source_.next_value_token()) != token::close_paren;) {
        if (read == token::at_name) {
            // Once 32 arguments are held, a constant is passed over and reading goes on to the
            // closing parenthesis.
            const bool has_room = static_cast<std::size_t>(arguments.size()) < max_terms_before_constant;
            for (const tool::value& term : has_room ? constant_of_token() : term_list())
                arguments.append(term);
        } else if (read != token::comma) {
            auto argument = read_function_argument(read);
            if (!argument)
                return std::nullopt;
            arguments.append(std::move(*argument));
        }
    }
    return function;
}

/// Arguments differ from terms in their names and lengths: inherit is a colour, and a length is a length value.
std::optional<tool::value> term_reader::read_function_argument(token first) {
    const std::wstring_view text = source_.token_text();
    switch (first) {
    case token::name: {
        // Colours are tried before lengths, so a word that could be both is a colour; one that is
        // neither becomes text.
        if (auto named_color = color_of_token())
            return named_color;
        const auto size = length_of_token();
        return size ? make_length_term(*size) : tool::value(text);
    }
    case token::length: {
        const auto size = length_of_token();
        return size ? std::optional(length_to_value(*size)) : std::nullopt;
    }
    case token::string:
    case token::selector: return tool::value(text);
    case token::integer: return tool::value(tool::to_int(text));
    case token::fraction: return tool::value(tool::read_real(text).value);
    case token::url: return make_url_term(url_of_token());
    case token::color: return color_of_token();
    default: return std::nullopt;
    }
}

std::optional<tool::value> term_reader::read_script() {
    const std::wstring_view text = source_.rest();
    const wchar_t* end = nullptr;
    auto script = compile_script(text, &end);
    // The compiler answers through end where it stopped, and the lexer moves by that distance: 12
    // characters compiled move it by 12.
    if (script)
        source_.set_position(source_.position() + (end - text.data()));
    else
        skip_value();
    return script;
}

std::optional<tool::value> term_reader::compile_script(std::wstring_view text, const wchar_t** end) {
    try {
        const tool::handle<tool::eval::program> compiled = tool::eval::compile(text, end);
        compiled->source = source_.code_source();
        return tool::value::make_script_object(compiled);
    } catch (const tool::eval::parse_error& error) {
        api::debug_print("KLIV! ERROR in %s at line %d: %s\n\t", source_.source_name(), source_.line(), error.message);
        return std::nullopt;
    }
}

std::optional<tool::ustring> term_reader::read_attribute_value() {
    tool::ustring text;
    switch (source_.next_value_token()) {
    case token::semicolon:
    // A value left empty is a success with empty text, which callers can tell from a failure.
    case token::end: return text;
    case token::name:
    case token::string:
    case token::integer:
    case token::fraction:
    case token::color:
    case token::selector: text = source_.token_text(); break;
    case token::url: text = url_of_token(); break;
    case token::length:
        if (const auto size = length_of_token()) {
            // The text holds the number of pixels without a unit, so a length of 12 pixels reads
            // as 12.
            text = tool::int_to_text(size->absolute_pixels());
            break;
        }
        [[fallthrough]];
    default: return give_up();
    }
    // Like any other declaration, the value ends at a ';', at the '}' of its block or at the end of the text.
    const token after = source_.next_value_token();
    if (after == token::close_brace)
        source_.put_back();
    else if (after != token::semicolon && after != token::end)
        return give_up();
    return text;
}

term_list term_reader::constant_of_token() const {
    const auto* terms = constants_.find_constant(tool::string::from_wide(source_.token_text()));
    return terms ? term_list(*terms) : term_list();
}

std::optional<length> term_reader::length_of_token() const {
    length size;
    parse_length_wtext(size, source_.token_text());
    return size.is_set() ? std::optional(size) : std::nullopt;
}

std::optional<tool::value> term_reader::color_of_token() const {
    // color_unset goes in as a marker; if it is still there afterwards, the token named no colour.
    color read = color_unset;
    parse_color_wtext(read, source_.token_text());
    return read == color_unset ? std::nullopt : std::optional(make_color_value(read));
}

tool::ustring term_reader::url_of_token() const {
    const tool::string written = tool::narrow_url(unquoted_url(source_.token_text()));
    // A relative URL is joined with the lexer's source name here, while the sheet that wrote it is
    // still known.
    return tool::wide_url(net::combine_url(source_.source_name(), written));
}

/// Skips the rest of the value, from the last token on, which may be the one that ends it.
std::nullopt_t term_reader::give_up() {
    // If the token that failed was the ';' itself, skipping from behind it would swallow the next
    // declaration.
    source_.put_back();
    skip_value();
    return std::nullopt;
}

void term_reader::skip_value() {
    if (skip_statement(source_) == token::close_brace)
        source_.put_back();
}

token skip_statement(lexer& source) {
    for (;;) {
        const token read = source.next_value_token();
        // The end token stops the loop as well, so a block that is not closed cannot keep it
        // running.
        if (read == token::semicolon || read == token::close_brace || read == token::end)
            return read;
    }
}

} // namespace css
