// Printing through the module's print table onto memory device contexts, as a host without a printer would.

#include "host/host.h"
#include "runner/scratch_folder.h"

#include <png.h>

namespace test {
namespace {

namespace fs = std::filesystem;

// Doubles as the paper's side in device pixels and as the default width in CSS pixels, so at that
// default one CSS pixel is one device pixel and the heights in the tests' markup can be compared
// directly with counted rows. The expected tables are worked out for 100, so another value would
// move their page breaks.
constexpr int page_side = 100;
// Stands for bare paper: pages are whitened before they are drawn and `bands_down` skips this
// colour, so nothing that a test wants to find as a band may be white.
constexpr std::uint32_t white = 0xFFFFFF;

/// One printed page, as 0xRRGGBB.
struct page {
    std::vector<std::uint32_t> pixels;

    // Pixels lie row by row from the top with a stride of `page_side`, whatever size of paper they
    // were read from. There is no range check: both coordinates must be 0 to 99 and the vector
    // must be full.
    std::uint32_t at(int x, int y) const { return pixels[y * page_side + x]; }
};

/// A colour and the number of rows that it runs for, down one column.
struct band {
    std::uint32_t color;
    int rows;
    // Comparing whole vectors of bands with `EXPECT_EQ` or `ElementsAre` rests on this; the stream
    // operator below makes a mismatch readable, as in `c000 x30`.
    friend bool operator==(const band&, const band&) = default;
    friend std::ostream& operator<<(std::ostream& out, const band& b) {
        return out << std::hex << b.color << std::dec << " x" << b.rows;
    }
};

/// The coloured runs down column `x` of a page, white left out.
std::vector<band> bands_down(const page& shown, int x) {
    // The result holds colours and lengths but no positions: a 30-row band at the top of a page
    // and one at its foot give the same entry, and a column with no ink gives an empty vector.
    std::vector<band> bands;
    for (int y = 0; y < page_side; ++y) {
        const std::uint32_t color = shown.at(x, y);
        if (color == white)
            continue;
        // The pixel above is compared as well as the last band, because skipped white leaves no
        // entry. Rows 0 to 9 green, row 10 white and rows 11 to 19 green thus give two bands, of
        // 10 and 9 rows, not one of 19. Row -1 is not read, since `bands` is still empty at `y` 0.
        if (!bands.empty() && bands.back().color == color && shown.at(x, y - 1) == color)
            ++bands.back().rows;
        else
            bands.push_back({color, 1});
    }
    return bands;
}

/// Writes the pages side by side, for a person to look at.
void write_sheet(const std::vector<page>& pages, const std::string& name) {
    constexpr int gap = 4;
    // A page takes 104 columns with its gap, so three pages make a sheet 312 wide. The lower bound
    // of 1 keeps the image from having no width when there are no pages.
    const int width = std::max<int>(1, std::ssize(pages) * (page_side + gap));
    // Starts as opaque grey, which stays visible in the gaps and so marks where a white page ends.
    std::vector<std::uint32_t> sheet(std::size_t(width) * page_side, 0xFF808080);
    for (std::size_t number = 0; number < pages.size(); ++number) {
        for (int y = 0; y < page_side; ++y) {
            // Page `number` starts at column `number * 104`, so page 2 starts at 208. The top byte
            // is set because the pages' pixels carry zero there, which the BGRA format would take
            // as fully transparent.
            for (int x = 0; x < page_side; ++x)
                sheet[y * width + number * (page_side + gap) + x] = 0xFF000000 | pages[number].at(x, y);
        }
    }
    const fs::path folder = binary_folder() / "printed";
    fs::create_directories(folder);
    png_image image{
        .version = PNG_IMAGE_VERSION, .width = png_uint_32(width), .height = page_side, .format = PNG_FORMAT_BGRA};
    // The row stride of 0 makes libpng take the rows as tightly packed, which matches how `sheet`
    // is laid out. A 0xAARRGGBB integer has its bytes in the order B, G, R, A on a little-endian
    // machine, hence the format chosen above.
    png_image_write_to_file(&image, (folder / (name + ".png")).string().c_str(), 0, sheet.data(), 0, nullptr);
}

/// A print object of the real module whose host serves files from memory by the last part of their URLs. Its pages
/// are 100 device pixels square and show 100 CSS pixels across.
class print_job : public IPrintHost {
public:
    // The window is made in the initializer list because the body needs it: the function table is
    // the answer to a message sent to that window.
    explicit print_job(const library& module) : window_(module, "<body></body>") {
        table_ = reinterpret_cast<const PrintFunctions*>(
            SendMessageW(window_.handle, function_table_message, print_table_key.wparam, print_table_key.lparam));
        EXPECT_EQ(table_->create(table_, &job_), PrintResult::ok);
        // The option carries a bare integer, so the pointer is first converted to the interface
        // type. Casting `this` straight to an integer would give the address of the `print_job`,
        // which need not be that of its `IPrintHost` part. The host is set before any document is
        // loaded, so that `Load` can serve the first one.
        table_->set_option(table_, job_, print_option_host, reinterpret_cast<UINT_PTR>(static_cast<IPrintHost*>(this)));
    }
    // Copies are barred because the module has been given this object's address as the host, and
    // because a second destructor would destroy the same `job_` again.
    print_job(const print_job&) = delete;
    print_job& operator=(const print_job&) = delete;
    // The body of a destructor runs before the members go, so `window_` still exists while the
    // print object is destroyed.
    ~print_job() { EXPECT_EQ(table_->destroy(table_, job_), PrintResult::ok); }

