#include "view/host/clipboard.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

namespace view::clipboard {
namespace {

/// Adds a block as another program might: of exactly these bytes, with no terminator.
void put_foreign(const wchar_t* format, std::string_view bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(RegisterClipboardFormatW(format), block);
    CloseClipboard();
}

TEST(clipboard, the_html_header_points_at_the_fragment) {
    EXPECT_EQ(
        html_block("abc"),
        "Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000166\r\nStartFragment:00000129\r\nEndFragment:00000134\r\n"
        "<html><body><!--StartFragment-->abc\r\n<!--EndFragment--></body></html>");
    EXPECT_TRUE(html_block("<b><!--StartFragment-->x<!--EndFragment--></b>").contains("132\r\nEndFragment:00000133"));
}

TEST(clipboard, text_is_cut_and_loses_its_control_characters) {
    empty();
    EXPECT_FALSE(get_text());
    ASSERT_TRUE(put_text(L"a\tb\r\n" + std::wstring(70'000, L'\x20AC')));
    set_data(tool::as_bytes("<p>"));

    EXPECT_EQ(available_formats(), formats::text | formats::html);
    EXPECT_EQ(get_text()->length(), 65535);
    EXPECT_TRUE(get_text()->starts_with(L"a?b\r\n\x20AC"));
    EXPECT_EQ(get_html(), "<p>");
}

TEST(clipboard, a_link_takes_its_title_from_the_shortcut_if_there_is_one) {
    empty();
    put_foreign(L"UniformResourceLocator", "http://h/");
    put_foreign(L"FileGroupDescriptor", "short");
    EXPECT_EQ(get_url()->title, "http://h/");

    put_foreign(L"FileGroupDescriptor", std::string(76, '\1') + "Example.url");
    EXPECT_EQ(get_url()->url, "http://h/");
    EXPECT_EQ(get_url()->title, "Example");
}

} // namespace
} // namespace view::clipboard
