#pragma once

// Maps and name tables. All keep their entries in insertion order, so an index, once handed out, stays valid until the
// container is cleared; nothing else removes an entry. They size themselves, and take no bucket count. None is locked:
// "tool/shared_table.h" has the name tables for several threads.

#include "tool/array.h"
#include "tool/hash_index.h"
#include "tool/object.h"
#include "tool/string.h"

namespace tool {

/// Keys that are equal when their characters are.
template <class Char>
struct exact_keys {
    using key_type = basic_string<Char>;
    using view_type = std::basic_string_view<Char>;

    static std::uint32_t hash(view_type key) noexcept { return elf_hash(key); }
    static bool equal(view_type a, view_type b) noexcept { return a == b; }
};

/// Narrow keys whose ASCII letters may differ in case.
struct caseless_keys {
    using key_type = string;
    using view_type = range;

    static std::uint32_t hash(range key) noexcept { return elf_hash(key, ascii_lower<char>); }
    static bool equal(range a, range b) noexcept { return equals_ignore_case(a, b); }
};

/// Gives names dense numbers: the n-th distinct name added is n - 1. A name is kept as it was first spelled.
template <class Keys>
class name_table {
public:
    using key_type = typename Keys::key_type;
    using view_type = typename Keys::view_type;

    name_table() = default;
    name_table(std::initializer_list<view_type> names) {
        for (const view_type name : names)
            add(name);
    }

    /// The index of `name`, or -1.
    int find(view_type name) const { return find(name, Keys::hash(name)); }

    /// The index of `name`, which is appended when it is new.
    int add(view_type name) {
        const std::uint32_t hash = Keys::hash(name);
        int index = find(name, hash);
        if (index < 0) {
            index = names_.push(name);
            index_.add(hash, index);
        }
        return index;
    }

    int find_or_add(view_type name, bool add_when_absent) { return add_when_absent ? add(name) : find(name); }

    const key_type& operator[](int index) const noexcept { return names_[index]; }
    int size() const noexcept { return names_.size(); }
    bool empty() const noexcept { return names_.empty(); }
    const key_type* begin() const noexcept { return names_.begin(); }
    const key_type* end() const noexcept { return names_.end(); }

    void clear() noexcept {
        index_.clear();
        names_.clear();
    }

private:
    int find(view_type name, std::uint32_t hash) const {
        return index_.find(hash, [&](int index) { return Keys::equal(names_[index], name); });
    }

    hash_index index_;
    array<key_type> names_;
};

using atom_table = name_table<caseless_keys>;
using watom_table = name_table<exact_keys<wchar_t>>;
using string_table = name_table<exact_keys<char>>;

/// A map from text to items. Iterating gives `[key, item]` entries. Adding may move the items, not their indexes.
template <class Item, class Keys = exact_keys<char>>
class hash_map {
public:
    using key_type = typename Keys::key_type;
    using view_type = typename Keys::view_type;

    struct entry {
        key_type key;
        Item item;
    };

    /// The index of `key`. An absent key gives -1, or with `add` a new entry that holds the empty item.
    int find_or_add(view_type key, bool add) {
        int index = index_of(key);
        if (index < 0 && add) {
            index = entries_.push({key, Item()});
            index_.add(Keys::hash(key), index);
        }
        return index;
    }
    int index_of(view_type key) const {
        return index_.find(Keys::hash(key), [&](int index) { return Keys::equal(entries_[index].key, key); });
    }
    bool contains(view_type key) const { return index_of(key) >= 0; }

    /// The item of `key`, or null.
    const Item* find(view_type key) const {
        const int index = index_of(key);
        return index < 0 ? nullptr : &item(index);
    }
    Item* find(view_type key) { return const_cast<Item*>(std::as_const(*this).find(key)); }

    /// A copy of the item of `key`, or the empty item.
    Item get(view_type key) const {
        const Item* found = find(key);
        return found ? *found : Item();
    }

    /// The item of `key`, which is added when it is new.
    Item& operator[](view_type key) { return item(find_or_add(key, true)); }

    /// Stores `new_item` under `key` and answers its index.
    int set(view_type key, Item new_item) {
        const int index = find_or_add(key, true);
        item(index) = std::move(new_item);
        return index;
    }

    const key_type& key(int index) const noexcept { return entries_[index].key; }
    Item& item(int index) noexcept { return entries_[index].item; }
    const Item& item(int index) const noexcept { return entries_[index].item; }

