#pragma once

// Searches by selector. A selector list that does not parse finds nothing.

#include "dom/element.h"

namespace view {

/// Offers every descendant of `root` that matches to `action`, in document order, until that answers true. Without
/// `enter_documents`, the documents of frames are left out.
void visit_matches(dom::element& root, std::wstring_view selectors, const dom::element_test& action,
                   bool enter_documents = false);

/// The first element below `root`, outside the documents of frames, whose id or name is exactly this; with `tag`, only
/// among the elements of that tag.
dom::element* find_named_element(dom::element& root, std::wstring_view name, std::optional<html::tag> tag = {});

/// The first element that a relative path names: each leading '<' steps to the parent, and the rest is a selector list
/// that is matched below the element reached. With `accept`, only among the elements that it accepts.
dom::element* find_relative_element(dom::element* start, std::wstring_view path, bool visible_only = false,
                                    bool enter_documents = false, const dom::element_test& accept = {});

/// Whether a selector of a relative path (`find_relative_element`) tests the attribute, as
/// `css::selector::tests_attribute` answers.
bool path_tests_attribute(std::wstring_view path, html::attr atom);

/// Every descendant of `root` that matches, in document order.
dom::element_list select_elements(dom::element* root, std::wstring_view selectors, bool visible_only = false);

/// The nearest of `start` and its ancestors that matches, among the first `levels` of them; 0 is no limit.
dom::element* find_ancestor(dom::element* start, std::wstring_view selectors, int levels = 0);

/// `start` and its ancestors, nearest first, once for each selector that they match.
dom::element_list collect_matching_ancestors(dom::element* start, std::wstring_view selectors);

/// The element that `path` names, from the nearest ancestor that matches `anchor`. Either may be empty. With `accept`,
/// only an element that it accepts.
dom::element* find_relative_from(dom::element* start, std::wstring_view path, std::wstring_view anchor,
                                 bool visible_only = false, const dom::element_test& accept = {});

} // namespace view
