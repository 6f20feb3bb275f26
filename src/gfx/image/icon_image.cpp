#include "gfx/image/icon_image.h"

#include "gfx/bitmap_graphics.h"
#include "gfx/image/pixel.h"

#include <cstring>

namespace gfx {

namespace {

// The records of an ICO file's directory, as they lie in the file.

struct ico_header {
    std::uint16_t reserved;
    std::uint16_t resource_type;
    std::uint16_t entry_count;
};

struct ico_entry {
    std::uint8_t width; ///< 0 stands for 256, as does the height's.
    std::uint8_t height;
    std::uint8_t color_count;
    std::uint8_t reserved;
    std::uint16_t planes;
    std::uint16_t bit_count;
    std::uint32_t data_size;
    std::uint32_t data_offset;

    size extent() const { return {width ? width : 256, height ? height : 256}; }
};

constexpr std::uint16_t icon_resource_type = 1;
constexpr DWORD icon_format_version = 0x00030000;

/// The entries that lie wholly within the file; none unless it begins like an icon directory.
std::vector<ico_entry> read_ico_directory(byte_view file) {
    ico_header header;
    if (file.size() < sizeof header + sizeof(ico_entry))
        return {};
    std::memcpy(&header, file.data(), sizeof header);
    if (header.reserved != 0 || header.resource_type != icon_resource_type || header.entry_count == 0)
        return {};
    const byte_view records = file.subspan(sizeof header);
    std::vector<ico_entry> entries(std::min<std::size_t>(header.entry_count, records.size() / sizeof(ico_entry)));
    std::memcpy(entries.data(), records.data(), entries.size() * sizeof(ico_entry));
    return entries;
}

bool fits_within(size inner, size outer) {
    return inner.width <= outer.width && inner.height <= outer.height;
}

rect centered(size extent, const rect& area) {
    return {area.origin() + point{(area.width() - extent.width) / 2, (area.height() - extent.height) / 2}, extent};
}

void draw_ico_entry(HDC dc, const rect& area, byte_view file, const ico_entry& entry, size extent) {
    // A copy, because the system wants the data aligned and writable.
    const byte_view stored = file.subspan(entry.data_offset, entry.data_size);
    byte_buffer data(stored.begin(), stored.end());
    const std::unique_ptr<std::remove_pointer_t<HICON>, decltype(&DestroyIcon)> icon(
        CreateIconFromResourceEx(data.data(), entry.data_size, TRUE, icon_format_version, extent.width, extent.height,
                                 LR_DEFAULTCOLOR),
        &DestroyIcon);
    if (icon)
        DrawIconEx(dc, area.left, area.top, icon.get(), area.width(), area.height(), 0, nullptr, DI_NORMAL);
}

/// Draws at the largest size of an entry that fits, with the picture of the deepest entry met on the way there. When no
/// entry fits, the deepest one of the icon's own size is squeezed in.
void draw_ico(HDC dc, const rect& area, size own_size, byte_view file) {
    std::optional<ico_entry> chosen;
    std::optional<ico_entry> exact;
    size best;
    const auto keep_deeper = [](std::optional<ico_entry>& kept, const ico_entry& entry) {
        if (!kept || entry.bit_count >= kept->bit_count)
            kept = entry;
    };
    for (const ico_entry& entry : read_ico_directory(file)) {
        if (entry.data_size < sizeof(BITMAPINFOHEADER) ||
            std::uint64_t{entry.data_offset} + entry.data_size > file.size())
            continue;
        if (fits_within(entry.extent(), area.size()) && fits_within(best, entry.extent())) {
            best = entry.extent();
            keep_deeper(chosen, entry);
        }
        if (entry.extent() == own_size)
            keep_deeper(exact, entry);
    }
    if (chosen)
        draw_ico_entry(dc, centered(best, area), file, *chosen, best);
    else if (exact)
        draw_ico_entry(dc, area, file, *exact, own_size);
}

/// Turns a picture drawn over black into one with transparency, which is how much whiter it came out over white.
void recover_transparency(argb_bitmap& over_black, const argb_bitmap& over_white) {
    for (int y = 0; y < over_black.size().height; ++y) {
        for (int x = 0; x < over_black.size().width; ++x) {
            std::uint8_t* pixel = over_black.row(y) + x * argb_pixel_bytes;
            const int whiter = over_white.row(y)[x * argb_pixel_bytes + green_byte] - pixel[green_byte];
            pixel[alpha_byte] = static_cast<std::uint8_t>(255 - std::max(whiter, 0));
        }
    }
    over_black.unpremultiply();
    over_black.invert_alpha();
}

} // namespace

tool::handle<icon_image> icon_image::from_ico(byte_view file) {
    gfx::size smallest{256, 256};
    gfx::size largest;
    for (const ico_entry& entry : read_ico_directory(file)) {
        if (entry.width == 0 || entry.height == 0)
            continue;
        smallest = {std::min<int>(smallest.width, entry.width), std::min<int>(smallest.height, entry.height)};
        largest = {std::max<int>(largest.width, entry.width), std::max<int>(largest.height, entry.height)};
    }
    if (largest.empty())
        return {};
    const tool::handle<icon_image> icon(new icon_image(nullptr, 0, smallest));
    icon->largest_ = largest;
    icon->set_source_bytes(image_type::ico, {file.begin(), file.end()});
    return icon;
}

void icon_image::draw_on(HDC dc, const rect& area) const {
    if (!list_)
        return draw_ico(dc, area, smallest_, source_bytes().bytes);
    const rect place = centered(smallest_, area);
    ImageList_Draw(list_, index_, dc, place.left, place.top, ILD_TRANSPARENT);
}

void icon_image::draw(graphics& surface, const rect& destination, const rect&) {
    const bitmap* target = surface.target_bitmap();
    if (!target || !target->has_alpha())
        return draw_on(surface.dc(), destination);

    // What the system leaves in the fourth bytes depends on the kind of icon, so they are worked out from the colours.
    argb_bitmap over_black(destination.size());
    argb_bitmap over_white(destination.size());
    if (!over_black.valid() || !over_white.valid())
        return;
    over_white.fill_all(RGB(255, 255, 255));
    for (argb_bitmap* backdrop : {&over_black, &over_white})
        draw_on(bitmap_graphics(*backdrop).dc(), backdrop->bounds());
    recover_transparency(over_black, over_white);
    over_black.draw_whole(surface, destination);
}

} // namespace gfx
