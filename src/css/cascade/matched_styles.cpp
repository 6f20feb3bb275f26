/*
 * Caches computed styles under everything that decided them, the matched rules in their order
 * included, and empties itself when full.
 */
#include "css/cascade/matched_styles.h"

#include <functional>

namespace css {

std::size_t matched_styles::key_hash::operator()(const matched_key& key) const {
    std::size_t hash = std::hash<const void*>()(key.parent.get()) ^ (static_cast<std::size_t>(key.tag) << 1) ^
                       static_cast<std::size_t>(key.in_text_block);
    // Multiplying before each addition makes the order of the rules count in the hash, as it does
    // in the comparison of keys.
    hash = hash * 0x9E3779B97F4A7C15 + std::hash<const void*>()(key.defaults.get());
    for (const rule* matched : key.rules)
        hash = hash * 0x9E3779B97F4A7C15 + std::hash<const void*>()(matched);
    return hash;
}

dom::style_handle matched_styles::find(const matched_key& key) const {
    const auto found = styles_.find(key);
    return found == styles_.end() ? nullptr : found->second;
}

void matched_styles::add(matched_key key, dom::style_handle computed) {
    // Tested before inserting, so the map never exceeds max_keys; clearing also lets go of the
    // styles that the keys hold.
    if (styles_.size() >= max_keys)
        styles_.clear();
    styles_.insert_or_assign(std::move(key), std::move(computed));
}

} // namespace css
