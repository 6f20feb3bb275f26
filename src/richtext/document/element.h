#pragma once

#include "dom/attribute_list.h"
#include "gfx/geometry.h"
#include "richtext/document/format_word.h"
#include "richtext/document/ruler_edges.h"
#include "richtext/document/style/style.h"
#include "richtext/document/tags.h"
#include "tool/object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gfx {
class graphics;
}

namespace richtext {

class block_element;
class document;
class element;
class paint_context;
struct bookmark;
struct position_hit;

using element_list = std::vector<tool::handle<element>>;
using element_uid = std::uint32_t;

enum class element_kind : int {
    text_block = 0,
    block = 1,
    table = 2,
    row = 3,
    cell = 4,
    body = 5,
    image = 6,
    object = 7,
    rule = 8,
    fieldset = 9,
};

/// The most that a length of a style or an attribute counts for, so that no sum of them overflows.
inline constexpr int max_length_pixels = 0x7FFF;

/// Pixels on the four sides of a box.
struct edges {
    int left = 0, top = 0, right = 0, bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    gfx::rect around(const gfx::rect& r) const {
        return {r.left - left, r.top - top, r.right + right, r.bottom + bottom};
    }
    friend edges operator+(const edges& a, const edges& b) {
        return {a.left + b.left, a.top + b.top, a.right + b.right, a.bottom + b.bottom};
    }
};

/// Images and tables float when they are aligned left or right.
constexpr css::float_side float_side_of(css::alignment alignment) {
    if (alignment == css::alignment::left)
        return css::float_side::left;
    return alignment == css::alignment::right ? css::float_side::right : css::float_side::none;
}

/// A tag with attributes: a character format of the document, and the base of every element.
class attribute_holder : public tool::object {
public:
    explicit attribute_holder(richtext::tag id, dom::attribute_list attributes = {})
        : tag_(id), attributes_(std::move(attributes)) {}

    richtext::tag tag() const { return tag_; }
    const dom::attribute_list& attributes() const { return attributes_; }

protected:
    friend class document;

    richtext::tag tag_;
    dom::attribute_list attributes_;
    /// Null until it is computed.
    mutable tool::handle<const style> style_;
};

/// A node of the rich-text document. A parent counts its children; the link back is plain, and is cleared when the
/// parent lets go or dies. An element's box is its content box, relative to its parent's content box.
class element : public attribute_holder {
public:
    element(const element&) = delete;
    element& operator=(const element&) = delete;
    ~element() override;

    virtual element_kind kind() const = 0;

    /// This element as the class of one kind, or null.
    template <class T>
    T* as() {
        return kind() == T::class_kind ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return const_cast<element*>(this)->as<T>();
    }
    /// This element if paragraphs can be put into it: neither a table nor a row is such a container.
    virtual block_element* as_container() { return nullptr; }

    bool accepts_text() const { return kind() == element_kind::text_block; }
    virtual bool is_inline() const { return false; }
    /// Whether the editor follows the mouse over this element.
    virtual bool is_hot() const { return false; }
    /// The element or an ancestor is PRE or PLAINTEXT.
    bool preserves_white_space() const;

    // Attributes

    /// The attributes as they are saved.
    virtual dom::attribute_list get_attributes() const { return attributes_; }
    void set_attributes(dom::attribute_list attributes);
    void set_attribute(html::attr name, const tool::ustring& text);
    void remove_attribute(html::attr name);

    // The tree

    /// Unique in the process, except that a clone has the uid of its source.
    element_uid uid() const { return uid_; }
    element* parent() const { return parent_; }
    /// The place among the parent's children; for an embedded object, its offset in the text.
    int index() const { return index_; }
    /// Null for a detached element.
    richtext::document* document() const;
    bool is_attached() const { return document() != nullptr; }

    /// A row's children are its grid slots, and may be null. Embedded objects are nobody's children.
    const element_list& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    /// Null outside the children.
    element* child_at(int index) const;

    /// This element or its nearest ancestor of that kind.
    element* ancestor_of_kind(element_kind wanted);
    bool is_inside(const element& ancestor, bool include_self) const;
    /// The deepest element on the way from both to the root, but the parent when both are the same.
    static element* common_ancestor(element& a, element& b);