    BOOL Load(PrintHandle object, const char* url) override {
        const auto file = files.find(fs::path(url).filename().string());
        if (file != files.end())
            table_->set_data(table_, object, url, reinterpret_cast<const BYTE*>(file->second.data()),
                             static_cast<UINT>(file->second.size()));
        return TRUE;
    }
    BOOL Hyperlink(PrintHandle, const RECT*, const char*) override { return TRUE; }

    /// Loads a document from memory and prints it; `name` is that of the sheet of its pages.
    std::vector<page> print_html(std::string_view html, const std::string& name) {
        // The bytes go in with their length, so the view needs no terminating null. The address
        // gives relative names such as `chart.svg` something to resolve against; `Load` drops it
        // again when it looks a file up.
        EXPECT_EQ(table_->load_html(table_, job_, "http://printed.test/page.htm",
                                    reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size())),
                  PrintResult::ok);
        return print_pages(name);
    }

    /// Loads a file or a server's document and prints it.
    std::vector<page> print_url(const std::string& url, const std::string& name) {
        // Nothing is put into `files` here. A test that prints from disk leaves the map empty, so
        // `Load` then hands over no data and the pictures have to come from the files beside the
        // page.
        EXPECT_EQ(table_->load_url(table_, job_, url.c_str()), PrintResult::ok);
        return print_pages(name);
    }

    // Keyed by bare file name, without a folder. It must be filled before `print_html`, because
    // `Load` reads it when the module asks for a file.
    std::map<std::string, std::string> files;
    // Must be set before printing. The page stays 100 device pixels wide, so 50 here doubles the
    // size of what is drawn and leaves room for 50 CSS pixels down the page as well.
    int content_width = page_side; ///< In CSS pixels.
    bool through_metafile = false; ///< Each page is drawn into an enhanced metafile, which is then played.

private:
    std::vector<page> print_pages(const std::string& name) {
        canvas paper(page_side, page_side);
        int count = 0;
        // The page count has to be known before any page can be drawn. It starts at 0, so if
        // pagination fails without setting it, no page is drawn and the caller gets an empty
        // vector. In metafile mode this call and each page below get a recording of their own.
        on_paper(paper, [&](HDC dc) {
            EXPECT_EQ(table_->paginate(table_, job_, dc, content_width, page_side, page_side, &count), PrintResult::ok);
        });
        std::vector<page> pages;
        for (int number = 0; number < count; ++number) {
            // One canvas serves all the pages, so the previous page's ink would show through
            // without this. It goes straight to the paper, outside any recording.
            PatBlt(paper.dc(), 0, 0, page_side, page_side, WHITENESS);
            on_paper(paper,
                     [&](HDC dc) { EXPECT_EQ(table_->render_page(table_, job_, dc, 0, 0, number), PrintResult::ok); });
            page& shown = pages.emplace_back();
            for (int y = 0; y < page_side; ++y) {
                // Pixels are copied out before the next turn whitens the canvas. The mask drops
                // the top byte, so that values compare equal to `white` and to the 0xRRGGBB
                // colours in the tests.
                for (int x = 0; x < page_side; ++x)
                    shown.pixels.push_back(paper.pixel(x, y) & 0xFFFFFF);
            }
        }
        write_sheet(pages, name);
        return pages;
    }

    /// Runs `draw` on the paper's device context, or on a metafile that is then played onto it.
    template <typename Draw>
    void on_paper(canvas& paper, Draw draw) {
        if (!through_metafile)
            return draw(paper.dc());
        const HDC reference = paper.dc();
        const RECT whole{0, 0, page_side, page_side};
        // A metafile's frame is given in hundredths of a millimetre, while the page is given in
        // pixels. On a device 320 mm and 1920 pixels wide, 100 pixels come to 100 * 320 * 100 /
        // 1920 = 1666, or 16.66 mm. The multiplications come first because 320 / 1920 would be 0
        // in integers.
        const RECT frame{0, 0, page_side * GetDeviceCaps(reference, HORZSIZE) * 100 / GetDeviceCaps(reference, HORZRES),
                         page_side * GetDeviceCaps(reference, VERTSIZE) * 100 / GetDeviceCaps(reference, VERTRES)};
        // With no file name the metafile is kept in memory. The paper's device context is the
        // reference, so the recording takes its resolution from the device that it is later played
        // on.
        const HDC recording = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
        draw(recording);
        // Closing ends the recording device context and yields the handle that can be played. That
        // handle is owned here and is deleted after playing.
        const HENHMETAFILE recorded = CloseEnhMetaFile(recording);
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(recorded, sizeof header, &header);
        // The bounds are in device units and the frame in hundredths of a millimetre, so the two
        // groups of numbers are not meant to match.
        std::printf("BOUNDS %ld %ld %ld %ld frame %ld %ld %ld %ld\n", header.rclBounds.left, header.rclBounds.top,
                    header.rclBounds.right, header.rclBounds.bottom, header.rclFrame.left, header.rclFrame.top,
                    header.rclFrame.right, header.rclFrame.bottom);
        // Playing maps the frame onto the given rectangle. As the frame was worked out from the
        // same 100 pixels, the drawing keeps its size and place; a frame fitted to the ink alone
        // would be stretched over the whole page.
        PlayEnhMetaFile(paper.dc(), recorded, &whole);
        DeleteEnhMetaFile(recorded);
    }

