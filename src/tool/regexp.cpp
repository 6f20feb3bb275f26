#include "tool/regexp.h"

#include <vector>

namespace tool {

/// Translates a pattern by recursive descent. Jumps are relative, so the code of a piece can be put anywhere.
class regexp::compiler {
public:
    explicit compiler(range pattern) : rest_(pattern) {}

    void compile_into(regexp& target) {
        code whole = group(0);
        if (!rest_.empty())
            throw error("unmatched ()");
        charge(node_cost);
        whole.instructions.push({opcode::accept});
        target.program_ = std::move(whole.instructions);
        target.sets_ = std::move(sets_);
    }

private:
    struct code {
        array<instruction> instructions;
        bool can_be_empty = true;
        /// An atom that takes exactly one character.
        bool is_single = false;

        int size() const { return instructions.size(); }
    };

    // The size of a pattern is limited. It is measured in bytes of a packed form: so many for each operator,
    // alternative and atom, and one for each character of a literal or set and for its end.
    static constexpr int node_cost = 3;
    static constexpr int cost_limit = 32767;

    static constexpr range repetitions = "*+?";
    static constexpr range specials = "^$.[()|?+*\\";

    void charge(int cost) {
        cost_ += cost;
        if (cost_ >= cost_limit)
            throw error("regexp too big");
    }

    bool next_is(range characters, std::size_t ahead = 0) const {
        return ahead < rest_.size() && characters.find(rest_[ahead]) != range::npos;
    }
    std::uint8_t take() { return static_cast<std::uint8_t>(std::exchange(rest_, rest_.substr(1)).front()); }
    bool accept(char c) { return rest_.starts_with(c) && take(); }

    /// Alternatives, up to a ')' or the end of the pattern, between the marks of group `number`.
    code group(int number) {
        code choice = sequence();
        while (accept('|')) {
            const code other = sequence();
            choice.instructions.push({opcode::jump, other.size() + 1});
            choice.instructions.insert(0, {opcode::prefer_next, choice.size() + 1});
            choice.instructions.append(other.instructions);
            choice.can_be_empty |= other.can_be_empty;
        }
        choice.instructions.insert(0, {opcode::mark, 2 * number});
        choice.instructions.push({opcode::mark, 2 * number + 1});
        return choice;
    }

    code sequence() {
        code pieces;
        while (!rest_.empty() && !next_is("|)")) {
            const code next = piece();
            pieces.instructions.append(next.instructions);
            pieces.can_be_empty &= next.can_be_empty;
        }
        charge(pieces.size() == 0 ? 2 * node_cost : node_cost);
        return pieces;
    }

    /// An atom and its repetition.
    code piece() {
        code body = atom();
        if (!next_is(repetitions))
            return body;
        const std::uint8_t repetition = take();
        if (repetition != '?' && body.can_be_empty)
            throw error("*+ operand could be empty");
        if (next_is(repetitions))
            throw error("nested *?+");
        charge(node_cost * (repetition == '?' ? 3 : body.is_single ? 1 : 4));

        // "x*" is "(x+)?".
        if (repetition != '?')
            body.instructions.push({opcode::prefer_jump, -body.size()});
        if (repetition != '+') {
            body.instructions.insert(0, {opcode::prefer_next, body.size() + 1});
            body.can_be_empty = true;
        }
        return body;
    }

    code atom() {
        charge(node_cost);
        if (next_is(repetitions))
            throw error("?+* follows nothing");
        if (accept('^'))
            return {{{opcode::subject_start}}};
        if (accept('$'))
            return {{{opcode::subject_end}}};
        if (accept('.'))
            return one_of(character_set().set());
        if (accept('['))
            return one_of(bracketed_set());
        if (accept('('))
            return parenthesised();
        if (!accept('\\'))
            return literal(literal_length());
        if (rest_.empty())
            throw error("trailing \\");
        return literal(1);
    }

    code parenthesised() {
        if (++groups_ == group_count)
            throw error("too many ()");
        code inner = group(groups_);
        if (!accept(')'))
            throw error("unmatched ()");
        charge(node_cost);
        return inner;
    }

    /// A repetition applies to the last character of a run only, so that one is left for an atom of its own.
    int literal_length() const {
        const std::size_t length = std::min(rest_.find_first_of(specials), rest_.size());
        return static_cast<int>(length > 1 && next_is(repetitions, length) ? length - 1 : length);
    }

