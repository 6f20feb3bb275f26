/*
 * Exercises the clipboard functions against the real system clipboard, so its tests share state
 * and most call empty() first. Blocks come either from the module's own writers or from
 * put_foreign, which adds raw bytes beside whatever is already there, and are then read back
 * through the getters.
 */
#include "view/host/clipboard.h"

#include "dom/bookmark.h"

#include "platform/win32.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace view::clipboard {
namespace {

/// Adds a block as another program might: of exactly these bytes, with no terminator.
void put_foreign(UINT format, std::string_view bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // After a successful call the system owns the block, so it is not freed here.
    SetClipboardData(format, block);
    CloseClipboard();
}

void put_foreign(const wchar_t* format, std::string_view bytes) {
    put_foreign(RegisterClipboardFormatW(format), bytes);
}

/// The text between the markers that a block's header points at.
std::string fragment_of(const std::string& block) {
    const auto offset = [&](std::string_view name) {
        // The colon in the name keeps the search off the markers in the markup; the offset is
        // eight zero-padded decimal digits.
        return std::stoul(block.substr(block.find(name) + name.size(), 8));
    };
    const std::size_t start = offset("StartFragment:");
    return block.substr(start, offset("EndFragment:") - start);
}

TEST(clipboard, the_html_header_points_at_the_fragment) {
    // The header takes 97 bytes; <html><body> and the start marker add 32, giving 129. The
    // fragment's five bytes, abc and the added line end, reach 134.
    EXPECT_EQ(
        html_block("abc"),
        "Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000166\r\nStartFragment:00000129\r\nEndFragment:00000134\r\n"
        "<html><body><!--StartFragment-->abc\r\n<!--EndFragment--></body></html>");
    // Markup with its own markers keeps them: 97 + 12 + 3 + 20 = 132, and x alone ends at 133.
    EXPECT_TRUE(html_block("<b><!--StartFragment-->x<!--EndFragment--></b>").contains("132\r\nEndFragment:00000133"));
}

TEST(clipboard, text_is_cut_and_loses_its_control_characters_but_tabs_and_line_ends) {
    empty();
    EXPECT_FALSE(get_text());
    ASSERT_TRUE(put_text(L"a\tb\x01\x1B\r\n" + std::wstring(70'000, L'\x20AC')));
    // Adds to the clipboard without emptying it, so the text stays available too.
    set_data(tool::as_bytes("<p>"));

    EXPECT_EQ(available_formats(), formats::text | formats::html);
    EXPECT_EQ(get_text()->length(), 65535);
    EXPECT_TRUE(get_text()->starts_with(L"a\tb??\r\n\x20AC"));
    EXPECT_EQ(get_html(), "<p>");
}

TEST(clipboard, takes_a_range_as_text_and_as_a_fragment_that_its_header_points_at) {
    test::page p("", "<p>xabc<b>d</b></p>");
    const tool::handle<dom::element> paragraph = &p["p"];
    copy_selection(dom::bookmark{paragraph, 1}, dom::bookmark{paragraph, 4});
    EXPECT_EQ(get_text(), L"abc");
    EXPECT_EQ(fragment_of(std::string(get_html().value().view())), "abc");
}

TEST(clipboard, reads_a_packed_bitmap_no_further_than_its_block_reaches) {
    BITMAPINFOHEADER header{.biSize = sizeof header, .biWidth = 2, .biHeight = 2, .biPlanes = 1, .biBitCount = 32};
    const std::string_view fields(reinterpret_cast<const char*>(&header), sizeof header);
    empty();
    // The header promises 2 x 2 x 4 = 16 bytes of pixels, but only one pixel follows.
    put_foreign(CF_DIB, std::string(fields) + "\xFF\xFF\xFF\xFF");
    const tool::handle<gfx::image> cut = get_bitmap();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), (gfx::size{2, 2}));
}

TEST(clipboard, a_link_takes_its_title_from_the_shortcut_if_there_is_one) {
    empty();
    put_foreign(L"UniformResourceLocator", "http://h/");
    put_foreign(L"FileGroupDescriptor", "short");
    EXPECT_EQ(get_url()->title, "http://h/");

    // The first file name starts at byte 76, after the 4-byte count and 72 bytes of other fields.
    put_foreign(L"FileGroupDescriptor", std::string(76, '\1') + "Example.url");
    EXPECT_EQ(get_url()->url, "http://h/");
    EXPECT_EQ(get_url()->title, "Example");
}

} // namespace
} // namespace view::clipboard
