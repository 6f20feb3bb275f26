#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tool {

/// A growable array that is one pointer wide and allocates nothing while it has never held an item. Sizes and indexes
/// are `int`. New items are value-initialised (zero, null, empty, undefined). The capacity starts at 4 or more, grows
/// by half and never shrinks. An item or range that is added may lie in the array itself. Converts to `std::span`.
template <class T>
class array {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr array() noexcept = default;
    explicit array(int size) : array() { resize(size); }
    array(int size, const T& item) : array() { resize(size, item); }
    array(std::initializer_list<T> items) : array(items.begin(), items.end()) {}
    template <std::input_iterator Iterator>
    array(Iterator first, Iterator last) : array() {
        for (; first != last; ++first)
            emplace(*first);
    }
    array(const array& other) : array() { append(other); }
    array(array&& other) noexcept : items_(std::exchange(other.items_, nullptr)) {}
    ~array() {
        if (items_) {
            std::destroy_n(items_, size());
            ::operator delete(head());
        }
    }

    array& operator=(array other) noexcept {
        swap(other);
        return *this;
    }
    void swap(array& other) noexcept { std::swap(items_, other.items_); }

    int size() const noexcept { return items_ ? head()->size : 0; }
    int capacity() const noexcept { return items_ ? head()->capacity : 0; }
    bool empty() const noexcept { return size() == 0; }
    bool has_index(int index) const noexcept { return index >= 0 && index < size(); }

    T* data() noexcept { return items_; }
    const T* data() const noexcept { return items_; }
    T* begin() noexcept { return items_; }
    const T* begin() const noexcept { return items_; }
    T* end() noexcept { return items_ + size(); }
    const T* end() const noexcept { return items_ + size(); }

    T& operator[](int index) noexcept {
        assert(has_index(index));
        return items_[index];
    }
    const T& operator[](int index) const noexcept {
        assert(has_index(index));
        return items_[index];
    }
    T& front() noexcept { return (*this)[0]; }
    const T& front() const noexcept { return (*this)[0]; }
    T& back() noexcept { return (*this)[size() - 1]; }
    const T& back() const noexcept { return (*this)[size() - 1]; }

    /// The items of an array of characters, as text. There is no terminating zero.
    auto view() const noexcept requires std::is_same_v<T, char> || std::is_same_v<T, wchar_t> {
        return std::basic_string_view<T>(items_, static_cast<std::size_t>(size()));
    }