    const host_window window_;
    const PrintFunctions* table_ = nullptr;
    PrintHandle job_ = nullptr;
};

/// The colour of row `number` of the tables below.
std::uint32_t row_color(int number) {
    // The red digit counts the rows and green alternates, so neighbours differ in two channels:
    // row 0 is 0x1000C0, row 1 is 0x2040C0, row 2 is 0x3000C0. Colours stay distinct and within 24
    // bits up to row 14; row 15 would carry out of the red byte.
    return 0x100000 * (number + 1) | 0x00C0 | (number % 2 ? 0x4000 : 0);
}

std::string css_color(std::uint32_t color) {
    // Exactly fits `#`, six digits and the terminating null, which holds for colours up to
    // 0xFFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", color);
    return text;
}

/// A row of lines of text whose cell is `lines` ten-pixel lines tall, in the row's colour, text and all.
std::string table_row(int number, int lines = 3, std::string_view attributes = "") {
    const std::string color = css_color(row_color(number));
    std::string row = "<tr " + std::string(attributes) + "><td style='background:" + color + ";color:" + color + "'>";
    // The first line has no break before it, so three lines become `x<br>x<br>x`, 30 pixels at the
    // sheet's line height. Letters in the colour of their ground keep the cell one unbroken band;
    // visible ones could split it where the tested column crosses them.
    for (int line = 0; line < lines; ++line)
        row += line ? "<br>x" : "x";
    return row + "</td></tr>";
}

// Margins, padding, borders and spacing are all zero, so that row `n` of three lines starts at
// exactly `n * 30` and the breaks can be worked out by hand. The classes are what `table_row`
// receives as attributes.
constexpr std::string_view table_sheet =
    "<style>body { margin:0; padding:0 } table { border-spacing:0; width:100px; padding:0; border:none }"
    " td { padding:0; border:none; font-size:8px; line-height:10px }"
    " .before { page-break-before:always } .after { page-break-after:always } .half { page-break-before:50% }"
    " .cell-before td { page-break-before:always }</style>";

/// What each page shows down the middle: rows, by number, and how many of their pixel rows.
using expected_pages = std::vector<std::vector<std::pair<int, int>>>;

void expect_pages(const std::vector<page>& pages, const expected_pages& expected, const std::string& label,
                  int column = page_side / 2) {
    // Stops this helper before it indexes a page that has no counterpart. It returns from the
    // helper alone, so the calling test goes on to its next case.
    ASSERT_EQ(pages.size(), expected.size()) << label;
    for (std::size_t number = 0; number < pages.size(); ++number) {
        std::vector<band> wanted;
        // Row numbers are turned into colours here, so the tables can name rows. An empty list for
        // a page means that the column must be wholly white there.
        for (const auto& [row, rows] : expected[number])
            wanted.push_back({row_color(row), rows});
        EXPECT_EQ(bands_down(pages[number], column), wanted) << label << ", page " << number;
    }
}

TEST(printing, breaks_a_table_between_its_rows_and_follows_the_rows_page_breaks) {
    const library module;
    // Declared after the module and so destroyed before it, which matters because its destructor
    // still calls through the module's table.
    print_job job(module);
    // Builds a table of `count` rows in which the marked ones carry the attributes paired with
    // their number.
    const auto rows = [](std::initializer_list<std::pair<int, const char*>> marked, int count = 10,
                         std::string_view table = "<table>") {
        std::string html = std::string(table_sheet) + "<body>" + std::string(table);
        for (int number = 0; number < count; ++number) {
            // Searches by the first half of each pair. A row without a mark gets an empty string
            // of attributes.
            const auto mark = std::ranges::find(marked, number, &std::pair<int, const char*>::first);
            html += table_row(number, 3, mark != marked.end() ? mark->second : "");
        }
        return html + "</table>";
    };
    // Three rows of 30 fill 90 of a page's 100 pixels and a fourth would end at 120, so ten
    // unmarked rows fall into pages of 3, 3, 3 and 1. A forced break restarts that count: after a
    // break before row 1 the pages hold 1, 3, 3 and 3 rows. In the last case row 2, at 60, would
    // still fit, ending at 90, so its move to the next page comes from its 50% rule.
    const struct {
        const char* name;
        std::string html;
        expected_pages pages;
    } cases[] = {
        {"table-rows",
         rows({}),
         {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}, {5, 30}}, {{6, 30}, {7, 30}, {8, 30}}, {{9, 30}}}},
        {"table-row-break-before",
         rows({{1, "class=before"}}),
         {{{0, 30}}, {{1, 30}, {2, 30}, {3, 30}}, {{4, 30}, {5, 30}, {6, 30}}, {{7, 30}, {8, 30}, {9, 30}}}},
        {"table-row-break-after",
         rows({{4, "class=after"}}),
         {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}}, {{5, 30}, {6, 30}, {7, 30}}, {{8, 30}, {9, 30}}}},
        {"table-fixed-layout",
         rows({}, 10, "<table fixedlayout>"),
         {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}, {5, 30}}, {{6, 30}, {7, 30}, {8, 30}}, {{9, 30}}}},
        {"table-cell-break-before",
         rows({{1, "class=cell-before"}}),
         {{{0, 30}}, {{1, 30}, {2, 30}, {3, 30}}, {{4, 30}, {5, 30}, {6, 30}}, {{7, 30}, {8, 30}, {9, 30}}}},
        {"table-row-break-before-half",
         rows({{2, "class=half"}}, 5),
         {{{0, 30}, {1, 30}}, {{2, 30}, {3, 30}, {4, 30}}}},
    };
    // One print object takes all the documents in turn, so each load must also replace the
    // document and the page breaks of the case before.
    for (const auto& [name, html, pages] : cases)
        expect_pages(job.print_html(html, name), pages, name);
}

