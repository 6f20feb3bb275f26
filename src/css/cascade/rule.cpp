/*
 * Decides the order in which rules apply, and which groups of fields a merge of their declarations
 * has to visit.
 */
#include "css/cascade/rule.h"

#include <tuple>

#include "dom/style_fields.h"

namespace css {

bool rule::precedes(const rule& other) const {
    const auto rank = [](const rule& ranked) {
        // Compared from left to right: with equal specificity and order key, sequence 7 precedes
        // 9, so the rule numbered 9 is applied later.
        return std::tuple(ranked.specificity, ranked.order_key.view(), ranked.sequence);
    };
    return rank(*this) < rank(other);
}

dom::style_groups declared_groups(const dom::style& declared) {
    using enum dom::style_groups;
    if (!declared.attribute_declarations.empty())
        return all;
    dom::style_groups groups{};
    for (const dom::style_groups group : {font, text, box}) {
        bool sets = false;
        const auto test = [&](dom::field_traits, const auto& value, const auto& unset) {
            sets = sets || !(value == unset);
        };
        // A field counts as set when it differs from the unresolved style's.
        dom::for_each_field(group, test, declared, dom::unresolved_style());
        if (sets)
            groups |= group;
    }
    if (declared.event_scripts.any())
        groups |= scripts;
    return groups;
}

} // namespace css
