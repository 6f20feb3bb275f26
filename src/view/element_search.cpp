/*
 * Finds elements by CSS selector, by id or name, and along the chain of parents. Selector texts go
 * through one shared cache of parsed lists. Searches downward share one walk, in which a callback
 * that returns true ends it: the find functions record their match and stop, while select_elements
 * returns false to gather them all. Searches upward start with the given element itself and match
 * with its document as scope.
 */
#include "view/element_search.h"

#include "css/selectors/selector.h"
#include "platform/debug_output.h"
#include "platform/slim_lock.h"
#include "view/document.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace view {
namespace {

/// Controls search with the same few texts at every event, so parsed lists are kept.
class selector_cache {
public:
    // Returns a shared pointer, so a list that a search is still using outlives a clearing of the
    // cache by a nested search or another thread.
    std::shared_ptr<const css::selector_list> parsed(std::wstring_view text) {
        const std::lock_guard guard(lock_);

        // A name that was unknown when a list was parsed may be a tag by now.
        if (lists_.size() >= capacity || tag_count_ != html::tag_count()) {
            // Everything goes at once. The size is tested before the lookup adds an entry, so the
            // map holds 256 lists at most.
            lists_.clear();
            tag_count_ = html::tag_count();
        }
        auto& list = lists_[text];
        // A new entry starts as a null pointer. A text that parses to an empty list is kept as
        // well, and is not parsed again.
        if (!list)
            list = std::make_shared<const css::selector_list>(css::parse_selector_list(text));
        return list;
    }

private:
    static constexpr std::size_t capacity = 256;

    tool::slim_lock lock_;
    int tag_count_ = 0;
    std::unordered_map<tool::ustring, std::shared_ptr<const css::selector_list>> lists_;
};

std::shared_ptr<const css::selector_list> parsed_selectors(std::wstring_view text) {
    static selector_cache cache;
    return cache.parsed(text);
}

void visit_below(dom::element& root, const dom::element_test& action, bool enter_documents) {
    // Keeps the root alive during the walk, even if the action drops the last other handle to it.
    const tool::handle<dom::element> held = &root;
    // The root is visited but not passed to the action. Unless documents are entered, an html
    // element below it is left out with all that it contains.
    root.visit([&](dom::element& element) { return &element != &root && action(element); },
               [&](dom::element& child) { return !enter_documents && child.tag == html::tag::html; });
}

} // namespace

void visit_matches(dom::element& root, std::wstring_view selectors, const dom::element_test& action,
                   bool enter_documents) {
    const auto list = parsed_selectors(selectors);
    if (list->empty()) {
        api::debug_print("CSS ERROR, bad selector in select_elements_by_css: %S\n\t\f", tool::ustring(selectors));
        return;
    }
    visit_below(
        root, [&](dom::element& element) { return css::matches_any(*list, element, &root) && action(element); },
        enter_documents);
}

dom::element* find_named_element(dom::element& root, std::wstring_view name, std::optional<html::tag> tag) {
    dom::element* found = nullptr;
    const auto take_if_named = [&](dom::element& element) {
        // Without a tag the element's own is compared with itself, so the test passes for any
        // element.
        if (element.tag == tag.value_or(element.tag) &&
            (element.id() == name || element.attributes.get(html::attr::name) == name))
            found = &element;
        return found != nullptr;
    };
    // An empty name finds nothing; it would otherwise equal the empty id of an element that has
    // none.
    if (!name.empty())
        visit_below(root, take_if_named, false);
    return found;
}

dom::element* find_relative_element(dom::element* start, std::wstring_view path, bool visible_only,
                                    bool enter_documents, const dom::element_test& accept) {
    if (path.empty())
        return nullptr;
    // Each leading < climbs one parent: "<<.item" searches below the grandparent of `start`.
    // Climbing past the root gives null.
    for (; start && path.starts_with(L'<'); path.remove_prefix(1))
        start = start->parent;
    // A path of < signs alone names the ancestor itself, which must pass `accept` but is not
    // tested for visibility.
    if (!start || path.empty())
        return start && (!accept || accept(*start)) ? start : nullptr;

    dom::element* found = nullptr;
    const auto take = [&](dom::element& match) {
        if ((!visible_only || match.is_chain_visible()) && (!accept || accept(match)))
            found = &match;
        return found != nullptr;
    };
    visit_matches(*start, path, take, enter_documents);
    return found;
}

dom::element_list select_elements(dom::element* root, std::wstring_view selectors, bool visible_only) {
    dom::element_list matches;
    if (root) {
        visit_matches(*root, selectors, [&](dom::element& match) {
            if (!visible_only || match.is_chain_visible())
                matches.push(&match);
            return false;
        });
    }
    return matches;
}

// The start counts as the first level: 1 tests it alone, 2 its parent too, and 0 or less sets no
// limit.
dom::element* find_ancestor(dom::element* start, std::wstring_view selectors, int levels) {
    const document* const scope = start ? start->document() : nullptr;
    if (!scope)
        return nullptr;
    const auto list = parsed_selectors(selectors);
    for (int tested = 0; start && (levels <= 0 || tested < levels); ++tested, start = start->parent) {
        if (css::matches_any(*list, *start, scope))
            return start;
    }
    return nullptr;
}

bool path_tests_attribute(std::wstring_view path, html::attr atom) {
    // Strips the climbing signs that find_relative_element understands, since they are no part of
    // the selector.
    while (path.starts_with(L'<'))
        path.remove_prefix(1);
    if (path.empty())
        return false;
    const auto list = parsed_selectors(path);
    return std::ranges::any_of(*list, [atom](const css::selector& each) { return each.tests_attribute(atom); });
}

dom::element_list collect_matching_ancestors(dom::element* start, std::wstring_view selectors) {
    dom::element_list matches;
    const document* const scope = start ? start->document() : nullptr;
    if (!scope)
        return matches;
    const auto list = parsed_selectors(selectors);
    for (; start; start = start->parent) {
        // An element is pushed once for each selector that it matches, innermost element first:
        // "div, .row" pushes a div of class row twice.
        for (const css::selector& selector : *list) {
            if (selector.matches(*start, scope))
                matches.push(start);
        }
    }
    return matches;
}

// An anchor moves the start to the nearest match, which may be `start` itself. If none matches,
// the null is passed on and gives null.
dom::element* find_relative_from(dom::element* start, std::wstring_view path, std::wstring_view anchor,
                                 bool visible_only, const dom::element_test& accept) {
    dom::element* const from = anchor.empty() ? start : find_ancestor(start, anchor);
    if (!path.empty())
        return find_relative_element(from, path, visible_only, false, accept);
    // With an empty path the anchor's match is the result, but only if it is another element than
    // `start` and passes `accept`.
    return from == start || (from && accept && !accept(*from)) ? nullptr : from;
}

} // namespace view
