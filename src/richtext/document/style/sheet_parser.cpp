/*
 * Turns the text of a style sheet into a list with one rule for each selector. A rule set is read
 * as a group of selectors and then a block of declarations, which go straight into a style through
 * `apply_declaration`. The methods advance one shared lexer, and one that meets the token ending
 * its part puts it back for its caller. An error is written to the debug output and can cost a
 * value, the rest of a block or a whole rule set, after which reading goes on.
 */
#include "richtext/document/style/sheet_parser.h"

#include "css/parse/lexer.h"
#include "platform/debug_output.h"
#include "richtext/document/style/declarations.h"
#include "richtext/document/urls.h"
#include "tool/numbers.h"

namespace richtext {
namespace {

using css::token;

constexpr char bad_selector[] = "CSS ERROR in %s at line %d: bad css selector, following declaration skipped:\n";
constexpr char bad_declaration[] = "CSS ERROR in %s at line %d: bad attribute declaration syntax:\n\t";
constexpr char bad_value[] = "CSS ERROR in %s at line %d: bad attribute syntax, ignored:\n\t";

bool starts_compound(token t) {
    return t == token::star || t == token::name || t == token::dot_name;
}

// Wider than what `read_selector` accepts: `#id` starts a group here, so its line is noted for the
// report, and is then refused.
bool starts_selector_group(token t) {
    return starts_compound(t) || t == token::open_bracket || t == token::hash_name || t == token::colon_name;
}

bool ends_selector(token t) {
    return t == token::comma || t == token::open_brace;
}

class sheet_parser {
public:
    sheet_parser(std::wstring_view text, const tool::string& source_name) : lexer_(text, source_name) {}

    std::vector<style_rule> parse() {
        int group_line = lexer_.line();
        for (token first; (first = lexer_.next_token(true)) != token::end;) {
            const std::size_t start = lexer_.token_start();
            if (starts_selector_group(first)) {
                lexer_.put_back();
                group_line = lexer_.line();
                if (read_rule_set())
                    continue;
            } else {
                // Skipping starts at the token itself, so that a stray brace ends it.
                lexer_.put_back();
            }
            skip_block(0);
            report(bad_selector, group_line, start);
        }
        return std::move(rules_);
    }

private:
    // Called once the skipping is done, so that the printed text runs from `start` through what
    // was skipped.
    void report(const char* format, int line, std::size_t start) const {
        api::debug_print(format, lexer_.source_name(), line);
        api::debug_print_wide(lexer_.text_since(start));
    }

    /// Up to the end of the next balanced block, or with a depth of 1 of the one that is open.
    void skip_block(int depth) {
        // From 0, the braces of `x { y { } }` count 1, 2, 1, 0 and the last one ends it; from 1,
        // the next closing brace does unless another block opens first. A closing brace at depth 0
        // ends it too, as after `a, {` whose opening brace is already read.
        for (token t; (t = lexer_.next_statement_token()) != token::end;) {
            if (t == token::open_brace)
                ++depth;
            else if (t == token::close_brace && --depth <= 0)
                return;
        }
    }

    // Selectors

    bool read_rule_set() {
        std::vector<selector> group;
        // Starting as if after a comma lets the first selector take the same path as the others.
        // One bad selector drops the whole group, before any rule is stored.
        for (token after = token::comma; after != token::open_brace; after = lexer_.next_token(true)) {
            if (after == token::end || !read_selector(group.emplace_back()))
                return false;
        }
        // One style is shared by all rules of the group, so a change through one rule shows in the
        // others.
        const auto declared = tool::make_handle<style>();
        while (read_declaration(*declared)) {
        }
        for (selector& each : group)
            rules_.push_back({std::move(each), declared});
        return true;
    }

    /// Of several compounds only the last one counts.
    bool read_selector(selector& result) {
        token t = lexer_.next_token(true);
        if (!starts_compound(t))
            return false;
        for (; starts_compound(t); t = lexer_.next_token(true)) {
            // Starting afresh for each compound leaves `li` with class `x` from `ul li.x`, with no
            // trace of `ul`.
            if (!read_compound(t, result = {}))
                return false;
        }
        if (ends_selector(t))
            lexer_.put_back();
        return ends_selector(t);
    }

