/*
 * Pins down ownership, growth and lookup in the containers. Most tests follow one container
 * through a series of edits whose expected states build on each other, so the order of the lines
 * matters. Where lifetime is at stake, the items are `link` objects that add to a counter as they
 * die, or `fragile` ones that count live copies.
 */
#include "tool/array.h"
#include "tool/hash_map.h"
#include "tool/object.h"
#include "tool/shared_table.h"
#include "tool/slim_vector.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

namespace tool {
namespace {

using testing::ElementsAre;

struct link : object {
    // The counter is held by reference, so it must be declared before the handles and outlive
    // them.
    explicit link(int& deaths, link* successor = nullptr) : next(successor), deaths_(deaths) {}
    ~link() override {
        // Raises and drops the reference count while the object is already being destroyed. That
        // must not start a second destruction, which would show as an extra death.
        const handle<link> briefly = this;
        ++deaths_;
    }

    handle<link> next;

private:
    int& deaths_;
};

TEST(handle, takes_the_new_reference_before_dropping_the_old) {
    int deaths = 0;
    handle<link> head = new link(deaths, new link(deaths));
    // The old head owns the new one. Dropping it first would destroy the second link before the
    // handle had taken it.
    head = head->next;
    EXPECT_EQ(deaths, 1);
    // Assigning the object it already holds must leave the count at 1, neither freeing the object
    // nor leaking a reference.
    head = head.get();
    EXPECT_EQ(head->ref_count(), 1);
    head.release();
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(head);
}

TEST(array, grows_by_half_and_keeps_its_storage) {
    int_array numbers;
    numbers.resize(-1);
    EXPECT_EQ(numbers.data(), nullptr);
    // Capacity grows by half, as in 4 to 6, 6 to 9 and 9 to 13, unless more is needed: half more
    // than 13 is 19, so 40 gets exactly 40. Shrinking to 2 or 0 keeps the storage.
    for (const auto& [size, capacity] : {std::pair{3, 4}, {5, 6}, {7, 9}, {2, 9}, {10, 13}, {40, 40}, {0, 40}}) {
        numbers.resize(size);
        EXPECT_EQ(numbers.capacity(), capacity) << size;
        EXPECT_EQ(std::ranges::count(numbers, 0), size);
        std::ranges::fill(numbers, 0);
    }
}

TEST(array, may_be_given_its_own_items) {
    string_array words{"a", "b", "c", "d"};
    // The argument lives in storage that the call may reallocate or shift, so its value must
    // survive that. The words go from a b c d to a b c d a, are doubled to ten, get an "a" at 1,
    // and finally "b", "c" from positions 2 and 3 in front.
    words.emplace(words[0]);
    words.append(words);
    words.insert(1, words.back());
    words.insert_range(0, std::span(words).subspan(2, 2));
    EXPECT_THAT(words, ElementsAre("b", "c", "a", "a", "b", "c", "d", "a", "a", "b", "c", "d", "a"));
}

TEST(array, limits_positions_to_its_items) {
    int_array numbers{1, 2, 3};
    EXPECT_EQ(numbers.insert(-3, 0), 0);
    EXPECT_EQ(numbers.insert(99, 4), 4);
    EXPECT_EQ(numbers.remove(2), 2);
    // A count of INT_MAX must not overflow when added to the position; only the last item goes,
    // leaving 0, 1, 3.
    numbers.remove_range(3, INT_MAX);
    // The two positions are -1 and 0, and only the second exists, so just the 0 is removed.
    numbers.remove_range(-1, 2);
    EXPECT_THAT(numbers, ElementsAre(1, 3));
    EXPECT_EQ(string_array().pop(), "");
}

TEST(array, releases_exactly_the_handles_that_go) {
    int deaths = 0;
    array<handle<link>> links;
    for (int i = 0; i < 10; ++i)
        links.push(new link(deaths));
    // Removing hands over the array's own reference, so the count is 1 and this link outlives the
    // array's other nine.
    const handle<link> taken = links.remove(0);
    EXPECT_EQ(taken->ref_count(), 1);
    links.resize(6);
    EXPECT_EQ(deaths, 3);
    links = {};
    EXPECT_EQ(deaths, 9);
}

TEST(array, grows_by_one_while_it_holds_few) {
    int_array numbers;
    for (const auto& [size, capacity] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {7, 9}}) {
        while (numbers.size() < size) {
            // Grows by a single place up to a capacity of 4 and by half from there: 4 to 6, then 6
            // to 9.
            numbers.reserve_one_more(4);
            numbers.push(numbers.size());
        }
        EXPECT_EQ(numbers.capacity(), capacity) << size;
    }
    EXPECT_THAT(numbers, ElementsAre(0, 1, 2, 3, 4, 5, 6));
}

TEST(slim_vector, grows_and_shrinks_as_a_std_vector_does) {
    slim_vector<int> numbers;
    // The object is a single pointer, so size and capacity have to be kept outside it.
    static_assert(sizeof(numbers) == sizeof(void*));
    EXPECT_EQ(numbers.data(), nullptr);
    // The expected capacities equal the old size plus the larger of that size and the number of
    // items added: 2 to 3 gives 2 + 2, 3 to 5 gives 3 + 3, and 2 to 9 gives 2 + 7.
    for (const auto& [size, capacity] : {std::pair{1, 1}, {2, 2}, {3, 4}, {5, 6}, {2, 6}, {9, 9}, {0, 9}}) {
        numbers.resize(static_cast<std::size_t>(size), 7);
        EXPECT_EQ(numbers.capacity(), static_cast<std::size_t>(capacity)) << size;
        EXPECT_EQ(std::ranges::count(numbers, 7), size);
        std::ranges::fill(numbers, 7);
    }
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers.data(), nullptr);
    numbers = {1, 2, 3, 4, 5};
    numbers.reserve(20);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers.capacity(), 5u);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5));
}