TEST(printing, cuts_a_row_taller_than_a_page_as_a_block_and_keeps_the_rows_of_a_table_in_a_cell_whole) {
    const library module;
    print_job job(module);
    // The second row is 150 pixels of ten-pixel lines; the third starts at 180.
    const std::string tall = std::string(table_sheet) + "<body><table>" + table_row(0) + table_row(1, 15) +
                             table_row(2) + table_row(3) + "</table>";
    // Row 1 runs from 30 to 180. The foot at 100 falls between two of its lines, so 70 pixels
    // print on the first page and 80 on the second. Row 2 would then cover 180 to 210, across the
    // foot at 200, and moves whole to a third page.
    expect_pages(job.print_html(tall, "table-tall-row"), {{{0, 30}, {1, 70}}, {{1, 80}}, {{2, 30}, {3, 30}}},
                 "a tall row");

    // The inner rows stand at 30, 60, 90 and so on in a cell of the outer table's second row.
    std::string nested = std::string(table_sheet) + "<body><table>" + table_row(0) + "<tr><td><table>";
    for (int number = 1; number <= 6; ++number)
        nested += table_row(number, 3, number == 5 ? "class=before" : "");
    nested += "</table></td></tr></table>";
    // Row 3 covers 90 to 120 and is moved off the first page although it lies inside a single row
    // of the outer table. The second page then starts at 90 and would have room for row 5, at 150
    // to 180, but that row's own break sends it to the third.
    expect_pages(job.print_html(nested, "table-in-a-cell"),
                 {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}}, {{5, 30}, {6, 30}}}, "a table in a cell");
}

TEST(printing, keeps_the_rows_that_a_cell_spans_together) {
    const library module;
    print_job job(module);
    // Row 3, at 90, spans both columns and moves alone; rows 5 and 6, at 150 and 180, share the left cell and move
    // together.
    std::string html = std::string(table_sheet) + "<body><table>";
    for (int number = 0; number < 8; ++number) {
        const std::string color = css_color(row_color(number));
        // Each cell is an empty box 50 wide and 30 high, so the two columns can be sampled
        // separately at 25 and 75.
        const auto cell = [&](std::string_view attributes) {
            return "<td style='width:50px;height:30px;background:" + color + "' " + std::string(attributes) + "></td>";
        };
        // Row 3 gets one cell across both columns. Row 5's left cell reaches down into row 6, so
        // row 6 supplies its right cell alone; a left cell there would be pushed into a third
        // column.
        html +=
            "<tr>" +
            (number == 3 ? cell("colspan=2") : (number == 6 ? "" : cell(number == 5 ? "rowspan=2" : "")) + cell("")) +
            "</tr>";
    }
    html += "</table>";
    const auto pages = job.print_html(html, "table-spans");
    // The second page starts at 90 and its foot is at 190. Row 5 would fit, ending at 180, but row
    // 6 would be cut, and the shared cell ties the two, so the break goes back to 150.
    expect_pages(pages, {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}}, {{5, 30}, {6, 30}, {7, 30}}}, "right column",
                 75);
    // Here the spanning cell shows as one band of 60 in row 5's colour, with no band for row 6.
    expect_pages(pages, {{{0, 30}, {1, 30}, {2, 30}}, {{3, 30}, {4, 30}}, {{5, 60}, {7, 30}}}, "left column", 25);
}

TEST(printing, prints_every_kind_of_picture_that_the_screen_shows) {
    constexpr std::uint32_t green = 0x00C000;
    // The drawing's right half is clear.
    const std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                "<rect width='20' height='40' fill='#00C000'/></svg>";
    const std::map<std::string, std::string> files{
        {"chart.svg", drawing}, {"clear.png", plain_png(green)}, {"opaque.png", plain_png(green, false)}};
    // In the cases at the foot the picture starts at 70 and would end at 110. At twice the scale a
    // page holds 50 CSS pixels, so the same picture meets the second page's foot, at 100. The
    // moved case would stand at 140 in the flow and is shifted up by 70, which tests that the
    // break follows where the picture shows rather than where it was laid out.
    const struct {
        const char* name;
        const char* html;
        // The partly hidden picture starts at 40 in a block that clips at 60, so 20 of its 40 rows
        // remain.
        int rows = 40; ///< Of the picture that show.
    } cases[] = {
        {"svg", "<img src=chart.svg style='width:40px;height:40px'>"},
        {"svg-own-size", "<img src=chart.svg>"},
        {"svg-background", "<div style='width:40px;height:40px;background-image:url(chart.svg)'></div>"},
        {"svg-at-foot", "<div style='height:70px'></div><img src=chart.svg>"},
        {"svg-block-at-foot", "<div style='height:70px'></div><img src=chart.svg style='display:block'>"},
        {"svg-float-at-foot", "<div style='height:70px'></div><img src=chart.svg style='float:left'>"},
        {"svg-moved-to-foot",
         "<div style='height:70px'></div><div style='position:relative;top:-70px'><div style='height:70px'></div>"
         "<img src=chart.svg></div>"},
        {"svg-across-at-foot", "<div style='height:70px'></div><div style='flow:horizontal'><img src=chart.svg></div>"},
        {"svg-partly-hidden",
         "<div style='height:60px;overflow:hidden'><div style='height:40px'></div>"
         "<img src=chart.svg style='display:block'></div>",
         20},
        {"png-with-alpha", "<img src=clear.png style='width:40px;height:40px'>"},
        {"png", "<img src=opaque.png style='width:40px;height:40px'>"},
    };
    // From the host's data on a memory device context, or from files through a metafile at twice the scale.
    const struct {
        bool from_files;
        int content_width;
    } ways[] = {{false, 100}, {true, 50}};

    const library module;
    for (const auto& [from_files, content_width] : ways) {
        for (const auto& [name, html, rows] : cases) {
            // A new object for each case, with its drawing mode and width set before anything is
            // loaded or laid out.
            print_job job(module);
            job.through_metafile = from_files;
            job.content_width = content_width;
            const std::string markup = std::string("<body style='margin:0;padding:0'>") + html;
            const std::string sheet = std::string("picture-") + name + (from_files ? "-from-files" : "");
            std::vector<page> pages;
            // Lives to the end of the turn, past the printing, so the page and the pictures beside
            // it stay on disk while they are needed.
            const scratch_folder folder;
            if (from_files) {
                for (const auto& [file, bytes] : files)
                    folder.write(file, bytes);
                pages = job.print_url(folder.write("page.htm", markup).string(), sheet);
            } else {
                job.files = files;
                pages = job.print_html(markup, sheet);
            }
            // Exact for both ways: 100 / 100 is 1 and 100 / 50 is 2. The sampled columns and the
            // expected rows are multiplied by it.
            const int scale = page_side / content_width;
            std::vector<band> shown, clear;
            for (const page& each : pages) {
                // Column 10 lies in the drawing's green left half and column 30 in its clear right
                // half. The bands of all pages are put in one list, so a picture cut at the foot
                // would give two bands, such as 30 and 10, where exactly one of 40 is expected.
                std::ranges::copy(bands_down(each, 10 * scale), std::back_inserter(shown));
                std::ranges::copy(bands_down(each, 30 * scale), std::back_inserter(clear));
            }
            EXPECT_THAT(shown, testing::ElementsAre(band{green, rows * scale})) << sheet;
            // The clear half belongs to the drawing, so the check is left to the cases that show
            // it. Ink there would mean that its empty part was painted, for example as a filled
            // box.
            if (std::string_view(name).starts_with("svg")) {
                EXPECT_THAT(clear, testing::IsEmpty()) << sheet;
            }
        }
    }
}

