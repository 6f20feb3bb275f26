#include "css/selectors/selector.h"

#include <algorithm>
#include <bit>
#include <span>

#include "dom/element.h"
#include "tool/token_splitter.h"

namespace css {

namespace {

using dom::element;
using dom::element_state;

/// The states that add to a selector's specificity: those below `drop_target`.
constexpr auto weighed_states = static_cast<std::uint32_t>(element_state::drop_target) - 1;

bool has_word(std::wstring_view text, const attribute_test& test) {
    for (const std::wstring_view word : tool::wtoken_splitter(text, L' ')) {
        if (test.op == attribute_op::has_word ? test.value == word : tool::same_ignoring_case(test.value, word))
            return true;
    }
    return false;
}

/// One attribute of one element, read as it was before a change: the text then, or null where it was absent.
struct earlier_value {
    const element* owner;
    html::attr atom;
    const tool::ustring* text;
};

const tool::ustring* attribute_text(const element& candidate, html::attr atom, const earlier_value* earlier) {
    if (earlier && &candidate == earlier->owner && atom == earlier->atom)
        return earlier->text;
    return candidate.attributes.find(atom);
}

bool passes(const attribute_test& test, const element& candidate, const earlier_value* earlier) {
    const tool::ustring* text = attribute_text(candidate, test.atom, earlier);
    if (!text)
        return false;
    switch (test.op) {
    case attribute_op::present: return true;
    case attribute_op::equals: return *text == test.value;
    case attribute_op::equals_nocase: return tool::same_ignoring_case(*text, test.value);
    case attribute_op::has_word:
    case attribute_op::has_word_nocase: return has_word(*text, test);
    case attribute_op::dash_prefix:
        return !text->empty() && test.value == text->view().substr(0, text->view().find(L'-'));
    case attribute_op::prefix: return !text->empty() && text->view().starts_with(test.value);
    case attribute_op::contains: return !text->empty() && text->view().find(test.value) != std::wstring_view::npos;
    case attribute_op::suffix: return text->ends_with(test.value);
    }
    return false;
}

bool passes_id_test(const compound& part, const element& candidate, const earlier_value* earlier) {
    if (part.id.empty())
        return true;
    if (!earlier || earlier->atom != html::attr::id || earlier->owner != &candidate)
        return part.id == candidate.id();
    return earlier->text && part.id == *earlier->text;
}

/// The tests of the element's own tag, id and attributes.
bool passes_own_tests(const compound& part, const element& candidate, const earlier_value* earlier) {
    return (part.tag == html::tag::unknown || part.tag == candidate.tag) && passes_id_test(part, candidate, earlier) &&
           std::ranges::all_of(part.tests,
                               [&](const attribute_test& test) { return passes(test, candidate, earlier); });
}

/// Whether the part, or a negation in it, tests the attribute.
bool tests_attribute(const compound& part, html::attr atom) {
    return (atom == html::attr::id && !part.id.empty()) ||
           std::ranges::any_of(part.tests, [&](const attribute_test& test) { return test.atom == atom; }) ||
           std::ranges::any_of(part.negations, [&](const compound& other) { return tests_attribute(other, atom); });
}

/// `place` counts from 0.
bool is_nth(std::int64_t place, int step, std::int64_t position) {
    if (step < 0)
        return place < position;
    return step == 1 || (step == 0 ? place : place % step) + 1 == position;
}

/// A negative position counts back from the end of the cycle, or without a step from the last child.
bool passes_nth_child(nth_term term, const element& candidate) {
    std::int64_t position = term.position;
    if (position < 0 && term.step == 0 && !candidate.parent)
        return false;
    if (position < 0 && term.step >= 0)
        position += std::int64_t{1} + (term.step == 0 ? candidate.parent->child_count() : term.step);
    return is_nth(candidate.index, term.step, position);
}

bool passes_nth_last_child(nth_term term, const element& candidate) {
    return !candidate.parent || is_nth(candidate.parent->child_count() - candidate.index - 1, term.step, term.position);
}

/// Counts no further than `enough`.
int count_children(const element& parent, html::tag tag, int enough) {
    int count = 0;
    for (const element* child : parent.children) {
        if (child && child->tag == tag && ++count == enough)
            break;
    }
    return count;
}

/// The tests of the element's siblings and children.
bool passes_structure_tests(const compound& part, element& candidate) {
    const bool tests_child = part.child_of_type != html::tag::unknown;
    const bool tests_children = part.children_of_type != html::tag::unknown;
    if (!part.nth_child.is_set() && !part.nth_last_child.is_set() && !tests_child && !tests_children &&
        !part.only_child && !part.only_of_type)
        return true;

    candidate.set_flag(dom::element_flags::depends_on_siblings);
    const element* parent = candidate.parent;
    return (!part.nth_child.is_set() || passes_nth_child(part.nth_child, candidate)) &&
           (!part.nth_last_child.is_set() || passes_nth_last_child(part.nth_last_child, candidate)) &&
           (!tests_child || count_children(candidate, part.child_of_type, 2) == 1) &&
           (!tests_children || count_children(candidate, part.children_of_type, 1) == 1) &&
           (!part.only_child || (parent && parent->child_count() == 1)) &&
           (!part.only_of_type || (parent && part.tag == candidate.tag && count_children(*parent, part.tag, 2) == 1));
}

/// Tables answer `child_at` with cells, so the slots are read directly.
element* sibling_before(const element& current) {
    const auto& slots = current.parent->children;
    for (int index = std::min(current.index, slots.size()) - 1; index >= 0; --index) {
        if (slots[index])
            return slots[index];
    }
    return nullptr;
}

class matcher {
public:
    /// The walk over ancestors ends below `stop`, or at the top of the tree.
    /// With `earlier`, that attribute of its element is read as it was.
    matcher(const element* scope_root, const element* stop, const earlier_value* earlier = nullptr)
        : scope_root_(scope_root), stop_(stop), earlier_(earlier) {}

