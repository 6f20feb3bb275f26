/*
 * Supplies images that are looked up by name: control parts, which are drawn by the current theme
 * renderer, and small arrows, which are drawn from bitmaps. Both kinds come from shared_image(),
 * which makes an image at its first request and hands out the same one from then on.
 */
#include "gfx/theme/theme_image.h"

#include "gfx/graphics.h"
#include "gfx/theme/theme_renderer.h"
#include "platform/slim_lock.h"

#include <map>
#include <mutex>

namespace gfx {

namespace {

/// The one image of each row of a table, made by `make` on first use.
template <class Image, class Row, class Make>
Image* shared_image(const Row& row, Make make) {
    static tool::slim_lock lock;
    // Keyed by address, so a row must stay in place for the life of the process. Nothing is ever
    // erased, which keeps the plain pointers returned valid. Each image class has a map and a lock
    // of its own.
    static std::map<const Row*, tool::handle<Image>> images;
    const std::lock_guard guard(lock);
    tool::handle<Image>& image = images[&row];
    if (!image)
        image = make();
    return image;
}

} // namespace

theme_image* theme_image::by_name(std::string_view name) {
    const theme_row* row = theme_row_by_name(name);
    return row ? shared_image<theme_image>(*row, [row] { return new theme_image(*row); }) : nullptr;
}

bool theme_image::is_transparent() const {
    return theme_renderer::instance()->is_transparent(row_);
}

size theme_image::size() const {
    return theme_renderer::instance()->part_size(row_);
}

void theme_image::draw(graphics& surface, const rect& destination, const rect&) {
    theme_renderer::instance()->draw_part(row_, surface, destination);
}

// One row of the table below. Bitmap rows that an entry doesn't list are zero.
struct stock_image::arrow {
    static constexpr int side = 7;

    std::string_view name;
    point offset;
    std::uint16_t rows[side];
};

stock_image* stock_image::get(std::string_view name) {
    // Static because the image keeps a reference to its entry and the map uses the entry's address
    // as key.
    static constexpr arrow arrows[] = {
        {"arrow-left", {3, 1}, {0x10, 0x30, 0x70, 0xF0, 0x70, 0x30, 0x10}},
        {"arrow-right", {3, 1}, {0x80, 0xC0, 0xE0, 0xF0, 0xE0, 0xC0, 0x80}},
        {"arrow-down", {1, 3}, {0xFE, 0x7C, 0x38, 0x10}},
        {"arrow-up", {1, 3}, {0x10, 0x38, 0x7C, 0xFE}},
    };
    const arrow* shape = std::ranges::find(arrows, name, &arrow::name);
    if (shape == std::end(arrows))
        return nullptr;
    return shared_image<stock_image>(*shape, [shape] { return new stock_image(*shape); });
}

void stock_image::draw(graphics& surface, const rect& destination, const rect&) {
    surface.draw_mono_bitmap(surface.text_color(), destination.origin() + arrow_.offset, {arrow::side, arrow::side},
                             arrow_.rows);
}

} // namespace gfx
