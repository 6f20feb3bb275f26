/*
 * Makes new inputs by changing old ones at random. `next` copies a seed or a kept input, applies a
 * few operations drawn from a table, and cuts the result to the size limit. All draws come from
 * one generator, so adding, removing or reordering a draw changes every later input of a given
 * seed number. The operations work in place and must cope with an empty text, since an earlier one
 * may have removed everything.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace fuzz {
namespace {

constexpr std::size_t most_mutations = 8;
constexpr std::size_t most_repeats = 200;

/// Numbers that sit at the edges of what readers count and allocate.
constexpr std::array<std::string_view, 16> interesting_numbers = {
    "0",           "-1",         "1",
    "-0",          "255",        "256",
    "65535",       "65536",      "2147483647",
    "-2147483648", "4294967295", "9223372036854775807",
    "1e308",       "-1e-308",    "99999999999999999999",
    ".5e",
};

constexpr std::array<std::uint32_t, 10> interesting_fields = {
    0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000,
};

/// Characters that delimit the dialects' tokens.
constexpr std::string_view punctuation = "<>/=\"'&;:{}()[],.#!?*+-%$@\\ \t\r\n\0";

} // namespace

// Each entry is equally likely, so repeating one raises its share: `insert_word` has 3 of the 13
// places.
const mutator::operation mutator::operations[] = {
    &mutator::flip_bit,    &mutator::set_byte,     &mutator::cut,         &mutator::insert_bytes,
    &mutator::insert_word, &mutator::insert_word,  &mutator::insert_word, &mutator::insert_number,
    &mutator::copy_range,  &mutator::repeat_range, &mutator::splice,      &mutator::set_field,
    &mutator::truncate,
};

mutator::mutator(unsigned seed, std::vector<input> seeds, std::vector<std::string> words)
    : random_(seed), seeds_(std::move(seeds)), words_(std::move(words)) {
    // One empty input stands in when there are no seeds, because `any_start` indexes the list
    // without a check.
    if (seeds_.empty())
        seeds_.emplace_back();
    for (input& text : seeds_)
        text.resize(std::min(text.size(), largest_input));
}

input mutator::next() {
    input text = any_start();
    // From one to eight operations, as `below(8)` gives 0 to 7.
    const std::size_t count = 1 + below(most_mutations);
    for (std::size_t done = 0; done < count; ++done)
        (this->*operations[below(std::size(operations))])(text);
    // Operations that insert may pass the limit on the way, so the cut comes after the last of
    // them.
    if (text.size() > largest_input)
        text.resize(largest_input);
    return text;
}

/// Half of the inputs start from the kept ones, once there are any: they reach what the seeds did not.
const input& mutator::any_start() {
    if (!kept_.empty() && below(2))
        return kept_[below(kept_.size())];
    return seeds_[below(seeds_.size())];
}

// With no words it returns an empty string, and `insert_word` then changes nothing. The string is
// static because a reference to it is returned.
const std::string& mutator::any_word() {
    static const std::string none;
    return words_.empty() ? none : words_[below(words_.size())];
}

void mutator::flip_bit(input& text) {
    if (!text.empty())
        text[below(text.size())] ^= static_cast<char>(1 << below(8));
}

void mutator::set_byte(input& text) {
    if (text.empty())
        return;
    const char choice = below(2) ? punctuation[below(punctuation.size())] : static_cast<char>(below(256));
    text[below(text.size())] = choice;
}

// Works on an empty text too: `below(0)` is 0, and erasing at position 0 of an empty string
// removes nothing.
void mutator::cut(input& text) {
    const std::size_t start = below(text.size());
    text.erase(start, 1 + below(std::min<std::size_t>(text.size() - start, 64)));
}

void mutator::insert_bytes(input& text) {
    std::string bytes(1 + below(8), '\0');
    for (char& c : bytes)
        c = below(2) ? punctuation[below(punctuation.size())] : static_cast<char>(below(256));
    text.insert(position(text), bytes);
}

void mutator::insert_word(input& text) {
    text.insert(position(text), any_word());
}

void mutator::insert_number(input& text) {
    text.insert(position(text), interesting_numbers[below(interesting_numbers.size())]);
}

void mutator::copy_range(input& text) {
    if (text.empty())
        return;
    const std::size_t start = below(text.size());
    const std::string piece = text.substr(start, 1 + below(std::min<std::size_t>(text.size() - start, 256)));
    text.insert(position(text), piece);
}

void mutator::repeat_range(input& text) {
    if (text.empty())
        return;
    const std::size_t start = below(text.size());
    const std::string piece = text.substr(start, 1 + below(std::min<std::size_t>(text.size() - start, 32)));
    std::size_t times = 1 + below(most_repeats);
    // Keeps the repeats within the limit: with 65500 bytes and a piece of 10, 36 bytes are left,
    // so at most 3 repeats. The inner minimum stops the subtraction from wrapping when the text is
    // already too long; `times` is then 0. The piece has at least one byte, so the division is
    // sound.
    times = std::min(times, (largest_input - std::min(largest_input, text.size())) / piece.size());
    std::string repeated;
    for (std::size_t done = 0; done < times; ++done)
        repeated += piece;
    text.insert(start, repeated);
}

void mutator::splice(input& text) {
    const input& other = any_start();
    if (other.empty())
        return;
    const std::size_t start = below(other.size());
    text.insert(position(text), other.substr(start, 1 + below(std::min<std::size_t>(other.size() - start, 1024))));
}

void mutator::set_field(input& text) {
    // A width of 1, 2 or 4 bytes.
    const std::size_t width = std::size_t{1} << below(3);
    if (text.size() < width)
        return;
    std::uint32_t value = interesting_fields[below(interesting_fields.size())];
    // Half of the values are stored with the high byte first. For 0x80 at width 2 the swap gives
    // 0x80000000 and the shift 0x8000, whose bytes in memory are 00 80.
    if (below(2))
        value = __builtin_bswap32(value) >> (32 - 8 * width);
    std::memcpy(text.data() + below(text.size() - width + 1), &value, width);
}

void mutator::truncate(input& text) {
    // Any length from 0 to the present one, so the text may become empty or stay whole.
    text.resize(below(text.size() + 1));
}

} // namespace fuzz
