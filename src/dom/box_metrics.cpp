// A computed style in pixels: the edges of a box, its declared size and the bounds of that size.

#include "dom/element.h"
#include "view/view.h"

namespace dom {
namespace {

bool is_zero(const css::length& length) {
    return !length.is_calc() && length.value == 0;
}

bool is_vertical(side which) {
    return which == side::top || which == side::bottom;
}

/// What differs between the two directions in which a box is sized.
struct axis {
    css::length box_properties::*size, box_properties::*min, box_properties::*max;
    bool (style::*grows)() const;
    optional_pixels intrinsic_sizes::*cached;
    int (element::*smallest)(view::view&);
    int (element::*largest)(view::view&);
    int (css::length::*pixels)(element&, int) const;
    side first, last;
};

constexpr axis across{&style::width,
                      &style::min_width,
                      &style::max_width,
                      &style::grows_x,
                      &intrinsic_sizes::min_width,
                      &element::min_intrinsic_width,
                      &element::max_intrinsic_width,
                      &css::length::pixels_x,
                      side::left,
                      side::right};

constexpr axis down{&style::height,
                    &style::min_height,
                    &style::max_height,
                    &style::grows_y,
                    &intrinsic_sizes::height,
                    &element::intrinsic_height,
                    &element::intrinsic_height_laid_out,
                    &css::length::pixels_y,
                    side::top,
                    side::bottom};

/// One element's size properties along one axis. Measuring may restyle the element, so the style is held.
class size_reader {
public:
    size_reader(view::view& view, element& box, const axis& along)
        : view_(view), box_(box), along_(along), style_(&box.computed_style(view)) {}

    const css::length& size() const { return (*style_).*along_.size; }
    const css::length& min() const { return (*style_).*along_.min; }
    const css::length& max() const { return (*style_).*along_.max; }
    bool grows() const { return ((*style_).*along_.grows)(); }
    int smallest() const { return (box_.*along_.smallest)(view_); }
    int largest() const { return (box_.*along_.largest)(view_); }

    int pixels(const css::length& length, int base) const {
        if (length.is_min_intrinsic())
            return smallest();
        if (length.is_max_intrinsic())
            return largest();
        return length.is_set() ? (length.*along_.pixels)(box_, base) : 0;
    }

    /// Without a base, a percentage counts as 0.
    int pixels(const css::length& length) const { return pixels(length, 0); }

    /// `size`, raised to the content as last measured where the box grows to it.
    int holding_content(int size) const {
        return grows() ? std::max(size, (box_.intrinsic.*along_.cached).value_or(0)) : size;
    }

    int lowered_to_max(int size) const { return max().is_set() ? std::min(size, pixels(max())) : size; }

    /// `size` within the minimum and maximum for a percent base. The minimum wins.
    int bounded(int size, int base) const {
        std::optional<int> upper;
        if (max().is_set())
            upper = max().is_auto() ? largest() : pixels(max(), base);
        else if (this->size().is_share() && style_->is_floating())
            upper = largest();
        const int lower = min().is_auto() ? smallest() : pixels(min(), base);
        size = holding_content(size);
        return std::max(upper ? std::min(size, *upper) : size, lower);
    }

    /// The margins, borders and paddings that keep their width when free space is shared.
    int fixed_edges() const { return fixed_margin(along_.first) + fixed_edges_after_margin(); }

    int fixed_edges_after_margin() const {
        int sum = fixed_margin(along_.last);
        for (const side which : {along_.first, along_.last}) {
            sum += style_->border_widths[which].is_share() ? 0 : box_.border[which];
            sum += style_->paddings[which].is_share() ? 0 : box_.padding[which];
        }
        return sum;
    }

private:
    int fixed_margin(side which) const { return style_->margins[which].is_share() ? 0 : box_.margin[which]; }

