#include "css/selectors/ancestor_filter.h"

#include <algorithm>
#include <string_view>

#include "css/selectors/selector.h"
#include "dom/element.h"
#include "tool/token_splitter.h"

namespace css {

namespace {

/// Keeps tags, ids and classes of the same text apart.
enum class key_kind : std::uint32_t { tag = 0x9E3779B9, id = 0x85EBCA6B, class_name = 0xC2B2AE35 };

/// Fowler, Noll and Vo's hash, started from the kind.
ancestor_key key_of(key_kind kind, std::wstring_view text) {
    constexpr std::uint32_t prime = 16777619;
    auto hash = static_cast<std::uint32_t>(kind);
    for (const wchar_t unit : text)
        hash = (hash ^ static_cast<std::uint32_t>(unit)) * prime;
    return hash;
}

ancestor_key key_of(html::tag tag) {
    const auto value = static_cast<wchar_t>(tag);
    return key_of(key_kind::tag, {&value, 1});
}

/// The keys that the selector's matching compares with an ancestor, as `passes_own_tests` does.
void add_keys_of(const compound& part, std::vector<ancestor_key>& keys) {
    if (part.tag != html::tag::unknown)
        keys.push_back(key_of(part.tag));
    if (!part.id.empty())
        keys.push_back(key_of(key_kind::id, part.id));
    for (const attribute_test& test : part.tests) {
        if (test.is_class())
            keys.push_back(key_of(key_kind::class_name, test.value));
    }
}

} // namespace

std::vector<ancestor_key> ancestor_keys(const selector& filed) {
    std::vector<ancestor_key> keys;
    // A part followed by '+' is a sibling of what matched the part on its right; every other part is an ancestor.
    for (std::size_t place = 1; place < filed.parts.size(); ++place) {
        if (!filed.parts[place].adjacent)
            add_keys_of(filed.parts[place], keys);
    }
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

ancestor_filter::ancestor_filter(const dom::element& element) {
    for (const dom::element* ancestor = element.parent; ancestor; ancestor = ancestor->parent) {
        add(key_of(ancestor->tag));
        if (const tool::ustring* id = ancestor->attributes.find(html::attr::id))
            add(key_of(key_kind::id, *id));
        if (const tool::ustring* classes = ancestor->attributes.find(html::attr::class_)) {
            for (const std::wstring_view name : tool::wtoken_splitter(*classes, L' '))
                add(key_of(key_kind::class_name, name));
        }
    }
    std::ranges::sort(keys_);
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

bool ancestor_filter::may_hold_all(std::span<const ancestor_key> keys) const {
    return std::ranges::all_of(keys, [this](ancestor_key key) { return may_hold(key); });
}

// Two bits of the set stand for each key.
void ancestor_filter::add(ancestor_key key) {
    keys_.push_back(key);
    for (const ancestor_key bit : {key % bit_count, (key >> 8) % bit_count})
        bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool ancestor_filter::may_hold(ancestor_key key) const {
    const auto has = [this](ancestor_key bit) { return (bits_[bit / 64] >> (bit % 64)) & 1; };
    return has(key % bit_count) && has((key >> 8) % bit_count);
}

} // namespace css
