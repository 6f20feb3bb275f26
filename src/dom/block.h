#pragma once

#include "dom/behavior/styled_scrollbar.h"
#include "dom/element.h"
#include "dom/paint/child_index.h"

namespace dom {

/// An element that arranges its children by its `flow` and may scroll them. It keeps no text of its own: text that it
/// is given becomes a text child. Every class but text blocks and table rows derives from it.
class block : public element {
public:
    using element::element;

    // The fields are in this order to leave no gap in the record: the flags first, in the tail of the element's, and
    // after the bars, in their tail, the root height.
    bool has_met_floats = false; ///< The last width pass placed or cleared floats, so the children stay where they are.

private:
    struct numbered_item {
        int index = -1;
        int number = 0;
    };

    bool measuring_ = false;
    std::optional<numbered_item> last_numbered_; ///< Kept during a width pass, which numbers the items in order.

public:
    int flex_weight = 0; ///< Non-zero while the children's heights wait for the height pass.
    [[no_unique_address]] behavior::scrollbar_pair scrollbars;

private:
    int root_height_at_layout_ = 0;

public:
    gfx::point content_offset; ///< Added to the scroll position; also aligns the content of a block with floats.

    // Content.
    dom::content_kind content_kind() const override { return content_kind::block; }
    block* as_block() final { return this; }
    tool::handle<element> clone() override;
    void copy_content_from(element& source) override;
    void remove_child_at(int index) override;
    tool::handle<element> take_child_at(int index) override;
    bool insert_child_at(int index, element& child) override;
    int move_children_from(int index, element& source, int from, int to) override;
    bool append_text(std::wstring_view text) override;
    int append_text_run(std::wstring_view units) override;
    void detach_from_view(view::view& view) override;

    // Layout.
    void layout(view::view& view) override;
    void layout_if_width_changed(view::view& view) override;
    void layout_height(view::view& view, int height) override;
    void reset_layout_sizes() override;

    /// Finds the intrinsic sizes from those of the children, which are not laid out for it.
    void measure_intrinsic(view::view& view) override;
    bool is_measuring() const { return measuring_; }
    spacing margin_top(view::view& view, int base) override;
    spacing margin_bottom(view::view& view, int base) override;
    int min_intrinsic_width(view::view& view) override;
    int max_intrinsic_width(view::view& view) override;
    int intrinsic_height(view::view& view) override;
    int intrinsic_height_laid_out(view::view& view) override;
    int baseline(view::view& view) override;
    bool find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) override;
    int list_item_number(view::view& view, element& item) override;

    /// The collapsed margins between two children, either of which may be null.
    spacing vertical_gap(view::view& view, element* previous, element* next);
    spacing horizontal_gap(view::view& view, element* previous, element* next);
    spacing horizontal_gap_rtl(view::view& view, element* previous, element* next);

    // Scrolling.
    bool on_mouse(view::view& view, view::mouse_event& event) override;
    bool on_scroll_request(view::view& view, view::scroll_event& event) override;
    gfx::point scroll_position() override;
    void scroll_to(gfx::point position) override;

    /// Where the scrolled content starts, in the block's own coordinates.
    gfx::point content_origin();

    /// Whether the bars of a window scroll the block, whose `content_offset` then holds their positions.
    bool scrolls_own_window() const { return own_window() && !has_state(element_state::popup); }
    gfx::span x_range(view::view& view) override;
    gfx::rect content_extent(view::view& view) override;
    bool has_horizontal_scrollbar() override { return scrollbars.horizontal != nullptr; }
    bool has_vertical_scrollbar() override { return scrollbars.vertical != nullptr; }
    void update_scrollbars(view::view& view, bool reset = false) override;

    /// Deletes the bars of the axes whose overflow no longer asks for one, so that their room goes back to the content.
    void drop_unwanted_scrollbars(view::view& view);
    bool scrollbar_event(view::view& view, bool vertical) override;
    gfx::rect scroll_area_rect() override;
    gfx::rect scrollbar_client_rect(view::view& view) override;
    gfx::rect scrollbar_client_rect_outer(view::view& view) override;
    bool has_no_fixed_images(view::view& view) override;

    // Painting and hit tests.
    void draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    void draw_content_layer(gfx::graphics& surface, view::view& view, gfx::point origin, bool clip);
    void draw_children(gfx::graphics& surface, view::view& view, gfx::point origin, bool horizontal_bar,
                       bool vertical_bar) override;
    void draw_descendant_outlines(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    element* hit_test(view::view& view, gfx::point point) override;
    bookmark find_positioned_at(view::view& view, gfx::point point) override;

    /// The children by the place of their boxes, made again after anything moved; null for a block with few children.
    const child_index* children_by_place(view::view& view);

protected:
    /// For `clone`: the copy has no scroll bars and no layout.
    block(const block& source) : element(source) {}

private:
    /// All that a height pass depends on, besides the width pass before it.
    struct height_pass {
        gfx::size size;
        int root_height = 0;

        friend bool operator==(const height_pass&, const height_pass&) = default;
    };

    std::optional<height_pass> settled_; ///< The last height pass, while its results hold.
    std::unique_ptr<child_index> children_by_place_;
};

} // namespace dom