TEST(printing, moves_a_float_that_the_page_foot_would_cut_whole_to_the_next_page) {
    constexpr std::uint32_t green = 0x00C000, blue = 0x0000C0;
    const std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                "<rect width='40' height='40' fill='#00C000'/></svg>";
    const std::map<std::string, std::string> files{{"chart.svg", drawing}, {"photo.png", plain_png(blue, false)}};
    const std::string sheet = "<style>body { margin:0; padding:0; font-size:8px; line-height:10px }"
                              " img { width:40px; height:40px } .left { float:left } .right { float:right }"
                              " .gap { height:70px }"
                              " table { border-spacing:0; width:100px } td { padding:0 }</style><body>";
    // Six gaps of 70 with a picture after each. Floats add no height to the flow, so before any is
    // moved they start at 70, 140, 210 and so on. Green on the left and blue on the right
    // alternate, giving three of each.
    std::string many;
    for (int number = 0; number < 6; ++number)
        many += std::string("<div class=gap></div><img class=") + (number % 2 ? "right" : "left") +
                " src=" + (number % 2 ? "photo.png" : "chart.svg") + ">";
    const std::string words = "<p>x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x "
                              "x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x";
    // Pictures in running text, over some twenty pages, whose lines and pictures stand a few rows off the pages' feet.
    std::string report;
    // Drops the three characters of the leading `<p>` from `words` and puts a paragraph with a
    // margin in its place. The 3-pixel margins keep the ten-pixel lines from falling evenly on the
    // pages' feet.
    const std::string paragraph = "<p style='margin:0 0 3px'>" + words.substr(3);
    // The top margin grows from 0 to 15 in steps of 3, so the pictures meet the feet at differing
    // offsets.
    for (int number = 0; number < 6; ++number)
        report += paragraph + paragraph + paragraph + "<img class=" + (number % 2 ? "right" : "left") +
                  " src=" + (number % 2 ? "photo.png" : "chart.svg") +
                  " style='margin-top:" + std::to_string(number * 3) + "px'>" + words + words + words;
    // Two heights: the pictures cover 50 to 90 and 70 to 110; a break at 70 would spare the second
    // but cut the first, so it must go up to 50. Cut line: the picture ends exactly at 100 while a
    // line covers 95 to 105, and a break at 95 would take the picture's last five rows. Cut row:
    // the same with a row from 85 to 115 beside a picture that ends at 95. Overlapping: the first
    // three cover 13 to 53, 37 to 77 and 72 to 112, so each one's top lies inside the one before.
    const struct {
        const char* name;
        std::string html;
        // Most cases hold one green drawing; those with blue pictures or several give their own
        // counts, which the totals at the end are checked against.
        int svg_pictures = 1, png_pictures = 0;
    } cases[] = {
        {"float-right", "<div class=gap></div><img class=right src=chart.svg>"},
        {"float-in-a-block", "<div><div class=gap></div><img class=left src=chart.svg></div>"},
        {"float-in-a-deep-block", "<div><div><div><div class=gap></div><img class=right src=chart.svg></div></div>"},
        {"float-in-a-clipping-block",
         "<div style='overflow:hidden'><div class=gap></div><img class=left src=chart.svg>"},
        {"float-in-a-cell", "<table><tr><td><div class=gap></div><img class=left src=chart.svg></td></tr></table>"},
        {"float-in-a-row-flow", "<div class=gap></div><div style='flow:horizontal'><img class=left src=chart.svg>"},
        {"float-in-a-float",
         "<div class=gap></div><div class=left style='width:60px'><img class=left src=chart.svg></div>"},
        {"float-beside-text",
         "<p style='margin:0'>x x x x x x x<br>x<br>x<br>x<br>x<br>x<br>x <img class=left src=chart.svg> x x x x x x"},
        {"float-in-text", words + "<img class=left src=chart.svg>" + words},
        {"float-in-a-link", words + "<a href=chart.svg><img class=left src=chart.svg></a>" + words},
        {"float-in-bold-text", "<p style='margin:0;height:70px'></p><p>x x <b>x <img class=right src=chart.svg></b> x"},
        {"float-in-a-list-item",
         "<div class=gap></div><ul style='margin:0;padding:0'><li>x <img class=left src=chart.svg> x</ul>"},
        {"float-in-a-positioned-block", "<div style='position:absolute;top:0;left:0;width:100px'><div class=gap></div>"
                                        "<img class=left src=chart.svg></div>"},
        {"float-in-a-nested-table",
         "<table><tr><td><table><tr><td><div class=gap></div><img class=left src=chart.svg></td></tr></table>"
         "</td></tr></table>"},
        {"float-moved-to-foot",
         "<div style='height:100px'></div><img class=left src=chart.svg style='position:relative;top:-30px'>"},
        {"float-past-its-block",
         "<div style='position:relative;height:80px'><div class=gap></div><img class=left src=chart.svg></div>"},
        {"floats-side-by-side", "<div class=gap></div><img class=left src=chart.svg><img class=right src=photo.png>", 1,
         1},
        {"many-floats", many, 3, 3},
        {"report", report, 3, 3},
        // A break that another box moves up must not cut a picture that the page's foot did not.
        {"floats-at-two-heights",
         "<div style='height:50px'></div><img class=left src=chart.svg><div style='height:20px'></div>"
         "<img class=right src=photo.png>",
         1, 1},
        {"float-above-a-cut-line",
         "<div style='height:55px'></div><p style='margin:0'><img class=left src=chart.svg style='margin-top:5px'>" +
             words},
        // Pictures that overlap down the page so that any break cuts one: what is cut prints its part on each page.
        {"floats-overlapping-down-the-page",
         "<div style='height:13px'></div><img class=left src=chart.svg><div style='height:24px'></div>"
         "<img class=right src=photo.png><div style='height:35px'></div><img class=left src=chart.svg>"
         "<div style='height:28px'></div><img class=right src=photo.png>",
         2, 2},
        {"float-above-a-cut-row",
         "<div style='height:55px'></div><img class=left src=chart.svg><table style='width:50px'>"
         "<tr><td style='height:30px'></td></tr><tr><td style='height:30px'></td></tr></table>"},
    };
    const library module;
    for (const auto& [name, html, svg_pictures, png_pictures] : cases) {
        print_job job(module);
        job.files = files;
        const auto pages = job.print_html(sheet + html, name);
        // Every picture shows once, whole: as many rows of its colour as the pictures have, on one page each.
        int green_rows = 0, blue_rows = 0;
        for (const page& each : pages) {
            for (int y = 0; y < page_side; ++y) {
                // Flags for the whole row, so a colour adds at most one however many of its pixels
                // the row has. Pictures side by side are told apart by colour: one of each on the
                // same rows still gives 40 and 40.
                bool green_here = false, blue_here = false;
                for (int x = 0; x < page_side; ++x) {
                    green_here |= each.at(x, y) == green;
                    blue_here |= each.at(x, y) == blue;
                }
                green_rows += green_here;
                blue_rows += blue_here;
            }
        }
        // Summed over all pages, so a row of a picture that is lost or printed twice changes the
        // total. The comparison is with the exact colour; a blended pixel does not count.
        EXPECT_EQ(green_rows, svg_pictures * 40) << name;
        EXPECT_EQ(blue_rows, png_pictures * 40) << name;
    }
}

