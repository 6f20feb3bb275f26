#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dom {
class element;
}

namespace css {

struct selector;

/// A key that some ancestor of a selector's subject must hold: its tag, its id or one of its classes.
using ancestor_key = std::uint32_t;

/// What the parts of `filed` that stand for ancestors of its subject ask of their own tags, ids and classes. Sibling
/// parts and negations ask nothing here.
std::vector<ancestor_key> ancestor_keys(const selector& filed);

/// The tags, ids and classes of an element's ancestors, as a set that may hold more than they do but never less. A
/// selector that needs a key which the set lacks cannot match the element, and its ancestors need not be walked.
class ancestor_filter {
public:
    /// Of the ancestors that `element` has now.
    explicit ancestor_filter(const dom::element& element);

    /// False only when some ancestor key is certainly missing.
    bool may_hold_all(std::span<const ancestor_key> keys) const;
    bool may_hold(ancestor_key key) const;

    /// Every key of the ancestors, each once, in ascending order.
    const std::vector<ancestor_key>& keys() const { return keys_; }

private:
    static constexpr int bit_count = 256;

    void add(ancestor_key key);

    std::array<std::uint64_t, bit_count / 64> bits_{};
    std::vector<ancestor_key> keys_;
};

} // namespace css
