// Sizing an element in the room that its parent offers.

#include "dom/layout/box_sharing.h"
#include "view/view.h"

namespace dom {
namespace {

/// What the width properties ask for, before any space is shared.
struct width_request {
    // Left at 0 when the style's width is unset, a share or `auto`; bounded_width then raises it
    // to `lower`.
    int width = 0;
    int lower = 0;
    // Empty when nothing limits the width, which is not the same as a `max_width` that comes to 0:
    // that one takes the share away.
    std::optional<int> upper;
    int share = 0;
};

// An `auto` that arrives here comes from `min_width` and means the narrowest the content can be.
// declared_width and declared_max_width deal with `auto` themselves before they call this.
int width_in_pixels(view::view& view, element& box, const css::length& length) {
    if (length.is_max_intrinsic())
        return box.max_intrinsic_width(view);
    return length.is_auto() || length.is_min_intrinsic() ? box.min_intrinsic_width(view) : length.pixels_x_in(box);
}

/// Whether the box is laid out as a block, which fills the width that it is given.
bool fills_width(css::display kind) {
    return kind == css::display::block || kind == css::display::list_item;
}

// An unset width takes one share in a box that fills and none in any other. `auto` in a box that
// fills also takes one share, but between the narrowest and widest measures of the content;
// elsewhere it asks for nothing.
width_request declared_width(view::view& view, element& box, const style& computed, bool fills) {
    width_request request;
    if (!computed.width.is_set() || computed.width.is_share()) {
        request.share = computed.width.is_set() ? computed.width.share_weight() : fills ? css::one_share : 0;
        // A float is as wide as its content at most: one whose width is left to its tag fills no more than one whose
        // tag gives it a share.
        if (computed.is_floating() && request.share != 0)
            request.upper = box.max_intrinsic_width(view);
    } else if (computed.width.is_auto()) {
        if (fills)
            request = {0, box.min_intrinsic_width(view), box.max_intrinsic_width(view), css::one_share};
    } else {
        request.width = width_in_pixels(view, box, computed.width);
    }
    return request;
}

// An `auto` maximum is the content's widest measure for a box that does not spread out, otherwise
// the room less the box's edges. Those edges must be computed already, as used_width does before
// it comes here.
int declared_max_width(view::view& view, element& box, const style& computed, int available) {
    if (!computed.max_width.is_auto())
        return width_in_pixels(view, box, computed.max_width);
    const bool hugs_content = box.is_table() || computed.is_floating() || computed.margins.left.is_share() ||
                              computed.margins.right.is_share();
    return hugs_content ? box.max_intrinsic_width(view) : available - box.outer_edges().horizontal();
}

width_request bounded_width(view::view& view, element& box, const style& computed, css::display kind, int available) {
    width_request request = declared_width(view, box, computed, fills_width(kind));
    if (computed.min_width.is_set())
        request.lower = width_in_pixels(view, box, computed.min_width);
    else if (computed.grows_x())
        request.lower = box.min_intrinsic_width(view);

    if (computed.max_width.is_set()) {
        request.upper = declared_max_width(view, box, computed, available);
        // To the distributor a maximum of 0 is none.
        if (*request.upper <= 0)
            request.share = 0;
    }
    // The lower bound is applied last, so it wins where the two conflict: a width of 300 with an
    // upper bound of 200 and a lower one of 250 becomes 200, then 250.
    request.width = std::max(std::min(request.width, request.upper.value_or(INT_MAX)), request.lower);
    return request;
}

/// Computes the top and bottom edges only: the others may hold the shares that the width pass gave them.
void compute_vertical_edges(view::view& view, element& box, gfx::size base) {
    const edges margin = box.margin, border = box.border, padding = box.padding;
    box.compute_box_edges(view, base);
    for (const side which : {side::left, side::right}) {
        box.margin[which] = margin[which];
        box.border[which] = border[which];
        box.padding[which] = padding[which];
    }
}

gfx::size container_size(view::view& view, const element& box) {
    return box.parent ? box.parent->size : view.size();
}

/// The content fills the space unless an edge has a share in it.
int fit_content(view::view& view, element& box, const axis& along, int space, int min, int max) {
    const int share = frame_weight(view, box, along) == 0 ? css::one_share : 0;
    // The empty claims before and after the content keep the margins out, so `space` is divided
    // among borders, paddings and content.
    return share_box(view, box, along, space, {}, {min, max, share}, {}).content;
}

// An `available` of 0 sets no limit: a limit of 500 becomes 300 when 300 is available, and stays
// 500 when 0 is.
int lowered_limit(int limit, int available) {
    return available != 0 ? std::min(limit, available) : limit;
}

} // namespace

// Sets the width and a first height, and answers whether any weight had a part in dividing the
// room. A box that sits in a line gets false, with its bounded width and no sharing.
bool element::used_width(view::view& view, gfx::size available) {
    // The handle keeps the style record alive, since resolving a calc() length may restyle the
    // element.
    const style_handle computed = &computed_style(view);
    // A fixed element is measured against its document, whatever room the caller offers.
    if (const element* root = computed->position == css::position::fixed ? document() : nullptr)
        available = root->size;

    set_flag(element_flags::box_restyled, false);
    size = {};
    compute_box_edges(view, available);
    const css::display kind = layout_display(view);
    const width_request request = bounded_width(view, *this, *computed, kind, available.width);
    size.width = request.width;
    size.height = height_in_container(view);

    const bool is_in_line =
        kind == css::display::inline_ || (kind == css::display::inline_block && parent && parent->is_text_block());
    if (is_in_line)
        return false;
    // A missing upper bound goes in as 0, which the distributor reads as no maximum.
    const box_shares shares = share_margin_box(view, *this, horizontal_axis, available.width,
                                               {request.width, request.upper.value_or(0), request.share});
    size.width = shares.content;
    return shares.has_weights;
}

void element::fill_width(view::view& view, int width) {
    compute_box_edges(view, container_size(view, *this));
    const css::length declared = computed_style(view).width;
    const bool fills = !declared.is_set() && layout_display(view) == css::display::block;
    // The present width serves as both bounds of the claim, so `size.width` must hold a measured
    // width before this is called.
    const content_claim content{size.width, size.width, fills ? css::one_share : declared.share_weight()};
    size.width = share_margin_box(view, *this, horizontal_axis, width, content).content;
}

// Resolves the left and right borders and paddings and leaves the margins as they are. fit_height
// can follow, because it puts the edges of these two sides back as it found them.
void element::fit_width(view::view& view, int width) {
    const style_handle computed = &computed_style(view);
    for (const side which : {side::left, side::right}) {
        border[which] = computed->border_widths[which].pixels_x_in(*this);
        padding[which] = computed->paddings[which].pixels_x_in(*this);
    }
    // A box that does not grow with its content may be squeezed down to nothing.
    const int min = computed->grows_x() ? min_intrinsic_width(view) : 0;
    size.width = fit_content(view, *this, horizontal_axis, width, min, width_limit(view, true));
    layout_if_width_changed(view);
}

void element::fit_height(view::view& view, int height) {
    compute_vertical_edges(view, *this, container_size(view, *this));
    const int min = computed_style(view).grows_y() ? intrinsic_height(view) : 0;
    relayout_and_place_window(view, fit_content(view, *this, vertical_axis, height, min, height_limit(view, true)));
}

// `top` is where the margin box starts when `with_margins` is set, and otherwise where the border
// box does; `available_height` spans the same box.
void element::place_vertically(view::view& view, int available_height, bool with_margins, int top) {
    const style_handle computed = &computed_style(view);
    compute_vertical_edges(view, *this, {container_size(view, *this).width, available_height});
    const content_claim content{height_for(view, available_height), height_limit(view, true),
                                computed->height.share_weight()};
    const box_shares shares = with_margins ? share_margin_box(view, *this, vertical_axis, available_height, content)
                                           : share_box(view, *this, vertical_axis, available_height, {}, content, {});

    // The edges are read after the sharing, which may have changed them. With `top` 10, an upper
    // edge of 15 and 40 rows remaining, the content starts at row 25, at 45 when aligned to the
    // middle and at 65 when aligned to the bottom.
    position.y = top + (with_margins ? outer_edges().top : lead_of(*this, vertical_axis));
    if (computed->vertical_align == css::alignment::middle)
        position.y += shares.remaining / 2;
    else if (computed->vertical_align == css::alignment::bottom)
        position.y += shares.remaining;

    relayout_and_place_window(view, shares.content);
    if (computed->clips())
        update_scrollbars(view);
}

// `box` is the space that percentages and shares are taken from, while `available` caps the
// result.
void element::fit_to_box(view::view& view, gfx::size box, gfx::size available) {
    const style_handle computed = &computed_style(view);
    set_flag(element_flags::box_restyled, false);
    compute_box_edges(view, box);
    // From here on `available` is room for the content alone, to be compared with content sizes:
    // 320 with a frame of 20 leaves 300.
    available.width -= frame_of(*this, horizontal_axis);
    available.height -= frame_of(*this, vertical_axis);

    measure_intrinsic(view);
    box_shares across;
    if (computed->horizontal_share_weight() != 0) {
        const content_claim content{declared_min_width(view), lowered_limit(width_limit(view, true), available.width),
                                    computed->width.share_weight()};
        across = share_margin_box(view, *this, horizontal_axis, box.width, content);
    }
    // Without weights the box takes its own width, cut to the room: content that would run to 500
    // gets 300 where 300 is available.
    if (across.has_weights)
        size.width = across.content;
    else
        size.width = std::min(computed->width.is_auto() ? max_intrinsic_width(view) : width_for(view, box.width),
                              available.width);
    // The content is laid out in its final width before any height is asked for, since the height
    // follows from how it wraps.
    layout_if_width_changed(view);

    box_shares down;
    if (computed->total_share_weight() != 0) {
        const content_claim content{declared_min_height(view),
                                    lowered_limit(height_limit(view, true), available.height),
                                    computed->height.share_weight()};
        down = share_margin_box(view, *this, vertical_axis, box.height, content);
    }
    relayout_and_place_window(view, down.has_weights ? down.content
                                                     : std::min(height_for(view, box.height), available.height));
}

} // namespace dom
