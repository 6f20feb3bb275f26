#pragma once

#include "tool/array.h"
#include "tool/hash_index.h"
#include "tool/object.h"
#include "tool/string.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace tool {

enum class value_type : std::uint32_t {
    undefined = 0,
    null = 1,
    boolean = 2,
    integer = 3,
    real = 4,
    string = 5,
    date_time = 6, ///< Ticks; the unit holds the precision flags of "tool/date_time.h".
    currency = 7,  ///< The amount times `currency_scale`.
    length = 8,    ///< The unit is a `length_unit`.
    array = 9,
    map = 10,
    named_map = 11, ///< A functional notation of a style sheet: a name and its arguments.
    bytes = 12,
    native_object = 13,
    script_object = 14,
};

/// Percent, share and px lengths hold whole numbers; the others hold thousandths (1.5em is 1500).
enum class length_unit : std::uint32_t {
    em = 1,
    ex = 2,
    percent = 3,
    share = 4,
    px = 7,
    in = 8,
    cm = 9,
    mm = 10,
    pt = 11,
    pc = 12,
};

/// Units that tag a value of another type than length.
namespace value_unit {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t keyword = 6;   ///< An int that is a keyword code of a style sheet.
constexpr std::uint32_t color = 14;    ///< An int 0xAABBGGRR.
constexpr std::uint32_t url = 15;      ///< A string from url(...).
constexpr std::uint32_t name = 0xFFFF; ///< A string that the value text writes without quotes.
} // namespace value_unit

constexpr std::int64_t currency_scale = 10000;

/// How deep comparing, reading and writing follow containers. A script can put an array into itself.
constexpr int max_value_depth = 256;

class value;
class value_map;
class array_object;
class map_object;
class native_object;

using value_array = array<value>;

/// Is given each key and item of a container, and answers whether to go on.
using value_visitor = std::function<bool(const value& key, const value& item)>;

