#include "css/selectors/selector.h"

#include <algorithm>
#include <optional>

#include "tool/numbers.h"

namespace css {

namespace {

using dom::element_state;

constexpr int max_negation_depth = 32;

constexpr struct state_class {
    std::wstring_view name;
    element_state sets;
    element_state clears = element_state::none;
} state_classes[] = {
    {L"hover", element_state::hover},
    {L"active", element_state::active},
    {L"visited", element_state::visited},
    {L"focus", element_state::focus},
    {L"tab-focus", element_state::tab_focus},
    {L"popup", element_state::popup},
    {L"current", element_state::current},
    {L"checked", element_state::checked},
    {L"disabled", element_state::disabled},
    {L"expanded", element_state::expanded, element_state::collapsed},
    {L"collapsed", element_state::collapsed, element_state::expanded},
    {L"incomplete", element_state::incomplete},
    {L"animating", element_state::animating},
    {L"focusable", element_state::focusable},
    {L"read-only", element_state::read_only},
    {L"empty", element_state::empty},
    {L"anchor", element_state::anchor},
    {L"synthetic", element_state::synthetic},
    {L"owns-popup", element_state::owns_popup},
    {L"busy", element_state::busy},
    {L"root", element_state::root},
    {L"has-child", element_state::has_child},
    {L"has-children", element_state::has_children},
    {L"drag-over", element_state::drag_over},
    {L"drop-target", element_state::drop_target},
    {L"moving", element_state::moving, element_state::copying},
    {L"copying", element_state::copying, element_state::moving},
    {L"drag-source", element_state::drag_source},
    {L"drop-marker", element_state::drop_marker},
    {L"rtl", element_state::rtl, element_state::ltr},
    {L"ltr", element_state::ltr, element_state::rtl},
};

constexpr struct operator_token {
    token written;
    attribute_op op;
} attribute_operators[] = {
    {token::equals, attribute_op::equals},          {token::double_equals, attribute_op::equals_nocase},
    {token::tilde_equals, attribute_op::has_word},  {token::percent_equals, attribute_op::has_word_nocase},
    {token::bar_equals, attribute_op::dash_prefix}, {token::caret_equals, attribute_op::prefix},
    {token::dollar_equals, attribute_op::suffix},   {token::star_equals, attribute_op::contains},
};

class selector_parser {
public:
    explicit selector_parser(lexer& source) : source_(source) {}

    /// Reads up to a ',' or '{', which stays unread, or to the end of the text.
    std::optional<selector> parse_selector();

private:
    token next() { return source_.next_token(false); }
    token next_after_space() { return source_.next_token(true); }
    token next_in_nth_argument() { return source_.next_token(true, true); }
    tool::string narrow_token_text() const { return tool::string::from_wide(source_.token_text()); }

    bool parse_chain(std::vector<compound>& parts);
    bool parse_compound(compound& part);
    void parse_type(compound& part);
    bool parse_attribute_test(compound& part);
    bool parse_pseudo_class(compound& part);
    bool parse_not(compound& part);
    bool parse_tag_argument(html::tag& out);
    bool parse_nth_argument(nth_term& out);
    bool parse_nth_cycle(int step, nth_term& out);
    int nth_number() const;
    bool skip_selector();

