#pragma once

#include "richtext/document/bookmark.h"
#include "richtext/document/float_table.h"

namespace richtext {

/// An element that stacks its children from top to bottom: a list, a quotation or PRE, and the base of all containers.
class block_element : public element {
public:
    static constexpr element_kind class_kind = element_kind::block;

    explicit block_element(richtext::tag id) : element(id) {}

    element_kind kind() const override { return class_kind; }
    block_element* as_container() override { return this; }

    /// With "align" as the block's own alignment is now.
    dom::attribute_list get_attributes() const override;

    /// For building a tree: requests no layout.
    void append_child(tool::handle<element> child);
    bool insert_child(int index, tool::handle<element> child) override;
    int insert_range(int offset, element& source, int from, int to) override;
    /// Moves elements from wherever they are to `index`, and answers the index after them.
    int insert_elements(int index, element_list elements);
    /// Gives an empty container an empty text block of the tag, and answers that block; else null.
    element* ensure_text_block(richtext::tag id = richtext::tag::text);

    int last_index() const override { return child_count() - 1; }
    bool is_caret_stop(int offset) const override;
    bool step_forward(bookmark& position) override;
    bool step_backward(bookmark& position) override;

    /// The block's own alignment, else its parent's.
    css::alignment horizontal_alignment() const override;
    /// The children then follow this block. Unset makes it follow its parent.
    void set_horizontal_alignment(css::alignment value) override;
    css::alignment vertical_alignment() const override;
    void set_vertical_alignment(css::alignment value) override;

    gfx::span available_extent_at(int y) const override;
    float_table& floats() { return floats_; }
    void reset_layout(bool deep) override;

    void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) override;
    gfx::rect caret_rect(int offset) const override;
    void draw_caret(gfx::graphics& surface, const gfx::rect& area, int offset) const override;
    position_hit position_at_point(gfx::point point) override;
    element* element_at_point(gfx::point point) override;

protected:
    intrinsic_widths measure(gfx::graphics& surface) override;
    void layout_content(gfx::graphics& surface, int width) override;
    void copy_properties(const element& source) override;
    void on_attributes_changed() override;

    /// Gives the box a height beyond its content's, and moves the children as the vertical alignment asks.
    void realign_children(int height);

    css::alignment horizontal_alignment_ = css::alignment::unset;
    css::alignment vertical_alignment_ = css::alignment::unset;

private:
    /// The "align" text that was read last: an alignment that a command gave stays when other attributes change.
    tool::ustring aligned_by_;

    /// Whether a float of this block or of one around it reaches down to `y`.
    bool floats_reach(int y) const;
    void layout_child(gfx::graphics& surface, element& child);

    float_table floats_;
};

/// The root of a document: BODY, or PLAINTEXT for plain text.
class body_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::body;

    explicit body_element(richtext::tag id = tag::body) : block_element(id) {}

    element_kind kind() const override { return class_kind; }
    bool is_caret_stop(int /*offset*/) const override { return false; }
    css::alignment horizontal_alignment() const override { return css::alignment::left; }
    css::alignment vertical_alignment() const override { return css::alignment::top; }

    ruler_edges column_edges() const override;
    ruler_edges row_edges() const override;

private:
    friend class richtext::document;

    richtext::document* owning_document() const override { return document_; }

    richtext::document* document_ = nullptr;
};

/// HR: an empty block that its borders draw. Its width and height attributes serve the rulers only.
class rule_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::rule;

    rule_element() : block_element(tag::hr) {}

    element_kind kind() const override { return class_kind; }

    ruler_edges column_edges() const override;
    ruler_edges row_edges() const override;
    bool resize_column(int index, int width) override;
    bool resize_row(int index, int height) override;
};

class fieldset_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::fieldset;

    /// The marker of a field set that was read from markup; the editor follows the mouse over it.
    static constexpr std::uint32_t read_marker = 0;
    /// The marker of a field set that an empty element or a copy was made from.
    static constexpr std::uint32_t made_marker = 255;

    explicit fieldset_element(std::uint32_t marker) : block_element(tag::fieldset), marker_(marker) {}

    element_kind kind() const override { return class_kind; }
    bool is_hot() const override { return marker_ != made_marker; }

private:
    std::uint32_t marker_;
};

} // namespace richtext
