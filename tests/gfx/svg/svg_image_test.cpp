#include "gfx/svg/svg_image.h"

#include "gfx/bitmap_graphics.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using testing::ElementsAre;

gfx::byte_view bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Blue, green, red and any transparency.
std::vector<int> pixel_at(const gfx::bitmap& picture, int x, int y) {
    const std::uint8_t* first = picture.row(y) + x * picture.bytes_per_pixel();
    return {first, first + picture.bytes_per_pixel()};
}

TEST(svg_image, is_recognised_by_its_first_bytes_and_keeps_them) {
    EXPECT_FALSE(gfx::sniff_svg(bytes_of(std::string(509, ' ') + "<svg")));
    EXPECT_FALSE(gfx::sniff_svg(bytes_of("<SVG>")));

    const std::string text = std::string(508, ' ') + "<svg width='10' height='10'>";
    const auto image = gfx::sniff_svg(bytes_of(text));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::size{300, 150}));
    EXPECT_STREQ(image->encoded_bytes().mime_type, "image/svg");
    EXPECT_TRUE(std::ranges::equal(image->encoded_bytes().bytes, bytes_of(text)));
}

TEST(svg_image, renders_once_for_each_size_and_up_to_a_fault) {
    gfx::svg_image image(bytes_of("<svg><rect width='1.5' height='1' fill='red'/><rect/></svg>"));
    const auto picture = image.rendering({3, 2});
    ASSERT_TRUE(picture);
    EXPECT_THAT(pixel_at(*picture, 0, 0), ElementsAre(0, 0, 255, 0));
    EXPECT_THAT(pixel_at(*picture, 1, 0), ElementsAre(0, 0, 255, 255 - 74));
    EXPECT_EQ(pixel_at(*picture, 0, 1).back(), 255);

    EXPECT_EQ(image.rendering({3, 3})->size(), (gfx::size{3, 3}));
    EXPECT_EQ(image.rendering({3, 2}).get(), picture.get());
    EXPECT_FALSE(image.rendering({0, 5}));
    EXPECT_FALSE(image.rendering({65535, 65535}));
}

TEST(svg_image, blends_into_its_destination) {
    gfx::svg_image image(bytes_of("<svg width='200' height='100' viewBox='0 0 100 100'>"
                                  "<rect width='100' height='50' fill='red'/>"
                                  "<rect y='50' width='100' height='50' fill='red' fill-opacity='0.5'/></svg>"));
    gfx::dib_bitmap target({210, 100});
    target.fill_all(RGB(255, 255, 255));
    {
        gfx::bitmap_graphics surface(target);
        image.draw_whole(surface, {{10, 0}, gfx::size{200, 100}});
    }

    for (const int x : {59, 160})
        EXPECT_THAT(pixel_at(target, x, 0), ElementsAre(255, 255, 255));
    for (const int x : {60, 159})
        EXPECT_THAT(pixel_at(target, x, 0), ElementsAre(0, 0, 255));
    EXPECT_THAT(pixel_at(target, 100, 99), testing::Pointwise(testing::DoubleNear(1), {127, 127, 255}));
}

} // namespace