    view::view& view_;
    element& box_;
    const axis& along_;
    const style_handle style_;
};

} // namespace

void element::compute_box_edges(view::view& view, gfx::size base) {
    const style_handle computed = &computed_style(view);
    const auto pixels = [&](const css::length& length, int percent_base) {
        return length.is_set() && !length.is_auto() ? length.pixels_x(*this, percent_base) : 0;
    };
    for (const side which : all_sides) {
        margin[which] = pixels(computed->margins[which], is_vertical(which) ? base.height : base.width);
        padding[which] = pixels(computed->paddings[which], base.width);
        border[which] = pixels(border_width(view, which), base.width);
    }
}

css::length element::border_width(view::view& view, side which) {
    const dom::style& computed = computed_style(view);
    if (css::or_default(computed.border_styles[which]) == css::border_style::none)
        return css::length::px(0);
    const css::length& width = computed.border_widths[which];
    return width.is_set() ? width : css::length::keyword(css::length_keyword::medium);
}

spacing element::own_margin(view::view& view, side which, int base) {
    const dom::style& computed = computed_style(view);
    const css::length length = computed.margins[which];
    if (length.is_calc())
        return {is_vertical(which) ? length.pixels_y(*this, base) : length.pixels_x(*this, base), 0};
    // Within the sizes that boxes may have, as the margin that the box's edges hold.
    const int pixels = css::length_to_pixels(length, computed.font_size, base);
    return {std::clamp(pixels, -css::largest_element_pixels, css::largest_element_pixels), length.share_weight()};
}

bool element::margin_collapses(view::view& view, side which) {
    if (!parent || is_document())
        return false;
    const css::flow parent_flow = css::or_default(parent->computed_style(view).flow);
    const dom::style& s = computed_style(view);
    const css::display kind = layout_display(view);
    const bool is_plain_block = (kind == css::display::block || kind == css::display::list_item) &&
                                s.overflow_y <= css::overflow::visible && !s.is_floating() && !s.is_positioned() &&
                                css::or_default(s.clear_side) == css::clear_side::none;
    const css::length& length = s.margins[which];
    return is_plain_block && css::or_default(s.flow) == parent_flow && is_zero(border_width(view, which)) &&
           is_zero(s.paddings[which]) && !length.is_share() && !(is_vertical(which) && is_zero(length));
}

int element::declared_min_width(view::view& view) {
    if (const std::optional<int> animated = animation() ? animation()->width_override() : std::nullopt)
        return *animated;
    const size_reader width(view, *this, across);
    const int declared = width.lowered_to_max(std::max(width.pixels(width.size()), width.pixels(width.min())));
    return width.grows() ? std::max(declared, width.smallest()) : declared;
}

int element::declared_min_height(view::view& view) {
    if (const std::optional<int> animated = animation() ? animation()->height_override() : std::nullopt)
        return *animated;
    return height_floor(view, true);
}

int element::width_limit(view::view& view, bool include_width) {
    const size_reader width(view, *this, across);
    // A share has no width of its own to lower: its maximum is its limit.
    if (include_width && width.size().is_share() && width.max().is_set())
        return width.pixels(width.max());
    return width.lowered_to_max(include_width ? width.pixels(width.size()) : 0);
}

int element::height_limit(view::view& view, bool include_height, int fallback) {
    const size_reader height(view, *this, down);
    const auto pixels = [&](const css::length& length) {
        return length.is_percent() ? length.pixels_y_in(*this) : height.pixels(length);
    };
    int limit = include_height ? pixels(height.size()) : 0;
    if (height.max().is_min_intrinsic() || height.max().is_max_intrinsic())
        limit = std::max(limit, pixels(height.max()));
    else if (height.max().is_set())
        // A share has no height of its own to lower: its maximum is its limit.
        limit =
            include_height && height.size().is_share() ? pixels(height.max()) : std::min(limit, pixels(height.max()));
    return limit != 0 ? limit : fallback;
}

int element::width_floor(view::view& view, bool include_width) {
    const size_reader width(view, *this, across);
    const int lower = width.pixels(width.min(), percent_base_size(view).width);
    return width.holding_content(std::max(include_width ? width.pixels(width.size()) : 0, lower));
}

int element::height_floor(view::view& view, bool include_height) {
    const size_reader height(view, *this, down);
    const int lower = height.pixels(height.min());
    return height.holding_content(std::max(include_height ? height.pixels(height.size()) : 0, lower));
}

int element::preferred_width(view::view& view) {
    const style_handle computed = &computed_style(view);
    // `auto`, a table's own width, narrows a box that fills its width only where the room is short: given the room,
    // the box takes what its content asks for, so that width limits what it prefers no more than an unset one does.
    const css::display kind = layout_display(view);
    const bool fills = kind == css::display::block || kind == css::display::list_item;
    const int limit = width_limit(view, !(fills && computed->width.is_auto()));
    if (computed->overflow_x >= css::overflow::scroll)
        return std::max(width_floor(view, true), limit);
    return limit == 0 ? max_intrinsic_width(view) : std::max(limit, min_intrinsic_width(view));
}

int element::preferred_height(view::view& view) {
    const int limit = height_limit(view, true);
    const bool scrolls = computed_style(view).overflow_y >= css::overflow::scroll;
    return std::max(limit, scrolls ? height_floor(view, true) : intrinsic_height(view));
}

int element::outer_min_width(view::view& view) {
    const int inner = declared_min_width(view);
    return css::bounded_pixels(std::int64_t{inner} + size_reader(view, *this, across).fixed_edges());
}

int element::outer_min_height(view::view& view) {
    const int inner = declared_min_height(view);
    return css::bounded_pixels(std::int64_t{inner} + size_reader(view, *this, down).fixed_edges());
}

int element::outer_min_height_below(view::view& view) {
    const int inner = declared_min_height(view);
    return css::bounded_pixels(std::int64_t{inner} + size_reader(view, *this, down).fixed_edges_after_margin());
}

int element::outer_preferred_width(view::view& view) {
    const int inner = preferred_width(view);
    return css::bounded_pixels(std::int64_t{inner} + size_reader(view, *this, across).fixed_edges());
}

int element::outer_preferred_height(view::view& view) {
    const int inner = preferred_height(view);
    return css::bounded_pixels(std::int64_t{inner} + size_reader(view, *this, down).fixed_edges());
}

int element::width_for(view::view& view, int base) {
    if (const std::optional<int> animated = animation() ? animation()->width_override() : std::nullopt)
        return *animated;
    const size_reader width(view, *this, across);
    return width.bounded(width.pixels(width.size(), base), base);
}

int element::height_for(view::view& view, int base) {
    if (const std::optional<int> animated = animation() ? animation()->height_override() : std::nullopt)
        return *animated;
    const size_reader height(view, *this, down);
    const bool follows_content = !height.size().is_set() || height.size().is_auto();
    return height.bounded(follows_content ? height.smallest() : height.pixels(height.size(), base), base);
}

int element::width_in_container(view::view& view) {
    if (!parent)
        return width_for(view, view.size().width);
    const bool is_fixed = !has_state(element_state::popup) && computed_style(view).position == css::position::fixed;
    const element* container = is_fixed && document() ? document() : parent;
    return width_for(view, container->size.width);
}

int element::height_in_container(view::view& view) {
    if (parent && has_state(element_state::popup))
        return height_for(view, parent->size.height);
    const dom::style& computed = computed_style(view);
    if (parent && computed.position == css::position::fixed && document())
        return height_for(view, document()->size.height);

    // Finding the base walks up the tree, and few heights ask for it.
    const bool needs_base =
        computed.height.is_percent() || computed.min_height.is_percent() || computed.max_height.is_percent();
    return height_for(view, needs_base ? height_base(view) : 0);
}

gfx::size element::percent_base_size(view::view& view) {
    if (!parent)
        return view.size();
    if (parent->tag != html::tag::text)
        return parent->size;
    return parent->parent ? parent->parent->size : gfx::size();
}

int element::definite_height(view::view& view) {
    if (!parent)
        return size.height;
    const css::length height = computed_style(view).height;
    if (!height.is_set() || height.is_share())
        return parent->definite_height(view);
    return height.is_percent() ? height.percent_of(parent->definite_height(view)) : height.pixels_y_in(*this);
}

int element::height_base(view::view& view) {
    return parent ? parent->definite_height(view) : view.size().height;
}

} // namespace dom
