#pragma once

#include "tool/chars.h"

#include <iterator>

namespace tool {

/// Hands out the pieces of a text between delimiters, without copying or trimming them. Adjacent delimiters, or one at
/// the start, give an empty piece; none follows a final delimiter. Call `next`, or walk it once with a range-for.
template <class Char>
class basic_token_splitter {
public:
    using view_type = std::basic_string_view<Char>;

    /// Both the text and the set of delimiters have to outlive the splitter.
    basic_token_splitter(view_type text, view_type delimiters) noexcept : rest_(text), delimiters_(delimiters) {}
    basic_token_splitter(view_type text, Char delimiter) noexcept : rest_(text), delimiter_(delimiter) {}

    /// False at the end, where `token` stays as it was.
    bool next(view_type& token) noexcept {
        if (rest_.empty())
            return false;
        token = rest_.substr(0, delimiter_ ? rest_.find(delimiter_) : rest_.find_first_of(delimiters_));
        rest_.remove_prefix(std::min(token.size() + 1, rest_.size()));
        return true;
    }

    class iterator {
    public:
        explicit iterator(basic_token_splitter& splitter) noexcept : splitter_(&splitter) { ++*this; }

        view_type operator*() const noexcept { return token_; }
        iterator& operator++() noexcept {
            at_end_ = !splitter_->next(token_);
            return *this;
        }
        bool operator==(std::default_sentinel_t) const noexcept { return at_end_; }

    private:
        basic_token_splitter* splitter_;
        view_type token_;
        bool at_end_ = false;
    };
    iterator begin() noexcept { return iterator(*this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    view_type rest_;
    view_type delimiters_;
    Char delimiter_ = 0;
};

using token_splitter = basic_token_splitter<char>;
using wtoken_splitter = basic_token_splitter<wchar_t>;

} // namespace tool
