/*
 * Builds, searches, edits, formats and converts the reference-counted text of both character
 * widths. A change first asks `has_own_room_for` whether the block is unshared and large enough;
 * if not, `with_capacity` makes a new one, `append` copies the text over, and a swap leaves the
 * old block to the temporary's destructor. `end_at` then records the length and restores the
 * terminator. Searching and cutting share `search_start` for their positions. An empty string may
 * have no block at all, so code that writes through `block_` must first have obtained one.
 */
#include "tool/string.h"

#include "platform/win32.h"
#include "tool/numbers.h"
#include "tool/token_splitter.h"
#include "tool/utf8.h"
#include "tool/wildcard.h"

#include <objbase.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cwctype>

namespace tool {

namespace {

// Lengths are kept as `int`; stopping one short of `INT_MAX` lets the length plus its terminator
// still fit.
constexpr std::size_t max_length = INT_MAX - 1;

// Adds half again: 10 gives 15, while 1 stays 1. A length above `max_length` comes back unchanged,
// so that `with_capacity` still throws for it.
std::size_t with_spare_room(std::size_t length) {
    return std::max(length, std::min(length * 3 / 2, max_length));
}

int to_position(std::size_t found) {
    return found == range::npos ? -1 : static_cast<int>(found);
}

/// Both store what fits with a terminator, and answer the length of the whole output.
std::size_t format_into(char* buffer, std::size_t size, const char* pattern, std::va_list arguments) {
    // A negative answer means a formatting failure; it becomes 0, which `format_list` turns into
    // the empty string.
    return static_cast<std::size_t>(std::max(std::vsnprintf(buffer, size, pattern, arguments), 0));
}
std::size_t format_into(wchar_t* buffer, std::size_t size, const wchar_t* pattern, std::va_list arguments) {
    return format_wide(buffer, size, pattern, arguments);
}

} // namespace

template <class Char>
basic_string<Char>::basic_string(view_type text) {
    if (text.empty())
        return;
    // Most 16-bit strings are document text that never grows; they get spare room only once they are appended to.
    *this = with_capacity(is_narrow ? with_spare_room(text.size()) : text.size());
    text.copy(block_->text(), text.size());
    end_at(text.size());
}

// For a count of zero or less `set_length` may answer the constant `no_text`; `fill_n` then writes
// nothing, so the constant stays untouched.
template <class Char>
basic_string<Char>::basic_string(int count, Char c) {
    std::fill_n(set_length(count), count, c);
}

// Makes an empty string that owns a block with a count of 1. Capacity excludes the terminator, for
// which one more character is allocated. The limit is checked before the size is computed or
// narrowed to `int`.
template <class Char>
basic_string<Char> basic_string<Char>::with_capacity(std::size_t capacity) {
    if (capacity > max_length)
        throw std::length_error("string too long");
    void* memory = ::operator new(sizeof(block) + (capacity + 1) * sizeof(Char));
    basic_string fresh;
    fresh.block_ = ::new (memory) block{1, static_cast<int>(capacity), 0};
    fresh.end_at(0);
    return fresh;
}

// False without a block, even for 0. The acquire pairs with the decrement in `release_block`: once
// the count reads 1, former holders on other threads have finished with the characters, and they
// may be overwritten.
template <class Char>
bool basic_string<Char>::has_own_room_for(std::size_t wanted) const noexcept {
    return block_ && wanted <= static_cast<std::size_t>(block_->capacity) &&
           block_->count.load(std::memory_order_acquire) == 1;
}

// Needs an unshared block with a capacity of at least `new_length`; the terminator may take the
// extra place after the capacity.
template <class Char>
void basic_string<Char>::end_at(std::size_t new_length) noexcept {
    block_->length = static_cast<int>(new_length);
    block_->text()[new_length] = 0;
}

template <class Char>
void basic_string<Char>::release_block() noexcept {
    if (block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ::operator delete(block_);
}

// Turns a position into an index, or -1 if no character is there. With length 5, -2 becomes 3,
// while -6 and 5 both give -1.
template <class Char>
int basic_string<Char>::search_start(int start) const noexcept {
    if (start < 0)
        start += length();
    return start >= 0 && start < length() ? start : -1;
}

template <class Char>
basic_string<Char> basic_string<Char>::substr(int start, int count) const {
    start = search_start(start);
    if (start < 0)
        return {};
    if (count == -1)
        count = length() - start;
    // A count that runs past the end yields nothing instead of being shortened: from "abcde",
    // `substr(3, 4)` is empty, but `substr(-3, 2)` is "cd".
    if (count > length() - start)
        return {};
    // The count can equal the length only when `start` is 0, so the whole string is wanted and its
    // block can be shared.
    return count == length() ? *this : basic_string(c_str() + start, count);
}

template <class Char>
int basic_string<Char>::find(view_type text, int start) const noexcept {
    start = search_start(start);
    return start < 0 ? -1 : to_position(view().find(text, start));
}

template <class Char>
int basic_string<Char>::find_char(Char c, int start) const noexcept {
    return c == 0 ? -1 : find({&c, 1}, start);
}

template <class Char>
int basic_string<Char>::find_last_char(Char c, int start) const noexcept {
    if (c == 0 || start >= length())
        return -1;
    // Here -2 does not count from the end, as it does in `search_start`; any negative start
    // searches from the last character.
    return to_position(view().rfind(c, start < 0 ? view_type::npos : start));
}

template <class Char>
int basic_string<Char>::find_last(view_type text, int start) const noexcept {
    if (search_start(start) < 0)
        return -1;
    // `rfind` would answer the length for an empty text, hence the separate case.
    return text.empty() ? 0 : to_position(view().rfind(text));
}

template <class Char>
int basic_string<Char>::match(view_type pattern) const noexcept {
    return wildcard_match(view(), pattern);
}

template <class Char>
array<basic_string<Char>> basic_string<Char>::split_any(view_type delimiters) const {
    array<basic_string> pieces;
    for (const view_type piece : basic_token_splitter<Char>(view(), delimiters)) {
        if (!piece.empty())
            pieces.push(piece);
    }
    return pieces;
}

template <class Char>
void basic_string<Char>::reserve(int wanted) {
    if (wanted <= length() || has_own_room_for(wanted))
        return;
    basic_string fresh = with_capacity(wanted);
    swap(fresh.append(view()));
}

// Without an unshared block, a length of zero or less drops the text and answers a constant that
// must not be written to. An unshared block is kept, with its capacity, even at length 0.
template <class Char>
Char* basic_string<Char>::set_length(int new_length) {
    if (new_length <= 0 && !has_own_room_for(0)) {
        clear();
        return const_cast<Char*>(&no_text);
    }
    const std::size_t wanted = std::max(new_length, 0);
    if (!has_own_room_for(wanted)) {
        // 16-bit text gets spare room only when it already has characters and is growing; a first
        // fill or a private copy is sized exactly.
        const bool is_growing = !empty() && new_length > length();
        basic_string fresh = with_capacity(is_narrow || is_growing ? with_spare_room(wanted) : wanted);
        swap(fresh.append(view().substr(0, wanted)));
    }
    // After a reallocation `length()` counts just the characters carried over, so this clears
    // exactly the new ones: growing from 3 to 5 zeroes indexes 3 and 4.
    if (new_length > length())
        std::fill(block_->text() + length(), block_->text() + new_length, Char());
    end_at(wanted);
    return block_->text();
}

template <class Char>
basic_string<Char>& basic_string<Char>::append(view_type text) {
    if (text.empty())
        return *this;
    const std::size_t new_length = view().size() + text.size();
    if (has_own_room_for(new_length)) {
        // A `text` taken from this same string ends at or before `length()`, so source and
        // destination do not overlap.
        text.copy(block_->text() + length(), text.size());
        end_at(new_length);
    } else {
        // `text` may lie in the old block, which therefore goes last.
        basic_string fresh = with_capacity(with_spare_room(new_length));
        // Both inner appends fit the new capacity, so the recursion goes no deeper. Adding 2
        // characters to a full block of 10 gives a capacity of 18.
        swap(fresh.append(view()).append(text));
    }
    return *this;
}

template <class Char>
basic_string<Char>& basic_string<Char>::insert(int position, view_type text) {
    if (text.empty())
        return *this;
    const int old_length = length();
    position = std::clamp(position < 0 ? position + old_length : position, 0, old_length);
    append(text);
    // The appended text is rotated into place: "cd" inserted at 2 in "abef" goes through "abefcd"
    // to "abcdef". Appending first also ensures that the block is unshared.
    std::rotate(block_->text() + position, block_->text() + old_length, block_->text() + length());
    return *this;
}

template <class Char>
basic_string<Char>& basic_string<Char>::cut(int position, int count) {
    position = search_start(position);
    if (position < 0)
        return *this;
    const int available = length() - position;
    // Unlike `substr`, a count that is too large is shortened to what exists.
    count = count == -1 ? available : std::min(count, available);
    if (count > 0) {
        // Unsharing may replace the block, so the pointer is taken afterwards. Cutting 2 at 1 from
        // "abcdef" moves "def" down and leaves "adef".
        Char* text = make_unique();
        std::copy(text + position + count, text + length(), text + position);
        end_at(length() - count);
    }
    return *this;
}

template <class Char>
int basic_string<Char>::replace_char(Char from, Char to) {
    // Counting first means that text without a match keeps sharing its block.
    const auto count = static_cast<int>(std::count(begin(), end(), from));
    if (count > 0) {
        Char* text = make_unique();
        std::replace(text, text + length(), from, to);
    }
    return count;
}

template <class Char>
basic_string<Char>& basic_string<Char>::to_upper() {
    if constexpr (is_narrow) {
        // Looks before it writes, so text with nothing to change is not copied.
        if (std::any_of(begin(), end(), is_lower)) {
            char* text = make_unique();
            std::transform(text, text + length(), text, ascii_upper<char>);
        }
    } else if (!empty()) {
        // `make_unique` keeps the length, so the two arguments may be evaluated in either order.
        CharUpperBuffW(make_unique(), length());
    }
    return *this;
}

template <class Char>
basic_string<Char>& basic_string<Char>::to_lower() {
    if constexpr (is_narrow) {
        if (std::any_of(begin(), end(), is_upper)) {
            char* text = make_unique();
            std::transform(text, text + length(), text, ascii_lower<char>);
        }
    } else if (!empty()) {
        CharLowerBuffW(make_unique(), length());
    }
    return *this;
}

template <class Char>
basic_string<Char> basic_string<Char>::trimmed() const {
    const view_type kept = trim_if(view(), [](Char c) { return is_narrow ? is_space(c) : std::iswspace(c) != 0; });
    return kept.size() == view().size() ? *this : basic_string(kept);
}

template <class Char>
basic_string<Char> basic_string<Char>::concat(view_type left, view_type right) {
    if (left.empty() || right.empty())
        return left.empty() ? right : left;
    basic_string joined = with_capacity(left.size() + right.size());
    joined.append(left).append(right);
    return joined;
}

template <class Char>
basic_string<Char> basic_string<Char>::format_list(const Char* pattern, std::va_list arguments) {
    std::array<Char, 256> buffer;
    std::va_list first_pass;
    // The first pass uses up its argument list, and a long result needs a second pass over the
    // same arguments.
    va_copy(first_pass, arguments);
    const std::size_t needed = format_into(buffer.data(), buffer.size(), pattern, first_pass);
    va_end(first_pass);
    // Up to 255 characters fit beside the terminator; from 256 on, the text is formatted again
    // straight into a block of the measured size.
    if (needed < buffer.size())
        return view_type(buffer.data(), needed);

    basic_string whole = with_capacity(needed);
    format_into(whole.block_->text(), needed + 1, pattern, arguments);
    whole.end_at(needed);
    return whole;
}

template <class Char>
basic_string<Char> basic_string<Char>::format_plain(const Char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    basic_string text = format_list(pattern, arguments);
    va_end(arguments);
    return text;
}

template <class Char>
string basic_string<Char>::from_wide(wrange text) requires is_narrow {
    const auto convert = [&](char* bytes, int room) {
        return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes, room, nullptr,
                                   nullptr);
    };
    string converted;
    // The first call measures, the second fills. The outer `set_length` cuts the string to what
    // was written, so a failure, answering 0, leaves it empty.
    if (const int needed = text.empty() ? 0 : convert(nullptr, 0); needed > 0)
        converted.set_length(convert(converted.set_length(needed), needed));
    return converted;
}

template <class Char>
ustring basic_string<Char>::from_ansi(range text) requires(!is_narrow) {
    // No code page makes more than one unit of a byte.
    ustring converted;
    // One unit per byte is room enough, so no measuring call is needed; double-byte characters
    // take fewer units, and the outer `set_length` drops the surplus.
    if (const int count = static_cast<int>(text.size()); count > 0)
        converted.set_length(MultiByteToWideChar(CP_ACP, 0, text.data(), count, converted.set_length(count), count));
    return converted;
}

template <class Char>
string basic_string<Char>::to_utf8() const requires(!is_narrow) {
    byte_array bytes;
    bytes.reserve(length());
    utf8_encode(view(), bytes);
    return as_text(bytes);
}

template <class Char>
ustring basic_string<Char>::from_utf8(range bytes) requires(!is_narrow) {
    return utf8_decode(as_bytes(bytes));
}

template <class Char>
string basic_string<Char>::unique_id() requires is_narrow {
    GUID guid{};
    CoCreateGuid(&guid);
    ustring id;
    // The 128 bits are written as four separate 32-bit numbers, which is why the length of an id
    // varies.
    for (const std::uint32_t word : std::bit_cast<std::array<std::uint32_t, 4>>(guid))
        id += int_to_text(word, max_radix);
    return id.to_utf8().upper_cased();
}

// The header declares both instantiations `extern`, so these supply the code that other sources
// link to. Members with a `requires` clause are made just for the width that satisfies it.
template class basic_string<char>;
template class basic_string<wchar_t>;

bool same_ignoring_case(std::wstring_view a, std::wstring_view b) {
    // Lowering works in place and keeps the number of units, so texts of different lengths cannot
    // match.
    if (a.size() != b.size())
        return false;
    if (equals_ignore_case(a, b))
        return true;
    // The system lowers ASCII letters as ASCII does; only text with other units may still be equal.
    const auto is_ascii = [](std::wstring_view text) {
        return std::ranges::all_of(text, [](wchar_t c) { return c < 0x80; });
    };
    return !(is_ascii(a) && is_ascii(b)) && ustring(a).to_lower() == ustring(b).to_lower();
}

// Each `char` is widened as it stands, with no code page, so `ascii` must hold ASCII alone.
// Comparing lengths first avoids building the wide copy for an obvious mismatch.
bool same_ignoring_case(std::wstring_view text, std::string_view ascii) {
    return text.size() == ascii.size() && same_ignoring_case(text, std::wstring(ascii.begin(), ascii.end()));
}

} // namespace tool