    bool read_compound(token t, selector& result) {
        // An unknown name gives `tag::unknown`, which no element has.
        if (t == token::name)
            result.tag = tag_id(tool::string::from_wide(lexer_.token_text()));
        // A leading `.x` is itself the first class, so only a tag or star moves on. Spaces are
        // asked for from here, because `li.x` and `li .x` differ. Of several classes the last one
        // is kept.
        if (t != token::dot_name)
            t = lexer_.next_token(false);
        for (; t == token::dot_name; t = lexer_.next_token(false))
            result.class_name = lexer_.token_text();
        if (ends_selector(t))
            lexer_.put_back();
        return ends_selector(t) || t == token::space;
    }

    // Declarations

    /// False at the end of the block, and after an error that ends it.
    bool read_declaration(style& declared) {
        if (lexer_.next_statement_token() != token::name)
            return false;
        const tool::string property = tool::string::from_wide(lexer_.token_text());
        const std::size_t start = lexer_.token_start();
        const int line = lexer_.line();

        if (const token t = lexer_.next_statement_token(); t != token::colon) {
            // When the block's own brace is taken for the colon, the next block is lost with it.
            skip_block(t == token::close_brace ? 0 : 1);
            report(bad_declaration, line, start);
            return false;
        }
        // A bad term loses only this declaration: the rest of its value is skipped and the block
        // goes on. An empty value is no error here and changes nothing in `apply_declaration`.
        if (const auto terms = read_value()) {
            apply_declaration(declared, property, *terms);
        } else {
            while (!ends_value(lexer_.next_value_token())) {
            }
            report(bad_value, line, start);
        }
        return true;
    }

    /// A closing brace is left for the block.
    bool ends_value(token t) {
        if (t == token::close_brace)
            lexer_.put_back();
        return t == token::close_brace || t == token::semicolon || t == token::end;
    }

    std::optional<std::vector<tool::value>> read_value() {
        std::vector<tool::value> terms;
        for (token t; !ends_value(t = lexer_.next_value_token());) {
            if (t == token::slash && terms.empty())
                break;
            // Dropped without a mark, so an important declaration weighs the same as others.
            if (t == token::important)
                continue;
            tool::value term = read_term(t);
            if (term.is_undefined())
                return std::nullopt;
            terms.push_back(std::move(term));
        }
        return terms;
    }

    /// Undefined for a bad term.
    tool::value read_term(token t) {
        const std::wstring_view text = lexer_.token_text();
        switch (t) {
        case token::name: return read_name_term(text);
        case token::string: return read_text_list();
        case token::integer: return tool::to_int(text);
        case token::fraction: return tool::read_real(text).value;
        case token::length: return length_term(text);
        case token::color: return color_term(text);
        case token::url:
            // Relative addresses are resolved against the source name, so it has to be the sheet's
            // own address.
            return css::make_url_term(resolve_url(tool::url(lexer_.source_name()), css::unquoted_url(text)));
        case token::selector: return text;
        case token::slash: return L"/";
        default: return {};
        }
    }

    tool::value read_name_term(std::wstring_view name) {
        if (name == L"inherit")
            return css::make_length_term(css::length::inherit());
        // Colours are tried before lengths, and only a name that is neither starts a text, such as
        // `serif`.
        for (const tool::value& term : {color_term(name), length_term(name)}) {
            if (!term.is_undefined())
                return term;
        }
        return read_text_list();
    }

    /// Names and strings between commas make one text, as the families of a font do.
    tool::value read_text_list() {
        // The first item is the token already read; `fantasy, serif` gives the single text
        // `fantasy,serif`.
        tool::ustring list = lexer_.token_text();
        while (lexer_.next_value_token() == token::comma) {
            const token item = lexer_.next_value_token();
            if (item != token::name && item != token::string) {
                // Put back so that the skipping in `read_declaration` sees a semicolon or brace
                // that stands here; otherwise it would run on into the next declaration.
                lexer_.put_back();
                return {};
            }
            list.append(L',').append(lexer_.token_text());
        }
        lexer_.put_back();
        return list;
    }

    static tool::value color_term(std::wstring_view text) {
        css::color color = css::color_unset;
        css::parse_color_wtext(color, text);
        return color == css::color_unset ? tool::value() : css::make_color_value(color);
    }

    static tool::value length_term(std::wstring_view text) {
        css::length length;
        css::parse_length_wtext(length, text);
        return length.is_set() ? css::make_length_term(length) : tool::value();
    }

    css::lexer lexer_;
    std::vector<style_rule> rules_;
};

} // namespace

std::vector<style_rule> parse_style_rules(std::wstring_view text, const tool::string& source_name) {
    return sheet_parser(text, source_name).parse();
}

} // namespace richtext
