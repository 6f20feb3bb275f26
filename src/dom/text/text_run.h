#pragma once

#include "dom/element.h"
#include "tool/slim_vector.h"

namespace dom {

enum class run_kind : unsigned {
    text,       ///< Of the block itself, or of an inline element at any depth.
    box,        ///< A child that stands in the line as a whole: an inline block, an image, a control.
    floating,   ///< This and the following take no room in the line.
    positioned, ///< Absolutely, or fixed.
    popup,      ///< Sized here, and moved by whoever shows it.
};

/// A piece of a text block's inline content that is never broken: a stretch of one element's text, or one child that
/// is no inline text. A block keeps one for each word and each blank that it shows, so the length, the kind and the
/// direction share one word: a block flows at most 2^28 - 1 units.
struct text_run {
    /// Whose text it shows, or the child that it stands for. Not counted, since it may be the block that owns the run;
    /// `text_block::begin_edit` drops the runs before any element leaves the flow.
    dom::element* element = nullptr;
    int start = 0; ///< In the text of `holder`.
    unsigned length : 28 = 0;
    run_kind kind : 3 = run_kind::text;
    unsigned rtl : 1 = false;
    int x = 0;             ///< Where the text starts, after `lead`, in the block's content box.
    int width = 0;         ///< As used in the line: collapsed, trimmed or justified.
    int natural_width = 0; ///< As measured.
    int lead = 0;          ///< The left edges of the inline elements that open here.
    int trail = 0;         ///< The right edges of those that close here.
    int order = 0;         ///< The run's place in logical order.

    bool is_text() const { return kind == run_kind::text; }
    int units() const { return static_cast<int>(length); }
    int end() const { return start + length; }
    int advance() const { return lead + width + trail; }

    /// The columns that it takes in its line.
    gfx::span columns() const { return {x - lead, x + width + trail - 1}; }

    /// The element whose text holds the run's units, or its placeholder.
    dom::element* holder() const { return is_text() ? element : element->parent; }

    /// Empty for a run that stands for a child.
    std::wstring_view text() const {
        const std::wstring_view units = element->text();
        return is_text() && start < std::ssize(units) ? units.substr(start, length) : std::wstring_view();
    }

    /// Whether the run opens with white space that a line which collapses blanks drops at its start: a space, or the
    /// line feed of a CR LF pair, whose CR has ended the line before.
    bool opens_with_blank() const {
        const std::wstring_view units = text();
        return units.starts_with(L' ') || units.starts_with(L'\n') || units.starts_with(L'\t');
    }
};

struct line_box {
    int height = 0;
    int baseline = 0; ///< From the top of the line.
    int width = 0;
    int y = 0;
    int first_run = 0;
    int last_run = 0; ///< Inclusive.

    gfx::span rows() const { return {y, y + height - 1}; }
};

/// A text block holds these, and most text blocks hold none, so each is one pointer wide.
using run_list = tool::slim_vector<text_run>;
using line_list = tool::slim_vector<line_box>;

} // namespace dom