TEST(slim_vector, edits_in_place_and_may_be_given_its_own_items) {
    slim_vector<string> words{"a", "b", "c"};
    // As with the array, arguments that alias the storage must survive a reallocation. The steps
    // give a b c a, then a a b c a, then a a b c a a a, and last two copies of the "b" at 2 go in
    // front.
    words.emplace_back(words[0]);
    words.insert(words.begin() + 1, words.back());
    words.insert(words.end(), words.begin(), words.begin() + 2);
    words.insert(words.begin(), 2, words[2]);
    EXPECT_THAT(words, ElementsAre("b", "b", "a", "a", "b", "c", "a", "a", "a"));
    words.erase(words.begin() + 1, words.begin() + 4);
    words.erase(words.begin());
    EXPECT_EQ(erase_if(words, [](const string& word) { return word == "a"; }), 3u);
    EXPECT_THAT(words, ElementsAre("b", "c"));
    words.pop_back();
    EXPECT_THAT(words, ElementsAre("b"));
    EXPECT_THROW((void)words.at(1), std::out_of_range);
}

TEST(slim_vector, copies_moves_and_releases_its_items) {
    int deaths = 0;
    {
        slim_vector<handle<link>> links;
        for (int i = 0; i < 10; ++i)
            links.push_back(new link(deaths));
        slim_vector<handle<link>> copy = links;
        EXPECT_EQ(copy[3]->ref_count(), 2);
        EXPECT_TRUE(copy == links);
        slim_vector<handle<link>> moved = std::move(links);
        EXPECT_TRUE(links.empty());
        // The four links cut off here are still held by `copy`, so they die only when it is
        // cleared.
        moved.resize(6);
        EXPECT_EQ(deaths, 0);
        copy.clear();
        EXPECT_EQ(deaths, 4);
        copy = moved;
        moved = {};
        EXPECT_EQ(deaths, 4);
    }
    EXPECT_EQ(deaths, 10);
}