    /// Calls `visitor` with this element and its descendants in document order, until it answers true.
    bool visit(const std::function<bool(element&)>& visitor);
    element* find_by_uid(element_uid wanted);

    /// Inserts a detached element; an index outside the children appends. False for an element that holds none.
    virtual bool insert_child(int index, tool::handle<element> child);
    /// Puts the content of `source` from `from` up to but not including `to` at `offset`, and answers the offset after
    /// it. Characters are copied; children are moved.
    virtual int insert_range(int offset, element& source, int from, int to);
    /// A cell that this empties gets an empty text block.
    void remove_child(int index);
    /// Leaves even a cell empty.
    void remove_child_raw(int index) { take_children(index, index + 1); }
    /// Takes out the children from `from` up to but not including `to`, as `remove_child_raw` does.
    element_list take_children(int from, int to);
    void clear_children() { take_children(0, child_count()); }

    /// A detached deep copy with the same uids.
    tool::handle<element> clone() const;
    /// A detached element of the same kind, tag, attributes and alignment, with a new uid and no content.
    tool::handle<element> element_copy() const;

    // Positions. Offset -1 is before the content, and `last_index` + 1 after it.

    /// The number of characters or children, less one.
    virtual int last_index() const { return 0; }
    virtual bool is_empty() const { return children_.empty(); }
    bookmark start_position();
    bookmark end_position();
    bookmark position_in_parent() const;

    virtual bool has_char_at(int /*offset*/) const { return false; }
    virtual wchar_t char_at(int /*offset*/) const { return 0; }
    virtual format_word format_at(int /*offset*/) const { return {}; }
    /// The child, or in a text block the embedded object.
    virtual element* element_at(int offset) const { return child_at(offset); }
    virtual bool is_caret_stop(int /*offset*/) const { return false; }

    /// Move a position of this element by one step, possibly into a child. False at the element's end or start.
    virtual bool step_forward(bookmark& position);
    virtual bool step_backward(bookmark& position);

    // Style and box

    /// The empty style for an element that has never been asked while attached.
    const style& computed_style() const;
    /// Writes what the attributes say into the style that is being computed, over what the sheet gave it.
    virtual void adjust_style(style& /*computed*/) const {}
    /// Whether the widths and heights that the sheet's rules declare reach this element's style.
    virtual bool takes_rule_sizes() const { return false; }

    virtual css::alignment horizontal_alignment() const { return css::alignment::left; }
    virtual void set_horizontal_alignment(css::alignment /*value*/) {}
    virtual css::alignment vertical_alignment() const { return css::alignment::top; }
    virtual void set_vertical_alignment(css::alignment /*value*/) {}

    edges margins() const { return box_edges().margins; }
    edges border_widths() const { return box_edges().borders; }
    edges paddings() const { return box_edges().paddings; }
    /// Paddings and borders.
    edges insets() const { return paddings() + border_widths(); }
    /// Paddings, borders and margins.
    edges outer_edges() const { return insets() + margins(); }

