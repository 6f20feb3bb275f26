#pragma once

#include "tool/array.h"
#include "tool/string.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>

namespace tool {

/// A regular expression over narrow text: | * + ? ^ $ . [sets] and up to nine (groups). Case matters. A '\' makes the
/// next character literal, except in a set, where it is an ordinary member. Matching is greedy, finds the leftmost
/// match, and takes time in proportion to pattern times subject. It changes nothing, so threads may share one object.
class regexp {
public:
    static constexpr int group_count = 10;

    class error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// The outcome of one search. It points into the subject, which has to outlive it.
    class match {
    public:
        explicit operator bool() const noexcept { return found_; }
        /// Group 0 is the whole match. Empty for a group that took no part or does not exist.
        string group(int index) const;

    private:
        friend class regexp;

        bool found_ = false;
        std::array<range, group_count> groups_;
    };

    regexp() = default;
    explicit regexp(const char* pattern) { compile(pattern); }

    /// Throws `error` for a bad pattern, and is then left without a program.
    void compile(const char* pattern);
    void clear() noexcept;

    /// Throws `error` when there is no program, or for a null subject.
    match exec(range subject) const;
    match exec(const char* subject) const;

private:
    class compiler;
    class matcher;

    enum class opcode : std::uint8_t {
        one_of,        ///< Takes one character of the set `operand`.
        literal,       ///< Takes the character `operand`.
        subject_start, ///< '^'
        subject_end,   ///< '$'
        prefer_next,   ///< Goes on; when that fails, goes `operand` instructions away.
        prefer_jump,   ///< Goes `operand` instructions away; when that fails, goes on.
        jump,          ///< Goes `operand` instructions away.
        mark,          ///< Notes the position: 2n is the start of group n, and 2n + 1 its end.
        accept,
    };
    struct instruction {
        opcode operation;
        int operand = 0;
    };
    using character_set = std::bitset<256>;

    array<instruction> program_;
    array<character_set> sets_;
};

} // namespace tool
