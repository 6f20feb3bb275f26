/*
 * Checks that markup read out of a page can be put back without changing its text, above all the
 * line breaks of preformatted elements. The round trip runs from GetElementHtml through markup_of
 * into a new client for LoadHtml, or straight back into an element through ReplaceHtml. Markup and
 * text are both compared with what the first read gave, since one could drift while the other
 * stays the same.
 */
#include "host/host.h"

namespace test {
namespace {

std::string markup_of(IElement& element) {
    Ref<IString> markup;
    EXPECT_EQ(element.GetElementHtml(markup.Put(), TRUE), S_OK);
    std::string bytes;
    // Cutting a UTF-16 unit down to one char keeps ASCII markup whole; other letters would need a
    // real conversion.
    for (const wchar_t* unit = markup->GetText(); *unit; ++unit)
        bytes += static_cast<char>(*unit);
    return bytes;
}

/// What a host saves of a page: the root's markup.
std::string saved(const host_window& window) {
    Ref<IElement> root;
    window->GetRootElement(root.Put());
    return markup_of(*root);
}

TEST(saved_markup, reads_back_as_it_was_written_however_often) {
    const char* const pages[] = {
        "<body><pre>x\r\ny</pre><p>after</p>",
        "<body><pre>x\n\n  y\n\n</pre>",
        "<body><pre>\n\nfirst line empty</pre>",
        "<body><pre>a <b>bold\nline</b> c\n</pre>",
        "<body><div><pre>one</pre><pre></pre></div>",
        "<body><ul><li><pre>in\n a list</pre></li></ul>",
        "<body><textarea>c\n\nd</textarea>",
        "<body><pre>a<br>b <i>c<br></i>d</pre>",
        "<body><div style='white-space:pre'>p<br>q</div>",
    };
    const library module;
    for (const char* page : pages) {
        host_window window(module, page);
        // Text and markup are taken before the first reload, so a slow drift over the rounds
        // cannot hide.
        const std::wstring text = text_of(*window.find("body"));
        const std::string first = saved(window);
        for (int round = 1; round <= 3; ++round) {
            window->LoadHtml(Ref(new client(saved(window))).Get());
            EXPECT_EQ(saved(window), first) << page << " round " << round;
            EXPECT_EQ(text_of(*window.find("body")), text) << page << " round " << round;
        }
    }
}

TEST(saved_markup, set_into_a_pre_keeps_its_line_breaks) {
    const library module;
    const host_window window(module, "<body><pre>old</pre>");
    const Ref<IElement> pre = window.find("pre");
    const std::string lines = "a\r\n  b <b>c\nd</b>\n";
    EXPECT_EQ(pre->ReplaceHtml(lines.data(), lines.size()), S_OK);
    // The break behind the bold part is not in the text while nothing follows it; once AppendHtml
    // adds e, it shows up between d and e.
    EXPECT_EQ(text_of(*pre), L"a\r\n  b c\r\nd");
    EXPECT_EQ(pre->AppendHtml("e\nf", 3), S_OK);
    EXPECT_EQ(pre->PrependHtml("\nz\n", 3), S_OK);
    EXPECT_EQ(text_of(*pre), L"\r\nz\r\na\r\n  b c\r\nd\r\ne\r\nf");

    // The inner markup of a PRE reads back as the same lines.
    Ref<IString> inner;
    ASSERT_EQ(pre->GetElementHtml(inner.Put(), FALSE), S_OK);
    const std::wstring units = inner->GetText();
    const std::string bytes(units.begin(), units.end());
    EXPECT_EQ(pre->ReplaceHtml(bytes.data(), bytes.size()), S_OK);
    EXPECT_EQ(text_of(*pre), L"\r\nz\r\na\r\n  b c\r\nd\r\ne\r\nf");
}

TEST(saved_markup, set_into_an_element_inside_a_pre_keeps_its_line_breaks) {
    const library module;
    host_window window(module, "<body><pre>a<b>old</b>c\n<i>d</i></pre>");
    const Ref<IElement> pre = window.find("pre");
    EXPECT_EQ(window.find("b")->ReplaceHtml("y\n  z", 5), S_OK);
    EXPECT_EQ(window.find("b")->AppendHtml(" e\n", 3), S_OK);
    EXPECT_EQ(window.find("i")->PrependHtml("\nf\t", 3), S_OK);
    // From the left: a, then y and z from ReplaceHtml, e from AppendHtml, c, and before d the
    // break, f and tab from PrependHtml, the tab reading as spaces.
    const std::wstring lines = L"ay\r\n  z e\r\nc\r\n\r\nf        d";
    EXPECT_EQ(text_of(*pre), lines);

    // Its inner markup, set again, and the page, saved and read again, hold the same lines.
    const std::string inner = markup_of(*window.find("b")).substr(3);
    // markup_of gives the outer markup, so three characters of opening tag and four of closing tag
    // are cut off.
    EXPECT_EQ(window.find("b")->ReplaceHtml(inner.data(), inner.size() - 4), S_OK);
    EXPECT_EQ(text_of(*pre), lines);
    const std::string first = saved(window);
    for (int round = 1; round <= 2; ++round) {
        window->LoadHtml(Ref(new client(saved(window))).Get());
        EXPECT_EQ(saved(window), first) << "round " << round;
        EXPECT_EQ(text_of(*window.find("pre")), lines) << "round " << round;
    }
}

} // namespace
} // namespace test