/// The one dynamic value: 16 bytes of type, unit and payload, all zero when undefined. Text, bytes and objects are
/// counted references, so copies of an array or map share its items.
class value {
public:
    constexpr value() noexcept : bits_(0) {}
    value(std::same_as<bool> auto truth, std::uint32_t unit = 0) noexcept : value(value_type::boolean, unit, truth) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && sizeof(Integer) <= sizeof(int))
        value(Integer number, std::uint32_t unit = 0)
    noexcept : value(value_type::integer, unit, static_cast<std::uint32_t>(number)) {}
    value(std::floating_point auto number) noexcept
        : value(value_type::real, 0, std::bit_cast<std::uint64_t>(static_cast<double>(number))) {}
    value(ustring text, std::uint32_t unit = 0) noexcept
        : type_(value_type::string), unit_(unit), text_(std::move(text)) {}
    value(wrange text, std::uint32_t unit = 0) : value(ustring(text), unit) {}
    value(const wchar_t* text, std::uint32_t unit = 0) : value(ustring(text), unit) {}

    static value make_null(std::uint32_t unit = 0) noexcept { return {value_type::null, unit, 0}; }
    /// An int that carries `tag` beside its number. Only `int_tag` reads it; equality sees it too.
    static value make_tagged_int(int number, std::uint32_t tag, std::uint32_t unit) noexcept {
        return {value_type::integer, unit, static_cast<std::uint32_t>(number) | std::uint64_t{tag} << 32};
    }
    static value make_length(int number, length_unit unit) noexcept {
        return {value_type::length, static_cast<std::uint32_t>(unit), static_cast<std::uint32_t>(number)};
    }
    static value make_currency(std::int64_t scaled_amount, std::uint32_t unit = 0) noexcept {
        return {value_type::currency, unit, static_cast<std::uint64_t>(scaled_amount)};
    }
    static value make_date_time(std::int64_t ticks, std::uint32_t precision) noexcept {
        return {value_type::date_time, precision, static_cast<std::uint64_t>(ticks)};
    }
    static value make_bytes(byte_range bytes, std::uint32_t unit = 0);
    /// An array of `size` undefined items.
    static value make_array(int size = 0);
    static value make_array(value_array items);
    /// A map on `map`, or on a new empty one.
    static value make_map(map_object* map = nullptr);
    static value make_named_map(map_object& map);
    /// A named map without items.
    static value make_named_map(ustring name);
    static value make_native_object(native_object& target);
    static value make_script_object(object* target, std::uint32_t unit = 0);

    /// An int (also from "12%"), a float, a bool or a date when the whole text is one; otherwise the text as a string.
    static value from_text(const ustring& text);
    /// An int (with automatic base) or a float when the whole text is one; otherwise undefined.
    static value from_number_text(wrange text);

    value(const value& other) noexcept;
    value(value&& other) noexcept : bits_(0) { take(other); }
    ~value() { clear(); }
    /// The source is copied before the old payload goes, so it may be an item of this value.
    value& operator=(value other) noexcept {
        const value old(std::move(*this));
        take(other);
        return *this;
    }

    void clear() noexcept {
        if (is_string() || holds_object())
            release_payload();
        type_ = value_type::undefined;
        unit_ = 0;
        bits_ = 0;
    }
    void set_null() noexcept { *this = make_null(); }

    value_type type() const noexcept { return type_; }
    std::uint32_t unit() const noexcept { return unit_; }
    void set_unit(std::uint32_t unit) noexcept { unit_ = unit; }

    bool is_undefined() const noexcept { return type_ == value_type::undefined; }
    bool is_null() const noexcept { return type_ == value_type::null; }
    bool is_bool() const noexcept { return type_ == value_type::boolean; }
    bool is_int() const noexcept { return type_ == value_type::integer; }
    bool is_float() const noexcept { return type_ == value_type::real; }
    bool is_string() const noexcept { return type_ == value_type::string; }
    bool is_date_time() const noexcept { return type_ == value_type::date_time; }
    bool is_currency() const noexcept { return type_ == value_type::currency; }
    bool is_length() const noexcept { return type_ == value_type::length; }
    bool is_array() const noexcept { return type_ == value_type::array; }
    bool is_map() const noexcept { return type_ == value_type::map; }
    bool is_named_map() const noexcept { return type_ == value_type::named_map; }
    bool is_bytes() const noexcept { return type_ == value_type::bytes; }
    bool is_native_object() const noexcept { return type_ == value_type::native_object; }
    bool is_script_object() const noexcept { return type_ == value_type::script_object; }

    // The payload as it is stored. A value of another type gives 0, empty or null.

    /// Of a bool, an int or a length.
    int as_int() const noexcept { return is_bool() || is_int() || is_length() ? static_cast<int>(bits_) : 0; }
    /// Of an int made by `make_tagged_int`; 0 for any other value.
    std::uint32_t int_tag() const noexcept { return is_int() ? static_cast<std::uint32_t>(bits_ >> 32) : 0; }
    /// Of a date (ticks) or a currency (the scaled amount).
    std::int64_t as_int64() const noexcept {
        return is_date_time() || is_currency() ? static_cast<std::int64_t>(bits_) : 0;
    }
    double as_float() const noexcept { return is_float() ? std::bit_cast<double>(bits_) : 0; }
    length_unit as_length_unit() const noexcept { return static_cast<length_unit>(is_length() ? unit_ : 0); }
    /// Of a string. The characters are zero-terminated and live as long as the value does.
    wrange as_text() const noexcept { return is_string() ? text_.view() : wrange(L""); }
    ustring copy_ustring() const noexcept { return is_string() ? text_ : ustring(); }
    byte_range as_bytes() const noexcept;
    array_object* as_array() const noexcept;
    /// Of a map or a named map.
    map_object* as_map() const noexcept;
    native_object* as_native_object() const noexcept;
    object* as_script_object() const noexcept { return is_script_object() ? object_ : nullptr; }

    // Conversions. Lengths give whole units. `fallback` is the answer for the types that are not named.

    /// Bool, int, float (truncated), length, and string (with automatic base: 0x1F, 010; 0 without digits).
    int to_int(int fallback = 0) const noexcept;
    /// Int, float and length.
    double to_float(double fallback = 0) const noexcept;
    /// Bool, int, float, length and string.
    double to_double(double fallback = 0) const;
    /// Bool, int, length, float (truncated), string (true unless empty or "false"), array, map and script object.
    bool to_bool(bool fallback = false) const noexcept;
    /// Null, bool, int, float, string, date and length.
    ustring to_text_or_default(const ustring& fallback) const;
    ustring to_text() const { return to_text_or_default({}); }
    ustring length_to_text() const;

    /// Strings compare by their characters alone, containers by their items, and the rest by payload and unit.
    bool equals(const value& other) const { return equals(other, 0); }
    friend bool operator==(const value& a, const value& b) { return a.equals(b); }
    std::uint32_t hash() const noexcept;

    // Containers: arrays, maps, named maps and native objects.

    bool is_container() const noexcept { return is_array() || is_map() || is_named_map() || is_native_object(); }
    /// 0 for a value that is no container.
    int item_count() const;
    /// The item at `index`, or undefined.
    value item_at(int index) const;
    /// The item under `key` in a map or named map, or undefined.
    value find_item(const value& key) const;
    /// Arrays give undefined keys. False for a value that is no container.
    bool visit(const value_visitor& visitor) const;

    /// Appends to an array; any other value becomes an empty array first.
    void push(value item);
    /// Stores in a map or named map; any other value becomes an empty map first.
    void set_item(value key, value item);
    /// The slot of an item, for reading or writing at once. An array grows to hold `index`; a map appends one
    /// positional item when `index` is past its end. Where there is no such slot, and for a negative or absurd index,
    /// the answer is the thread's scratch value, reset to undefined.
    value& item_ref(int index);

