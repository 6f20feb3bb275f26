#pragma once

#include "richtext/document/text/text_block.h"

namespace richtext {

/// The children of `parent` from `from` up to but not including `to`.
struct child_span {
    tool::handle<element> parent;
    int from = 0;
    int to = 0;
};

/// What lies between two positions, found without a walk.
struct range_cover {
    /// The text block that the range starts in, if any, and where.
    tool::handle<text_block> head;
    int head_offset = 0;
    /// The outermost elements that lie wholly inside, in document order. No span is empty.
    std::vector<child_span> spans;
    /// The text block that the range ends in, if any, and where. It may be `head`.
    tool::handle<text_block> tail;
    int tail_offset = 0;
};

/// Covers nothing unless both positions are in one document, and in order.
range_cover cover_of(const bookmark& start, const bookmark& end);

} // namespace richtext
