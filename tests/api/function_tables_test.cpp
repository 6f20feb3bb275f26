/*
 * Calls the print and image functions through their tables, as a client of the interface would,
 * and judges the results by colored pixels on a white bitmap. Print tests share a fixture that is
 * also the host the engine calls back for style sheets and links, and they go in the order load,
 * paginate, render. Image tests load an image from bytes, draw parts of it and release it at the
 * end.
 */
#include "api/api_test.h"
#include "api/function_tables.h"
#include "gfx/bitmap_graphics.h"
#include "gfx/codecs/codecs.h"
#include "runner/scratch_folder.h"
#include "support/engine.h"

namespace test {
namespace {

using pelorid::ImageResult;
using pelorid::PrintResult;

constexpr css::color red = css::rgb(255, 0, 0), blue = css::rgb(0, 0, 255), white = css::rgb(255, 255, 255);

/// What `draw(dc)` puts on white.
picture drawn(gfx::size size, const std::function<void(HDC)>& draw) {
    const auto pixels = tool::make_handle<gfx::dib_bitmap>(size);
    // The white ground lets counts and bounds pick out just what the callback drew.
    pixels->fill_all(white);
    // The device context is a temporary that ends with this statement, before the pixels are read.
    draw(gfx::memory_dc(pixels->hbitmap()).get());
    // GDI may hold drawing back in a batch, so it is flushed before the bitmap's memory is looked
    // at.
    GdiFlush();
    return picture(pixels);
}

class printing : public testing::Test, public api::print_host {
protected:
    printing() {
        start_engine();
        print->create(print, &job);
        // The option carries the host as an integer, so its type is lost on the way. The cast to
        // print_host must come first, because this second base need not start at the same address
        // as the fixture.
        print->set_option(print, job, pelorid::print_option_host,
                          reinterpret_cast<UINT_PTR>(static_cast<api::print_host*>(this)));
    }
    ~printing() override { EXPECT_EQ(print->destroy(print, job), PrintResult::ok); }

    // Answers whatever address is asked for with two texts in turn. The second has to replace the
    // first: were they joined, the divs would stay hidden and no page would show a color.
    BOOL Load(pelorid::PrintHandle object, const char* url) override {
        for (const std::string_view text : {std::string_view("div { display:none }"), sheet})
            print->set_data(print, object, url, bytes_of(text), text.size());
        return TRUE;
    }
    // Keeps the address and the top of the area, enough to tell which link was reported and from
    // where it is measured.
    BOOL Hyperlink(pelorid::PrintHandle, const RECT* area, const char* url) override {
        return links.emplace_back(url, area->top), TRUE;
    }

    PrintResult load(std::string_view html) {
        return print->load_html(print, job, "http://a.test/", bytes_of(html), html.size());
    }

