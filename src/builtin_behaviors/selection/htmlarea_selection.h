#pragma once

#include "dom/text_selection.h"
#include "tool/array.h"

namespace behavior {

/// The caret, and the range between it and an anchor, in the content of one element.
class htmlarea_selection final : public dom::text_selection {
public:
    /// `root` outlives the selection.
    explicit htmlarea_selection(dom::element& root) : root_(root) {}

    dom::element& root() const { return root_; }
    const dom::bookmark& caret() const { return caret_; }
    bool has_caret() const { return caret_state_ != caret_state::none; }
    bool is_range() const { return is_range_; }

    dom::bookmark start() const override { return is_range_ && anchor_first_ ? anchor_ : caret_; }
    dom::bookmark end() const override { return is_range_ && !anchor_first_ ? anchor_ : caret_; }
    overlap contains_element(dom::element& element) const override;

    /// Follows changes of the tree: an end in a shortened text moves to its end, and one in a removed element drops
    /// the selection. Call it before using the positions.
    void revalidate();

    /// With `extend` the anchor stays, or is dropped where the caret was. A place that is no caret stop hides the
    /// caret.
    void set_caret(view::view& view, const dom::bookmark& place, bool extend);
    void focus_changed(view::view& view, bool lost);

    /// In the root's content coordinates.
    const gfx::rect& caret_rect() const { return caret_rect_; }
    /// The caret as a line, in view coordinates.
    gfx::rect caret_view_rect() const;
    /// Where the root's content coordinates start in the view.
    gfx::point content_origin() const;
    void update_caret_rect(view::view& view);
    void scroll_caret_into_view(view::view& view);

    // Without a range these do nothing and answer false.
    bool copy_text() const;
    bool copy_html(tool::byte_array& utf8) const;
    bool write_text(tool::ustring& text) const;

private:
    enum class caret_state { none, steady, blinking };

    void hide(view::view& view);
    void start_blinking(view::view& view);
    void refresh(view::view& view) const;
    gfx::rect range_bounds() const;

    dom::element& root_;
    caret_state caret_state_ = caret_state::none;
    gfx::rect caret_rect_;
    dom::bookmark caret_, anchor_;
    bool anchor_first_ = false;
    bool is_range_ = false;
};

} // namespace behavior
