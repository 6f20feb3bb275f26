// How a style sheet is applied to elements.

#include <algorithm>

#include "css/cascade/rule_index.h"
#include "css/cascade/style_sheet.h"
#include "dom/element.h"
#include "view/document.h"

namespace css {

bool style_sheet::apply_to_element(dom::style& target, dom::element& element, cascade_pass pass,
                                   const dom::element* scope_root, const rule_visitor& visitor) const {
    if (!scope_root)
        scope_root = element.document();

    const bool is_normal = pass == cascade_pass::normal;
    bool has_important = false;
    const auto rules = index();
    for (const rule* candidate : rules->candidates_for(element)) {
        if (!candidate->selector.matches(element, scope_root))
            continue;
        const dom::style& declared = *candidate->declared;
        has_important |= is_normal && declared.important;
        target.merge_groups(is_normal ? &declared : declared.important.get(), dom::style_groups::all);
        if (visitor)
            visitor(*candidate);
    }

    if (is_normal && element.parent && !target.style_set.empty() && has_style_sets())
        apply_style_sets(target, element, visitor);
    return has_important;
}

/// The element's own set comes first, and then that of each region around it, outwards. The root of a region is the
/// outermost of an unbroken run of ancestors that name the same set.
void style_sheet::apply_style_sets(dom::style& target, dom::element& element, const rule_visitor& visitor) const {
    tool::string name = target.style_set;
    dom::element* region_root = &element;
    while (!name.empty()) {
        while (region_root->parent && region_root->parent->computed_style().style_set == name)
            region_root = region_root->parent;
        if (const auto set = find_style_set(name))
            set->apply_to_element(target, element, cascade_pass::normal, region_root, visitor);

        region_root = region_root->parent;
        name = region_root ? region_root->computed_style().style_set : tool::string();
    }
}

int style_sheet::apply_class_rules(dom::style& target, std::wstring_view class_name, dom::element_state states) const {
    int count = 0;
    const auto rules = index();
    for (const rule* candidate : rules->rules()) {
        const compound& subject = candidate->selector.head();
        if (any(subject.state_mask & ~states) || subject.tests.empty() ||
            subject.tests.front().op != attribute_op::has_word || subject.tests.front().value != class_name)
            continue;
        target.merge_groups(candidate->declared, dom::style_groups::all);
        ++count;
    }
    return count;
}

bool style_sheet::depends_on_states(dom::element& element, dom::element_state changed, bool as_ancestor,
                                    const dom::element* scope_root) const {
    const auto depends = [&](const rule* candidate) {
        return candidate->selector.depends_on_states(element, changed, as_ancestor, scope_root);
    };
    const auto rules = index();
    if (any(rules->tested_states() & changed) && std::ranges::any_of(rules->state_rules(), depends))
        return true;

    if (!any(changed) || !has_style_sets())
        return false;
    const auto set = find_style_set(element.computed_style().style_set);
    return set && set->depends_on_states(element, changed, as_ancestor, scope_root);
}

} // namespace css