TEST(printing, fills_pages_with_lines_of_two_heights_side_by_side) {
    // Lines of 10 and of 13 pixels share no row between them but every 130th: a break that keeps every line whole
    // would leave pages all but empty, so a line beside the one that the foot crosses is cut instead, and prints its
    // part on each page.
    std::string column;
    // Forty lines make one column 400 pixels tall and the other 520.
    for (int line = 0; line < 40; ++line)
        column += "x<br>";
    const std::string html = "<body style='margin:0;padding:0'><div style='flow:horizontal'>"
                             "<div style='width:50px;font-size:8px;line-height:10px;color:#C00000'>" +
                             column + "</div><div style='width:50px;font-size:8px;line-height:13px;color:#0000C0'>" +
                             column + "</div></div>";
    const library module;
    print_job job(module);
    const auto pages = job.print_html(html, "lines-of-two-heights");
    // The taller column needs at least six pages, as 520 / 100 rounds up to 6. The limit of seven
    // leaves room for breaks that move up a little, but not for pages left nearly empty.
    EXPECT_LE(pages.size(), 7u);
    for (std::size_t number = 0; number < pages.size(); ++number)
        EXPECT_TRUE(std::ranges::any_of(pages[number].pixels, [](std::uint32_t pixel) { return pixel != white; }))
            << "page " << number;
    // Each column's lines, counted as runs of rows with ink, over all pages: a cut line counts on both.
    for (const int left : {0, page_side / 2}) {
        int runs = 0, cut = 0;
        for (const page& each : pages) {
            // Any pixel that is not white counts, because smoothed letters need not contain the
            // exact text colour. Row -1 counts as blank, so a run that begins at the very top of a
            // page is counted too.
            const auto inked = [&](int y) {
                if (y < 0)
                    return false;
                const std::uint32_t* row = each.pixels.data() + y * page_side + left;
                return std::any_of(row, row + page_side / 2, [](std::uint32_t pixel) { return pixel != white; });
            };
            for (int y = 0; y < page_side; ++y)
                runs += inked(y) && !inked(y - 1);
            // An uncut line has blank rows above its small `x`, so ink in a page's top row marks
            // the rest of a line that began on the page before. Forty lines with one of them cut
            // give 41 runs and 1 cut, which comes back to 40.
            cut += inked(0);
        }
        EXPECT_EQ(runs - cut, 40) << "column at " << left;
    }
}

