#include "richtext/document/block_element.h"

#include "css/values/keyword_text.h"
#include "gfx/graphics.h"
#include "richtext/document/caret_walker.h"
#include "richtext/document/size_attributes.h"
#include "richtext/document/text/text_block.h"

#include <algorithm>

namespace richtext {
namespace {

constexpr gfx::size block_caret_size = {10, 2};

/// What a rule's ruler segment leaves out at its top and its bottom.
constexpr int rule_margin = 6;

/// The containers whose "align" is their alignment. The body's is never answered, a table's is not read (tables
/// don't float from HTML), and a row's attributes are only kept.
constexpr element_kind aligned_by_attribute[] = {element_kind::block, element_kind::cell, element_kind::rule,
                                                 element_kind::fieldset};

bool is_aligned_by_attribute(element_kind kind) {
    return std::ranges::find(aligned_by_attribute, kind) != std::end(aligned_by_attribute);
}

/// Stacks boxes. The margins between neighbours collapse; those at the two ends, and beside a float, are not applied.
class vertical_stack {
public:
    explicit vertical_stack(int top) : y_(top) {}

    /// Where the content of the next box starts.
    int begin(const element& box) {
        if (previous_margin_)
            y_ += std::max(*previous_margin_, box.margins().top);
        return y_ += box.insets().top;
    }

    void end(const element& box) {
        previous_margin_.reset();
        if (!box.is_floating()) {
            y_ += box.height() + box.insets().bottom;
            previous_margin_ = box.margins().bottom;
        }
    }

