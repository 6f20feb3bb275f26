#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace tool {

/// A vector one pointer wide, for the records that many objects hold and most leave empty: its size and capacity
/// stand before the items, in the same allocation, and an empty one that never held an item allocates nothing. It
/// grows as `std::vector` does (doubling, exact on `reserve` and `shrink_to_fit`) and offers the same members, with
/// pointers for iterators. At most 2^32 - 1 items.
template <class T>
class slim_vector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    constexpr slim_vector() noexcept = default;
    explicit slim_vector(size_type count) { resize(count); }
    slim_vector(size_type count, const T& item) { resize(count, item); }
    slim_vector(std::initializer_list<T> items) : slim_vector(items.begin(), items.end()) {}
    template <std::input_iterator Iterator>
    slim_vector(Iterator first, Iterator last) {
        insert(end(), first, last);
    }
    slim_vector(const slim_vector& other) {
        if (!other.empty()) {
            slim_vector fresh = with_capacity(other.size());
            std::uninitialized_copy(other.begin(), other.end(), fresh.items_);
            fresh.head()->size = other.head()->size;
            swap(fresh);
        }
    }
    slim_vector(slim_vector&& other) noexcept : items_(std::exchange(other.items_, nullptr)) {}
    ~slim_vector() { free_all(); }

    slim_vector& operator=(const slim_vector& other) {
        if (this != &other) {
            slim_vector copy(other);
            swap(copy);
        }
        return *this;
    }
    slim_vector& operator=(slim_vector&& other) noexcept {
        if (this != &other) {
            free_all();
            items_ = std::exchange(other.items_, nullptr);
        }
        return *this;
    }
    slim_vector& operator=(std::initializer_list<T> items) {
        slim_vector copy(items);
        swap(copy);
        return *this;
    }
    void swap(slim_vector& other) noexcept { std::swap(items_, other.items_); }
    friend void swap(slim_vector& a, slim_vector& b) noexcept { a.swap(b); }

    size_type size() const noexcept { return items_ ? head()->size : 0; }
    size_type capacity() const noexcept { return items_ ? head()->capacity : 0; }
    bool empty() const noexcept { return size() == 0; }
    static constexpr size_type max_size() noexcept { return std::numeric_limits<std::uint32_t>::max(); }

    T* data() noexcept { return items_; }
    const T* data() const noexcept { return items_; }
    iterator begin() noexcept { return items_; }
    const_iterator begin() const noexcept { return items_; }
    const_iterator cbegin() const noexcept { return items_; }
    iterator end() noexcept { return items_ + size(); }
    const_iterator end() const noexcept { return items_ + size(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](size_type index) noexcept { return items_[index]; }
    const T& operator[](size_type index) const noexcept { return items_[index]; }
    T& at(size_type index) {
        if (index >= size())
            throw std::out_of_range("slim_vector index");
        return items_[index];
    }
    const T& at(size_type index) const { return const_cast<slim_vector&>(*this).at(index); }
    T& front() noexcept { return items_[0]; }
    const T& front() const noexcept { return items_[0]; }
    T& back() noexcept { return items_[size() - 1]; }
    const T& back() const noexcept { return items_[size() - 1]; }

    void reserve(size_type wanted) {
        if (wanted > capacity())
            relocate_to(with_capacity(wanted));
    }
    void shrink_to_fit() {
        if (capacity() == size())
            return;
        if (empty()) {
            free_all();
            return;
        }
        relocate_to(with_capacity(size()));
    }

    void clear() noexcept {
        if (items_) {
            std::destroy_n(items_, size());
            head()->size = 0;
        }
    }

    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments) {
        const size_type old_size = size();
        if (old_size < capacity()) {
            ::new (static_cast<void*>(items_ + old_size)) T(std::forward<Arguments>(arguments)...);
        } else {
            // Made in the new storage before the old items move, so the arguments may be items of this vector.
            slim_vector fresh = with_capacity(grown_for(old_size + 1));
            ::new (static_cast<void*>(fresh.items_ + old_size)) T(std::forward<Arguments>(arguments)...);
            try {
                move_items_into(fresh, old_size);
            } catch (...) {
                // The old items stay where they were; the new one, not yet counted in `fresh`, goes here.
                std::destroy_at(fresh.items_ + old_size);
                throw;
            }
            swap(fresh);
        }
        head()->size = static_cast<std::uint32_t>(old_size + 1);
        return back();
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    void pop_back() noexcept {
        std::destroy_at(items_ + size() - 1);
        --head()->size;
    }

    void resize(size_type wanted) {
        if (wanted < size()) {
            truncate(wanted);
        } else if (wanted > size()) {
            reserve_for_growth(wanted);
            std::uninitialized_value_construct(items_ + size(), items_ + wanted);
            head()->size = static_cast<std::uint32_t>(wanted);
        }
    }
    void resize(size_type wanted, const T& item) {
        if (wanted < size()) {
            truncate(wanted);
        } else if (wanted > size()) {
            const T copy = item;
            reserve_for_growth(wanted);
            std::uninitialized_fill(items_ + size(), items_ + wanted, copy);
            head()->size = static_cast<std::uint32_t>(wanted);
        }
    }

    template <class... Arguments>
    iterator emplace(const_iterator place, Arguments&&... arguments) {
        const size_type index = static_cast<size_type>(place - begin());
        emplace_back(std::forward<Arguments>(arguments)...);
        std::rotate(begin() + index, end() - 1, end());
        return begin() + index;
    }
    iterator insert(const_iterator place, const T& item) { return emplace(place, item); }
    iterator insert(const_iterator place, T&& item) { return emplace(place, std::move(item)); }
    iterator insert(const_iterator place, size_type count, const T& item) {
        const size_type index = static_cast<size_type>(place - begin());
        const size_type old_size = size();
        const T copy = item;
        reserve_for_growth(old_size + count);
        std::uninitialized_fill_n(items_ + old_size, count, copy);
        if (items_)
            head()->size = static_cast<std::uint32_t>(old_size + count);
        std::rotate(begin() + index, begin() + old_size, end());
        return begin() + index;
    }
    template <std::input_iterator Iterator>
    iterator insert(const_iterator place, Iterator first, Iterator last) {
        const size_type index = static_cast<size_type>(place - begin());
        const size_type old_size = size();
        if constexpr (std::forward_iterator<Iterator>) {
            // Copied first, since the range may lie in this vector.
            slim_vector added;
            const auto count = static_cast<size_type>(std::distance(first, last));
            if (count == 0)
                return begin() + index;
            added.reserve(count);
            for (; first != last; ++first)
                added.emplace_back(*first);
            reserve_for_growth(old_size + count);
            std::uninitialized_move(added.begin(), added.end(), items_ + old_size);
            head()->size = static_cast<std::uint32_t>(old_size + count);
        } else {
            for (; first != last; ++first)
                emplace_back(*first);
        }
        std::rotate(begin() + index, begin() + old_size, end());
        return begin() + index;
    }
    iterator insert(const_iterator place, std::initializer_list<T> items) {
        return insert(place, items.begin(), items.end());
    }

    iterator erase(const_iterator place) { return erase(place, place + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const size_type index = static_cast<size_type>(first - begin());
        if (first != last) {
            T* const from = begin() + index;
            T* const to = begin() + (last - begin());
            truncate(static_cast<size_type>(std::move(to, end(), from) - begin()));
        }
        return begin() + index;
    }

    template <class Predicate>
    friend size_type erase_if(slim_vector& items, Predicate matches) {
        const size_type old_size = items.size();
        items.truncate(static_cast<size_type>(std::remove_if(items.begin(), items.end(), matches) - items.begin()));
        return old_size - items.size();
    }

    friend bool operator==(const slim_vector& a, const slim_vector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    /// Stands just before the first item, in the same allocation.
    struct header {
        std::uint32_t capacity;
        std::uint32_t size;
    };
    static_assert(alignof(T) <= sizeof(header));

    header* head() const noexcept { return reinterpret_cast<header*>(const_cast<std::remove_cv_t<T>*>(items_)) - 1; }

    static slim_vector with_capacity(size_type slots) {
        if (slots > max_size())
            throw std::length_error("slim_vector too long");
        void* block = ::operator new(sizeof(header) + sizeof(T) * slots);
        slim_vector fresh;
        fresh.items_ = reinterpret_cast<T*>(::new (block) header{static_cast<std::uint32_t>(slots), 0} + 1);
        return fresh;
    }

    /// The capacity to grow to for `wanted` slots: at least twice the present size.
    size_type grown_for(size_type wanted) const { return std::max(wanted, std::min(max_size(), size() * 2)); }
    void reserve_for_growth(size_type wanted) {
        if (wanted > capacity())
            relocate_to(with_capacity(grown_for(wanted)));
    }

    void move_items_into(slim_vector& fresh, size_type count) {
        if constexpr (std::is_nothrow_move_constructible_v<T> || !std::is_copy_constructible_v<T>)
            std::uninitialized_move_n(items_, count, fresh.items_);
        else
            std::uninitialized_copy_n(items_, count, fresh.items_);
    }
    void relocate_to(slim_vector fresh) {
        const size_type count = size();
        move_items_into(fresh, count);
        fresh.head()->size = static_cast<std::uint32_t>(count);
        swap(fresh);
    }

    void truncate(size_type wanted) noexcept {
        if (items_ && wanted < size()) {
            std::destroy(items_ + wanted, items_ + size());
            head()->size = static_cast<std::uint32_t>(wanted);
        }
    }

    void free_all() noexcept {
        if (items_) {
            std::destroy_n(items_, size());
            ::operator delete(head());
            items_ = nullptr;
        }
    }

    T* items_ = nullptr;
};

} // namespace tool
