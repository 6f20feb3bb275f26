#pragma once

// Searching below and around an element with CSS selectors, and stepping through the tree.
//
// A format is printf-style (`tool::format_narrow`) and is expanded whole, however long. Text that comes from a
// document never goes into a selector: compare it with `has_attribute_value` instead. In a search below an element,
// ":root" stands for that element. A selector that does not parse finds nothing.

#include "product_behaviors/element.h"

#include <vector>

namespace product {

/// Offered each match of a search in document order; true stops the search.
class CFindCallback {
public:
    virtual bool visit(element_handle element) = 0;

protected:
    ~CFindCallback() = default;
};

/// Keeps the first match.
class first_match_visitor final : public CFindCallback {
public:
    bool visit(element_handle element) override { return found = element, true; }

    element found;
};

/// Sets or clears checked on every match whose state differs, with or without an update.
class checked_visitor final : public CFindCallback {
public:
    checked_visitor(bool checked, bool update) : checked_(checked), update_(update) {}
    bool visit(element_handle element) override;

private:
    bool checked_, update_;
};

/// Gives every match the attribute "check" with a text.
class check_attribute_visitor final : public CFindCallback {
public:
    explicit check_attribute_visitor(const wchar_t* value) : value_(value) {}
    bool visit(element_handle element) override;

private:
    const wchar_t* value_;
};

/// Holds every match, in document order.
class element_collector final : public CFindCallback {
public:
    bool visit(element_handle element) override { return found.emplace_back(element), false; }

    std::vector<element> found;
};

api::result select_elements_fmt(const element& root, CFindCallback& visitor, const char* format, ...);
/// The first match below `root`, never `root` itself.
element select_first_fmt(const element& root, const char* format, ...);
/// Whether the element itself matches.
bool matches_fmt(const element& target, const char* format, ...);
/// The element or its nearest ancestor that matches.
element closest_fmt(const element& target, const char* format, ...);

/// Whether the attribute is present with exactly this text.
bool has_attribute_value(const element& target, const char* name, std::wstring_view value);

/// The first child whose attribute has exactly this text, or null.
element child_with_attribute(const element& parent, const char* name, std::wstring_view value);

/// The item that holds `target` by a part matching `selector` ("li > .caption"): the parent of the nearest such
/// ancestor-or-self below `container`. A target without a parent is its own item; `container` itself gives null.
element item_around(const element& container, element target, const char* selector);

// Walks. Each answers null where there is no such element.

element next_sibling(const element& target);
element previous_sibling(const element& target);
element first_sibling(const element& target);
element last_sibling(const element& target);
/// The outermost ancestor; the element itself when it has no parent.
element root_of(const element& target);
/// False for a null element.
bool is_ancestor_or_self(const element& ancestor, const element& target);

} // namespace product
