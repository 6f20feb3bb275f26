#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "css/cascade/matched_styles.h"
#include "css/cascade/rule.h"
#include "dom/style.h"
#include "platform/critical_section.h"
#include "tool/object.h"
#include "tool/value.h"

namespace css {

class rule_index;

enum class cascade_pass { normal, important };

/// Told each rule that matches, in the order in which they are applied.
using rule_visitor = std::function<void(const rule&)>;

/// Rules, style sets and constants: those of a document, of the master sheet, or of one @set block.
///
/// The master sheet is read by every window's thread and can be appended to meanwhile, so all operations are safe on
/// any thread. The exception is `style_cache`, which belongs to the thread of the sheet's document.
class style_sheet : public tool::object {
public:
    style_sheet();
    ~style_sheet() override;

    /// The computed styles that the elements of the sheet's document share.
    dom::style_cache style_cache;
    /// The computed styles of plain elements by the rules that they match; of the same thread as `style_cache`.
    css::matched_styles matched_styles;

    /// `source` is the rule's, as `rule::source` says.
    tool::handle<rule> add_rule(tool::string order_key, selector selector, tool::handle<dom::style> declared,
                                tool::string source = {});
    /// Whether rules of the sheet text that `identity` names (its place, URLs, media and text) were kept before.
    bool knows_text(const std::wstring& identity) const;
    /// Keeps `added` as the rules of the sheet text that `identity` names, and drops those that an earlier parse of
    /// the same text added. Each parse makes alike rules in the same order at the same places, and the later ones
    /// override the earlier wherever those apply, so content that brings its sheet again and again, an include put
    /// back or reloaded, styles as before and holds the rules of one parse. A text that added none is not kept.
    void replace_text_rules(std::wstring identity, std::vector<tool::handle<rule>> added);

    /// Drops the rules, the style sets and the shared styles. Constants and the record of tested attributes stay.
    void clear_rules();

    /// Null when there is no such set.
    tool::handle<style_sheet> find_style_set(std::string_view name) const;
    void set_style_set(std::string_view name, tool::handle<style_sheet> set);

    /// Starts a new set off with the rules, sets and constants of `parent`.
    void inherit_set(const style_sheet& parent);

    /// The terms of a constant, or null. A constant never changes, and lives as long as the sheet.
    const std::vector<tool::value>* find_constant(std::string_view name) const;

    /// Defines those of the names that are not defined yet.
    void set_constants(std::span<const std::string> names, const std::vector<tool::value>& terms);

    /// Nothing when no selector tests the attribute; else whether a rule that tests it can change the layout.
    std::optional<bool> attribute_use(html::attr atom) const;

    /// Merges the rules that match `element` into `target`, and in the normal pass then those of the style sets that
    /// enclose the element. A null scope root means the element's document. Answers, in the normal pass, whether a
    /// matching rule has !important declarations.
    bool apply_to_element(dom::style& target, dom::element& element, cascade_pass pass = cascade_pass::normal,
                          const dom::element* scope_root = nullptr, const rule_visitor& visitor = {}) const;

    /// Appends the rules of the sheet itself, without its style sets, that match `element`, in precedence order.
    void match_rules(dom::element& element, const dom::element* scope_root, std::vector<const rule*>& matched) const;

    /// The normal pass of `apply_to_element` with the rules that `match_rules` found for `element` within its document.
    bool apply_matched(dom::style& target, dom::element& element, std::span<const rule* const> matched,
                       const rule_visitor& visitor = {}) const;

    bool has_style_sets() const;

    /// Merges the rules whose subject's first test is this class and whose states are all in `states`, whatever else
    /// they ask; for the parts of controls that are no elements. Answers how many there were.
    int apply_class_rules(dom::style& target, std::wstring_view class_name, dom::element_state states) const;

    /// Whether any rule, of the sheet or of the style sets that enclose the element, depends on these state bits of
    /// `element`. With `sources`, every such rule is looked at, and the source of each that has one (`rule::source`)
    /// and may move boxes (`rule::moves_boxes`) is added to them once.
    bool depends_on_states(dom::element& element, dom::element_state changed, state_place where,
                           const dom::element* scope_root, std::vector<tool::string>* sources = nullptr) const;
    /// Whether any rule, of the sheet or of its style sets, has a source (`rule::source`).
    bool has_foreign_rules() const { return has_foreign_rules_; }
    /// Whether any rule of the sheet or of its style sets may move boxes (`rule::moves_boxes`) by what its selector
    /// tests of attributes, and has a source, or gives a style set while some rule has one.
    bool has_foreign_movers() const { return has_foreign_movers_ || (has_set_givers_ && has_foreign_rules_); }
    /// Adds to `sources`, once each, the source of every rule that has one and may move boxes, of the sheet or of the
    /// style sets that enclose the element, whose match the change of the attribute `atom` of `element` from `before`
    /// (null where it was absent) to what it is now changes (`selector::depends_on_attribute`); and for such a rule
    /// that gives a style set, the sources of that set's rules that move boxes, as a change of state adds them.
    void add_foreign_movers(dom::element& element, html::attr atom, const tool::ustring* before,
                            std::vector<tool::string>& sources) const;

private:
    template <typename T>
    using name_map = std::map<std::string, T, std::less<>>;

    /// The rules in precedence order. Built when first needed after a change; holders go on with the old one.
    std::shared_ptr<const rule_index> index() const;

    bool rules_depend_on_states(dom::element& element, dom::element_state changed, state_place where,
                                const dom::element* scope_root, std::vector<tool::string>* sources) const;
    static bool has_source(const std::vector<tool::string>& sources, const tool::string& source);
    static void add_source(std::vector<tool::string>& sources, const tool::string& source);
    /// Adds the sources of the sets that `giving` gives, as `add_set_sources` does.
    void add_given_set_sources(const rule& giving, std::vector<tool::string>& sources,
                               std::vector<std::string_view>& sets_given) const;
    /// Adds the sources of the rules of the set called `name` that move boxes, and of the sets that those give, once;
    /// `sets_given` holds the names already looked at.
    void add_set_sources(std::string_view name, std::vector<tool::string>& sources,
                         std::vector<std::string_view>& sets_given) const;
    void record_attribute_use(const compound& part, bool affects_layout);
    void record_foreign_mover(const compound& part, const tool::handle<rule>& mover);
    void add_own_foreign_movers(dom::element& element, html::attr atom, const tool::ustring* before,
                                const dom::element* scope_root, std::vector<tool::string>& sources) const;
    void apply_style_sets(dom::style& target, dom::element& element, const rule_visitor& visitor) const;

    mutable tool::critical_section lock_;
    std::uint32_t rule_counter_ = 0;
    bool has_foreign_rules_ = false;
    std::vector<tool::handle<rule>> rules_;
    mutable std::shared_ptr<const rule_index> index_;
    name_map<tool::handle<style_sheet>> style_sets_;
    name_map<std::vector<tool::value>> constants_;
    std::unordered_map<html::attr, bool> attribute_use_;
    std::unordered_map<std::wstring, std::vector<tool::handle<rule>>> rules_by_text_;
    /// The rules that have a source and may move boxes, by each attribute that their selectors test.
    std::unordered_map<html::attr, std::vector<tool::handle<rule>>> foreign_movers_;
    bool has_foreign_movers_ = false;
    /// Whether such a rule without a source gives a style set, whose rules a served sheet may write.
    bool has_set_givers_ = false;
};

} // namespace css
