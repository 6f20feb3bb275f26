/*
 * Exchanges two elements or sorts a range of children, then brings the view up to date. A swap
 * first exchanges the slots; siblings that are alike then only trade positions and are redrawn,
 * while in other cases the parents are asked for an update. A sort works on a copy of the child
 * handles and writes it back only if the comparison left the real range as it was.
 */
#include "dom/rearrange.h"

#include "dom/child_walks.h"
#include "dom/text_block.h"
#include "tool/quick_sort.h"
#include "view/view.h"

namespace dom {
namespace {

/// Whether two siblings can change places without a new layout.
bool are_interchangeable(element& first, element& second) {
    // Styles are compared by address, so equal values in two separate records still lead to the
    // slower path with a new layout.
    return !first.parent->is_text_block() && first.size == second.size && first.tag == second.tag &&
           !first.is_style_unresolved() && &first.held_style() == &second.held_style() &&
           !first.has_flag(element_flags::depends_on_siblings) && !second.has_flag(element_flags::depends_on_siblings);
}

void exchange_positions(view::view& view, element& first, element& second) {
    view.refresh_element_area(first);
    view.refresh_element_area(second);
    std::swap(first.position, second.position);
    // In a row the children's positions are exchanged too, as far as both rows have a child at the
    // same index.
    if (first.content_kind() != content_kind::row)
        return;
    for (int i = 0; i < std::min(first.child_count(), second.child_count()); ++i) {
        if (first.children[i] && second.children[i])
            std::swap(first.children[i]->position, second.children[i]->position);
    }
}

} // namespace

bool swap_elements(element& first, element& second) {
    const auto held_first = keep_alive(first), held_second = keep_alive(second);
    const bool are_siblings = first.parent == second.parent;
    if (&first == &second || (!are_siblings && (first.content_kind() != second.content_kind() || first.is_document())))
        return false;
    if (!exchange_slots(first, second))
        return false;

    view::view* const view = first.view();
    if (view && are_siblings && first.parent && are_interchangeable(first, second)) {
        exchange_positions(*view, first, second);
        return true;
    }
    for (element* moved : {&first, &second}) {
        if (moved->parent)
            moved->parent->request_update(true);
    }
    return true;
}

bool sort_children(element& parent, int first, int end, const std::function<bool(element&, element&)>& less) {
    if (first >= end)
        return true;
    using slot = tool::handle<element>;
    const std::vector<slot> before(parent.children.begin() + first, parent.children.begin() + end);
    std::vector<slot> sorted = before;
    // An empty slot is never less than anything, and any child is less than an empty slot; two
    // empty slots count as equal.
    tool::quick_sort(std::span(sorted), [&](const slot& a, const slot& b) { return a && (!b || less(*a, *b)); });
    // The count is checked first so that the comparison cannot read past a list that less has
    // shortened.
    if (parent.child_count() < end || !std::equal(before.begin(), before.end(), parent.children.begin() + first))
        return false;

    if (text_block* text = parent.as_text_block())
        text->begin_edit();
    for (int index = first; const slot& child : sorted) {
        if (child)
            child->index = index;
        parent.edit_children()[index++] = child;
    }
    parent.request_update(true);
    return true;
}

} // namespace dom
