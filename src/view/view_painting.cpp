#include "view/view.h"

#include "gfx/print_graphics.h"

namespace view {
namespace {

constexpr css::color no_document_color = css::system_color(COLOR_BTNFACE);

/// Whether painting this element alone gives every pixel of `area`, as far as the element itself can tell.
bool covers(view& view, dom::element& element, const gfx::rect& area) {
    if (element.tag == html::tag::text || element.tag == html::tag::body || element.animation() ||
        element.content_kind() == dom::content_kind::row || element.display() == css::display::none ||
        element.is_inline())
        return false;

    const dom::style& style = element.computed_style(view);
    const bool has_marker =
        style.display == css::display::list_item && css::or_default(style.list_marker_style) != css::border_style::none;
    if (has_marker || element.margin.overhang() != dom::edges{} || style.used_opacity() != css::opacity_opaque)
        return false;
    return element_client_box(view, element).inflated(-1, -1).contains(area) && element.is_opaque(view);
}

/// Whether the element's own painting, other than its positioned elements, may change the pixels of a descendant.
bool paints_over_content(view& view, dom::element& element) {
    const dom::style& style = element.computed_style(view);
    return element.floats() || element.animation() || style.foreground_layer.image || style.has_outline() ||
           style.used_opacity() != css::opacity_opaque;
}

/// The smallest element that can be painted in place of the document; null when there is none.
dom::element* find_cover(view& view, document& root, const gfx::rect& area) {
    dom::element* cover = nullptr;
    for (dom::element* candidate = root.hit_test(view, area.origin()); candidate && candidate != &root;
         candidate = candidate->parent) {
        if (cover && paints_over_content(view, *candidate))
            cover = nullptr;
        if (cover)
            continue;
        if (candidate->computed_style(view).is_positioned() || !candidate->out_of_flow().empty())
            return nullptr;
        if (covers(view, *candidate, area))
            cover = candidate;
    }
    return paints_over_content(view, root) ? nullptr : cover;
}

void paint_cover(view& view, gfx::graphics& surface, dom::element& cover) {
    // Outlines are painted by the container that clips them.
    const tool::handle<dom::element> painted = cover.has_outline(view) ? cover.scroll_container(false) : &cover;
    painted->draw(surface, view, painted->position_in_view());

    for (tool::handle<dom::element> owner = painted->parent; owner; owner = owner->parent) {
        if (owner->out_of_flow().empty())
            continue;
        const gfx::point origin =
            owner->to_scroll_coordinates(owner->position_in_view()) + owner->scroll_area_rect().origin();
        owner->own_out_of_flow().draw(surface, view, origin, *owner, dom::out_of_flow_list::layer::above);
    }
}

} // namespace

gfx::rect element_client_box(view& view, dom::element& element) {
    gfx::rect box = element.border_box_in_view();
    for (dom::element* clipped = &element; clipped->parent && !clipped->is_popup();) {
        dom::element* container = clipped->scroll_container(false);
        if (container == clipped)
            container = clipped->parent;
        if (!container)
            break;
        box &= container->scrollbar_client_rect_outer(view) + container->position_in_view();
        clipped = container;
    }
    return box;
}

void view::paint(gfx::graphics& surface, const gfx::rect& area) {
    const tool::handle<document> root = document_;
    if (!root) {
        surface.fill_rect(area, no_document_color);
        return;
    }
    lay_out_for_paint();

    if (dom::element* const cover = area == gfx::rect(size_) ? nullptr : find_cover(*this, *root, area)) {
        const gfx::scoped_clip clip(surface, area);
        paint_cover(*this, surface, *cover);
    } else {
        root->draw(surface, *this, {});
    }
    // The sizes that the changes led to have been told.
    causes.reset(cause_records::cause::resize);
}

void view::lay_out_for_paint() {
    if (document_ && document_->is_style_unresolved()) {
        measure_document();
        layout_changed();
    }
}

void view::draw_element(gfx::graphics& surface, const gfx::rect& area, dom::element* element) {
    if (element)
        element->draw(surface, *this, element->content_inset());
    else
        surface.fill_rect(area, no_document_color);
}

void view::print_page(gfx::print_graphics& surface, int page) {
    const tool::handle<document> root = document_;
    if (!root || page < 0 || page >= std::ssize(pages))
        return;
    const auto [first, last] = pages[page];
    const gfx::rect paper = surface.page_rect();
    root->scroll_to({0, first});
    // The next page begins at `last`, so this one prints the rows above it, and leaves what crosses them to it.
    const gfx::rect printed{paper.origin(), gfx::size{paper.width(), std::max(last - first, 0)}};
    surface.set_page_rect(printed);
    const gfx::scoped_clip clip(surface, printed);
    root->draw(surface, *this, {});
    surface.set_page_rect(paper);
}

} // namespace view