    int y() const { return y_; }

private:
    int y_;
    std::optional<int> previous_margin_;
};

/// The root's content along one axis, and around it the same with its paddings.
ruler_edges page_edges(gfx::span content, gfx::span padded, int minimum) {
    return {{{content, 0, minimum}}, {padded, 0, minimum + padded.length() - content.length()}};
}

} // namespace

// Children

void block_element::append_child(tool::handle<element> child) {
    children_.push_back(std::move(child));
    link_children(child_count() - 1);
}

bool block_element::insert_child(int index, tool::handle<element> child) {
    insert_elements(index, {std::move(child)});
    return true;
}

int block_element::insert_range(int offset, element& source, int from, int to) {
    const int end = insert_elements(offset, source.take_children(from, to));
    source.on_children_removed();
    return end;
}

int block_element::insert_elements(int index, element_list elements) {
    // From the last, so that a run of siblings leaves its parent without any renumbering.
    for (auto moved = elements.rbegin(); moved != elements.rend(); ++moved) {
        if (!*moved)
            continue;
        if (element* old_parent = (*moved)->parent())
            old_parent->remove_child((*moved)->index());
        (*moved)->reset_layout(true);
    }
    if (index < 0 || index > child_count())
        index = child_count();
    children_.insert(children_.begin() + index, elements.begin(), elements.end());
    link_children(index);
    relayout();
    return index + static_cast<int>(elements.size());
}

element* block_element::ensure_text_block(richtext::tag id) {
    if (!children_.empty())
        return nullptr;
    insert_child(0, tool::make_handle<text_block>(id));
    return children_.front();
}

void block_element::copy_properties(const element& source) {
    const auto& block = static_cast<const block_element&>(source);
    horizontal_alignment_ = block.horizontal_alignment_;
    vertical_alignment_ = block.vertical_alignment_;
    aligned_by_ = block.aligned_by_;
}

// Attributes

dom::attribute_list block_element::get_attributes() const {
    dom::attribute_list saved = attributes_;
    if (!is_aligned_by_attribute(kind()))
        return saved;
    if (css::is_set(horizontal_alignment_))
        saved.set(html::attr::align, css::alignment_to_text(horizontal_alignment_));
    else
        saved.remove(html::attr::align);
    return saved;
}

void block_element::on_attributes_changed() {
    if (!is_aligned_by_attribute(kind()))
        return;
    const tool::ustring text = attributes_.get(html::attr::align);
    if (text != aligned_by_)
        css::parse_halign_wtext(horizontal_alignment_, text);
    aligned_by_ = text;
}

// Positions

bool block_element::is_caret_stop(int offset) const {
    return offset == child_count() || (offset == -1 && tag_ == tag::pre);
}

bool block_element::step_forward(bookmark& position) {
    if (position.offset >= child_count())
        return false;
    int index = std::max(position.offset, 0);
    while (index < child_count() && !children_[index])
        ++index;
    position = index < child_count() ? children_[index]->start_position() : end_position();
    return true;
}

bool block_element::step_backward(bookmark& position) {
    if (position.offset < 0)
        return false;
    int index = std::min(position.offset, child_count()) - 1;
    while (index >= 0 && !children_[index])
        --index;
    position = index >= 0 ? children_[index]->end_position() : start_position();
    return true;
}

// Alignment

css::alignment block_element::horizontal_alignment() const {
    if (horizontal_alignment_ > css::alignment::unset)
        return horizontal_alignment_;
    return parent() ? parent()->horizontal_alignment() : css::alignment::left;
}

void block_element::set_horizontal_alignment(css::alignment value) {
    horizontal_alignment_ = value;
    for (element* child : children_) {
        if (child) {
            child->set_horizontal_alignment(css::alignment::unset);
            child->reset_layout(false);
        }
    }
    relayout();
}

css::alignment block_element::vertical_alignment() const {
    return css::is_set(vertical_alignment_) ? vertical_alignment_ : css::alignment::top;
}

void block_element::set_vertical_alignment(css::alignment value) {
    vertical_alignment_ = value;
    relayout();
}

// Layout

gfx::span block_element::available_extent_at(int y) const {
    // The floats around a table don't reach into its cells.
    const gfx::span own = floats_.extent_at(y);
    return kind() == element_kind::cell ? own : own & element::available_extent_at(y);
}

bool block_element::floats_reach(int y) const {
    for (const block_element* block = this; block; block = static_cast<const block_element*>(block->parent())) {
        if (block->floats_.end_y() > std::max(y, 0))
            return true;
        if (block->kind() == element_kind::cell)
            break;
        y += block->position_.y;
    }
    return false;
}

void block_element::reset_layout(bool deep) {
    element::reset_layout(deep);
    floats_.reset(0);
    if (!deep)
        return;
    for (element* child : children_) {
        if (child)
            child->reset_layout(true);
    }
}

element::intrinsic_widths block_element::measure(gfx::graphics& surface) {
    intrinsic_widths widths;
    for (element* child : children_) {
        if (!child)
            continue;
        const int around = child->outer_edges().horizontal();
        widths.min = std::max(widths.min, child->min_width(surface) + around);
        widths.max = std::max(widths.max, child->max_width(surface) + around);
    }
    return widths;
}

void block_element::layout_content(gfx::graphics& surface, int width) {
    size_ = {std::max(width, known_min_width()), 0};
    floats_.reset(size_.width);

    vertical_stack stack(0);
    int item_count = 0;
    for (element* child : children_) {
        if (!child)
            continue;
        // Every LI counts, also one that paints no marker of its own.
        if (child->tag() == tag::li) {
            if (text_block* item = child->as<text_block>())
                item->set_item_number(item_count + 1);
            ++item_count;
        }
        child->position_ = {child->outer_edges().left, stack.begin(*child)};
        layout_child(surface, *child);
        if (child->is_floating())
            floats_.place(stack.y(), *child);
        stack.end(*child);
    }
    size_.height = content_height_ = std::max(stack.y(), floats_.end_y());
}

void block_element::layout_child(gfx::graphics& surface, element& child) {
    if (child.near_floats_ || floats_reach(child.position_.y))
        child.layout_width_.reset();
    const int floats_before = floats_.count();
    child.layout(surface, width() - child.outer_edges().horizontal());
    child.near_floats_ = floats_.count() != floats_before || floats_reach(child.position_.y);
}

void block_element::realign_children(int height) {
    size_.height = height;
    const int free = height - height_with_insets();
    const css::alignment alignment = vertical_alignment();
    vertical_stack stack(alignment == css::alignment::middle   ? free / 2
                         : alignment == css::alignment::bottom ? free
                                                               : 0);
    for (element* child : children_) {
        if (!child)
            continue;
        const int y = stack.begin(*child);
        if (!child->is_floating())
            child->position_.y = y;
        stack.end(*child);
    }
}

// Painting and hit testing

void block_element::paint(gfx::graphics& surface, paint_context& context, gfx::point origin) {
    paint_background_and_borders(surface, origin);
    floats_.paint(surface, context, origin);
    const gfx::span visible_rows = surface.clip_box().rows();
    for (element* child : children_) {
        if (!child)
            continue;
        // Only the rows are tested, because a list marker lies to the left of its item's box.
        const gfx::point child_origin = origin + child->position();
        if (child->near_floats_ || child->margin_rect_at(child_origin).rows().overlaps(visible_rows))
            child->paint(surface, context, child_origin);
    }
}

gfx::rect block_element::caret_rect(int offset) const {
    const gfx::rect box = document_border_rect();
    if (offset == -1)
        return {box.origin(), block_caret_size};
    return {box.right - block_caret_size.width + 1, box.bottom - block_caret_size.height + 1, box.right, box.bottom};
}

void block_element::draw_caret(gfx::graphics& surface, const gfx::rect& area, int) const {
    surface.invert_rect(area);
}

position_hit block_element::position_at_point(gfx::point point) {
    if (position_hit hit = floats_.position_at_point(point); hit.position.is_attached())
        return hit;
    element* above = nullptr;
    for (element* child : children_) {
        if (!child || child->is_floating())
            continue;
        if (const gfx::rect box = child->content_rect(); box.bottom >= point.y) {
            // In the gap between two children, the nearer one takes the point.
            if (above && point.y - above->content_rect().bottom < box.top - point.y)
                child = above;
            return child->position_at_point(point - child->position());
        }
        above = child;
    }
    return {caret_walker(end_position()).prev_caret_position()};
}

element* block_element::element_at_point(gfx::point point) {
    if (!content_rect().contains(point))
        return nullptr;
    point -= position_;
    element* hit = floats_.element_at_point(point);
    for (auto child = children_.rbegin(); !hit && child != children_.rend(); ++child)
        hit = *child ? (*child)->element_at_point(point) : nullptr;
    return hit ? hit : this;
}

// The root and rules on the rulers

ruler_edges body_element::column_edges() const {
    const gfx::rect box = document_content_rect();
    return page_edges(box.columns(), paddings().around(box).columns(), known_min_width());
}

ruler_edges body_element::row_edges() const {
    const gfx::rect box = document_content_rect();
    return page_edges(box.rows(), paddings().around(box).rows(), height());
}

// A rule's content is empty, so the rulers show it whole, margins and borders included.

ruler_edges rule_element::column_edges() const {
    const gfx::span extent = document_margin_rect().columns();
    return {{{extent, length_attribute(*this, html::attr::width).absolute_pixels(), 1}}, {extent, 0, 1}};
}

ruler_edges rule_element::row_edges() const {
    const gfx::span extent = document_margin_rect().rows();
    const gfx::span inner = {extent.first + rule_margin, extent.last - rule_margin};
    return {{{inner, length_attribute(*this, html::attr::height).absolute_pixels(), 1}},
            {extent, extent.length(), 2 * rule_margin + 1}};
}

bool rule_element::resize_column(int, int new_width) {
    css::length length;
    if (const int full_width = width(); new_width < full_width) {
        const int pixels = std::max(new_width, 1);
        length = length_attribute(*this, html::attr::width).is_percent()
                     ? css::length::percent(pixels * 100 / std::max(full_width, 1))
                     : css::length::px(pixels);
    }
    set_length_attribute(*this, html::attr::width, length);
    return true;
}

bool rule_element::resize_row(int, int new_height) {
    const int pixels = new_height - rule_margin;
    set_length_attribute(*this, html::attr::height, pixels > 0 ? css::length::px(pixels) : css::length());
    return true;
}

} // namespace richtext
