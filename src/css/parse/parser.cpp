/*
 * Turns the text of one sheet into rules of its document and fetches the sheets that it imports.
 * The constructor settles the sheet's identity and how much text is read; parsing is then one loop
 * over statements, which calls itself for the blocks of @media and @set. Rules go straight into
 * the target sheet or set, and those for the document's own sheet are also gathered and handed
 * over under the identity at the end. An import that is served at once is parsed by a second
 * parser, which finishes before the first reads on.
 */
#include "css/parse/parser.h"

#include "css/cascade/master_sheet.h"
#include "css/cascade/tag_defaults.h"
#include "css/parse/declarations.h"
#include "css/parse/media.h"
#include "css/parse/sheet_imports.h"
#include "css/parse/term_reader.h"
#include "platform/debug_output.h"
#include "tool/narrow_url.h"
#include "view/document.h"
#include "view/origin.h"
#include "view/view.h"

namespace css {

namespace {

/// Blocks of @media and @set that lie deeper are skipped as errors.
constexpr int max_block_depth = 32;

// Accepts a selector such as "li" and refuses "ul li", which has two parts, or a tag name with any
// further condition. Only the accepted form can define a tag.
bool is_bare_tag_name(const selector& tested) {
    const compound& part = tested.head();
    return tested.parts.size() == 1 && !part.tag_name.empty() && part.tests.empty() && part.id.empty() &&
           !part.adjacent && !part.nth_child.is_set() && !part.nth_last_child.is_set() && !any(part.state_mask);
}

} // namespace

namespace {

/// The text up to `limit` characters, ending after the last rule that closes before it.
template <class Char>
std::basic_string_view<Char> cut_at_bound(std::basic_string_view<Char> text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    // With a limit of 10, "a{b:c}d{e:f}" is cut to "a{b:c}": the last '}' before the limit is at
    // 5, so 6 characters stay. Without a '}' the cut falls at the limit itself.
    const std::size_t last_close = text.substr(0, limit).rfind(Char('}'));
    return text.substr(0, last_close == text.npos ? limit : last_close + 1);
}

/// Names a sheet text by all that decides the rules that a parse of it makes.
std::wstring text_identity(const sheet_source& source, std::wstring_view text) {
    // The same text under another URL, media or place gets another identity, since @media,
    // relative URLs and rule order would then turn out differently.
    std::wstring identity;
    for (const tool::string* part : {&source.url, &source.markup_url, &source.media})
        identity.append(part->begin(), part->end()).push_back(L'\n');
    const tool::string place = source.place.to_text();
    identity.append(place.begin(), place.end()).push_back(L'\n');
    return identity.append(text);
}

/// What the document may still read of this sheet's text. A text that it read before costs nothing again, since its
/// rules then replace those of the earlier parse.
std::wstring_view text_within_document_bound(view::document& document, std::wstring_view text, bool known) {
    text = bounded_sheet_text(text);
    return known ? text : cut_at_bound(text, document.sheet_imports().take_text(text.size()));
}

} // namespace

// The members are set up in the order of their declaration, which matters: the identity reads
// source_, and the lexer's bound needs the identity. The identity is taken before the document's
// own bound cuts the text, so it does not depend on how much the document has left. The lexer
// keeps a view, so the text must outlive the parser.
parser::parser(sheet_source source, std::wstring_view text)
    : source_(std::move(source)), identity_(text_identity(source_, bounded_sheet_text(text))),
      lexer_(text_within_document_bound(source_.document, text, source_.document.style_sheet().knows_text(identity_)),
             source_.url),
      order_key_(source_.place.order_key(0)) {
    lexer_.set_code_source(
        view::foreign_source(source_.document, source_.markup_url.empty() ? source_.url : source_.markup_url));
}

// Call it once for a parser: the identity and the gathered rules are moved out at the end.
void parser::parse() {
    style_sheet& sheet = source_.document.style_sheet();
    parse_statements(sheet, enclosure::sheet);
    sheet.replace_text_rules(std::move(identity_), std::move(added_));
}

/// Answers whether a '}' closed the list.
bool parser::parse_statements(style_sheet& target, enclosure within) {
    // The sheet itself counts as depth 1, so 32 blocks may be nested inside each other; the 33rd
    // is met at depth 33 and skipped.
    ++depth_;
    int line = lexer_.line(); // Of the latest selector group; messages about other statements name it too.
    token first;
    // A '}' ends a block, but at sheet level it closes nothing and is handled as a bad selector,
    // so that the rest of the sheet is still read.
    while ((first = lexer_.next_token(true)) != token::end &&
           (first != token::close_brace || within == enclosure::sheet)) {
        const std::size_t start = lexer_.token_start();
        if (first == token::at_name) {
            parse_at_rule(target, within, {start, line});
            continue;
        }
        // The selector reader needs the first token again, and skip_block must meet the '{' itself
        // to count the block's braces from 0.
        if (starts_selector(first) || first == token::open_brace)
            lexer_.put_back();
        if (starts_selector(first)) {
            line = lexer_.line();
            if (parse_rule_set(target, within, line))
                continue;
        }
        skip_and_report({start, line}, "bad css selector, following declaration skipped:");
    }
    --depth_;
    // A block cut short by the end of the text answers false. @set relies on this; @media ignores
    // it and keeps the rules already read.
    return first == token::close_brace;
}

/// False for a bad selector group.
bool parser::parse_rule_set(style_sheet& target, enclosure within, int line) {
    selector_list group;
    if (!parse_selector_list(lexer_, group))
        return false;
    lexer_.next_token(true); // The '{'.

    // One style serves the whole group: "h1, h2 { ... }" adds two rules with the same
    // declarations.
    const auto declared = tool::make_handle<dom::style>();
    parse_declaration_block(lexer_, source_.document, *declared);
    for (selector& each : group) {
        // This must come before the selector is moved into its rule, since defining a tag changes
        // the selector. The rule is added even when the definition fails.
        if (within != enclosure::set_block && is_set(declared->display_model))
            define_tag(each, *declared, line);
        tool::handle<rule> added = target.add_rule(order_key_, std::move(each), declared, lexer_.code_source());
        // Rules of a style set belong to that set and are not part of what a later parse of this
        // text replaces.
        if (&target == &source_.document.style_sheet())
            added_.push_back(std::move(added));
    }
    return true;
}

void parser::define_tag(selector& defining, const dom::style& declared, int line) {
    compound& subject = defining.parts.front();
    if (!is_set(declared.display) || !is_bare_tag_name(defining))
        report(line, "'display-model' without 'display' definition");
    else if (subject.tag != html::tag::unknown_name)
        report(line, "tag " + subject.tag_name + " was already defined");
    else if (define_tag_from_style(subject.tag_name, declared))
        subject.tag = html::tag_id(subject.tag_name);
    else
        report(line, "bad combination of 'display-model' and 'display'");
}

// The keyword is a view of the lexer's token text, which the next read overwrites, so it must not
// be used once a handler has started reading. The order of the tests lets @media and @set stand
// directly in a set, where other at-rules are refused.
void parser::parse_at_rule(style_sheet& target, enclosure within, origin statement) {
    const std::wstring_view keyword = lexer_.token_text();
    if (keyword == L"media")
        parse_media_rule(target);
    else if (keyword == L"set")
        parse_set_rule(target);
    else if (within == enclosure::set_block)
        skip_and_report(statement, "AT-rule is not acceptable here, following declaration skipped:");
    else if (keyword == L"import")
        parse_import_rule();
    else if (keyword == L"const")
        parse_const_rule();
    else
        skip_unknown_at_rule();
}

void parser::parse_media_rule(style_sheet& target) {
    const origin statement = here();
    std::vector<std::string> names;
    // A '{' that is too deep is put back like any wrong token, so the skip starts in front of the
    // block.
    if (read_names(names) != token::open_brace || depth_ > max_block_depth) {
        lexer_.put_back();
        skip_and_report(statement, "wrong @media declaration, following block skipped:");
    } else if (media_matches(source_.media, names)) {
        parse_statements(target, enclosure::media_block);
    } else {
        // The '{' has been read already, so the skip starts with one open brace.
        skip_block(lexer_, 1);
    }
}

/// @set name [< parent] { statements }
void parser::parse_set_rule(style_sheet& target) {
    const std::size_t start = lexer_.position();
    const auto read_name = [this](tool::string& name) {
        const bool is_name = lexer_.next_token(true) == token::name;
        // The name is taken before the token after it is read, which would overwrite the text.
        name = narrow_token_text();
        return is_name ? lexer_.next_token(true) : token::bad;
    };
    tool::string name, parent_name;
    token after = read_name(name);
    if (after == token::less)
        after = read_name(parent_name);

    // For "@set {" the missing name gives `bad`, and putting back the last token leaves the '{'
    // for the skip.
    if (after != token::open_brace || depth_ > max_block_depth) {
        api::debug_print("CSS ERROR in @set statement at line %d:\n", lexer_.line());
        lexer_.put_back();
        skip_block(lexer_, 0);
        return echo(start);
    }

    // The parent's rules go in before the set's own are read. The set is entered in the target
    // only after its '}', so "@set a < a" inherits from an earlier set of that name, and an
    // unclosed set is dropped.
    const auto set = tool::make_handle<style_sheet>();
    if (!parent_name.empty())
        inherit_set(*set, target, parent_name, start);
    if (parse_statements(*set, enclosure::set_block))
        target.set_style_set(name, set);
}

// Looks in the target first and then in the master sheet. When neither has the parent, the set is
// still read, without inherited rules.
void parser::inherit_set(style_sheet& set, const style_sheet& target, const tool::string& parent_name,
                         std::size_t start) {
    tool::handle<style_sheet> parent = target.find_style_set(parent_name);
    if (!parent)
        parent = master_style_sheet().find_style_set(parent_name);
    if (parent)
        return set.inherit_set(*parent);
    api::debug_print("CSS ERROR in @set statement at line %d, parent set %s is not found\n", lexer_.line(),
                     parent_name);
    echo(start);
}

/// @const name [, name ...]: value;
void parser::parse_const_rule() {
    // Constants go to the document's sheet, whichever target is being filled. In "a, b: value"
    // both names get the same terms; a value that cannot be read sets nothing.
    const origin statement = here();
    style_sheet& sheet = source_.document.style_sheet();
    std::vector<std::string> names;
    if (read_names(names) != token::colon) {
        report(statement.line, "wrong @const declaration, following statement skipped:");
        lexer_.put_back();
        skip_statement(lexer_);
        echo(statement.start);
    } else if (const auto value = term_reader(lexer_, sheet).read_value_terms()) {
        sheet.set_constants(names, value->terms);
    }
}

/// @import url [medium ...];
void parser::parse_import_rule() {
    const std::size_t start = lexer_.position();
    token read = lexer_.next_value_token();
    const bool has_url = read == token::string || read == token::url;
    const std::wstring_view written = lexer_.token_text();
    // The URL must be made before the media names are read, because `written` views the token text
    // that they overwrite.
    const tool::string url = tool::narrow_url(read == token::url ? unquoted_url(written) : written);

    std::vector<std::string> names;
    while (has_url && (read = lexer_.next_value_token()) == token::name)
        names.emplace_back(narrow_token_text());

    if (!has_url || (read != token::semicolon && read != token::end)) {
        api::debug_print("CSS ERROR in @import statement at line %d:\n", lexer_.line());
        lexer_.put_back();
        skip_statement(lexer_);
        echo(start);
    } else if (media_matches(source_.media, names)) {
        import_sheet(
            {source_.document, net::combine_url(source_.url, url), source_.media,
             source_.place.of_import(lexer_.code_source().empty() ? source_.url : lexer_.code_source(), imports_)});
        // Rules after this import take a new order key, which keeps them apart from those before
        // it even if the imported sheet arrives later. An import whose media do not match is not
        // counted.
        order_key_ = source_.place.order_key(++imports_);
    }
}

/// One that ends in a ';', such as @charset, ends there. What follows any other is read as the next statement.
void parser::skip_unknown_at_rule() {
    // For "@page { ... }" the '{' sends the position back to just after the keyword, and the
    // caller then skips the block as a bad selector. The keyword stays read, so the caller's loop
    // always moves on.
    const std::size_t start = lexer_.position();
    for (;;) {
        switch (lexer_.next_value_token()) {
        case token::semicolon: return;
        case token::open_brace:
        case token::close_brace:
        case token::at_name:
        case token::end: return lexer_.set_position(start);
        default: break;
        }
    }
}

/// Reads names, passing over commas, and answers the token after them.
token parser::read_names(std::vector<std::string>& names) {
    // Empty places are passed over, so "a,,b" gives two names. The token answered has been read;
    // callers put it back before they skip.
    for (;;) {
        const token read = lexer_.next_statement_token();
        if (read == token::name)
            names.emplace_back(narrow_token_text());
        else if (read != token::comma)
            return read;
    }
}

void parser::report(int line, const tool::string& fault) const {
    api::debug_print("CSS ERROR in %s at line %d: %s\n", source_.url, line, fault);
}

/// Skips to the end of the next block.
void parser::skip_and_report(origin statement, const char* fault) {
    // The echo comes last because it prints from the start up to the present position, which the
    // skip has moved.
    report(statement.line, fault);
    skip_block(lexer_, 0);
    echo(statement.start);
}

void parser::echo(std::size_t start) const {
    api::debug_print_wide(lexer_.text_since(start));
}

fetch_result fetch_sheet(const sheet_source& source) {
    view::view* view = source.document.view();
    if (!view || !source.place.admits(source.url))
        return fetch_result::unavailable;

    const auto request = tool::make_handle<view::data_request>(source.url, view::data_kind::style_sheet);
    request->requesting_element = &source.document;
    request->referrer = source.place.importer().empty() ? source.markup_url : source.place.importer();
    request->order_key = source.place.to_text();
    if (!view->request_data(*request, false))
        return fetch_result::unavailable;
    sheet_source fetched = source;
    // Cleared only after the referrer was taken from it: from here on the text counts as coming
    // from its own URL.
    fetched.markup_url.clear();
    parse_utf8_sheet(fetched, request->data_text());
    return request->data.empty() ? fetch_result::empty : fetch_result::parsed;
}

void import_sheet(const sheet_source& source) {
    sheet_imports& imports = source.document.sheet_imports();
    // The allowance is used only by a place that admits the URL, but a repeated import of a known
    // sheet uses it too.
    if (!source.place.admits(source.url) || !imports.take())
        return;
    // A sheet that the importer may not ask for is not had from an earlier import of it either.
    if (!view::may_request(view::referrer_origin(source.document, source.place.importer()), source.url))
        return;
    // A sheet still on its way gets this place added to its waiting list, one with text is parsed
    // again for this place, and one that arrived empty adds nothing.
    if (sheet_imports::entry* const known = imports.find(source.url)) {
        if (!known->arrived)
            known->waiting.push_back(source.place.to_text());
        else if (!known->text.empty())
            parse_utf8_sheet(source, known->text.view());
        return;
    }

    view::view* view = source.document.view();
    if (!view)
        return;
    // The entry is added before the request, so another import of this URL finds it and waits
    // instead of asking again.
    imports.add(source.url);
    const auto request = tool::make_handle<view::data_request>(source.url, view::data_kind::style_sheet);
    request->requesting_element = &source.document;
    request->referrer = source.place.importer();
    request->order_key = source.place.to_text();
    if (!view->request_data(*request, false))
        return; // What arrives later goes through `parse_document_sheet_text`, which serves the waiting imports.

    // Served at once, so nothing can have waited for it; the entry may have moved while the request was served.
    sheet_imports::entry& fetched = *imports.find(source.url);
    // Marked before parsing, so that a sheet importing itself finds its text here and does not
    // wait for an arrival that is already over.
    fetched.arrived = true;
    fetched.text = tool::string(bounded_sheet_text(request->data_text()));
    if (!fetched.text.empty())
        parse_utf8_sheet(source, fetched.text.view());
}

void parse_utf8_sheet(const sheet_source& source, std::string_view utf8) {
    // The parser reads this wide text and not `utf8`, which may view an import entry that nested
    // imports can move.
    const tool::ustring text = tool::ustring::from_utf8(bounded_sheet_text(utf8));
    parser(source, text).parse();
}

std::wstring_view bounded_sheet_text(std::wstring_view text) {
    return cut_at_bound(text, max_sheet_text);
}

// Here the bound counts bytes, so text with letters of several bytes is cut after fewer
// characters.
std::string_view bounded_sheet_text(std::string_view utf8) {
    return cut_at_bound(utf8, max_sheet_text);
}

} // namespace css