/// Counts its live copies, and throws from the copy that `fail_at` names.
struct fragile {
    static inline int alive = 0, copies = 0, fail_at = -1;
    int value;
    explicit fragile(int given) : value(given) { ++alive; }
    fragile(const fragile& other) : value(other.value) {
        // Thrown before `alive` is raised, because no destructor runs for an object whose
        // constructor failed. `copies` counts from 0, so a `fail_at` of -1 never matches.
        if (copies++ == fail_at)
            throw std::runtime_error("copy failed");
        ++alive;
    }
    ~fragile() { --alive; }
};

TEST(slim_vector, keeps_its_items_and_leaks_nothing_when_a_copy_throws_as_it_grows) {
    {
        slim_vector<fragile> items;
        items.emplace_back(1);
        items.emplace_back(2);
        // Reset after the set-up, so that copies made while the first two items were added do not
        // shift the one that fails.
        fragile::copies = 0;
        fragile::fail_at = 1; // the second old item, after the new one is made in the new storage
        EXPECT_THROW(items.emplace_back(3), std::runtime_error);
        fragile::fail_at = -1;
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].value + items[1].value, 3);
        EXPECT_EQ(fragile::alive, 2);
    }
    EXPECT_EQ(fragile::alive, 0);
}

TEST(hash_map, keeps_indexes_and_order_while_it_grows) {
    hash_map<int> map;
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(map.set(string::format("key%d", i), -i), i);
    // Keys are case-sensitive, and without leave to add, a missing key gives -1 and the size stays
    // as it was.
    EXPECT_EQ(map.find_or_add("KEY7", false), -1);
    EXPECT_EQ(map.size(), 5000);
    int index = 0;
    for (const auto& [key, item] : map) {
        ASSERT_EQ(map.find_or_add(key, true), index);
        ASSERT_EQ(item, -index++);
    }
}

TEST(name_table, only_narrow_atoms_ignore_case) {
    atom_table atoms{"id", "onClick"};
    // Finds the entry added as "onClick", whose first spelling is kept.
    EXPECT_EQ(atoms.add("ONCLICK"), 1);
    EXPECT_EQ(atoms[1], "onClick");
    EXPECT_EQ(watom_table({L"a", L"A"}).size(), 2);
    EXPECT_EQ(string_table({"a", "A", "a"}).size(), 2);
}

TEST(shared_table, gives_every_thread_the_same_atoms) {
    shared_atom_table atoms;
    const auto fill = [&] {
        for (int i = 0; i < 2000; ++i) {
            const string name = string::format("name%d", i);
            // Which thread adds a name first varies, so the test checks the way from name to atom
            // and back, not the number itself.
            ASSERT_EQ(atoms[atoms.add(name)], name);
        }
    };
    std::thread other(fill);
    fill();
    other.join();
    EXPECT_EQ(atoms.size(), 2000);
}

TEST(handle_map, tells_items_of_one_hash_apart) {
    handle_map<object> map;
    const handle<object> first = new object, second = new object;
    map.add(7, first);
    map.add(7, second);
    const auto is_second = [&](const object& item) { return &item == second; };
    EXPECT_EQ(map.find(7, is_second), 1);
    // Hash 8 has no items, so the predicate has nothing to accept.
    EXPECT_EQ(map.find(8, is_second), -1);
}

TEST(chained_map, references_follow_their_entry_and_outlive_it) {
    int deaths = 0;
    map_entry_ref before_clear, after_clear;
    {
        chained_map map;
        before_clear = map.set("a.png", new link(deaths));
        const handle<link> loaded = new link(deaths);
        // Setting a known key swaps the item within its entry: the old link dies, and the earlier
        // reference now leads to the new one.
        EXPECT_EQ(map.set("a.png", loaded), before_clear);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(before_clear.item_as<link>(), loaded);
        EXPECT_EQ(map_entry_key(before_clear), "a.png");

        map.clear();
        after_clear = map.set("b.png", loaded);
        // The new entry takes index 0 again, yet the reference from before the clearing must not
        // lead to it.
        EXPECT_EQ(after_clear.index(), 0);
        EXPECT_EQ(before_clear.item(), nullptr);
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(after_clear.item(), nullptr);
    EXPECT_EQ(after_clear.key(), "");
}

} // namespace
} // namespace tool
