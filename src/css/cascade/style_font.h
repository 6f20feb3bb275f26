#pragma once

namespace dom {
class style;
}
namespace gfx {
class font;
}
namespace view {
class view;
}

namespace css {

/// The font of a computed style, which the style remembers and the font cache owns. The view's default style supplies
/// a missing family or size.
gfx::font* style_font(view::view& view, const dom::style& style);

} // namespace css