    int size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const entry* begin() const noexcept { return entries_.begin(); }
    const entry* end() const noexcept { return entries_.end(); }

    void clear() noexcept {
        index_.clear();
        entries_.clear();
    }

private:
    hash_index index_;
    array<entry> entries_;
};

using text_map = hash_map<ustring>;

/// Counted objects that are their own keys: the user supplies the hash and the equality. Serves for interning.
template <class T>
class handle_map {
public:
    /// The index of an item added under `hash` for which `matches(const T&)` holds, or -1.
    template <class Predicate>
    int find(std::uint32_t hash, Predicate&& matches) const {
        return index_.find(hash, [&](int index) { return matches(std::as_const(*items_[index])); });
    }

    /// Appends `item` and answers its index.
    int add(std::uint32_t hash, handle<T> item) {
        const int index = items_.push(std::move(item));
        index_.add(hash, index);
        return index;
    }

    T* operator[](int index) const noexcept { return items_[index]; }
    int size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    const handle<T>* begin() const noexcept { return items_.begin(); }
    const handle<T>* end() const noexcept { return items_.end(); }

    void clear() noexcept {
        index_.clear();
        items_.clear();
    }

private:
    hash_index index_;
    array<handle<T>> items_;
};

namespace detail {
/// The entries of a `chained_map`, shared with the references into it.
struct named_objects : object {
    hash_map<handle<object>> entries;
};
} // namespace detail

/// Names one entry of a `chained_map`, and sees whatever is stored there later. It may outlive the map, or a clearing
/// of it; it then has no key and no item. Two references are equal when they name the same entry.
class map_entry_ref {
public:
    map_entry_ref() = default;

    /// False for the null reference, which names no entry.
    bool is_set() const noexcept { return map_ != nullptr; }
    explicit operator bool() const noexcept { return is_set(); }
    int index() const noexcept { return index_; }

    string key() const { return is_live() ? map_->entries.key(index_) : string(); }
    object* item() const noexcept { return is_live() ? map_->entries.item(index_).get() : nullptr; }
    /// Null also when the item is of another class.
    template <class T>
    T* item_as() const noexcept {
        return dynamic_cast<T*>(item());
    }

    std::uint32_t hash() const noexcept { return is_set() ? static_cast<std::uint32_t>(index_) + 1 : 0; }
    bool operator==(const map_entry_ref& other) const noexcept { return map_ == other.map_ && index_ == other.index_; }

private:
    friend class chained_map;
    map_entry_ref(detail::named_objects* map, int index) : map_(map), index_(index) {}

    bool is_live() const noexcept { return map_ && index_ < map_->entries.size(); }

    handle<detail::named_objects> map_;
    int index_ = 0;
};

inline string map_entry_key(const map_entry_ref& reference) {
    return reference.key();
}

/// A map from narrow keys to counted objects whose entries can be referred to from outside: a document's resources.
class chained_map {
public:
    chained_map() = default;
    chained_map(const chained_map&) = delete;
    chained_map& operator=(const chained_map&) = delete;
    ~chained_map() { shared_->entries.clear(); }

    /// The index of `key`. An absent key gives -1, or with `add` a new entry that holds no object.
    int find_or_add(range key, bool add) { return shared_->entries.find_or_add(key, add); }
    /// The entry of `key`, or the null reference.
    map_entry_ref find(range key) const { return entry_ref(shared_->entries.index_of(key)); }
    map_entry_ref set(range key, handle<object> item) { return entry_ref(shared_->entries.set(key, std::move(item))); }
    /// A negative index gives the null reference.
    map_entry_ref entry_ref(int index) const { return index < 0 ? map_entry_ref() : map_entry_ref(shared_, index); }

    const string& key(int index) const noexcept { return shared_->entries.key(index); }
    handle<object>& item(int index) noexcept { return shared_->entries.item(index); }
    object* item(int index) const noexcept { return shared_->entries.item(index); }

    int size() const noexcept { return shared_->entries.size(); }
    bool empty() const noexcept { return shared_->entries.empty(); }
    auto begin() const noexcept { return shared_->entries.begin(); }
    auto end() const noexcept { return shared_->entries.end(); }

    /// Indexes start again at 0; references made before never see the new entries.
    void clear() { std::exchange(shared_, make_handle<detail::named_objects>())->entries.clear(); }

private:
    handle<detail::named_objects> shared_ = make_handle<detail::named_objects>();
};

} // namespace tool
