#pragma once

#include "dom/block.h"
#include "gfx/image.h"

#include <cstdint>

namespace dom {

/// IMG and PICTURE: shows one image, or a hatched box with the "alt" text while that is missing. IMG shows the
/// document's image as its foreground; PICTURE fetches one of its own.
class image_element final : public block {
public:
    image_element(element* parent, html::tag tag) : block(parent, tag) { state = element_state::incomplete; }

    gfx::size image_size; ///< As used in the last layout.

    dom::content_kind content_kind() const override { return content_kind::image; }
    bool is_void() const override { return true; }
    bool is_loaded() override { return !attributes.get(html::attr::src).empty(); }

    /// The copy has no content, and keeps every state bit.
    tool::handle<element> clone() override { return new image_element(*this); }

    // The image.
    void apply_presentational_attributes(dom::style& target) override;
    bool on_data_arrived(view::view& view, view::data_request& request) override;
    gfx::image* foreground_image(view::view& view) override;

    // Sizes.
    css::display display() override;
    void drop_style(bool deep) override;
    void reset_style_deep() override;
    void layout(view::view& view) override;
    int min_intrinsic_width(view::view& view) override { return used_size(view).width; }
    int intrinsic_height(view::view& view) override { return used_size(view).height; }
    int max_intrinsic_width(view::view& view) override { return pixel_size(view).width; }
    int intrinsic_height_laid_out(view::view& view) override { return pixel_size(view).height; }
    int declared_min_width(view::view& view) override;
    int declared_min_height(view::view& view) override;
    int width_for(view::view& view, int base) override;
    int height_for(view::view& view, int base) override;
    int baseline(view::view& view) override;

    /// That of the image, or of the box that stands in for it.
    gfx::size natural_size(view::view& view);

    /// As the style asks. A length that is auto follows the other in proportion.
    gfx::size used_size(view::view& view);

    /// A picture is printed whole: one that fits on a page and would cross its foot starts the next page.
    bool find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) override;

    // Painting.
    void draw(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    gfx::rect draw_background(gfx::graphics& surface, view::view& view, gfx::point origin,
                              bool origin_is_border_box = false) override;

private:
    image_element(const image_element& source) : block(source), image_size(source.image_size) { state = source.state; }

    /// Nothing without an image.
    gfx::size pixel_size(view::view& view);
    void take_document_image(dom::style& target);
    void request_own_image();

    tool::handle<gfx::image> own_image_;
    tool::string requested_url_; ///< Asked for once, whether or not an image came of it.
    /// The address of the document's image that the source names, and the document that counts it so.
    tool::string source_address_;
    std::uint64_t source_document_ = 0;
    bool is_requesting_ = false;
};

/// Applies "vspace", "hspace", "border" and "align", which images and controls read alike.
void apply_embedding_attributes(const attribute_list& attributes, style& target);

} // namespace dom
