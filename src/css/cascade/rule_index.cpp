#include "css/cascade/rule_index.h"

#include <algorithm>
#include <optional>

#include "dom/element.h"
#include "tool/token_splitter.h"

namespace css {

rule_index::rule_index(std::vector<tool::handle<rule>> rules) : rules_(std::move(rules)) {
    std::ranges::sort(rules_, [](const rule* a, const rule* b) { return a->precedes(*b); });

    ancestor_keys_.reserve(rules_.size());
    for (std::size_t place = 0; place < rules_.size(); ++place) {
        const selector& filed = rules_[place]->selector;
        bucket_for(filed.head()).push_back(place);
        ancestor_keys_.push_back(ancestor_keys(filed));

        dom::element_state tested{};
        for (const compound& part : filed.parts)
            tested |= part.tested_states() & dom::element_state::storable;
        if (any(tested))
            state_rules_.push_back(rules_[place]);
        tested_states_ |= tested;
    }
}

rule_index::bucket& rule_index::bucket_for(const compound& subject) {
    if (!subject.id.empty())
        return by_id_[subject.id];
    const auto class_test = std::ranges::find_if(subject.tests, &attribute_test::is_class);
    return class_test != subject.tests.end() ? by_class_[class_test->value] : by_tag_[subject.tag];
}

std::vector<const rule*> rule_index::candidates_for(const dom::element& element) const {
    bucket places;
    std::optional<ancestor_filter> ancestors;
    const auto take = [&](const auto& buckets, const auto& key) {
        const auto found = buckets.find(key);
        if (found == buckets.end())
            return;
        for (const std::size_t place : found->second) {
            const std::vector<ancestor_key>& wanted = ancestor_keys_[place];
            if (!wanted.empty() && !(ancestors ? *ancestors : ancestors.emplace(element)).may_hold_all(wanted))
                continue;
            places.push_back(place);
        }
    };
    take(by_tag_, html::tag::unknown);
    take(by_tag_, element.tag);
    take(by_id_, element.id().view());
    const tool::ustring classes = element.attributes.get(html::attr::class_);
    for (const std::wstring_view name : tool::wtoken_splitter(classes, L' '))
        take(by_class_, name);

    // An element may name a class twice.
    std::ranges::sort(places);
    places.erase(std::unique(places.begin(), places.end()), places.end());

    std::vector<const rule*> candidates(places.size());
    std::ranges::transform(places, candidates.begin(), [this](std::size_t place) { return rules_[place].get(); });
    return candidates;
}

} // namespace css
