#include "tool/declarations.h"

#include <optional>

namespace tool {

namespace {

/// Each `take` first passes white space, and moves on only when its token comes next.
class declaration_scanner {
public:
    explicit declaration_scanner(wrange text) : rest_(text) {}

    bool at_end() {
        advance(rest_.find_first_not_of(L" \t\r\n"));
        return rest_.empty();
    }

    bool take(wchar_t delimiter) {
        if (at_end() || rest_.front() != delimiter)
            return false;
        advance(1);
        return true;
    }

    std::optional<wrange> take_word() {
        const wrange word = at_end() ? wrange() : advance(rest_.find_first_of(L" \t\r\n;:{}'\""));
        return word.empty() ? std::nullopt : std::optional(word);
    }

    /// A word, or the text between two quotes.
    std::optional<wrange> take_value() {
        for (const wchar_t quote : {L'\'', L'"'}) {
            if (take(quote)) {
                const wrange text = advance(rest_.find(quote));
                advance(1);
                return text;
            }
        }
        return take_word();
    }

private:
    /// Passes up to `count` units and answers them.
    wrange advance(std::size_t count) {
        const wrange passed = rest_.substr(0, count);
        rest_.remove_prefix(passed.size());
        return passed;
    }

    wrange rest_;
};

} // namespace

bool parse_declarations(wrange text, text_map& declarations) {
    declaration_scanner scanner(text);
    while (!scanner.at_end()) {
        if (scanner.take(';'))
            continue;
        const auto name = scanner.take_word();
        const auto value = name && scanner.take(':') ? scanner.take_value() : std::nullopt;
        if (!value)
            return false;
        declarations.set(string::from_wide(*name), *value);
        if (!scanner.at_end() && !scanner.take(';'))
            return false;
    }
    return true;
}

} // namespace tool
