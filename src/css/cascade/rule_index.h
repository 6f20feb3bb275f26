#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "css/cascade/rule.h"
#include "css/selectors/ancestor_filter.h"

namespace css {

/// The rules of a sheet in precedence order, filed by what their subjects ask for, so that an element is tried only
/// against the few that might match it. It never changes.
class rule_index {
public:
    explicit rule_index(std::vector<tool::handle<rule>> rules);

    const std::vector<tool::handle<rule>>& rules() const { return rules_; }

    /// In precedence order: all the rules that match `element`, and some that don't. Those whose ancestor parts ask for
    /// a tag, id or class that no ancestor of the element has are left out.
    std::vector<const rule*> candidates_for(const dom::element& element) const;

    /// The rules that test any state, and the states that they test.
    const std::vector<const rule*>& state_rules() const { return state_rules_; }
    dom::element_state tested_states() const { return tested_states_; }

private:
    /// Ascending places in `rules_`.
    using places = std::vector<std::size_t>;

    /// The rules of one subject key. Those whose ancestor parts ask for something are filed again under the one key of
    /// theirs that the fewest rules ask for, so that an element meets only those whose rarest key an ancestor holds.
    struct bucket {
        places plain;
        std::unordered_map<ancestor_key, places> by_pivot;
    };

    bucket& bucket_for(const compound& subject);
    void take(const bucket& filed, const dom::element& element, std::optional<ancestor_filter>& ancestors,
              places& taken) const;

    std::vector<tool::handle<rule>> rules_;
    std::vector<std::vector<ancestor_key>> ancestor_keys_;           ///< By place in `rules_`.
    std::unordered_map<std::wstring_view, bucket> by_id_, by_class_; ///< The keys are the rules' own texts.
    std::unordered_map<html::tag, bucket> by_tag_;                   ///< `html::tag::unknown` has all the others.
    std::vector<const rule*> state_rules_;
    dom::element_state tested_states_{};
};

} // namespace css