private:
    friend class value_map;

    value(value_type type, std::uint32_t unit, std::uint64_t bits) noexcept : type_(type), unit_(unit), bits_(bits) {}
    static value holding(value_type type, std::uint32_t unit, object* target) noexcept;

    bool holds_object() const noexcept { return type_ >= value_type::array; }
    void release_payload() noexcept;
    /// Moves `source` into this value, which is undefined.
    void take(value& source) noexcept;
    bool equals(const value& other, int depth) const;

    value_type type_ = value_type::undefined;
    std::uint32_t unit_ = 0;
    union {
        std::uint64_t bits_;
        ustring text_;
        object* object_;
    };
};
static_assert(sizeof(value) == 16);

/// Writes the value text; for diagnostics.
std::ostream& operator<<(std::ostream& out, const value& shown);

/// A copy of the item at `index`, or int 0 when there is none: how optional arguments are read.
inline value item_or_zero(std::span<const value> items, int index) {
    return index >= 0 && index < std::ssize(items) ? items[static_cast<std::size_t>(index)] : value(0);
}

struct value_pair {
    value key;
    value item;
};

/// A map from values to values in insertion order. Positional items have an undefined key, and no lookup finds them.
class value_map {
public:
    /// The index of `key`. An absent key gives -1, or with `add` a new pair whose item is undefined.
    int find_or_add(const value& key, bool add);
    int index_of(const value& key) const;
    /// The item of `key`, or null.
    const value* find(const value& key) const;
    void set(const value& key, value item);
    /// Appends a positional item and answers its index.
    int append(value item) { return pairs_.push({value(), std::move(item)}); }
    void clear() noexcept;

    const value& key(int index) const noexcept { return pairs_[index].key; }
    value& item(int index) noexcept { return pairs_[index].item; }
    const value& item(int index) const noexcept { return pairs_[index].item; }

    int size() const noexcept { return pairs_.size(); }
    bool empty() const noexcept { return pairs_.empty(); }
    const value_pair* begin() const noexcept { return pairs_.begin(); }
    const value_pair* end() const noexcept { return pairs_.end(); }

    /// Empties the map and hands its pairs over.
    array<value_pair> take_pairs() noexcept;

private:
    static std::uint32_t key_hash(const value& key) noexcept;

    hash_index index_;
    array<value_pair> pairs_;
};

class array_object final : public object {
public:
    explicit array_object(value_array initial = {}) : items(std::move(initial)) {}
    ~array_object() override;

    value_array items;
};

class map_object final : public object {
public:
    explicit map_object(ustring map_name = {}) : name(std::move(map_name)) {}
    ~map_object() override;

    /// Empty in a plain map.
    ustring name;
    value_map items;
};

/// A container that keeps its items in a form of its own.
class native_object : public object {
public:
    virtual int item_count() const = 0;
    virtual value item_at(int index) const = 0;
    virtual bool equals(const value& other) const = 0;
    virtual void visit(const value_visitor& visitor) const = 0;
};

} // namespace tool
