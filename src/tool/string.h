#pragma once

#include "tool/array.h"
#include "tool/chars.h"
#include "tool/format.h"

#include <atomic>
#include <compare>
#include <concepts>
#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace tool {

template <class Char>
class basic_string;

/// 8-bit text: the ANSI code page or UTF-8 bytes, URLs, style-sheet words, file names.
using string = basic_string<char>;
/// 16-bit text: document text, attribute values, everything for the wide functions of Windows.
using ustring = basic_string<wchar_t>;

using string_array = array<string>;
using ustring_array = array<ustring>;

/// Shared, copy-on-write text, one pointer wide and always zero-terminated. A copy costs one atomic increment and may
/// go to another thread. Appending takes amortised constant time, so a string is its own builder.
///
/// Positions are `int`: a negative one counts from the end, a count of -1 means "to the end", and -1 is "not found".
template <class Char>
class basic_string {
    static constexpr bool is_narrow = std::is_same_v<Char, char>;

public:
    using value_type = Char;
    using view_type = std::basic_string_view<Char>;

    constexpr basic_string() noexcept = default;
    /// Null gives the empty string.
    basic_string(const Char* text) : basic_string(view_of(text)) {}
    basic_string(const Char* text, int length)
        : basic_string(text && length > 0 ? view_type(text, static_cast<std::size_t>(length)) : view_type()) {}
    basic_string(view_type text);
    template <class Traits, class Allocator>
    basic_string(const std::basic_string<Char, Traits, Allocator>& text) : basic_string(view_type(text)) {}
    basic_string(int count, Char c);
    basic_string(const basic_string& other) noexcept : block_(other.block_) {
        if (block_)
            block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    basic_string(basic_string&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~basic_string() {
        if (block_)
            release_block();
    }

    basic_string& operator=(basic_string other) noexcept {
        swap(other);
        return *this;
    }
    void swap(basic_string& other) noexcept { std::swap(block_, other.block_); }

    // Reading.

    int length() const noexcept { return block_ ? block_->length : 0; }
    int size() const noexcept { return length(); }
    int capacity() const noexcept { return block_ ? block_->capacity : 0; }
    bool empty() const noexcept { return length() == 0; }

    const Char* c_str() const noexcept { return block_ ? block_->text() : &no_text; }
    const Char* data() const noexcept { return c_str(); }
    const Char* begin() const noexcept { return c_str(); }
    const Char* end() const noexcept { return c_str() + length(); }
    view_type view() const noexcept { return {c_str(), static_cast<std::size_t>(length())}; }
    operator view_type() const noexcept { return view(); }

    /// The index may be `length()`, where the terminator is.
    Char operator[](int index) const noexcept {
        assert(index >= 0 && index <= length());
        return c_str()[index];
    }
    Char front() const noexcept { return (*this)[0]; }
    Char back() const noexcept { return (*this)[length() - 1]; }

    /// Empty unless the whole of the range lies inside the string.
    [[nodiscard]] basic_string substr(int start, int count = -1) const;

    /// The searches answer -1 when `start` is not the position of a character, so an empty string finds nothing.
    int find(view_type text, int start = 0) const noexcept;
    int find_char(Char c, int start = 0) const noexcept;
    /// Searches backwards from `start`; a negative one means the last character.
    int find_last_char(Char c, int start = -1) const noexcept;
    /// The last occurrence in the whole string; `start` only has to be valid. An empty text is found at 0.
    int find_last(view_type text, int start = -1) const noexcept;
    bool contains(view_type text) const noexcept { return find(text) >= 0; }

    /// Both are false for an empty text.
    bool starts_with(view_type text) const noexcept { return !text.empty() && view().starts_with(text); }
    bool ends_with(view_type text) const noexcept { return !text.empty() && view().ends_with(text); }

    /// 0 when the whole string matches the wildcard pattern (see "tool/wildcard.h"), else -1.
    int match(view_type pattern) const noexcept;
    bool matches(view_type pattern) const noexcept { return match(pattern) >= 0; }

    /// The runs of characters between delimiters. No piece is empty.
    [[nodiscard]] array<basic_string> split_any(view_type delimiters) const;
    [[nodiscard]] array<basic_string> split(Char delimiter) const { return split_any({&delimiter, 1}); }

    std::uint32_t hash() const noexcept { return elf_hash(view()); }

    // Changing, in place. Other holders of the text keep what they had.

    void clear() noexcept { basic_string().swap(*this); }
    void reserve(int wanted);
    /// Keeps the characters that fit; new ones are zero. Answers the text, for the caller to fill.
    Char* set_length(int new_length);
    /// The text, for writing up to `length()` characters.
    Char* make_unique() { return set_length(length()); }

    basic_string& append(view_type text);
    basic_string& append(const Char* text) { return append(view_of(text)); }
    basic_string& append(Char c) { return append(view_type(&c, 1)); }
    basic_string& operator+=(view_type text) { return append(text); }
    basic_string& operator+=(const Char* text) { return append(text); }
    basic_string& operator+=(Char c) { return append(c); }
    /// The name that `std::back_inserter` needs.
    void push_back(Char c) { append(c); }

    /// Inserts before `position`, limited to the string.
    basic_string& insert(int position, view_type text);
    /// Removes those of the `count` characters from `position` on that exist.
    basic_string& cut(int position, int count = -1);
    /// Answers how many were replaced.
    int replace_char(Char from, Char to);

    /// White space is that of `isspace` in narrow text and of `iswspace` in 16-bit text.
    basic_string& trim() { return *this = trimmed(); }
    /// Narrow text changes only its ASCII letters; 16-bit text follows the system's case mapping.
    basic_string& to_upper();
    basic_string& to_lower();

    [[nodiscard]] basic_string trimmed() const;
    [[nodiscard]] basic_string upper_cased() const { return basic_string(*this).to_upper(); }
    [[nodiscard]] basic_string lower_cased() const { return basic_string(*this).to_lower(); }

    // Making.

    static basic_string concat(view_type left, view_type right);

    /// Printf-style text of any length; a string may stand for its `c_str()`. Narrow formats are the run-time
    /// library's. 16-bit formats are those of "tool/format.h", where %s takes 16-bit text and %S narrow text.
    template <class... Arguments>
    [[nodiscard]] static basic_string format(const Char* pattern, const Arguments&... arguments) {
        return format_plain(pattern, format_argument(arguments)...);
    }
    [[nodiscard]] static basic_string format_list(const Char* pattern, std::va_list arguments);
    template <class... Arguments>
    basic_string& printf(const Char* pattern, const Arguments&... arguments) {
        return *this = format(pattern, arguments...);
    }

    /// To and from the ANSI code page. A failed conversion gives the empty string.
    static string from_wide(wrange text) requires is_narrow;
    static string from_wide(const wchar_t* text) requires is_narrow {
        return text ? from_wide(wrange(text)) : string();
    }
    static ustring from_ansi(range text) requires(!is_narrow);
    static ustring from_ansi(const char* text) requires(!is_narrow) {
        return text ? from_ansi(range(text)) : ustring();
    }

    /// To and from UTF-8, by the rules of "tool/utf8.h".
    string to_utf8() const requires(!is_narrow);
    static ustring from_utf8(range bytes) requires(!is_narrow);
    static ustring from_utf8(byte_range bytes) requires(!is_narrow) { return from_utf8(as_text(bytes)); }
    static ustring from_utf8(const string& bytes) requires(!is_narrow) { return from_utf8(bytes.view()); }
    static ustring from_utf8(const char* bytes) requires(!is_narrow) {
        return bytes ? from_utf8(range(bytes)) : ustring();
    }

    /// 4 to 28 characters of 0-9 and A-Z, made from a fresh GUID.
    static string unique_id() requires is_narrow;

    // Comparing and joining, with anything that converts to a range of the same width.

    template <std::convertible_to<view_type> Text>
    bool operator==(const Text& other) const noexcept {
        return view() == view_of(other);
    }
    template <std::convertible_to<view_type> Text>
    std::strong_ordering operator<=>(const Text& other) const noexcept {
        return view().compare(view_of(other)) <=> 0;
    }

    template <std::convertible_to<view_type> Text>
    basic_string operator+(const Text& right) const {
        return view_of(right).empty() ? *this : concat(view(), view_of(right));
    }
    basic_string operator+(Char right) const { return concat(view(), {&right, 1}); }
    template <class Text>
    requires(!std::same_as<Text, basic_string> && std::convertible_to<const Text&, view_type>) friend basic_string
    operator+(const Text& left, const basic_string& right) {
        return concat(view_of(left), right);
    }
    friend basic_string operator+(std::same_as<Char> auto left, const basic_string& right) {
        return concat({&left, 1}, right);
    }

private:
    /// The characters and their terminator follow the block in the same allocation.
    struct block {
        std::atomic<int> count;
        int capacity;
        int length;

        Char* text() noexcept { return reinterpret_cast<Char*>(this + 1); }
    };
    static constexpr Char no_text = 0;

    static view_type view_of(const Char* text) noexcept { return text ? view_type(text) : view_type(); }
    static view_type view_of(view_type text) noexcept { return text; }
    static basic_string format_plain(const Char* pattern, ...);
    static basic_string with_capacity(std::size_t capacity);

    bool has_own_room_for(std::size_t wanted) const noexcept;
    void end_at(std::size_t new_length) noexcept;
    void release_block() noexcept;
    int search_start(int start) const noexcept;

    /// Null in an empty string.
    block* block_ = nullptr;
};

extern template class basic_string<char>;
extern template class basic_string<wchar_t>;

/// Whether two texts are equal once the case of every letter in them is lowered as the system lowers text (not ASCII
/// letters alone). A selector's `==` compares so, and every value that names a kind (a control's "type", a "role",
/// "multiple") is compared so wherever it is read, so that the master sheet and the code always agree.
bool same_ignoring_case(std::wstring_view a, std::wstring_view b);
bool same_ignoring_case(std::wstring_view text, std::string_view ascii);

/// 16-bit text is written as UTF-8.
std::ostream& operator<<(std::ostream& out, const string& text);
std::ostream& operator<<(std::ostream& out, const ustring& text);

struct ustring_pair {
    ustring name;
    ustring value;

    bool operator==(const ustring_pair&) const = default;
};
using ustring_pair_array = array<ustring_pair>;

} // namespace tool

template <class Char>
struct std::hash<tool::basic_string<Char>> {
    std::size_t operator()(const tool::basic_string<Char>& text) const noexcept {
        return std::hash<std::basic_string_view<Char>>()(text.view());
    }
};
