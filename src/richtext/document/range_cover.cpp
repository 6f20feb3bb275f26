/*
 * Turns two bookmarks into what lies between them: runs of whole children, in document order, and
 * the text blocks that the range cuts at its ends. Each bookmark becomes a gap between children,
 * and both gaps climb to a common ancestor, gathering runs on the way. A cut block is in no run,
 * so callers handle head and tail themselves.
 */
#include "richtext/document/range_cover.h"

namespace richtext {
namespace {

/// A place between the children of a container.
struct gap {
    element* parent;
    int index;
};

// A root has no parent, so its gap falls inside it, before the first child.
gap gap_before(element& node) {
    return node.parent() ? gap{node.parent(), node.index()} : gap{&node, 0};
}

gap gap_after(element& node) {
    return node.parent() ? gap{node.parent(), node.index() + 1} : gap{&node, node.child_count()};
}

/// Nothing when `from` lies after `to`.
std::optional<std::vector<child_span>> spans_between(gap from, gap to) {
    element* common = from.parent == to.parent ? from.parent : element::common_ancestor(*from.parent, *to.parent);
    std::vector<child_span> spans, closing;
    // With A and B as children 0 and 2 of a body, and three children in A, the gaps {A, 1} and {B,
    // 2} give A 1 to 3, body 1 to 2 and B 0 to 2.
    for (; from.parent != common; from = gap_after(*from.parent))
        spans.push_back({from.parent, from.index, from.parent->child_count()});
    for (; to.parent != common; to = gap_before(*to.parent))
        closing.push_back({to.parent, 0, to.index});
    // The indexes can be compared only now that both gaps have the same parent.
    if (from.index > to.index)
        return std::nullopt;

    spans.push_back({common, from.index, to.index});
    // These were gathered from the innermost parent outwards, so they are reversed into document
    // order.
    spans.insert(spans.end(), closing.rbegin(), closing.rend());
    std::erase_if(spans, [](const child_span& span) { return span.from >= span.to; });
    return spans;
}

} // namespace

range_cover cover_of(const bookmark& start, const bookmark& end) {
    if (!start.is_attached() || !end.element || end.element->document() != start.element->document())
        return {};
    element &first = *start.element, &last = *end.element;
    if (&first == &last && first.accepts_text()) {
        text_block* block = first.as<text_block>();
        const int from = std::clamp(start.offset, 0, block->length());
        // Head and tail are one block here. In a block of length 8, offsets 3 and 20 give 3 to 8,
        // while 5 and 2 give the empty 5 to 5.
        return {block, from, {}, block, std::clamp(end.offset, from, block->length())};
    }

    range_cover cover;
    gap from = {&first, start.offset};
    if (start.at_start()) {
        from = gap_before(first);
    } else if ((cover.head = first.as<text_block>())) {
        cover.head_offset = start.offset;
        from = gap_after(first);
    }

    gap to = {&last, std::min(end.offset, last.child_count())};
    if (end.at_start()) {
        to = gap_before(last);
    } else if ((cover.tail = last.as<text_block>())) {
        cover.tail_offset = end.offset;
        // The block is left out of the runs even when the range reaches its last character.
        to = gap_before(last);
    } else if (end.at_end() && !from.parent->is_inside(last, true)) {
        // An element entered from outside and covered to its end goes in whole; with the start
        // inside it, only its children do.
        to = gap_after(last);
    }

    auto spans = spans_between(from, to);
    if (!spans)
        return {};
    cover.spans = std::move(*spans);
    return cover;
}

} // namespace richtext
