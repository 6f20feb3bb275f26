/*
 * Recognises SVG text, holds it as an image and turns it into bitmaps on demand. Construction
 * reads just the root element, for the size. Drawing asks `rendering` for a bitmap of the wanted
 * size, which is either found in a short list ordered by last use or made by parsing the document
 * onto a canvas. When no bitmap can be had, nothing is drawn.
 */
#include "gfx/svg/svg_image.h"

#include "gfx/svg/exceptions.h"
#include "gfx/svg/parser.h"
#include "gfx/svg/root_element.h"
#include "gfx/svg/vector_canvas.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace gfx {
namespace {

constexpr std::size_t sniffed_bytes = 512;
constexpr double edge_gamma = 1.8;

/// A page may show one image at a few sizes, and each of them should be rendered only once.
constexpr std::size_t max_renderings = 4;

/// A larger rendering is kept only while it is the latest, or resizing a window would pile them up.
constexpr std::size_t max_spare_rendering_bytes = std::size_t{1} << 20;

std::string_view as_text(byte_view bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void paint_document(argb_bitmap& target, std::string_view text, gfx::size own_size,
                    const std::optional<agg_svg::root_element>& root) {
    vector_canvas canvas;
    // Attaching comes first, because the canvas ignores gamma and clearing while it has no target.
    canvas.attach(target.pixels(), target.size().width, target.size().height, target.row_step());
    canvas.set_gamma(edge_gamma);
    canvas.clear_all({0, 0, 0, 0});
    try {
        agg_svg::parser(canvas, own_size, root).parse(text);
    } catch (const agg_svg::exception&) {
        // A faulty document shows what comes before its fault.
    }
    // The canvas stores alpha as opacity, the reverse of the engine's bitmaps. This runs after a
    // parse error too, so a partial drawing is converted as well.
    target.invert_alpha();
}

} // namespace

svg_image::svg_image(byte_view text) : budget_(pixel_budget::charged()) {
    set_source_bytes(image_type::svg, {text.begin(), text.end()});
    root_ = agg_svg::find_root_element(as_text(text));
    size_ = agg_svg::drawing_size(root_);
}

tool::handle<argb_bitmap> svg_image::rendering(gfx::size extent) {
    const auto kept = std::ranges::find(renderings_, extent, [](const auto& picture) { return picture->size(); });
    if (kept != renderings_.end()) {
        // Moves the match to the front and shifts those before it back by one: a hit on C in A, B,
        // C gives C, A, B.
        std::rotate(renderings_.begin(), kept, kept + 1);
        return renderings_.front();
    }

    // On a miss even the latest rendering goes if it is too large, and it goes before the new one
    // is allocated. The new one is added below whatever its size.
    std::erase_if(renderings_, [](const auto& picture) { return picture->pixel_bytes() > max_spare_rendering_bytes; });
    if (renderings_.size() == max_renderings)
        renderings_.pop_back();

    try {
        const pixel_budget::charging charged(budget_);
        auto picture = tool::make_handle<argb_bitmap>(extent);
        // A failed bitmap is not kept, so the next request for this size tries again.
        if (!picture->valid())
            return {};
        paint_document(*picture, as_text(source_bytes().bytes), size_, root_);
        renderings_.insert(renderings_.begin(), picture);
        return picture;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void svg_image::render(graphics& surface, const rect& destination) {
    if (const auto picture = rendering(destination.size()))
        picture->draw_at(surface, destination.origin());
}

void svg_image::draw_tiled(graphics& surface, const rect& destination, point offset) {
    if (const auto tile = rendering(size_))
        tile->draw_tiled(surface, destination, offset);
}

tool::handle<image> sniff_svg(byte_view bytes) {
    const std::string_view text = as_text(bytes);
    // The short search comes first, and the prolog is walked just when that finds nothing.
    // `substr` cuts the range to the text, so fewer than 512 bytes are fine.
    if (text.substr(0, sniffed_bytes).find("<svg") == std::string_view::npos && !agg_svg::find_root_element(text))
        return {};
    return tool::make_handle<svg_image>(bytes);
}

} // namespace gfx