    lexer& source_;
    int negation_depth_ = 0;
};

std::optional<selector> selector_parser::parse_selector() {
    const std::size_t start = source_.position();
    selector result{{}, source_.source_name(), source_.line(), {}};
    if (!parse_chain(result.parts) || result.parts.empty())
        return std::nullopt;
    std::ranges::reverse(result.parts);
    result.text = source_.text_since(start);
    return result;
}

bool selector_parser::parse_chain(std::vector<compound>& parts) {
    for (;;) {
        const token read = next();
        if (read == token::space)
            continue;
        if (read == token::plus || read == token::greater) {
            if (parts.empty())
                return false;
            parts.back().adjacent |= read == token::plus;
            parts.back().child_levels += read == token::greater;
            continue;
        }
        source_.put_back();
        if (!starts_selector(read))
            return read == token::end || read == token::comma || read == token::open_brace;
        if (!parse_compound(parts.emplace_back()))
            return false;
    }
}

bool selector_parser::parse_compound(compound& part) {
    token read = next_after_space();
    bool has_content = read == token::name || read == token::star;
    if (read == token::name)
        parse_type(part);
    if (has_content)
        read = next();

    for (;; read = next(), has_content = true) {
        switch (read) {
        case token::hash_name: part.id = source_.token_text(); break;
        case token::dot_name:
            part.tests.push_back({html::attr::class_, source_.token_text(), attribute_op::has_word});
            break;
        case token::open_bracket:
            if (!parse_attribute_test(part))
                return skip_selector();
            break;
        case token::colon_name:
            if (!parse_pseudo_class(part))
                return skip_selector();
            break;
        case token::close_paren:
        case token::plus:
        case token::comma:
        case token::greater:
        case token::open_brace: source_.put_back(); return has_content;
        case token::space:
        case token::end: return has_content;
        default: return false;
        }
    }
}

void selector_parser::parse_type(compound& part) {
    part.tag_name = narrow_token_text();
    part.tag = html::tag_id(part.tag_name);
    if (part.tag == html::tag::unknown)
        part.tag = html::tag::unknown_name;
}

bool selector_parser::parse_attribute_test(compound& part) {
    if (next_after_space() != token::name)
        return false;
    const html::attr atom = html::attribute_atom(narrow_token_text());

    const token written = next_after_space();
    if (written == token::close_bracket) {
        part.tests.push_back({atom, {}, attribute_op::present});
        return true;
    }
    const auto known = std::ranges::find(attribute_operators, written, &operator_token::written);
    if (known == std::end(attribute_operators))
        return false;

    const token value = next_after_space();
    if (value != token::name && value != token::string && value != token::integer)
        return false;
    part.tests.push_back({atom, source_.token_text(), known->op});
    return next_after_space() == token::close_bracket;
}

bool selector_parser::parse_pseudo_class(compound& part) {
    const std::wstring_view name = source_.token_text();
    if (name == L"not")
        return parse_not(part);
    if (name == L"nth-child" || name == L"nth-last-child")
        return parse_nth_argument(name == L"nth-child" ? part.nth_child : part.nth_last_child);
    if (name == L"has-child-of-type" || name == L"has-children-of-type")
        return parse_tag_argument(name == L"has-child-of-type" ? part.child_of_type : part.children_of_type);

    const auto state = std::ranges::find(state_classes, name, &state_class::name);
    if (state != std::end(state_classes))
        part.state_mask = (part.state_mask | state->sets) & ~state->clears;
    else if (name == L"link")
        part.tests.push_back({html::attr::href, {}, attribute_op::present});
    else if (name == L"first-child")
        part.nth_child = {.position = 1};
    else if (name == L"last-child")
        part.nth_last_child = {.position = 1};
    else if (name == L"only-child")
        part.only_child = true;
    else if (name == L"only-of-type")
        part.only_of_type = true;
    else
        return false;
    return true;
}

bool selector_parser::parse_not(compound& part) {
    if (negation_depth_ == max_negation_depth || next() != token::open_paren)
        return false;
    ++negation_depth_;
    const bool parsed = parse_compound(part.negations.emplace_back());
    --negation_depth_;
    return parsed && next_after_space() == token::close_paren;
}

/// Without parentheses the pseudo-class tests nothing.
bool selector_parser::parse_tag_argument(html::tag& out) {
    out = html::tag::unknown;
    if (next() != token::open_paren) {
        source_.put_back();
        return true;
    }
    if (next_after_space() != token::name)
        return false;
    out = html::tag_id(narrow_token_text());
    return next_after_space() == token::close_paren && out != html::tag::unknown;
}

bool selector_parser::parse_nth_argument(nth_term& out) {
    if (next() != token::open_paren)
        return false;

    int coefficient = 0;
    token read = next_in_nth_argument();
    if (read == token::minus) {
        coefficient = -1;
        read = next_in_nth_argument();
    }
    if (read == token::integer) {
        coefficient = coefficient < 0 ? -nth_number() : nth_number();
        read = next_in_nth_argument();
    }
    if (read != token::name) {
        out = {.position = coefficient};
        return read == token::close_paren;
    }

    const std::wstring_view name = source_.token_text();
    if (name == L"n")
        return parse_nth_cycle(coefficient, out);
    if (name != L"odd" && name != L"even")
        return false;
    out = {.position = name == L"odd" ? 1 : 2, .step = 2};
    return next_in_nth_argument() == token::close_paren;
}

/// What follows the "n". Without an offset the term takes the first place of each cycle.
bool selector_parser::parse_nth_cycle(int step, nth_term& out) {
    out = {.position = 1, .step = step};
    const token sign = next_in_nth_argument();
    if (sign != token::plus && sign != token::minus)
        return sign == token::close_paren;
    if (next_in_nth_argument() != token::integer)
        return false;
    out.position = sign == token::minus ? -nth_number() : nth_number();
    return next_in_nth_argument() == token::close_paren;
}

int selector_parser::nth_number() const {
    const auto number = tool::read_int(source_.token_text(), tool::automatic_radix);
    return number.covers(source_.token_text()) ? number.value : 0;
}

/// Moves to where a statement parser can go on after a bad selector, and answers false.
bool selector_parser::skip_selector() {
    token read;
    do
        read = next_after_space();
    while (read != token::comma && read != token::open_brace && read != token::end);
    source_.put_back();
    return false;
}

} // namespace

bool starts_selector(token first) {
    return first == token::star || first == token::open_bracket || first == token::name || first == token::hash_name ||
           first == token::colon_name || first == token::dot_name;
}

bool parse_selector_list(lexer& source, selector_list& list) {
    list.clear();
    while (std::optional<selector> parsed = selector_parser(source).parse_selector()) {
        list.push_back(std::move(*parsed));
        const token after = source.next_token(true);
        if (after != token::comma) {
            source.put_back();
            return after == token::open_brace;
        }
    }
    list.clear();
    return false;
}

selector_list parse_selector_list(std::wstring_view text) {
    lexer source(text);
    selector_list list;
    parse_selector_list(source, list);
    return list;
}

} // namespace css
