/*
 * Cuts a script into tokens on demand. `rest_` is a view of the text not read yet, so the source
 * must outlive the tokenizer, and reading shortens it from the front. `next_token` passes over
 * blanks and comments, then tries two-character tokens, numbers, names, quoted texts, constants
 * and single symbols in that order. The characters of a token gather in `text_`, which stays as it
 * is while that token is pushed back.
 */
#include "tool/eval/tokenizer.h"

#include "platform/win32.h"
#include "tool/eval/errors.h"
#include "tool/eval/script_object.h"
#include "tool/numbers.h"

namespace tool::eval {
namespace {

struct spelling {
    token code;
    wrange text;
};

constexpr spelling token_classes[] = {
    {token::end, L"<eof>"},      {token::number, L"number"},  {token::length, L"length"}, {token::string, L"string"},
    {token::character, L"char"}, {token::constant, L"const"}, {token::name, L"name"},
};

constexpr spelling keywords[] = {
    {token::keyword_true, L"true"},     {token::keyword_false, L"false"}, {token::keyword_null, L"null"},
    {token::keyword_cancel, L"cancel"}, {token::keyword_self, L"self"},   {token::keyword_return, L"return"},
};

// These are tried before names and single symbols, so "@(" opens a function instead of giving a
// constant with no name.
constexpr spelling digraphs[] = {
    {token::arrow, L"->"},       {token::less_or_equal, L"<="}, {token::greater_or_equal, L">="},
    {token::equal, L"=="},       {token::not_equal, L"!="},     {token::function_start, L"@("},
    {token::logical_and, L"&&"}, {token::logical_or, L"||"},    {token::double_colon, L"::"},
};

constexpr wrange symbols = L"-!<>=&|:/#%()*+,.;?[]^{}";

constexpr std::pair<wrange, int> key_names[] = {
    {L"UP", VK_UP},         {L"TAB", VK_TAB},       {L"END", VK_END},       {L"LEFT", VK_LEFT},
    {L"DOWN", VK_DOWN},     {L"NEXT", VK_NEXT},     {L"HOME", VK_HOME},     {L"BACK", VK_BACK},
    {L"RIGHT", VK_RIGHT},   {L"PRIOR", VK_PRIOR},   {L"RETURN", VK_RETURN}, {L"DELETE", VK_DELETE},
    {L"INSERT", VK_INSERT}, {L"ESCAPE", VK_ESCAPE},
};

bool is_name_char(wchar_t c) {
    return is_alnum(c) || c == '$' || c == '-' || c == '_';
}

wchar_t unescaped(wchar_t c) {
    switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    // Any other escaped character stands for itself, which is how a quote or a backslash gets into
    // a text.
    default: return c;
    }
}

} // namespace

ustring token_name(token code) {
    for (const auto table : std::initializer_list<std::span<const spelling>>{token_classes, keywords, digraphs})
        if (const auto found = std::ranges::find(table, code, &spelling::code); found != table.end())
            return found->text;
    // The code of a single-character token is the character itself.
    return ustring(1, static_cast<wchar_t>(code));
}

int key_code(wrange text) {
    // Names come first, as "UP" would otherwise pass for a two-character text and give 'P'.
    for (const auto& [name, code] : key_names)
        if (text == name)
            return code;
    // '^S' gives 0x80000053, which is negative as an int.
    if (text.size() == 2 && text[0] == '^')
        return static_cast<int>(control_key_flag | text[1]);
    return text.size() == 1 || text.size() == 2 ? text.back() : 0;
}

token tokenizer::next_token() {
    // `text_` is left alone here, so the token comes back with its characters.
    if (pushed_back_)
        return *std::exchange(pushed_back_, std::nullopt);

    text_.clear();
    skip_blanks_and_comments();
    if (rest_.empty())
        return token::end;

    for (const auto& [code, text] : digraphs) {
        if (rest_.starts_with(text)) {
            rest_.remove_prefix(text.size());
            return code;
        }
    }
    if (is_digit(rest_[0]))
        return read_number();
    // A '-' starts a name only before a letter: "-x" is one name, while "-5" is a symbol and a
    // number.
    if (rest_[0] == '-' ? rest_.size() > 1 && is_alpha(rest_[1]) : is_name_char(rest_[0]))
        return read_name();

    const wchar_t first = take();
    if (first == '"' || first == '\'') {
        read_text_until(first);
        return first == '"' ? token::string : token::character;
    }
    if (first == '@') {
        // Keywords aren't looked up here, so "@true" is a constant.
        take_name();
        return token::constant;
    }
    if (symbols.find(first) == wrange::npos)
        throw parse_error(parse_fault::unknown_character, line_, int_to_text(first, 16));
    return static_cast<token>(first);
}

bool tokenizer::accept(token wanted) {
    const token found = next_token();
    if (found != wanted)
        push_back(found);
    return found == wanted;
}

void tokenizer::read_selector_text(int& depth) {
    text_.clear();
    while (!rest_.empty() && rest_[0] != '<') {
        // Nested parentheses stay in the text; the ')' that brings `depth` to 0 is left unread.
        if (rest_[0] == '(')
            ++depth;
        else if (rest_[0] == ')' && --depth <= 0)
            break;
        take_text_character();
    }
    push_back(token::string);
}

void tokenizer::read_text_until(wchar_t closer) {
    text_.clear();
    // An escaped closer doesn't end the text, as it is taken together with its backslash. Without
    // a closer the text runs to the end of the script.
    while (!rest_.empty() && rest_[0] != closer)
        take_text_character();
    if (!rest_.empty())
        take();
}

void tokenizer::skip_blanks_and_comments() {
    while (!rest_.empty()) {
        if (is_space(rest_[0]))
            line_ += take() == '\n';
        else if (rest_.starts_with(L"//"))
            skip_past(L"\n");
        else if (rest_.starts_with(L"/*"))
            skip_past(L"*/");
        else
            break;
    }
}

void tokenizer::skip_past(wrange closer) {
    constexpr std::size_t opener_length = 2;
    // Searching behind the opener keeps its own '*' from also starting the closer. Without a
    // closer everything left is skipped.
    const std::size_t found = rest_.find(closer, opener_length);
    rest_.remove_prefix(found == wrange::npos ? rest_.size() : found + closer.size());
}

wchar_t tokenizer::take() {
    const wchar_t first = rest_.front();
    rest_.remove_prefix(1);
    return first;
}

void tokenizer::take_text_character() {
    const wchar_t first = take();
    // A backslash at the very end of the script is dropped.
    if (first != '\\')
        text_ += first;
    else if (!rest_.empty())
        text_ += unescaped(take());
}

void tokenizer::take_name() {
    while (!rest_.empty() && is_name_char(rest_[0]))
        text_ += take();
}

token tokenizer::read_number() {
    bool has_point = false, has_unit = false;
    while (!rest_.empty()) {
        const wchar_t c = rest_[0];
        // A second '.' ends the token: "1.2.3" leaves ".3". Letters and unit signs don't, so
        // "10*2" is one length, and a product needs a blank before its '*'.
        if (c == '.' && !has_point)
            has_point = true;
        else if (is_alpha(c) || c == '%' || c == '*' || c == '#')
            has_unit = true;
        else if (!is_digit(c))
            break;
        text_ += take();
    }
    return has_unit ? token::length : token::number;
}

token tokenizer::read_name() {
    take_name();
    // The match is exact, case included, so "True" is a plain name.
    const auto* keyword = std::ranges::find(keywords, text_.view(), &spelling::text);
    return keyword == std::end(keywords) ? token::name : keyword->code;
}

} // namespace tool::eval
