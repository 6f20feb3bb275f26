#pragma once

// Seeded mutation of inputs: bytes flipped, cut, repeated and spliced, and words of the dialect put in.

#include "fuzz/corpus.h"

#include <random>

namespace fuzz {

/// No input grows past this.
inline constexpr std::size_t largest_input = 64 * 1024;

class mutator {
public:
    mutator(unsigned seed, std::vector<input> seeds, std::vector<std::string> words);

    /// A seed or a kept input, changed by a few mutations at random.
    input next();
    /// Adds an input that reached new edges to those that later ones start from.
    void keep(input found) { kept_.push_back(std::move(found)); }

    std::size_t seed_count() const { return seeds_.size(); }
    std::size_t kept_count() const { return kept_.size(); }
    std::size_t word_count() const { return words_.size(); }

private:
    using operation = void (mutator::*)(input&);

    std::size_t below(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    std::size_t position(const input& text) { return below(text.size() + 1); }
    const std::string& any_word();
    const input& any_start();

    void flip_bit(input& text);
    void set_byte(input& text);
    void cut(input& text);
    void insert_bytes(input& text);
    void insert_word(input& text);
    void insert_number(input& text);
    void copy_range(input& text);
    void repeat_range(input& text);
    void splice(input& text);
    void set_field(input& text);
    void truncate(input& text);

    static const operation operations[];

    std::mt19937 random_;
    std::vector<input> seeds_;
    std::vector<input> kept_;
    std::vector<std::string> words_;
};

} // namespace fuzz
