#pragma once

#include "dom/block.h"

namespace dom {

/// IMG and PICTURE: shows one image, or a hatched box with the "alt" text while that is missing.
class image_element final : public block {
public:
    image_element(element* parent, html::tag tag) : block(parent, tag) { state = element_state::incomplete; }

    gfx::size image_size; ///< As used in the last layout.

    dom::content_kind content_kind() const override { return content_kind::image; }
    bool is_void() const override { return true; }

    /// The copy has no content, and keeps every state bit.
    tool::handle<element> clone() override { return new image_element(*this); }

private:
    image_element(const image_element& source) : block(source), image_size(source.image_size) { state = source.state; }
};

} // namespace dom