TEST(printing, keeps_a_float_whole_that_avoids_a_break_inside) {
    const library module;
    print_job job(module);
    // The float's two halves stand at 70 and 90.
    const auto floated = [](std::string_view style) {
        return std::string(table_sheet) +
               "<body><div style='height:70px'></div><div style='float:" + std::string(style) +
               "'><div style='height:20px;width:100px;background:" + css_color(row_color(0)) +
               "'></div><div style='height:20px;width:100px;background:" + css_color(row_color(1)) + "'></div></div>";
    };
    // The foot at 100 passes through the second half, which covers 90 to 110, and leaves ten rows
    // on each page. With the break avoided, the first page's middle column stays white and both
    // halves print in full on the second.
    expect_pages(job.print_html(floated("left"), "float-cut"), {{{0, 20}, {1, 10}}, {{1, 10}}}, "a float");
    expect_pages(job.print_html(floated("left;page-break-inside:avoid"), "float-avoiding-a-break"),
                 {{}, {{0, 20}, {1, 20}}}, "a float that avoids a break");
    expect_pages(job.print_html(floated("right;page-break-inside:avoid"), "right-float-avoiding-a-break"),
                 {{}, {{0, 20}, {1, 20}}}, "a float on the right that avoids a break");
}

TEST(printing, prints_a_drawing_in_the_colours_that_the_screen_shows) {
    // A white square on a blue ground, beside a square of a colour whose channels are all odd and even.
    const std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                "<rect width='20' height='20' fill='#12AB34'/>"
                                "<rect x='20' width='20' height='20' fill='#FFFFFF'/></svg>";
    const library module;
    for (const bool through_metafile : {false, true}) {
        for (const int content_width : {100, 50}) {
            print_job job(module);
            // Refilled for each combination because each one has a print object of its own.
            job.files = {{"chart.svg", drawing}};
            job.through_metafile = through_metafile;
            job.content_width = content_width;
            const auto pages = job.print_html("<body style='margin:0;padding:0;background:#0000C0'>"
                                              "<img src=chart.svg style='display:block'>",
                                              "drawing-colours");
            ASSERT_EQ(pages.size(), 1u);
            const int scale = page_side / content_width;
            const std::string label =
                std::string(through_metafile ? "metafile" : "memory") + " at scale " + std::to_string(scale);
            // The three points are the middle of the first square, the middle of the white one and
            // a spot on the ground below the picture; at scale 2 they become (20, 20), (60, 20)
            // and (20, 60). If white were left unpainted, the second would show the blue ground.
            // The odd colour must match exactly, so a rounding of its channels would fail here.
            EXPECT_EQ(pages[0].at(10 * scale, 10 * scale), 0x12AB34u) << label;
            EXPECT_EQ(pages[0].at(30 * scale, 10 * scale), white) << label;
            EXPECT_EQ(pages[0].at(10 * scale, 30 * scale), 0x0000C0u) << label;
        }
    }
}

// ---- The guide's printing example, as it stands there ----

// Lays the loaded document out for `dc`, whose pages are `paper` device units, and draws the pages one by one,
// each between `begin_page` and `end_page`. `margin` keeps units free around each page.
template <class BeginPage, class EndPage>
bool print_pages(const PrintFunctions* print, PrintHandle job, HDC dc, SIZE paper, int margin, int content_width,
                 BeginPage begin_page, EndPage end_page) {
    // A document must already be loaded. Pagination comes first and uses the same device context
    // as the drawing, with the space that is left inside the margins: paper of 100 with a margin
    // of 10 is laid out as 80 by 80. If there are no pages, neither callback runs and the result
    // is true.
    int count = 0;
    if (print->paginate(print, job, dc, content_width, paper.cx - 2 * margin, paper.cy - 2 * margin, &count) !=
        PrintResult::ok)
        return false;
    for (int page = 0; page < count; ++page) {
        if (!begin_page())
            return false;
        // The result is kept rather than acted on at once, so that `end_page` still closes a page
        // that was begun. A failed `begin_page` has nothing to close and returns straight away.
        const bool drawn = print->render_page(print, job, dc, margin, margin, page) == PrintResult::ok;
        if (!end_page() || !drawn)
            return false;
    }
    return true;
}