    /// The index of the first item equal to `item`, or -1.
    template <class U>
    int index_of(const U& item) const {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    template <class U>
    bool contains(const U& item) const {
        return index_of(item) >= 0;
    }

    void reserve(int wanted) {
        if (wanted > capacity())
            relocate_to(with_room_for(wanted));
    }

    /// Makes room for one more item, and for that one alone while the array holds fewer than `few` items: for the many
    /// small arrays that are filled an item at a time and then kept.
    void reserve_one_more(int few) {
        if (size() == capacity() && size() < few)
            relocate_to(with_slots(std::int64_t{size()} + 1));
    }

    /// A negative size counts as 0.
    void resize(int new_size) {
        if (new_size > size())
            extend(new_size - size(), [](T* slots, int count) { std::uninitialized_value_construct_n(slots, count); });
        else
            truncate(new_size);
    }
    void resize(int new_size, const T& item) {
        if (new_size > size())
            extend(new_size - size(), [&](T* slots, int count) { std::uninitialized_fill_n(slots, count, item); });
        else
            truncate(new_size);
    }

    /// Drops the items from `new_size` on and keeps the storage.
    void truncate(int new_size) noexcept {
        const int old_size = size();
        new_size = std::max(new_size, 0);
        if (new_size >= old_size)
            return;
        head()->size = new_size;
        std::destroy(items_ + new_size, items_ + old_size);
    }
    void clear() noexcept { truncate(0); }

    template <class... Arguments>
    T& emplace(Arguments&&... arguments) {
        extend(1, [&](T* slot, int) { ::new (static_cast<void*>(slot)) T(std::forward<Arguments>(arguments)...); });
        return back();
    }

    /// Appends an item and answers its index.
    int push(T item) {
        emplace(std::move(item));
        return size() - 1;
    }
    /// The name that `std::back_inserter` needs.
    void push_back(T item) { emplace(std::move(item)); }

    void append(std::span<const T> items) { append(items.data(), static_cast<int>(items.size())); }
    void append(const T* items, int count) {
        if (count > 0)
            extend(count, [&](T* slots, int) { std::uninitialized_copy_n(items, count, slots); });
    }

    /// Inserts before `index`, which is limited to 0..size, and answers the index used.
    int insert(int index, T item) {
        index = std::clamp(index, 0, size());
        emplace(std::move(item));
        std::rotate(begin() + index, end() - 1, end());
        return index;
    }
    int insert_range(int index, std::span<const T> items) {
        const int old_size = size();
        index = std::clamp(index, 0, old_size);
        append(items);
        std::rotate(begin() + index, begin() + old_size, end());
        return index;
    }

    /// Takes the item at `index` out and hands it to the caller.
    T remove(int index) {
        T item = std::move((*this)[index]);
        remove_range(index, 1);
        return item;
    }
    /// Removes those of the `count` items from `index` on that exist.
    void remove_range(int index, int count) {
        const int first = std::clamp(index, 0, size());
        const auto last = std::clamp<std::int64_t>(std::int64_t{index} + count, first, size());
        if (last > first)
            truncate(static_cast<int>(std::move(begin() + last, end(), begin() + first) - begin()));
    }
    /// Removes the first item equal to `item`; false when there is none.
    template <class U>
    bool remove_item(const U& item) {
        const int index = index_of(item);
        if (index >= 0)
            remove(index);
        return index >= 0;
    }
    /// Removes every item that `matches` and answers how many went.
    template <class Predicate>
    int remove_if(Predicate matches) {
        const int old_size = size();
        truncate(static_cast<int>(std::remove_if(begin(), end(), matches) - begin()));
        return old_size - size();
    }
    /// Takes the last item out; an empty array gives the empty item.
    T pop() { return empty() ? T() : remove(size() - 1); }

    friend bool operator==(const array& a, const array& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    /// Stands just before the first item, in the same allocation.
    struct header {
        int capacity;
        int size;
    };
    static constexpr int first_capacity = 4;

    header* head() const noexcept { return reinterpret_cast<header*>(const_cast<std::remove_cv_t<T>*>(items_)) - 1; }

    /// An empty array with the capacity that this one grows to when it needs `wanted` slots.
    array with_room_for(std::int64_t wanted) const {
        static_assert(alignof(T) <= sizeof(header));
        if (wanted > INT_MAX)
            throw std::length_error("array too long");
        const std::int64_t grown = items_ ? std::int64_t{capacity()} * 3 / 2 : first_capacity;
        return with_slots(std::clamp<std::int64_t>(grown, wanted, INT_MAX));
    }

    /// An empty array with room for exactly `slots` items.
    static array with_slots(std::int64_t wanted) {
        if (wanted > INT_MAX)
            throw std::length_error("array too long");
        const int slots = static_cast<int>(wanted);
        void* block = ::operator new(sizeof(header) + sizeof(T) * static_cast<std::size_t>(slots));
        array fresh;
        fresh.items_ = reinterpret_cast<T*>(::new (block) header{slots, 0} + 1);
        return fresh;
    }

    void relocate_to(array fresh) {
        std::uninitialized_move_n(items_, size(), fresh.items_);
        fresh.head()->size = size();
        swap(fresh);
    }

    /// Has `construct` make `count` items at the end. They are made before the old items move, so it may read those.
    template <class Constructor>
    void extend(int count, Constructor construct) {
        const int old_size = size();
        if (count <= capacity() - old_size) {
            construct(items_ + old_size, count);
        } else {
            array fresh = with_room_for(std::int64_t{old_size} + count);
            construct(fresh.items_ + old_size, count);
            relocate_to(std::move(fresh));
        }
        head()->size = old_size + count;
    }

    T* items_ = nullptr;
};

using byte_array = array<std::uint8_t>;
using wchar_array = array<wchar_t>;
using int_array = array<int>;

/// Bytes that somebody else owns.
using byte_range = std::span<const std::uint8_t>;

inline byte_range as_bytes(std::string_view text) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view as_text(byte_range bytes) noexcept {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace tool