    bool matches(const compound& part, element& candidate) const {
        return passes_own_tests(part, candidate, earlier_) && passes_root_test(part, candidate) &&
               passes_state_test(part, candidate) && passes_structure_tests(part, candidate) &&
               std::ranges::none_of(part.negations, [&](const compound& other) { return matches(other, candidate); });
    }

    /// Whether the part would match for some states of the candidate.
    bool matches_but_for_states(const compound& part, element& candidate) const {
        const auto excludes = [&](const compound& other) {
            return !any(other.tested_states()) && matches(other, candidate);
        };
        return passes_own_tests(part, candidate, earlier_) && passes_root_test(part, candidate) &&
               passes_structure_tests(part, candidate) && std::ranges::none_of(part.negations, excludes);
    }

    /// `parts` are those to the left of the one that `subject` matched.
    bool matches_context(std::span<const compound> parts, element& subject) const {
        element* current = &subject;
        for (auto part = parts.begin(); current && part != parts.end(); ++part)
            current = find_related(*part, *current);
        return current != nullptr;
    }

private:
    bool passes_root_test(const compound& part, const element& candidate) const {
        return !any(part.state_mask & element_state::root) ||
               (scope_root_ ? &candidate == scope_root_ : candidate.is_document());
    }

    static bool passes_state_test(const compound& part, element& candidate) {
        const element_state wanted = part.state_mask & ~element_state::root;
        return !any(wanted) || (candidate.get_state(any(wanted & element_state::disabled)) & wanted) == wanted;
    }

    element* parent_of(const element& child) const { return child.parent == stop_ ? nullptr : child.parent; }

    /// The element that matches `part` and stands to `current` as the part's combinator asks.
    element* find_related(const compound& part, element& current) const {
        element* related = parent_of(current);
        if (!related)
            return nullptr;

        if (part.child_levels > 0) {
            for (unsigned level = 1; related && level < part.child_levels; ++level)
                related = parent_of(*related);
        } else if (part.adjacent) {
            current.set_flag(dom::element_flags::depends_on_siblings);
            related = sibling_before(current);
        } else {
            while (related && !matches(part, *related))
                related = parent_of(*related);
            return related;
        }
        return related && matches(part, *related) ? related : nullptr;
    }

    const element* scope_root_;
    const element* stop_;
    const earlier_value* earlier_;
};

} // namespace

element_state compound::tested_states() const {
    element_state tested = state_mask;
    for (const compound& negation : negations)
        tested |= negation.tested_states();
    return tested;
}

specificity selector::specificity() const {
    // The subject's states and nth terms count once for every part, and those of the other parts not at all. Sheets
    // rely on it: ":root > .thumb:hover" beats ":root:focus > .thumb".
    const unsigned subject_weight = std::popcount(static_cast<std::uint32_t>(head().state_mask) & weighed_states) +
                                    head().nth_child.is_set() + head().nth_last_child.is_set();
    css::specificity total;
    for (const compound& part : parts) {
        total.ids += !part.id.empty();
        total.attributes += static_cast<unsigned>(part.tests.size()) + subject_weight;
        total.tags += part.tag != html::tag::unknown;
    }
    return total;
}

bool selector::matches(element& subject, const element* scope_root) const {
    const matcher within_scope(scope_root, scope_root ? scope_root->parent : nullptr);
    return within_scope.matches(head(), subject) && within_scope.matches_context(std::span(parts).subspan(1), subject);
}

bool selector::depends_on_states(element& changing, element_state changed, state_place where,
                                 const element* scope_root) const {
    const matcher to_the_top(scope_root, nullptr);
    const auto has = [&](state_place place) {
        return (static_cast<unsigned>(where) & static_cast<unsigned>(place)) != 0;
    };
    const std::size_t first = has(state_place::subject) ? 0 : 1;
    const std::size_t places = has(state_place::context) ? parts.size() : 1;
    for (std::size_t place = first; place < places; ++place) {
        if (any(parts[place].tested_states() & changed & element_state::storable) &&
            to_the_top.matches_but_for_states(parts[place], changing) &&
            to_the_top.matches_context(std::span(parts).subspan(place + 1), changing))
            return true;
    }
    return false;
}

bool selector::depends_on_attribute(element& changing, html::attr atom, const tool::ustring* before,
                                    const element* scope_root) const {
    const earlier_value earlier{&changing, atom, before};
    const matcher now(scope_root, nullptr), then(scope_root, nullptr, &earlier);
    for (std::size_t place = 0; place < parts.size(); ++place) {
        if (css::tests_attribute(parts[place], atom) &&
            now.matches(parts[place], changing) != then.matches(parts[place], changing) &&
            now.matches_context(std::span(parts).subspan(place + 1), changing))
            return true;
    }
    return false;
}

bool selector::tests_attribute(html::attr atom) const {
    return std::ranges::any_of(parts, [atom](const compound& part) { return css::tests_attribute(part, atom); });
}

bool matches_any(const selector_list& list, element& subject, const element* scope_root) {
    return std::ranges::any_of(list, [&](const selector& each) { return each.matches(subject, scope_root); });
}

} // namespace css
