/*
 * Narrows the rules of a sheet to those worth trying against an element. The constructor sorts the
 * rules once, and from then on a rule is known by its place in that order. Each place is filed in
 * one bucket by the rule's subject, and within it by a key that its ancestors must have. A query
 * gathers places from the buckets that fit the element, drops those whose ancestor keys are
 * missing, and sorts the places, which restores precedence.
 */
#include "css/cascade/rule_index.h"

#include <algorithm>
#include <optional>

#include "dom/element.h"
#include "tool/token_splitter.h"

namespace css {

rule_index::rule_index(std::vector<tool::handle<rule>> rules) : rules_(std::move(rules)) {
    // Must come before any filing, since the buckets hold places in this order.
    std::ranges::sort(rules_, [](const rule* a, const rule* b) { return a->precedes(*b); });

    ancestor_keys_.reserve(rules_.size());
    std::unordered_map<ancestor_key, int> askers;
    for (const tool::handle<rule>& filed : rules_) {
        ancestor_keys_.push_back(ancestor_keys(filed->selector));
        // Counted over all rules before the first is filed, because the choice of a pivot below
        // compares these totals.
        for (const ancestor_key key : ancestor_keys_.back())
            ++askers[key];
    }

    for (std::size_t place = 0; place < rules_.size(); ++place) {
        const selector& filed = rules_[place]->selector;
        bucket& subjects = bucket_for(filed.head());
        const std::vector<ancestor_key>& wanted = ancestor_keys_[place];
        if (wanted.empty()) {
            subjects.plain.push_back(place);
        } else {
            const auto by_askers = [&](ancestor_key key) { return askers[key]; };
            // If a rule asks for one key that 40 rules ask for and another that 2 do, it is filed
            // under the latter, which fewer elements will have among their ancestors.
            subjects.by_pivot[*std::ranges::min_element(wanted, {}, by_askers)].push_back(place);
        }

        dom::element_state tested{};
        // All parts count, not just the subject, as a state of another element that the selector
        // names can change the match too.
        for (const compound& part : filed.parts)
            tested |= part.tested_states() & dom::element_state::storable;
        if (any(tested))
            state_rules_.push_back(rules_[place]);
        tested_states_ |= tested;
    }
}

// The id goes before the first class, and that before the tag, so a rule sits in one bucket only.
// A subject may ask for more than its bucket's key, which is why candidates still have to be
// matched.
rule_index::bucket& rule_index::bucket_for(const compound& subject) {
    if (!subject.id.empty())
        return by_id_[subject.id];
    const auto class_test = std::ranges::find_if(subject.tests, &attribute_test::is_class);
    return class_test != subject.tests.end() ? by_class_[class_test->value] : by_tag_[subject.tag];
}

void rule_index::take(const bucket& filed, const dom::element& element, std::optional<ancestor_filter>& ancestors,
                      places& taken) const {
    taken.insert(taken.end(), filed.plain.begin(), filed.plain.end());
    if (filed.by_pivot.empty())
        return;

    // Built for the first bucket that needs it, then shared by the others of the same query.
    const ancestor_filter& present = ancestors ? *ancestors : ancestors.emplace(element);
    const auto take_keyed = [&](const places& keyed) {
        for (const std::size_t place : keyed) {
            // The pivot is only one of the keys that the rule asks for, so the rest are tested
            // here.
            if (present.may_hold_all(ancestor_keys_[place]))
                taken.push_back(place);
        }
    };
    // From whichever side is the shorter: the keys that rules are filed under, or those that the ancestors hold.
    if (filed.by_pivot.size() <= present.keys().size()) {
        for (const auto& [pivot, keyed] : filed.by_pivot) {
            if (present.may_hold(pivot))
                take_keyed(keyed);
        }
    } else {
        for (const ancestor_key key : present.keys()) {
            if (const auto found = filed.by_pivot.find(key); found != filed.by_pivot.end())
                take_keyed(found->second);
        }
    }
}

std::vector<const rule*> rule_index::candidates_for(const dom::element& element) const {
    places taken;
    std::optional<ancestor_filter> ancestors;
    const auto take_from = [&](const auto& buckets, const auto& key) {
        if (const auto found = buckets.find(key); found != buckets.end())
            take(found->second, element, ancestors, taken);
    };
    // Rules whose subject names no id, class or tag are filed here and concern every element.
    take_from(by_tag_, html::tag::unknown);
    take_from(by_tag_, element.tag);
    take_from(by_id_, element.id().view());
    const tool::ustring classes = element.attributes.get(html::attr::class_);
    for (const std::wstring_view name : tool::wtoken_splitter(classes, L' '))
        take_from(by_class_, name);

    // Back into precedence order; an element may name a class twice.
    std::ranges::sort(taken);
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());

    std::vector<const rule*> candidates(taken.size());
    std::ranges::transform(taken, candidates.begin(), [this](std::size_t place) { return rules_[place].get(); });
    return candidates;
}

} // namespace css
