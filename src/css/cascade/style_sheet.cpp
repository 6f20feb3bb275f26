// A style sheet as a store. Applying it to elements is in "cascade.cpp".

#include "css/cascade/style_sheet.h"

#include "css/cascade/rule_index.h"

#include <unordered_set>

namespace css {

style_sheet::style_sheet() = default;
style_sheet::~style_sheet() = default;

namespace {

/// A style set that the rule gives brings the rules of that set to the element and its region, which may move boxes
/// as any rule of the sheet may.
bool moves_boxes(const dom::style* declared) {
    // A field counts as declared when it differs from the unresolved style's. A null `declared`,
    // as for a rule without !important declarations, moves nothing.
    const dom::style& unset = dom::unresolved_style();
    return declared && (declared->affects_layout() || !(declared->z_index == unset.z_index) ||
                        !(declared->hit_margins == unset.hit_margins) ||
                        declared->transition != css::transition::unset || !declared->style_set.empty());
}

} // namespace

// The rule is filled in before the lock is taken, and other threads can reach it only once it is
// in rules_. The specificity and the groups are read before the selector and the declarations are
// moved from.
tool::handle<rule> style_sheet::add_rule(tool::string order_key, selector selector, tool::handle<dom::style> declared,
                                         tool::string source) {
    const bool affects_layout =
        declared->affects_layout() || (declared->important && declared->important->affects_layout());
    const auto added = tool::make_handle<rule>();
    added->specificity = selector.specificity();
    added->groups = declared_groups(*declared);
    added->declares_programs = declared->has_programs() || (declared->important && declared->important->has_programs());
    if (declared->important)
        added->important_groups = declared_groups(*declared->important);
    added->selector = std::move(selector);
    added->declared = std::move(declared);
    added->order_key = std::move(order_key);
    added->source = std::move(source);
    added->moves_boxes = moves_boxes(added->declared) || moves_boxes(added->declared->important);
    added->gives_style_set = !added->declared->style_set.empty() ||
                             (added->declared->important && !added->declared->important->style_set.empty());

    const tool::critical_section_guard guard(lock_);
    // Numbered under the lock, so that among rules of equal specificity and order key the one
    // added later wins.
    added->sequence = ++rule_counter_;
    has_foreign_rules_ = has_foreign_rules_ || !added->source.empty();
    rules_.push_back(added);
    index_.reset();
    // Every part is recorded, not just the subject, since a changed attribute of another element
    // that the selector names can alter the match as well.
    for (const compound& part : added->selector.parts) {
        record_attribute_use(part, affects_layout);
        // A rule that gives a set may bring rules of another origin, which a served sheet can write into the set.
        if (added->moves_boxes && (!added->source.empty() || added->gives_style_set))
            record_foreign_mover(part, added);
    }
    return added;
}

void style_sheet::record_foreign_mover(const compound& part, const tool::handle<rule>& mover) {
    const auto record = [&](html::attr atom) {
        std::vector<tool::handle<rule>>& movers = foreign_movers_[atom];
        // Looking at the last entry is enough: all parts of one rule are recorded in a row under
        // one lock, so a selector that tests the class in two parts still gives one entry.
        if (movers.empty() || movers.back() != mover)
            movers.push_back(mover);
        (mover->source.empty() ? has_set_givers_ : has_foreign_movers_) = true;
    };
    for (const attribute_test& test : part.tests)
        record(test.atom);
    if (!part.id.empty())
        record(html::attr::id);
    // A change that makes a negated test fail or hold alters the match just as a plain test does.
    for (const compound& negation : part.negations)
        record_foreign_mover(negation, mover);
}

bool style_sheet::knows_text(const std::wstring& identity) const {
    const tool::critical_section_guard guard(lock_);
    return rules_by_text_.contains(identity);
}

// Expects `added` to be in rules_ already, through add_rule; here only the rules of the earlier
// parse are taken out.
void style_sheet::replace_text_rules(std::wstring identity, std::vector<tool::handle<rule>> added) {
    const tool::critical_section_guard guard(lock_);
    const auto known = rules_by_text_.find(identity);
    if (known != rules_by_text_.end()) {
        // Collected by address. The handles in known->second keep these rules alive until the map
        // entry is replaced or erased below, so no address can be reused during the removal.
        const std::unordered_set<const rule*> earlier(known->second.begin(), known->second.end());
        const auto is_earlier = [&](const tool::handle<rule>& each) { return earlier.contains(each.get()); };
        std::erase_if(rules_, is_earlier);
        // These lists hold handles too, and would otherwise go on reporting sources of rules that
        // no longer apply.
        for (auto& [atom, movers] : foreign_movers_)
            std::erase_if(movers, is_earlier);
        index_.reset();
        // Its keys name rules by address, which the rules made later may take; and the shared styles hold what the
        // earlier rules declared, which no element may need any more.
        matched_styles.clear();
        style_cache.clear();
    }
    // A text without rules has none to replace, and is not kept: each reading of it costs as a new text's does.
    if (added.empty()) {
        if (known != rules_by_text_.end())
            rules_by_text_.erase(known);
    } else if (known != rules_by_text_.end()) {
        // Lets go of the earlier rules, now that neither the rule lists nor the shared styles
        // refer to them.
        known->second = std::move(added);
    } else {
        rules_by_text_.emplace(std::move(identity), std::move(added));
    }
}

void style_sheet::record_attribute_use(const compound& part, bool affects_layout) {
    // The indexing creates a false entry even when the layout is unaffected, and that entry is
    // what tells a tested attribute from an untested one. Once true it stays true: a rule that
    // sets a colour leaves false, a later one that sets a width makes it true.
    for (const attribute_test& test : part.tests)
        attribute_use_[test.atom] |= affects_layout;
    if (!part.id.empty())
        attribute_use_[html::attr::id] |= affects_layout;
    for (const compound& negation : part.negations)
        record_attribute_use(negation, affects_layout);
}

std::optional<bool> style_sheet::attribute_use(html::attr atom) const {
    const tool::critical_section_guard guard(lock_);
    const auto found = attribute_use_.find(atom);
    return found == attribute_use_.end() ? std::nullopt : std::optional(found->second);
}

void style_sheet::clear_rules() {
    const tool::critical_section_guard guard(lock_);
    // Numbering can start again because no earlier rule is left in the sheet to be compared with.
    rule_counter_ = 0;
    rules_.clear();
    rules_by_text_.clear();
    foreign_movers_.clear();
    has_foreign_movers_ = false;
    has_set_givers_ = false;
    index_.reset();
    style_sets_.clear();
    style_cache.clear();
    matched_styles.clear();
}

std::shared_ptr<const rule_index> style_sheet::index() const {
    const tool::critical_section_guard guard(lock_);
    // Built under the lock from a copy of the handles. The caller gets shared ownership, so it can
    // read the index after the lock is released, even if another thread adds a rule and resets
    // index_.
    if (!index_)
        index_ = std::make_shared<rule_index>(rules_);
    return index_;
}

bool style_sheet::has_style_sets() const {
    const tool::critical_section_guard guard(lock_);
    return !style_sets_.empty();
}

// Returns a handle, so the set outlives its replacement by set_style_set for as long as the caller
// holds it.
tool::handle<style_sheet> style_sheet::find_style_set(std::string_view name) const {
    const tool::critical_section_guard guard(lock_);
    const auto found = style_sets_.find(name);
    return found == style_sets_.end() ? nullptr : found->second;
}

// `set` must not be null and should be complete: its records are copied up once, here, and rules
// added to it afterwards don't reach this sheet's answers. The copying has to precede the move at
// the end. A set already stored under the name is replaced.
void style_sheet::set_style_set(std::string_view name, tool::handle<style_sheet> set) {
    const tool::critical_section_guard guard(lock_);
    // Only the outermost sheet is asked about attributes, and it answers for the rules of its sets too.
    for (const auto& [atom, affects_layout] : set->attribute_use_)
        attribute_use_[atom] |= affects_layout;
    has_foreign_rules_ = has_foreign_rules_ || set->has_foreign_rules_;
    has_foreign_movers_ = has_foreign_movers_ || set->has_foreign_movers_;
    has_set_givers_ = has_set_givers_ || set->has_set_givers_;
    style_sets_.insert_or_assign(std::string(name), std::move(set));
}

// Only the parent's lock is taken, so the new set must not be within reach of other threads yet.
void style_sheet::inherit_set(const style_sheet& parent) {
    const tool::critical_section_guard guard(parent.lock_);
    // Going on from the parent's count puts the set's own rules after the inherited ones: with the
    // parent at 12, the first gets 13 and wins a tie.
    rule_counter_ = parent.rule_counter_;
    // Copies the handles, so both sheets share the rule objects.
    rules_ = parent.rules_;
    has_foreign_rules_ = parent.has_foreign_rules_;
    index_.reset();
    style_sets_ = parent.style_sets_;
    constants_ = parent.constants_;
    attribute_use_ = parent.attribute_use_;
    foreign_movers_ = parent.foreign_movers_;
    has_foreign_movers_ = parent.has_foreign_movers_;
    has_set_givers_ = parent.has_set_givers_;
}

const std::vector<tool::value>* style_sheet::find_constant(std::string_view name) const {
    const tool::critical_section_guard guard(lock_);
    const auto found = constants_.find(name);
    // The pointer stays good after the lock is released, since a map doesn't move its entries when
    // others are added.
    return found == constants_.end() ? nullptr : &found->second;
}

void style_sheet::set_constants(std::span<const std::string> names, const std::vector<tool::value>& terms) {
    const tool::critical_section_guard guard(lock_);
    // The first definition wins: a name set to 1 and then to 2 stays 1. Overwriting would change
    // terms that callers of find_constant may still be reading.
    for (const std::string& name : names)
        constants_.try_emplace(name, terms);
}

} // namespace css
