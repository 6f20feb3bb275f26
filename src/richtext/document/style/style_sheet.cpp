/*
 * Keeps the parsed rules sorted by weight, so that applying them is one pass in which a later,
 * stronger rule overwrites what a weaker one set. Computed styles are shared through a cache keyed
 * by their hash, which is emptied whenever the rules are replaced.
 */
#include "richtext/document/style/style_sheet.h"

#include "richtext/document/style/sheet_parser.h"

#include <algorithm>

namespace richtext {

void style_sheet::parse(std::wstring_view text, const tool::string& source_name) {
    style_cache_.clear();
    rules_ = parse_style_rules(text, source_name);
    // Weakest first: any element, a tag, a class, both. Rules of equal weight keep their source order.
    std::ranges::stable_sort(rules_, {}, [](const style_rule& rule) {
        // False sorts before true and the class is compared first, so a lone class (true, false)
        // outweighs a lone tag (false, true).
        return std::pair(!rule.selector.class_name.empty(), rule.selector.tag.has_value());
    });
}

int style_sheet::apply_rules(style& target, tag id, std::wstring_view class_name, bool with_sizes) const {
    int matches = 0;
    for (const auto& [selector, declared] : rules_) {
        // A selector without a tag takes on `id` itself, and so passes the comparison for every
        // element.
        if (selector.tag.value_or(id) == id && (selector.class_name.empty() || selector.class_name == class_name)) {
            target.merge(*declared);
            if (with_sizes)
                target.merge_sizes(*declared);
            ++matches;
        }
    }
    return matches;
}

tool::handle<const style> style_sheet::intern_style(const style& computed) {
    const std::uint32_t hash = computed.hash();
    // The hash only narrows the search; `equals` decides, so two different styles with one hash
    // stay apart.
    int index = style_cache_.find(hash, [&](const style& cached) { return cached.equals(computed); });
    if (index < 0)
        index = style_cache_.add(hash, tool::make_handle<style>(computed));
    return style_cache_[index];
}

} // namespace richtext
