#include "tool/wildcard.h"

#include <optional>
#include <type_traits>

namespace tool {

namespace {

template <class Char>
using text_view = std::basic_string_view<Char>;

template <class Char>
std::make_unsigned_t<Char> take(text_view<Char>& text) {
    const Char first = text.front();
    text.remove_prefix(1);
    return first;
}

/// Whether `c` is in the class that `pattern` starts with, after its '['. Moves `pattern` past the class.
template <class Char>
bool take_class(text_view<Char>& pattern, unsigned c) {
    const std::size_t end = pattern.find(']');
    text_view<Char> members = pattern.substr(0, end);
    pattern.remove_prefix(end == pattern.npos ? pattern.size() : end + 1);

    const bool negated = members.starts_with('^');
    if (negated)
        take(members);
    bool found = members.starts_with('-') && take(members) == c;
    while (!found && !members.empty()) {
        const unsigned first = take(members);
        unsigned last = first;
        if (members.size() > 1 && members.front() == '-') {
            take(members);
            last = take(members);
        }
        found = c >= first && c <= last;
    }
    return found != negated;
}

/// Whether `c` matches the element that `pattern` starts with. Moves `pattern` past the element.
template <class Char>
bool take_element(text_view<Char>& pattern, unsigned c) {
    switch (const unsigned element = take(pattern)) {
    case '?': return true;
    case '#': return is_digit(static_cast<int>(c));
    case '[': return take_class(pattern, c);
    default: return element == c;
    }
}

template <class Char>
bool matches(text_view<Char> subject, text_view<Char> pattern) {
    subject = subject.substr(0, subject.find(Char()));
    if (subject.empty())
        return false;

    // Only the last '*' ever has to take more: whatever an earlier one could take, this one can too.
    std::optional<text_view<Char>> after_star;
    text_view<Char> subject_at_star;
    while (!subject.empty()) {
        if (pattern.starts_with('*')) {
            take(pattern);
            after_star = pattern;
            subject_at_star = subject;
        } else if (pattern.empty() || !take_element(pattern, take(subject))) {
            if (!after_star)
                return false;
            take(subject_at_star);
            subject = subject_at_star;
            pattern = *after_star;
        }
    }
    return pattern.find_first_not_of('*') == pattern.npos;
}

} // namespace

int wildcard_match(range subject, range pattern) noexcept {
    return matches(subject, pattern) ? 0 : -1;
}

int wildcard_match(wrange subject, wrange pattern) noexcept {
    return matches(subject, pattern) ? 0 : -1;
}

} // namespace tool
