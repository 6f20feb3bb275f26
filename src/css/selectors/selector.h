#pragma once

#include <compare>
#include <string_view>
#include <vector>

#include "css/parse/lexer.h"
#include "dom/dictionary.h"
#include "dom/element_state.h"
#include "tool/string.h"

namespace dom {
class element;
}

namespace css {

enum class attribute_op : char {
    present = 0,
    equals = '=',
    equals_nocase = '#',
    has_word = '~',
    has_word_nocase = '%',
    dash_prefix = '|',
    prefix = '^',
    suffix = '$',
    contains = '*',
};

/// A test in brackets, a class, or :link.
struct attribute_test {
    html::attr atom;
    tool::ustring value;
    attribute_op op;

    bool is_class() const { return atom == html::attr::class_ && op == attribute_op::has_word; }
};

/// The argument of :nth-child or :nth-last-child: a place within each cycle of `step` children. A step of 0 names
/// one child, and a negative step the first `position` children.
struct nth_term {
    int position = 0;
    int step = 0;

    bool is_set() const { return position != 0 || step != 0; }
};

/// What a selector asks of one element.
struct compound {
    html::tag tag = html::tag::unknown; ///< `unknown` takes every element; `unknown_name` stands for `tag_name`.
    tool::string tag_name;
    tool::ustring id;
    std::vector<attribute_test> tests;
    dom::element_state state_mask{}; ///< The bits that must be set; `root` means the scope root.
    nth_term nth_child, nth_last_child;
    html::tag child_of_type = html::tag::unknown;
    html::tag children_of_type = html::tag::unknown;
    bool only_of_type = false;
    bool only_child = false;
    std::vector<compound> negations;

    // The combinator between this compound and the one on its right; neither is set for a descendant.
    unsigned child_levels = 0; ///< How many '>' follow.
    bool adjacent = false;     ///< A '+' follows.

    /// The state bits that this compound or any negation in it tests.
    dom::element_state tested_states() const;
};

struct specificity {
    unsigned ids = 0, attributes = 0, tags = 0;

    friend auto operator<=>(const specificity&, const specificity&) = default;
};

/// One selector of a comma-separated group.
/// Where the element whose state changes stands in a selector: as its subject, or in the context that the subject's
/// ancestors and siblings give it.
enum class state_place : unsigned char { subject = 1, context = 2, anywhere = 3 };

struct selector {
    /// From the subject leftwards; never empty.
    std::vector<compound> parts;

    // Where the selector was read, and its text with the white space around it.
    tool::string source_url;
    int line = 0;
    tool::ustring text;

    const compound& head() const { return parts.front(); }

    css::specificity specificity() const;

    /// Ancestors above `scope_root` are not looked at, and :root means it. Without a scope root, :root means the
    /// document. Descendant parts take the nearest ancestor that fits and never retry. Elements whose place among
    /// their siblings is tested get their sibling-position flag set.
    bool matches(dom::element& element, const dom::element* scope_root) const;

    /// Whether a change of these state bits of `element` can change what the selector matches, with the element in
    /// the places that `where` names.
    bool depends_on_states(dom::element& element, dom::element_state changed, state_place where,
                           const dom::element* scope_root) const;

    /// Whether the change of the attribute `atom` of `element` from `before` (null where it was absent) to what it is
    /// now changes whether a part that tests it matches the element, with the element in any place.
    bool depends_on_attribute(dom::element& element, html::attr atom, const tool::ustring* before,
                              const dom::element* scope_root) const;

    /// Whether a part, or a negation in one, tests the attribute: an id tests `id`, a class `class`.
    bool tests_attribute(html::attr atom) const;
};

using selector_list = std::vector<selector>;

bool starts_selector(token first);

/// Reads a selector group into `list`, which a bad selector leaves empty. True only when the group ends at a '{',
/// which stays unread.
bool parse_selector_list(lexer& source, selector_list& list);

/// The selectors of a free-standing text; none when one of them is bad.
selector_list parse_selector_list(std::wstring_view text);

bool matches_any(const selector_list& list, dom::element& element, const dom::element* scope_root);

} // namespace css
