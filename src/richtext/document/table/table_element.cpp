// Cells, rows and tables as elements: their attributes, styles and copies.

#include "richtext/document/table/table_element.h"

#include "css/values/keyword_text.h"
#include "gfx/graphics.h"
#include "richtext/document/size_attributes.h"
#include "richtext/document/text/text_block.h"
#include "tool/numbers.h"

#include <utility>

namespace richtext {
namespace {

constexpr int min_cell_width = 4;
constexpr int row_caret_side = 8;

/// Gives all sides the length of an attribute of the table, if it has one.
void spread_attribute(const table_element& table, html::attr name, four_sides<css::length>& sides) {
    // Without a usable length the sides keep what the style sheet gave them.
    if (css::length length; take_length_attribute(table, name, length))
        sides = all_sides(length);
}

} // namespace

// Cells

gfx::span cell_element::rows() const {
    // A cell in row 2 with a span of 3 answers {2, 4}. Outside a row the first index is -1, which
    // is no valid row.
    const int first = parent() ? parent()->index() : -1;
    return {first, first + row_span_ - 1};
}

table_element* cell_element::table() const {
    return parent() && parent()->parent() ? parent()->parent()->as<table_element>() : nullptr;
}

// The members are authoritative here, not the stored attribute text: merging or splitting cells
// changes the spans, and the alignment can be set without touching "valign". Values that say
// nothing, such as a span of 1, are removed so that no outdated text survives.
dom::attribute_list cell_element::get_attributes() const {
    dom::attribute_list saved = block_element::get_attributes();
    if (css::is_set(vertical_alignment_))
        saved.set(html::attr::valign, css::alignment_to_text(vertical_alignment_));
    else
        saved.remove(html::attr::valign);
    for (const auto& [name, span] : {std::pair(html::attr::rowspan, row_span_), {html::attr::colspan, column_span_}}) {
        if (span > 1)
            saved.set(name, tool::int_to_text(span));
        else
            saved.remove(name);
    }
    return saved;
}

tool::handle<cell_element> cell_element::empty_copy() const {
    const tool::handle<cell_element> copy = element_copy()->as<cell_element>();
    // The new cell stands in a single slot, whatever the copied one spans.
    copy->row_span_ = copy->column_span_ = 1;
    // Copying the first block keeps its kind and properties for the new cell. When the cell starts
    // with something that takes no text, `ensure_text_block` has to provide the block instead.
    if (const element* first = child_at(0); first && first->accepts_text())
        copy->append_child(first->element_copy());
    copy->ensure_text_block();
    return copy;
}

bool cell_element::is_empty() const {
    // A rule has no children, but is content all the same.
    return children_.empty() || (children_.size() == 1 && children_[0]->accepts_text() && children_[0]->is_empty());
}

void cell_element::adjust_style(style& computed) const {
    // Border and cell padding are written on the table but take effect on its cells, where they
    // replace the sheet's values on all four sides. A cell outside a table skips this and reads
    // only its own width and height.
    if (const table_element* owner = table()) {
        spread_attribute(*owner, html::attr::border, computed.border_widths);
        spread_attribute(*owner, html::attr::cellpadding, computed.paddings);
    }
    take_length_attribute(*this, html::attr::width, computed.width);
    take_length_attribute(*this, html::attr::height, computed.height);
}

element::intrinsic_widths cell_element::measure(gfx::graphics& surface) {
    const intrinsic_widths content = block_element::measure(surface);
    // Holds both widths at 4 or more, even for a cell whose content measures 0.
    return {std::max(content.min, min_cell_width), std::max(content.max, min_cell_width)};
}

void cell_element::copy_properties(const element& source) {
    block_element::copy_properties(source);
    const cell_element& original = *source.as<cell_element>();
    row_span_ = original.row_span_;
    column_span_ = original.column_span_;
    // Must go along with the copy: if it stayed empty, the next attribute change would read
    // "valign" as new and overwrite an alignment set since.
    vertically_aligned_by_ = original.vertically_aligned_by_;
}

void cell_element::on_attributes_changed() {
    block_element::on_attributes_changed();
    // As with "align", a caption's alignment stays when other attributes change.
    const tool::ustring text = attributes_.get(html::attr::valign);
    // If "valign" was read as "top" and the alignment was then set to bottom, a new background
    // colour finds the same text "top" and leaves bottom in place.
    if (text != vertically_aligned_by_)
        css::parse_valign_wtext(vertical_alignment_, text);
    vertically_aligned_by_ = text;
}

// Rows

cell_element* row_element::cell_at(int column) const {
    element* slot = child_at(column);
    return slot ? slot->as<cell_element>() : nullptr;
}

gfx::rect row_element::caret_rect(int offset) const {
    const gfx::rect box = document_content_rect();
    const gfx::point back = {row_caret_side - 1, row_caret_side - 1};
    // Offset -1 is the caret before the row, at the top left; the other one ends at the bottom
    // right. Stepping back by 7 makes the corner the last pixel of the square: a corner at (100,
    // 50) starts it at (93, 43).
    return {offset == -1 ? box.origin() : box.corner() - back, {row_caret_side, row_caret_side}};
}

// Draws an angle that opens towards the row's inside. The two strokes must not overlap, since a
// pixel inverted twice would vanish; they are kept one pixel apart. Drawing the same caret again
// erases it.
void row_element::draw_caret(gfx::graphics& surface, const gfx::rect& r, int offset) const {
    if (offset == -1) {
        surface.invert_rect({r.left, r.top, r.left + 1, r.bottom});
        surface.invert_rect({r.left + 2, r.top, r.right, r.top + 1});
    } else {
        surface.invert_rect({r.right - 1, r.top, r.right, r.bottom});
        surface.invert_rect({r.left, r.bottom - 1, r.right - 2, r.bottom});
    }
}

// Tables

/// A size, colour or spacing attribute that the table has replaces what the sheet gave, even one whose text holds no
/// value; the border only with a length.
void table_element::adjust_style(style& computed) const {
    for (const auto& [name, size] :
         {std::pair{html::attr::width, &computed.width}, {html::attr::height, &computed.height}}) {
        if (attributes_.contains(name))
            *size = length_attribute(*this, name);
    }
    if (attributes_.contains(html::attr::bgcolor))
        computed.background_colors = all_sides(attributes_.get_color(html::attr::bgcolor));
    spread_attribute(*this, html::attr::border, computed.border_widths);
    // The spacing also becomes the table's padding on sides that have none: with a cellspacing of
    // 4 and only the left padding set to 10, the left stays 10 and the others become 4. Spacing
    // that comes from the sheet alone does not do this.
    if (attributes_.contains(html::attr::cellspacing)) {
        computed.border_spacing = length_attribute(*this, html::attr::cellspacing);
        for (css::length& padding : computed.paddings) {
            if (!padding.is_set())
                padding = computed.border_spacing;
        }
    }
}

void table_element::set_horizontal_alignment(css::alignment value) {
    horizontal_alignment_ = value;
    // `float_side` is derived from the value just stored, so the old layout no longer holds and is
    // reset before the new one is made.
    reset_layout(true);
    relayout();
}

css::float_side table_element::float_side() const {
    return float_side_of(horizontal_alignment_);
}

void table_element::copy_contents(const element& source) {
    block_element::copy_contents(source);
    // `column_count` is the size of this vector, so without it the copy's column count would not
    // match the source's.
    columns_ = source.as<table_element>()->columns_;
}

} // namespace richtext
