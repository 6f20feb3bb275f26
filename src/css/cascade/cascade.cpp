// How a style sheet is applied to elements.

#include <algorithm>

#include "css/cascade/rule_index.h"
#include "css/cascade/style_sheet.h"
#include "dom/element.h"
#include "view/document.h"

namespace css {

// Applies the sheet in one of two passes. The normal pass answers whether a matched rule of this
// sheet also has important declarations, which tells the caller if the other pass has work to do
// here; the important pass merges those and answers false. Without a scope root, selectors are
// matched within the whole document.
bool style_sheet::apply_to_element(dom::style& target, dom::element& element, cascade_pass pass,
                                   const dom::element* scope_root, const rule_visitor& visitor) const {
    if (!scope_root)
        scope_root = element.document();

    if (pass == cascade_pass::normal) {
        std::vector<const rule*> matched;
        match_rules(element, scope_root, matched);
        return apply_matched(target, element, matched, visitor);
    }

    const auto rules = index();
    for (const rule* candidate : rules->candidates_for(element)) {
        if (!candidate->selector.matches(element, scope_root))
            continue;
        // The visitor hears of every matching rule in this pass, whether or not it has important
        // declarations.
        target.merge_groups(candidate->declared->important.get(), candidate->important_groups);
        if (visitor)
            visitor(*candidate);
    }
    return false;
}

void style_sheet::match_rules(dom::element& element, const dom::element* scope_root,
                              std::vector<const rule*>& matched) const {
    const auto rules = index();
    for (const rule* candidate : rules->candidates_for(element)) {
        if (candidate->selector.matches(element, scope_root))
            matched.push_back(candidate);
    }
}

bool style_sheet::apply_matched(dom::style& target, dom::element& element, std::span<const rule* const> matched,
                                const rule_visitor& visitor) const {
    bool has_important = false;
    for (const rule* applied : matched) {
        const dom::style& declared = *applied->declared;
        // Counts the sheet's own matched rules only; what the style sets below contribute does not
        // enter the answer.
        has_important |= declared.important != nullptr;
        target.merge_groups(&declared, applied->groups);
        if (visitor)
            visitor(*applied);
    }

    // Has to follow the loop, because the merged rules are what may name the style set in
    // `target`. An element without a parent gets no set.
    if (element.parent && !target.style_set.empty() && has_style_sets())
        apply_style_sets(target, element, visitor);
    return has_important;
}

namespace {

/// The element's own set comes first, and then that of each region around it, outwards. The root of a region is the
/// outermost of an unbroken run of ancestors that name the same set. Stops when `visit` answers true, and answers that.
template <typename Visit>
bool visit_style_sets(const style_sheet& sheet, tool::string name, dom::element& element, Visit visit) {
    dom::element* region_root = &element;
    // Say the element and its parent name set a, the grandparent names b and the next ancestor
    // names none. Set a is visited with the parent as region root, then b with the grandparent,
    // and then the empty name ends the walk, even if an ancestor further out names a set again.
    while (!name.empty()) {
        while (region_root->parent && region_root->parent->computed_style().style_set == name)
            region_root = region_root->parent;
        // A name that has no set in the sheet is passed over, and the walk goes on outwards.
        if (const auto set = sheet.find_style_set(name); set && visit(*set, *region_root))
            return true;

        region_root = region_root->parent;
        name = region_root ? region_root->computed_style().style_set : tool::string();
    }
    return false;
}

} // namespace

void style_sheet::apply_style_sets(dom::style& target, dom::element& element, const rule_visitor& visitor) const {
    // The name comes from the style being built, as the element's computed style need not reflect
    // this cascade yet; the ancestors' names are read from their computed styles.
    visit_style_sets(*this, target.style_set, element, [&](const style_sheet& set, const dom::element& region_root) {
        // The region root becomes the scope, so the set's selectors are matched within its region.
        // Answering false afterwards keeps the walk going through all regions.
        set.apply_to_element(target, element, cascade_pass::normal, &region_root, visitor);
        return false;
    });
}

// Merges rules by class name alone, with no element to match: only the selector's head is looked
// at, and the class has to be its first test. The count lets the caller tell a class without rules
// from one that has some.
int style_sheet::apply_class_rules(dom::style& target, std::wstring_view class_name, dom::element_state states) const {
    int count = 0;
    const auto rules = index();
    for (const rule* candidate : rules->rules()) {
        const compound& subject = candidate->selector.head();
        // A rule is skipped if it needs a state that is not given: a mask of hover and active
        // against hover alone leaves active over.
        if (any(subject.state_mask & ~states) || subject.tests.empty() ||
            subject.tests.front().op != attribute_op::has_word || subject.tests.front().value != class_name)
            continue;
        target.merge_groups(candidate->declared, candidate->groups);
        ++count;
    }
    return count;
}

bool style_sheet::depends_on_states(dom::element& element, dom::element_state changed, state_place where,
                                    const dom::element* scope_root, std::vector<tool::string>* sources) const {
    // Without rules of another origin there is nothing to add, and the first rule found answers.
    if (!has_foreign_rules_)
        sources = nullptr;
    bool depends = rules_depend_on_states(element, changed, where, scope_root, sources);
    // Once the answer is yes and no sources are wanted, the style sets cannot change it. Otherwise
    // they are still walked, either to find the first dependency or to collect more sources.
    if ((depends && !sources) || !any(changed) || !element.parent || !has_style_sets())
        return depends;

    // The rules of every set that the cascade applies to the element, each within its own region.
    visit_style_sets(*this, element.computed_style().style_set, element,
                     [&](const style_sheet& set, const dom::element& region_root) {
                         // The call stands before `|| depends` on purpose: the other way round, a
                         // known yes would short-circuit it and the set's sources would not be
                         // collected.
                         depends =
                             set.rules_depend_on_states(element, changed, where, &region_root, sources) || depends;
                         return depends && !sources;
                     });
    return depends;
}

// Tells whether this sheet's own rules react to the changed states, leaving its style sets to
// depends_on_states. With `sources` it also gathers the origins of dependent rules that move
// boxes.
bool style_sheet::rules_depend_on_states(dom::element& element, dom::element_state changed, state_place where,
                                         const dom::element* scope_root, std::vector<tool::string>* sources) const {
    const auto depends = [&](const rule* candidate) {
        return candidate->selector.depends_on_states(element, changed, where, scope_root);
    };
    const auto rules = index();
    // The union of the states that the rules test rules out most work: if none of them changed, no
    // selector is matched.
    if (!any(rules->tested_states() & changed))
        return false;
    // A set reached from another sheet may have no foreign rules itself, so this is checked again
    // here, and the first dependent rule then settles the answer.
    if (!sources || !has_foreign_rules_)
        return std::ranges::any_of(rules->state_rules(), depends);
    bool found = false;
    // Shared by all rules of this call, so that a set given by several of them is expanded once.
    std::vector<std::string_view> sets_given;
    for (const rule* candidate : rules->state_rules()) {
        // Once the answer is known, only a rule that would add a source is matched: most of a served sheet's rules
        // name the source that its first one added.
        const bool may_add =
            candidate->moves_boxes &&
            (candidate->gives_style_set || (!candidate->source.empty() && !has_source(*sources, candidate->source)));
        // Until something is found, even a rule that can add nothing is matched, since the answer
        // may hang on it. A rule that gives a style set stays of interest when its own source is
        // known, because the set can bring in others.
        if ((found && !may_add) || !depends(candidate))
            continue;
        found = true;
        if (!may_add)
            continue;
        add_source(*sources, candidate->source);
        if (candidate->gives_style_set)
            add_given_set_sources(*candidate, *sources, sets_given);
    }
    return found;
}

bool style_sheet::has_source(const std::vector<tool::string>& sources, const tool::string& source) {
    // The rules of one text share its source's characters.
    return std::ranges::any_of(sources, [&](const tool::string& known) {
        // Comparing the character pointers settles the common case cheaply; the full comparison
        // catches equal text that is stored apart.
        return known.view().data() == source.view().data() || known == source;
    });
}

void style_sheet::add_source(std::vector<tool::string>& sources, const tool::string& source) {
    if (!source.empty() && !has_source(sources, source))
        sources.push_back(source);
}

void style_sheet::add_given_set_sources(const rule& giving, std::vector<tool::string>& sources,
                                        std::vector<std::string_view>& sets_given) const {
    // The rules of a set that the rule gives come with it, whoever wrote them.
    for (const dom::style* declared : {giving.declared.get(), giving.declared->important.get()}) {
        // The set may be named in the normal or in the important declarations, so both are looked
        // at, and the second pointer may be null.
        if (declared && !declared->style_set.empty())
            add_set_sources(declared->style_set.view(), sources, sets_given);
    }
}

void style_sheet::add_set_sources(std::string_view name, std::vector<tool::string>& sources,
                                  std::vector<std::string_view>& sets_given) const {
    // Ends the recursion when sets give each other: if a gives b and b gives a, the second visit
    // to a finds its name and returns. For that, the name must be recorded before the members are
    // walked.
    if (std::ranges::find(sets_given, name) != sets_given.end())
        return;
    sets_given.push_back(name);
    const tool::handle<style_sheet> set = find_style_set(name);
    if (!set || !set->has_foreign_rules_)
        return;
    std::vector<tool::handle<rule>> members;
    {
        // Only the copying happens under the lock. The walk below can recurse into other sets,
        // which take their own locks, and the copied handles keep the rules alive if the list
        // changes meanwhile.
        const tool::critical_section_guard guard(set->lock_);
        members = set->rules_;
    }
    for (const tool::handle<rule>& member : members) {
        if (!member->moves_boxes)
            continue;
        add_source(sources, member->source);
        if (member->gives_style_set)
            set->add_given_set_sources(*member, sources, sets_given);
    }
}

// The counterpart of depends_on_states for a changed attribute: it collects sources from the
// sheet's own rules first, and then from every style set around the element, each within its
// region. It gives no yes or no.
void style_sheet::add_foreign_movers(dom::element& element, html::attr atom, const tool::ustring* before,
                                     std::vector<tool::string>& sources) const {
    if (!has_foreign_movers())
        return;
    add_own_foreign_movers(element, atom, before, nullptr, sources);
    if (!element.parent || !has_style_sets())
        return;
    visit_style_sets(*this, element.computed_style().style_set, element,
                     [&](const style_sheet& set, const dom::element& region_root) {
                         set.add_own_foreign_movers(element, atom, before, &region_root, sources);
                         return false;
                     });
}

void style_sheet::add_own_foreign_movers(dom::element& element, html::attr atom, const tool::ustring* before,
                                         const dom::element* scope_root, std::vector<tool::string>& sources) const {
    std::vector<tool::handle<rule>> movers;
    {
        const tool::critical_section_guard guard(lock_);
        // The rules are filed by attribute, so only those listed under this one are considered.
        // They are copied out so that selectors are matched without holding the lock.
        if (const auto found = foreign_movers_.find(atom); found != foreign_movers_.end())
            movers = found->second;
    }
    std::vector<std::string_view> sets_given;
    for (const tool::handle<rule>& mover : movers) {
        // Tested before the selector, so no matching is spent on a rule whose source is already
        // listed, unless it gives a set that may add further ones.
        const bool may_add = mover->gives_style_set || (!mover->source.empty() && !has_source(sources, mover->source));
        if (!may_add || !mover->selector.depends_on_attribute(element, atom, before, scope_root))
            continue;
        add_source(sources, mover->source);
        if (mover->gives_style_set)
            add_given_set_sources(*mover, sources, sets_given);
    }
}

} // namespace css