    gfx::point position() const { return position_; }
    void set_position(gfx::point position) { position_ = position; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    gfx::rect content_rect() const { return {position_, size_}; }
    gfx::rect margin_rect_at(gfx::point origin) const { return outer_edges().around({origin, size_}); }

    virtual gfx::point document_origin() const;
    gfx::rect document_content_rect() const { return {document_origin(), size_}; }
    gfx::rect document_border_rect() const { return insets().around(document_content_rect()); }
    gfx::rect document_margin_rect() const { return margin_rect_at(document_origin()); }

    // Layout. Only an attached element can be measured and laid out.

    /// The narrowest and the widest useful content width.
    int min_width(gfx::graphics& surface);
    int max_width(gfx::graphics& surface);
    /// At least `min_width` and the style's width.
    int max_width_for_style(gfx::graphics& surface);
    /// 0 until measured.
    int known_min_width() const { return widths_ ? widths_->min : 0; }

    /// Does nothing when the element is laid out at this width already.
    void layout(gfx::graphics& surface, int width);
    /// The height that the content needs; a table may make the box taller.
    int content_height() const { return content_height_; }
    /// With the top and bottom paddings.
    int height_with_insets() const { return content_height_ + paddings().vertical(); }

    /// Whether the element stands beside the lines of its block, and on which side.
    bool is_floating() const { return float_side() != css::float_side::none; }
    virtual css::float_side float_side() const { return css::float_side::none; }
    /// The columns at height `y` of the content box that no float covers.
    virtual gfx::span available_extent_at(int y) const;

    /// Forgets the style, the size and the measures; with `deep`, those of all descendants too.
    virtual void reset_layout(bool deep);
    /// Says that the element has changed: it and its ancestors are laid out anew by the next layout of the document.
    void relayout();

    // Painting and hit testing. An origin is where the content box lies on the surface.

    virtual void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) = 0;
    void paint_background_and_borders(gfx::graphics& surface, gfx::point origin) const;

    /// In document coordinates.
    virtual gfx::rect caret_rect(int /*offset*/) const { return document_content_rect(); }
    virtual void draw_caret(gfx::graphics& /*surface*/, const gfx::rect& /*area*/, int /*offset*/) const {}
    /// The line that holds the offset, in the element's coordinates.
    virtual gfx::rect line_rect(int /*offset*/) const { return gfx::rect(size_); }

    /// The caret position nearest to a point in the element's own coordinates.
    virtual position_hit position_at_point(gfx::point point);
    /// The innermost element at a point in the parent's coordinates, or null.
    virtual element* element_at_point(gfx::point point);

    // Rulers

    virtual ruler_edges column_edges() const;
    virtual ruler_edges row_edges() const;
    /// Drag the far edge of a segment so that it gets this size. True when the document has to be laid out again.
    virtual bool resize_column(int /*index*/, int /*width*/) { return false; }
    virtual bool resize_row(int /*index*/, int /*height*/) { return false; }
    /// For undoing and redoing a drag exactly.
    virtual size_record sizes() const { return {attributes_}; }
    virtual void set_sizes(const size_record& record);

protected:
    struct intrinsic_widths {
        int min = 0;
        int max = 0;
    };

    explicit element(richtext::tag id);

    virtual intrinsic_widths measure(gfx::graphics& surface) = 0;
    /// Sets the size and the content height of an element that has been measured.
    virtual void layout_content(gfx::graphics& surface, int width) = 0;

    /// Takes what `element_copy` keeps, beyond the tag and the attributes, from an element of the same kind.
    virtual void copy_properties(const element& /*source*/) {}
    /// Takes the content of an element of the same kind.
    virtual void copy_contents(const element& source);

    virtual void on_attributes_changed() {}
    virtual void on_children_removed() {}
    virtual void on_detached() {}
    /// Asked of the element at the top of a tree.
    virtual richtext::document* owning_document() const { return nullptr; }

    /// Stores a child, or null, in an existing slot. Unlike the public operations, these two request no layout.
    void set_child(int index, tool::handle<element> child);
    /// Gives the children from `first` on their parent and index.
    void link_children(int first);

    element_list children_;
    gfx::point position_;
    gfx::size size_;
    int content_height_ = 0;

private:
    friend class block_element;
    friend class table_element;
    friend class text_block;

    /// The pixels of the style's edges, and the size of the parent that their percentages were taken of.
    struct resolved_edges {
        edges margins, borders, paddings;
        gfx::size base;
    };

    const resolved_edges& box_edges() const;
    void detach();
    void attributes_changed();

    element* parent_ = nullptr;
    element_uid uid_;
    int index_ = -1;
    std::optional<intrinsic_widths> widths_;
    std::optional<int> layout_width_;
    /// The last layout met floats, so it doesn't hold once anything above the element has moved.
    bool near_floats_ = false;
    mutable std::optional<resolved_edges> edges_;
};

/// An empty, detached element of a kind, with that kind's usual tag; null for a number that is no kind.
tool::handle<element> create_element(element_kind kind);

} // namespace richtext
