#pragma once

#include <cstdint>

#include "css/selectors/selector.h"
#include "dom/style.h"
#include "tool/object.h"
#include "tool/string.h"

namespace css {

/// A selector with its declarations. Rules don't change once they are in a sheet, and style sets share them.
struct rule : tool::object {
    css::selector selector;
    tool::handle<dom::style> declared; ///< Shared by the selectors of one group.

    // Precedence, most significant first. The greater rule is applied later and wins.
    css::specificity specificity;
    tool::string order_key; ///< Compared by bytes; puts sheets in document order however late they arrive.
    /// The URL of the sheet's text where its origin is not that of the document (`view::foreign_source`); empty for the
    /// document's own.
    tool::string source;
    /// Whether it sets what may move a box or change which one lies under a point: a field of layout, the stacking
    /// order, the margins of hits, a transition, or a style set.
    bool moves_boxes = false;
    /// Whether it gives a style set (`dom::style::style_set`), whose rules then apply where it does.
    bool gives_style_set = false;
    std::uint32_t sequence = 0;

    /// The groups in which `declared`, and its !important companion, set anything: merging the others changes nothing.
    dom::style_groups groups = dom::style_groups::all;
    dom::style_groups important_groups = dom::style_groups::all;
    bool declares_programs = false; ///< An event script or a calc() length, which may answer otherwise per element.

    bool precedes(const rule& other) const;
};

/// The groups of `declared` that set any field or script; all of them when it has attribute declarations, which only a
/// merge of all groups takes.
dom::style_groups declared_groups(const dom::style& declared);

} // namespace css