    const pelorid::PrintFunctions* const print = api::print_functions();
    pelorid::PrintHandle job = nullptr;
    // A view and not a copy: the text it points to must live until the load that uses it is over.
    std::string_view sheet;
    std::vector<std::pair<std::string, int>> links;
};

TEST_F(printing, splits_scales_and_places_the_pages) {
    sheet = "body { margin:0; padding:0 } div { height:100px; width:50px; background-color:red }"
            "@media print { #last { background-color:blue } }";
    ASSERT_EQ(load("<link rel=stylesheet href=a.css><body><div></div><div><a href=b>.</a></div><div id=last></div>"),
              PrintResult::ok);
    int pages = 0, height = 0;
    // Paginating needs a device context but its picture is of no interest, so one pixel will do.
    drawn({1, 1}, [&](HDC dc) { EXPECT_EQ(print->paginate(print, job, dc, 100, 200, 199, &pages), PrintResult::ok); });
    print->get_document_height(print, job, &height);
    // The layout is 100 wide and drawn 200 wide, a scale of 2. Half of 199 is 99.5, and yet a
    // whole div of 100 rows counts as one page: 300 rows make three pages, not four.
    EXPECT_EQ(std::pair(pages, height), std::pair(3, 300));

    const auto render = [&](int page) {
        return drawn({240, 240}, [&](HDC dc) {
            EXPECT_EQ(print->render_page(print, job, dc, 10, 20, page), PrintResult::ok);
            // Whatever mapping the scaling uses, the caller must get the device context back in
            // its plain mode.
            EXPECT_EQ(GetMapMode(dc), MM_TEXT);
        });
    };
    // At a scale of 2 a div of 50 by 100 covers 100 by 200, from the point where the page is
    // placed.
    const gfx::rect box(gfx::point{10, 20}, gfx::size{100, 200});
    // Pages count from 0. The last div is blue because of the rule for print media.
    EXPECT_EQ(render(2).bounds_of(blue), box);
    EXPECT_EQ(render(0).bounds_of(red), box);
    EXPECT_THAT(links, testing::IsEmpty());
    render(1);
    // A top below 10 shows that the area is measured from the top of its page: the link starts 100
    // rows down the document, and the page is drawn at 20.
    EXPECT_THAT(links, testing::ElementsAre(testing::Pair("http://a.test/b", testing::Lt(10))));
}

TEST_F(printing, prints_on_each_page_exactly_the_rows_that_it_holds) {
    // Each block must stay whole, so the pages break at 70 and 140, short of the page's end.
    sheet = "body { margin:0; padding:0 } div { height:70px; page-break-inside:avoid; background-color:red }"
            "#b { background-color:blue }";
    ASSERT_EQ(load("<link rel=stylesheet href=a.css><body><div></div><div id=b></div><div></div>"), PrintResult::ok);
    int pages = 0;
    drawn({1, 1}, [&](HDC dc) { EXPECT_EQ(print->paginate(print, job, dc, 100, 100, 100, &pages), PrintResult::ok); });
    ASSERT_EQ(pages, 3);

    const auto render = [&](int page) {
        return drawn({140, 140}, [&](HDC dc) { print->render_page(print, job, dc, 10, 20, page); });
    };
    // A page of 100 rows holds one block of 70, and the 30 rows left over must stay white.
    const gfx::rect block(gfx::point{10, 20}, gfx::size{100, 70});
    const picture first = render(0), second = render(1);
    EXPECT_EQ(first.bounds_of(red), block);
    EXPECT_TRUE(first.bounds_of(blue).empty()) << "the next page's first row is not repeated";
    EXPECT_EQ(second.bounds_of(blue), block);
    EXPECT_TRUE(second.bounds_of(red).empty());
}

TEST_F(printing, breaks_at_the_edge_of_a_block_so_that_its_border_and_padding_go_with_it) {
    // Each block is 50 rows tall with its border and padding, so two fill a page of 100 exactly.
    constexpr std::string_view blocks = "body { margin:0; padding:0 } div { height:38px; border-top:2px solid red;"
                                        " padding-top:10px; background-color:blue }";
    // Turns rows of a page into a rectangle on the bitmap, with the page placed at 10, 20 and 100
    // wide.
    const auto rows = [](int first, int count) { return gfx::rect(gfx::point{10, 20 + first}, gfx::size{100, count}); };
    // Bounds enclose everything of one color. Two blocks on a page have borders at rows 0 to 1 and
    // 50 to 51, so red spans 52 rows, and blue runs from row 2 to row 99, which is 98.
    const struct {
        const char* rule;
        gfx::rect red[2], blue[2]; ///< On each page.
    } cases[] = {
        {"div { page-break-inside:avoid }", {rows(0, 52), rows(0, 2)}, {rows(2, 98), rows(2, 48)}},
        {"#moved { page-break-before:always }", {rows(0, 2), rows(0, 52)}, {rows(2, 48), rows(2, 98)}},
    };
    for (const auto& [rule, red_rows, blue_rows] : cases) {
        // This string has to outlive the load, since sheet merely refers to it.
        const std::string rules = std::string(blocks) + rule;
        sheet = rules;
        // The same job loads a second document in the second round, which replaces the first along
        // with its pages.
        ASSERT_EQ(load("<link rel=stylesheet href=a.css><body><div></div><div id=moved></div><div></div>"),
                  PrintResult::ok);
        int pages = 0;
        drawn({1, 1}, [&](HDC dc) { print->paginate(print, job, dc, 100, 100, 100, &pages); });
        ASSERT_EQ(pages, 2) << rule;
        for (int page = 0; page < pages; ++page) {
            const picture shown = drawn({140, 140}, [&](HDC dc) { print->render_page(print, job, dc, 10, 20, page); });
            EXPECT_EQ(shown.bounds_of(red), red_rows[page]) << rule << " page " << page;
            EXPECT_EQ(shown.bounds_of(blue), blue_rows[page]) << rule << " page " << page;
        }
    }
}

// The order matters: paginating answers no_document because nothing has been loaded yet, and
// rendering is refused because no page has been laid out. After all these failures the same job
// must still load a file.
TEST_F(printing, answers_each_failure_with_its_own_code) {
    const gfx::window_dc screen;
    int number = 0;
    EXPECT_EQ(print->load_url(print, nullptr, ""), PrintResult::invalid_object);
    EXPECT_EQ(print->set_option(print, job, 1, 0), PrintResult::invalid_parameter);
    EXPECT_EQ(print->paginate(print, job, screen.get(), 9, 9, 9, &number), PrintResult::no_document);
    EXPECT_EQ(load("<!-- -->"), PrintResult::load_failed);
    EXPECT_EQ(print->load_url(print, job, nullptr), PrintResult::url_failed);
    EXPECT_EQ(print->render_page(print, job, screen.get(), 0, 0, 0), PrintResult::invalid_parameter);

    const scratch_folder folder;
    const std::string path = folder.write("a.htm", "<body style='width:123px'>a").string();
    // A plain path works as an address, and the width of 123 proves that the file's own markup was
    // read.
    EXPECT_EQ(print->load_url(print, job, path.c_str()), PrintResult::ok);
    print->get_document_width(print, job, &number);
    EXPECT_EQ(number, 123);
}

TEST(image_functions, decode_and_draw_the_part_that_the_image_has) {
    const auto source = tool::make_handle<gfx::dib_bitmap>(gfx::size{8, 8});
    source->fill_all(red);
    // The far corner belongs to the rectangle, so columns 4 to 7 turn blue: 32 pixels of each
    // color.
    source->fill({4, 0, 7, 7}, blue);
    const gfx::byte_buffer png = gfx::encode_image(*source, gfx::image_type::png);

    const pelorid::ImageFunctions* const images = api::image_functions();
    pelorid::ImageHandle image = nullptr;
    EXPECT_EQ(images->load_file(images, "missing.png", &image), ImageResult::file_not_found);
    // Bytes without a length and a missing place for the result are the caller's mistakes, told
    // apart from data that cannot be decoded.
    EXPECT_EQ(images->load_bytes(images, png.data(), 0, &image), ImageResult::invalid_parameter);
    EXPECT_EQ(images->load_bytes(images, png.data(), png.size(), nullptr), ImageResult::invalid_parameter);
    EXPECT_EQ(images->is_valid(images, nullptr), ImageResult::invalid_image);
    ASSERT_EQ(images->load_bytes(images, png.data(), png.size(), &image), ImageResult::ok);

    BITMAPINFO info{};
    const BYTE* bits = nullptr;
    UINT size = 0;
    images->get_bitmap_info(images, image, &info);
    images->get_bits(images, image, &bits, &size);
    // 64 pixels of biBitCount bits make 64 / 8 = 8 times that many bytes, so the rows carry no
    // padding.
    EXPECT_EQ(size, 8u * info.bmiHeader.biBitCount);
    // Bytes run blue, green, red, and the pixel that comes first is red.
    EXPECT_EQ(bits[2], 255);

    const auto colors = [](const std::function<void(HDC)>& draw) {
        const picture shown = drawn({20, 20}, draw);
        return std::pair(shown.count_of(red), shown.count_of(blue));
    };
    EXPECT_EQ(colors([&](HDC dc) { images->draw(images, dc, 2, 2, 8, 8, image); }), std::pair(32, 32));
    // The source starts at column 4, where the image is blue, and that part is stretched over all
    // 100 pixels.
    EXPECT_EQ(colors([&](HDC dc) { images->draw_scaled(images, dc, 0, 0, 10, 10, 4, 0, image); }), std::pair(0, 100));
    // The source covers -10 to 3 both ways. The image has 0 to 3 of that, which is red, and this
    // part fills the whole destination.
    EXPECT_EQ(colors([&](HDC dc) { images->draw_ex(images, dc, 0, 0, 10, 10, -10, -10, 14, 14, image); }),
              std::pair(100, 0));
    // The source begins just past the last column, so nothing is drawn. Adding the width to 8
    // would overflow and must not be relied on.
    EXPECT_EQ(colors([&](HDC dc) { images->draw_ex(images, dc, 0, 0, 10, 10, 8, 0, INT_MAX, 8, image); }),
              std::pair(0, 0));
    // With a left margin of 4 the red columns keep their width, 4 by 8 = 32, and the blue takes up
    // the stretch: 16 by 8 = 128.
    images->set_expand_margins(images, image, 4, 1, 1, 1, 0);
    EXPECT_EQ(colors([&](HDC dc) { images->draw(images, dc, 0, 0, 20, 8, image); }), std::pair(32, 128));
    EXPECT_EQ(images->release(images, image), ImageResult::ok);
}

TEST(image_functions, draw_the_longest_rows_and_refuse_destinations_beyond_the_coordinates) {
    // One row whose first pixel is red and the rest black, with four bytes of pixels whatever the width claims.
    const auto one_row = [](std::int32_t width) {
        // The fields follow the two letters of the signature, which are added apart because they
        // would shift the 32-bit values off their alignment. The pixels start at 54, after 14
        // bytes of file header and 40 of image header. Planes and bits per pixel are 16-bit fields
        // and share one entry.
        const std::int32_t header[] = {0, 0, 54, 40, width, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0, 0xFF0000};
        return std::string("BM") + std::string(reinterpret_cast<const char*>(header), sizeof header);
    };
    const pelorid::ImageFunctions* const images = api::image_functions();
    pelorid::ImageHandle image = nullptr;
    // The limit itself is still accepted and one more is not.
    const std::string too_long = one_row(gfx::max_bitmap_side + 1), longest = one_row(gfx::max_bitmap_side);
    EXPECT_EQ(images->load_bytes(images, bytes_of(too_long), UINT(too_long.size()), &image), ImageResult::undecodable);
    ASSERT_EQ(images->load_bytes(images, bytes_of(longest), UINT(longest.size()), &image), ImageResult::ok);

    const auto reds = [](const std::function<ImageResult(HDC)>& draw) {
        ImageResult result{};
        const picture shown = drawn({40, 30}, [&](HDC dc) { result = draw(dc); });
        return std::pair(result, shown.count_of(red));
    };
    const auto drawn_whole = [&](HDC dc) { return images->draw(images, dc, 0, 0, 40, 30, image); };
    // One red pixel at the left end, stretched over 30 rows, makes 30, however far the row is
    // shrunk to fit 40 columns.
    EXPECT_EQ(reds(drawn_whole), std::pair(ImageResult::ok, 30));
    EXPECT_EQ(reds([&](HDC dc) { return images->draw_ex(images, dc, 0, 0, 40, 30, 0, 0, 40, 1, image); }),
              std::pair(ImageResult::ok, 30));
    EXPECT_EQ(reds([&](HDC dc) { return images->draw_scaled(images, dc, 0, 0, 40, 30, 0, 0, image); }),
              std::pair(ImageResult::ok, 30));
    // Margins divide the drawing into parts, and the long row must come through that as well with
    // the same 30.
    images->set_expand_margins(images, image, 0, 0, 1, 0, 0);
    EXPECT_EQ(reds(drawn_whole), std::pair(ImageResult::ok, 30));

    // A destination whose far edge no coordinate can name draws nothing.
    for (const auto& [x, width] : {std::pair(INT_MAX, 2), std::pair(INT_MAX - 10, 100), std::pair(INT_MIN, -1)}) {
        EXPECT_EQ(reds([&](HDC dc) { return images->draw(images, dc, x, 0, width, 30, image); }),
                  std::pair(ImageResult::invalid_image, 0))
            << x;
        // The same pair serves as top and height here, so the bottom edge is put to the test like
        // the right edge above.
        EXPECT_EQ(reds([&](HDC dc) { return images->draw_ex(images, dc, 0, x, 40, width, 0, 0, 40, 1, image); }),
                  std::pair(ImageResult::invalid_image, 0))
            << x;
    }
    EXPECT_EQ(images->release(images, image), ImageResult::ok);
}

} // namespace
} // namespace test