// On a printer: its pages are its printable area.
bool print_on_printer(const PrintFunctions* print, PrintHandle job, HDC printer, const wchar_t* title) {
    DOCINFOW about{.cbSize = sizeof about, .lpszDocName = title};
    // A result of zero or less means that no document was started, so there is nothing to end or
    // abort on this path.
    if (StartDocW(printer, &about) <= 0)
        return false;
    const SIZE paper{GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
    // LOGPIXELSX is the number of device units to an inch, so at 600 to the inch the margin is 300
    // units.
    const int margin = GetDeviceCaps(printer, LOGPIXELSX) / 2; // half an inch
    const bool printed = print_pages(
        print, job, printer, paper, margin, 800, [&] { return StartPage(printer) > 0; },
        [&] { return EndPage(printer) > 0; });
    // A document that was started has to be closed one way or the other; aborting after a failure
    // keeps an incomplete one from being finished as if it were whole.
    printed ? EndDoc(printer) : AbortDoc(printer);
    return printed;
}

// As pictures: a bitmap of `paper` pixels for each page, white where the page shows nothing; the caller deletes them.
std::vector<HBITMAP> print_as_pictures(const PrintFunctions* print, PrintHandle job, SIZE paper, int content_width) {
    std::vector<HBITMAP> pictures;
    const HDC screen = GetDC(nullptr), dc = CreateCompatibleDC(screen);
    const auto begin_page = [&] {
        // Made to match the screen and not `dc`: a new memory device context holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
        pictures.push_back(CreateCompatibleBitmap(screen, paper.cx, paper.cy));
        // Selecting the new page's bitmap also releases the one before it from the device context.
        SelectObject(dc, pictures.back());
        return PatBlt(dc, 0, 0, paper.cx, paper.cy, WHITENESS) != FALSE;
    };
    // Pagination runs before the first bitmap is selected, so the page size comes from `paper` and
    // not from what the device context holds. If printing stops early, the vector returned has the
    // pictures begun until then.
    print_pages(print, job, dc, paper, 0, content_width, begin_page, [] { return true; });
    // Frees the last picture from the device context, so that the caller can read and delete it.
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pictures;
}

// ---- Its checks ----

/// The pixels of a page's picture, as 0xRRGGBB, row by row from the top.
std::vector<std::uint32_t> pixels_of(HBITMAP picture, SIZE paper) {
    // The negative height asks for rows from the top down; a positive one would give the page
    // upside down. At 32 bits a pixel the rows need no padding, so the buffer is exactly width
    // times height.
    BITMAPINFO format{{sizeof(BITMAPINFOHEADER), paper.cx, -paper.cy, 1, 32, BI_RGB}};
    std::vector<std::uint32_t> pixels(std::size_t(paper.cx) * paper.cy);
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, picture, 0, paper.cy, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte of each pixel has no defined meaning in this format, so it is cleared before
    // colours are compared.
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

TEST(guide, prints_a_document_as_its_example_does) {
    constexpr std::uint32_t green = 0x00C000, yellow = 0xC0C000, blue = 0x0000C0;
    const library module;
    const host_window window(module, "<body></body>");
    // Works without a host object: the page and the document in its frame are read from the folder
    // on disk.
    const auto* print = reinterpret_cast<const PrintFunctions*>(
        SendMessageW(window.handle, function_table_message, print_table_key.wparam, print_table_key.lparam));
    PrintHandle job = nullptr;
    ASSERT_EQ(print->create(print, &job), PrintResult::ok);

    // Print media rules hold; a frame prints its document, an iframe an empty box; the rest goes on to a second page.
    const scratch_folder folder;
    // Written before the page is loaded, since the page refers to it by a relative name in the
    // same folder.
    folder.write("framed.htm", "<body style='margin:0;background:#C0C000'></body>");
    const std::string markup = "<style>@media print { .media { background:#00C000 } }"
                               " @media screen { .media { background:#C00000 } }"
                               " body { margin:0; padding:0 }"
                               " div, frame, iframe { display:block; width:100px; height:30px; border:none; margin:0 }"
                               "</style><body><div class=media></div><frame src=framed.htm></frame>"
                               "<iframe src=framed.htm></iframe><div style='height:100px;background:#0000C0'></div>";
    ASSERT_EQ(print->load_url(print, job, folder.write("page.htm", markup).string().c_str()), PrintResult::ok);
    const SIZE paper{100, 100};
    // The paper and the content are both 100 wide, so the sizes in the markup are the sizes in the
    // pictures.
    const std::vector<HBITMAP> pictures = print_as_pictures(print, job, paper, 100);
    ASSERT_EQ(pictures.size(), 2u);
    std::vector<page> pages;
    for (const HBITMAP picture : pictures) {
        // The pixels are copied out first, then the bitmap is deleted, as ownership has passed to
        // this test.
        pages.push_back({pixels_of(picture, paper)});
        DeleteObject(picture);
    }
    write_sheet(pages, "guide-pictures");
    // Green covers 0 to 30, the frame 30 to 60 and the empty iframe 60 to 90, which is white and
    // so gives no band. The blue block starts at 90: ten of its rows fit here and ninety go to the
    // next page. Green in place of red shows that the rules for print were used.
    EXPECT_EQ(bands_down(pages[0], 50), (std::vector<band>{{green, 30}, {yellow, 30}, {blue, 10}}));
    EXPECT_EQ(bands_down(pages[1], 50), (std::vector<band>{{blue, 90}}));

    // With a margin, the page's 100 CSS pixels span the 80 device pixels between the margins.
    canvas sheet(100, 100);
    std::vector<page> framed;
    EXPECT_TRUE(print_pages(
        print, job, sheet.dc(), paper, 10, 100,
        [&] { return PatBlt(sheet.dc(), 0, 0, paper.cx, paper.cy, WHITENESS) != FALSE; },
        [&] {
            // Each page is copied when it ends, because the next `begin_page` whitens the same
            // canvas.
            page& shown = framed.emplace_back();
            for (int y = 0; y < paper.cy; ++y) {
                for (int x = 0; x < paper.cx; ++x)
                    shown.pixels.push_back(sheet.pixel(x, y) & 0xFFFFFF);
            }
            return true;
        }));
    // Guards the reads of `framed[0]` below.
    ASSERT_FALSE(framed.empty());
    write_sheet(framed, "guide-margins");
    // The scale is 80 / 100, so 30 becomes 24 and the blue block's first 10 become 8. With the
    // iframe's 24 white rows that fills the 80 rows between the margins.
    EXPECT_EQ(bands_down(framed[0], 50), (std::vector<band>{{green, 24}, {yellow, 24}, {blue, 8}}));
    // Columns 9 and 90 are the nearest ones outside the margins, 10 and 89 the outermost inside.
    // Row 20 lies in the green band, which now covers 10 to 34, so a shift or an overrun of a
    // single pixel would show.
    EXPECT_EQ(framed[0].at(9, 20), white);
    EXPECT_EQ(framed[0].at(10, 20), green);
    EXPECT_EQ(framed[0].at(89, 20), green);
    EXPECT_EQ(framed[0].at(90, 20), white);

    // A device that is no printer starts no document.
    EXPECT_FALSE(print_on_printer(print, job, sheet.dc(), L"Report"));
    EXPECT_EQ(print->destroy(print, job), PrintResult::ok);
}

} // namespace
} // namespace test