    code literal(int length) {
        charge(length + 1);
        code text{{}, false, length == 1};
        while (text.size() < length)
            text.instructions.push({opcode::literal, take()});
        return text;
    }

    code one_of(const character_set& members) { return {{{opcode::one_of, sets_.push(members)}}, false, true}; }

    character_set bracketed_set() {
        const bool is_complement = accept('^');
        character_set members;
        for (int previous = -1; previous < 0 || !accept(']');) {
            if (rest_.empty())
                throw error("unmatched []");
            int first = take();
            int last = first;
            if (first == '-' && previous >= 0 && !rest_.empty() && !next_is("]")) {
                first = previous + 1;
                last = take();
                if (last < previous)
                    throw error("invalid [] range");
            }
            for (int member = first; member <= last; ++member)
                members.set(member);
            charge(last - first + 1);
            previous = last;
        }
        charge(1);
        return is_complement ? ~members : members;
    }

    range rest_;
    array<character_set> sets_;
    int groups_ = 0;
    int cost_ = 1;
};

/// Runs a program over one subject by backtracking, with a stack of its own. An instruction that has failed at a
/// position would fail there again, so no pair of the two is tried twice.
class regexp::matcher {
public:
    matcher(const regexp& compiled, range subject)
        : program_(compiled.program_), sets_(compiled.sets_), subject_(subject),
          tried_(static_cast<std::size_t>(program_.size()) * (subject.size() + 1)) {
        marks_.fill(unmarked);
    }

    match search() {
        match result;
        for (int start = 0; start <= std::ssize(subject_) && !result.found_; ++start)
            result.found_ = try_at(start);
        for (int number = 0; number < group_count; ++number) {
            if (const int first = marks_[2 * number]; first != unmarked)
                result.groups_[number] = subject_.substr(first, marks_[2 * number + 1] - first);
        }
        return result;
    }

private:
    static constexpr int unmarked = -1;

    /// What to do on failure: go on with instruction `index` at `position`, or give mark `index` its old position.
    struct fallback {
        int index;
        int position;
        bool restores_mark = false;
    };

    bool try_at(int start) {
        fallbacks_.push({0, start});
        while (!fallbacks_.empty()) {
            const auto [index, position, restores_mark] = fallbacks_.pop();
            if (restores_mark)
                marks_[index] = position;
            else if (run(index, position))
                return true;
        }
        return false;
    }

    bool is_first_try(int index, int position) {
        auto tried = tried_[static_cast<std::size_t>(position) * program_.size() + index];
        const bool is_first = !tried;
        tried = true;
        return is_first;
    }

    /// Follows the preferred choices until the program accepts or an instruction fails.
    bool run(int index, int position) {
        while (is_first_try(index, position)) {
            const auto [operation, operand] = program_[index];
            const bool at_end = position == std::ssize(subject_);
            const auto take = [&] { return static_cast<std::uint8_t>(subject_[position++]); };
            bool passed = true;
            int step = 1;
            switch (operation) {
            case opcode::one_of: passed = !at_end && sets_[operand][take()]; break;
            case opcode::literal: passed = !at_end && take() == operand; break;
            case opcode::subject_start: passed = position == 0; break;
            case opcode::subject_end: passed = at_end; break;
            case opcode::prefer_next: fallbacks_.push({index + operand, position}); break;
            case opcode::prefer_jump: fallbacks_.push({index + 1, position}); [[fallthrough]];
            case opcode::jump: step = operand; break;
            case opcode::mark: fallbacks_.push({operand, std::exchange(marks_[operand], position), true}); break;
            case opcode::accept: return true;
            }
            if (!passed)
                return false;
            index += step;
        }
        return false;
    }

    const array<instruction>& program_;
    const array<character_set>& sets_;
    range subject_;
    std::vector<bool> tried_;
    array<fallback> fallbacks_;
    std::array<int, 2 * group_count> marks_;
};

string regexp::match::group(int index) const {
    return index >= 0 && index < group_count ? groups_[index] : range();
}

void regexp::compile(const char* pattern) {
    clear();
    if (!pattern)
        throw error("NULL argument");
    compiler(pattern).compile_into(*this);
}

void regexp::clear() noexcept {
    program_.clear();
    sets_.clear();
}

regexp::match regexp::exec(range subject) const {
    if (program_.empty())
        throw error("corrupted program");
    return matcher(*this, subject).search();
}

regexp::match regexp::exec(const char* subject) const {
    if (!subject)
        throw error("NULL parameter");
    return exec(range(subject));
}

} // namespace tool
