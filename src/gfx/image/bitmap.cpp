// The life of bitmaps, their caches, and the operations on one bitmap's own pixels.

#include "gfx/image/bitmap.h"

#include "gfx/codecs/codecs.h"
#include "gfx/graphics.h"
#include "gfx/image/bitmap_look.h"
#include "gfx/image/pixel.h"

#include <cstring>

namespace gfx {

namespace {

// A page often shows one image at a few sizes or in a few recolourings at once.
constexpr std::size_t kept_scaled_copies = 3;
// The look on display counts among these, so at most three others are kept. A fifth different
// record pushes out the look used longest ago, which is computed anew when it is asked for again.
constexpr std::size_t kept_looks = 4;

/// Larger bitmaps are not searched for a visible pixel before they are drawn.
constexpr std::int64_t largest_searched_bitmap = 100;

/// Moves the first item that `matches` to the front of a most-recently-used list; false when there is none.
template <class Item, class Predicate>
bool bring_to_front(std::vector<Item>& items, Predicate matches) {
    // The search is linear, which suits lists of three or four items.
    const auto found = std::ranges::find_if(items, matches);
    if (found == items.end())
        return false;
    // Rotating keeps the order of the others: with c as the match, a b c d becomes c a b d, so the
    // last item is still the one used longest ago.
    std::rotate(items.begin(), found, found + 1);
    return true;
}

// The new item goes in before the last is dropped, so the list holds one item more than `limit`
// for a moment, and the new one stays as long as `limit` is at least 1.
template <class Item>
void push_front(std::vector<Item>& items, Item item, std::size_t limit) {
    items.insert(items.begin(), std::move(item));
    if (items.size() > limit)
        items.pop_back();
}

/// Changes every displayed pixel of a 32-bit bitmap in place.
template <class Change>
void change_argb_pixels(bitmap& target, Change change) {
    // A 24-bit bitmap has no fourth byte to work on and is left alone without notice.
    if (!target.valid() || !target.has_alpha())
        return;
    // This comes before the pixels are touched, since scaled copies and packed forms would
    // otherwise go on showing the old values. When the current look has pixels of its own, the
    // change lands in those and the stored ones keep their values.
    target.drop_caches();
    std::uint8_t* const end = target.display_pixels() + target.pixel_bytes();
    for (std::uint8_t* pixel = target.display_pixels(); pixel != end; pixel += argb_pixel_bytes)
        change(pixel);
}

template <class Bitmap>
tool::handle<Bitmap> if_valid(tool::handle<Bitmap> made) {
    // Constructors cannot report failure and leave an invalid bitmap behind; here that becomes a
    // null handle, which callers can test.
    return made->valid() ? made : tool::handle<Bitmap>();
}

} // namespace

// The first look has no transformation and no pixels, so the stored pixels show. It must exist
// from the start because `look` dereferences the front of the list unchecked.
bitmap::bitmap() {
    looks_.push_back(std::make_unique<bitmap_look>());
}

bitmap::~bitmap() {
    // The member is volatile so that this store is carried out although the object is about to
    // end.
    validity_tag_ = 0;
    if (budget_)
        budget_->give_back(charged_bytes_);
}

void bitmap::create_section(gfx::size extent, int bit_count) {
    // Nothing has been charged or allocated yet, so the bitmap simply stays not valid.
    if (!is_bitmap_size(extent))
        return;
    if (pixel_budget* const budget = pixel_budget::charged()) {
        // Rows are rounded up to whole 32-bit units, as in `stride`: 5 pixels at 24 bits are 120
        // bits, (120 + 31) / 32 gives 4 units, and so 16 bytes.
        const std::int64_t row_bytes = (std::int64_t{extent.width} * bit_count + 31) / 32 * 4;
        const std::int64_t bytes = row_bytes * extent.height;
        if (!budget->take(bytes))
            return;
        // The charge is noted before GDI is asked for memory. If the section then cannot be made,
        // the destructor still gives the bytes back.
        budget_ = budget;
        charged_bytes_ = bytes;
    }
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = extent.width;
    // A positive height asks for bottom-up rows, which `row_offset` counts on.
    request.bmiHeader.biHeight = extent.height;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = static_cast<WORD>(bit_count);
    request.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A failed call yields a null handle, which `adopt_section` turns away because GetObjectW
    // cannot describe it. The address in `bits` is not used; it is read back from the section, so
    // that both sources of sections take one path.
    adopt_section(gdi_object<HBITMAP>(CreateDIBSection(nullptr, &request, DIB_RGB_COLORS, &bits, nullptr, 0)),
                  bit_count);
}

void bitmap::adopt_section(gdi_object<HBITMAP> section, int bit_count) {
    DIBSECTION found{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller size of a BITMAP. The comparison therefore rejects those as well as null
    // handles.
    if (GetObjectW(section.get(), sizeof found, &found) != sizeof found || !found.dsBm.bmBits ||
        found.dsBm.bmBitsPixel != bit_count)
        return;
    adopt_device_bitmap(std::move(section));
    pixels_ = static_cast<std::uint8_t*>(found.dsBm.bmBits);
}

// Only the description and the handle are taken. `pixels_` stays null unless `adopt_section` sets
// it afterwards, so a device bitmap knows its size but is not `valid`.
void bitmap::adopt_device_bitmap(gdi_object<HBITMAP> handle) {
    BITMAP found{};
    if (!GetObjectW(handle.get(), sizeof found, &found))
        return;
    BITMAPINFOHEADER& header = info_.bmiHeader;
    header.biSize = sizeof header;
    header.biWidth = found.bmWidth;
    header.biHeight = found.bmHeight;
    header.biPlanes = found.bmPlanes;
    header.biBitCount = found.bmBitsPixel;
    header.biCompression = BI_RGB;
    // `pixel_bytes` works from the width, height and bit count in this same header, so they have
    // to be filled in first.
    header.biSizeImage = static_cast<DWORD>(pixel_bytes());
    handle_ = std::move(handle);
    validity_tag_ = live_tag;
    reset_clip();
}

HBITMAP bitmap::release_hbitmap() {
    // The pixels belong to the section that leaves, so the pointer goes with it and `valid` turns
    // false. The size stays readable.
    pixels_ = nullptr;
    return handle_.release();
}

bitmap_look& bitmap::look() const {
    return *looks_.front();
}

std::uint8_t* bitmap::display_pixels() const {
    // Both blocks have the same layout, so `row_offset` serves for either.
    return look().pixels.empty() ? pixels_ : look().pixels.data();
}

void bitmap::set_transformation(const css::transformation* record) {
    // Records are told apart by address, not by content, and null is a key like any other. A look
    // that is found again brings its scaled copies and packed forms with it.
    if (bring_to_front(looks_, [record](const auto& known) { return known->transformation == record; }))
        return;
    auto made = std::make_unique<bitmap_look>();
    made->transformation = record;
    // The new pixels are computed from the stored ones, not from the look on display, which is why
    // transformations do not stack.
    if (record && valid())
        made->pixels = transformed_pixels(*this, *record);
    push_front(looks_, std::move(made), kept_looks);
}

void bitmap::drop_caches() {
    // GDI may hold drawing calls in a batch; they must reach the section before its memory is read
    // or written directly.
    GdiFlush();
    // The current look is in front, so cutting the list to one keeps it and its pixels and drops
    // the others.
    looks_.resize(1);
    look().derived = {};
}

bitmap* bitmap::scaled_copy(gfx::size extent) {
    // A bitmap without pixel rows cannot be scaled here and is handed back at its own size.
    if (!has_rows())
        return this;
    auto& copies = look().derived.scaled_copies;
    if (!bring_to_front(copies, [extent](const auto& copy) { return copy->size() == extent; })) {
        // A copy's pixels count against the budget of the picture's own, and none is kept past it.
        const pixel_budget::charging charged(budget_ ? budget_.get() : pixel_budget::charged());
        tool::handle<bitmap> made = scale_bitmap(extent, *this, bounds());
        // A failure is not remembered, so the next request for this size tries again.
        if (!made)
            return nullptr;
        push_front(copies, std::move(made), kept_scaled_copies);
    }
    // The pointer lasts only as long as the copy is in the list: three newer sizes, or
    // `drop_caches`, end it.
    return copies.front().get();
}

byte_buffer bitmap::export_packed_dib() const {
    if (!valid())
        return {};
    GdiFlush();
    byte_buffer dib(sizeof info_.bmiHeader + pixel_bytes());
    std::memcpy(dib.data(), &info_.bmiHeader, sizeof info_.bmiHeader);
    std::memcpy(dib.data() + sizeof info_.bmiHeader, display_pixels(), pixel_bytes());
    return dib;
}

encoded_image bitmap::encoded_bytes() {
    // The result is stored as the source bytes, so a second call does not encode again.
    if (source_bytes().bytes.empty()) {
        byte_buffer png = encode_image(*this, image_type::png);
        byte_buffer jpeg = has_alpha() ? byte_buffer() : encode_image(*this, image_type::jpeg);
        // With equal sizes the JPEG wins. A bitmap with alpha offers only a PNG, and when neither
        // encoding yields bytes the source stays empty.
        if (!jpeg.empty() && (png.empty() || jpeg.size() <= png.size()))
            set_source_bytes(image_type::jpeg, std::move(jpeg));
        else if (!png.empty())
            set_source_bytes(image_type::png, std::move(png));
    }
    return source_bytes();
}

void bitmap::fill(const rect& area, color_value value) {
    const rect inside = area & bounds();
    if (!valid() || inside.empty())
        return;
    drop_caches();
    const int step = bytes_per_pixel();
    const auto pixel = to_pixel(value);
    std::uint8_t* const first_row = row(inside.top) + inside.left * step;
    // Only the top row is built pixel by pixel; the loop below copies it to the others. `bottom`
    // is inclusive, so with top 2 and bottom 4 it fills rows 3 and 4.
    for (int x = 0; x < inside.width(); ++x)
        std::copy_n(pixel.data(), step, first_row + x * step);
    for (int y = inside.top + 1; y <= inside.bottom; ++y)
        std::copy_n(first_row, inside.width() * step, row(y) + inside.left * step);
}

void bitmap::invert_alpha() {
    change_argb_pixels(*this, [](std::uint8_t* pixel) { pixel[alpha_byte] = 255 - pixel[alpha_byte]; });
}

tool::handle<bitmap> make_bitmap(size extent, int bytes_per_pixel) {
    // Any value other than 4 gives a 24-bit bitmap.
    if (bytes_per_pixel == argb_pixel_bytes)
        return if_valid(tool::handle<bitmap>(new argb_bitmap(extent)));
    return if_valid(tool::handle<bitmap>(new dib_bitmap(extent)));
}

scoped_target_clip::scoped_target_clip(bitmap& target, const graphics& surface) : target_(target) {
    // The clip box is in logical units and the bitmap's clip in pixels, hence the conversion. The
    // destructor resets the clip to the whole bitmap instead of restoring an earlier one.
    target.set_clip(surface.lp_to_dp_rect(surface.clip_box()));
}

tool::handle<dib_bitmap> dib_bitmap::from_dib_section(gdi_object<HBITMAP> section) {
    const tool::handle<dib_bitmap> made(new dib_bitmap);
    made->adopt_section(std::move(section), 24);
    return if_valid(made);
}

tool::handle<dib_bitmap> dib_bitmap::capture(graphics& surface, const rect& area) {
    const tool::handle<dib_bitmap> copy = if_valid(tool::handle<dib_bitmap>(new dib_bitmap(area.size())));
    if (!copy)
        return {};
    const auto [width, height] = area.size();
    const memory_dc to(copy->hbitmap());
    // A device that cannot be read back is a printer, whose paper is white.
    if (!StretchBlt(to.get(), 0, 0, width, height, surface.dc(), area.left, area.top, width, height, SRCCOPY))
        PatBlt(to.get(), 0, 0, width, height, WHITENESS);
    // The copy must have landed before a caller reads the rows directly.
    GdiFlush();
    return copy;
}

tool::handle<bitmap> dib_bitmap::make_same_kind(gfx::size extent) const {
    return tool::handle<bitmap>(new dib_bitmap(extent));
}

tool::handle<argb_bitmap> argb_bitmap::from_dib_section(gdi_object<HBITMAP> section) {
    const tool::handle<argb_bitmap> made(new argb_bitmap);
    made->adopt_section(std::move(section), 32);
    return if_valid(made);
}

tool::handle<bitmap> argb_bitmap::make_same_kind(gfx::size extent) const {
    return tool::handle<bitmap>(new argb_bitmap(extent));
}

bool argb_bitmap::nothing_to_draw() const {
    if (!valid())
        return true;
    // The limit is 400 bytes: 10 by 10 pixels are searched, 10 by 11 are not. False thus means
    // only that there may be something to draw.
    if (pixel_bytes() > largest_searched_bitmap * argb_pixel_bytes)
        return false;
    // Rows of 32-bit pixels need no padding, so the whole block can be walked as one run of
    // pixels.
    for (std::size_t offset = alpha_byte; offset < pixel_bytes(); offset += argb_pixel_bytes) {
        if (display_pixels()[offset] != transparent_alpha)
            return false;
    }
    return true;
}

void argb_bitmap::set_alpha_rect(const rect& area, std::uint8_t alpha) {
    if (!valid())
        return;
    drop_caches();
    const rect inside = area & bounds();
    for (int y = inside.top; y <= inside.bottom; ++y) {
        for (int x = inside.left; x <= inside.right; ++x)
            row(y)[x * argb_pixel_bytes + alpha_byte] = alpha;
    }
}

void argb_bitmap::to_premultiplied() {
    // Afterwards the fourth byte is opacity. A second call would read it as transparency, so a
    // bitmap is converted once.
    change_argb_pixels(*this, [](std::uint8_t* pixel) {
        const std::uint8_t opacity = 255 - pixel[alpha_byte];
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = move_towards(0, pixel[channel], opacity);
        pixel[alpha_byte] = opacity;
    });
}

void argb_bitmap::to_premultiplied_rounded() {
    // Adding 127 before dividing rounds to the nearest: 200 at opacity 255 gives 51127 / 255 =
    // 200, and at opacity 128 gives 25727 / 255 = 100.
    change_argb_pixels(*this, [](std::uint8_t* pixel) {
        const int opacity = 255 - pixel[alpha_byte];
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * opacity + 127) / 255);
        pixel[alpha_byte] = static_cast<std::uint8_t>(opacity);
    });
}

void argb_bitmap::unpremultiply() {
    // 100 at opacity 128 becomes 200. The minimum is needed because 255 at opacity 255 works out
    // at 256, and opacity 0 gives black instead of a division by zero. The fourth byte remains
    // opacity.
    change_argb_pixels(*this, [](std::uint8_t* pixel) {
        const int opacity = pixel[alpha_byte];
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = static_cast<std::uint8_t>(opacity ? std::min(pixel[channel] * 256 / opacity, 255) : 0);
    });
}

tool::handle<ddb_bitmap> ddb_bitmap::create_compatible(gfx::size extent) {
    gdi_object<HBITMAP> made;
    if (is_bitmap_size(extent))
        made.reset(CreateCompatibleBitmap(window_dc().get(), extent.width, extent.height));
    // The handle returned is not null even on failure; callers look at `hbitmap`.
    return tool::handle<ddb_bitmap>(new ddb_bitmap(std::move(made)));
}

tool::handle<bitmap> ddb_bitmap::make_same_kind(gfx::size extent) const {
    return create_compatible(extent);
}

} // namespace gfx
