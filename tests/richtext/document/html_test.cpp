#include "gfx/codecs/codecs.h"
#include "gfx/pictures.h"
#include "rich_page.h"
#include "richtext/document/urls.h"
#include "tool/bytes.h"

namespace richtext {
namespace {

using test::rich_page;
using test::text_case;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

std::string repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

std::string written(bookmark start, bookmark end) {
    caret_walker walker;
    walker.set_range(start, end);
    return test::content_of(write_document(walker, ""));
}

TEST(html_reader, builds_the_tree_of_its_dialect) {
    const text_case cases[] = {
        {"", "no root"},
        {"hello", "(hello)"},
        {"<html><p>a</p><P>b</html>", "p(a) p(b)"},
        {"<p> a  \t b </p><p></p><p> </p>", "p( a b) p()"},
        {"<p>a&#9;b</p><pre>c&#9;d</pre>", "p(a\tb) pre[(c\td)]"},
        // An empty paragraph after a table is kept, so that the table does not end its container.
        {"<p></p><table><td>a</table><p></p><p></p><h1></h1>x", "table[tr[td[(a)]]] p() (x)"},
        {"<table><td><table><td>a</table><p></p></table>", "table[tr[td[table[tr[td[(a)]]] p()]]]"},
        {"a <br> b<br>", "(a |b|)"},
        {"<p>a&nbsp;b <br></p>", "p(a b)"},
        {"<ul><li>a<ul><li>b</ul></li><li>c</ul><ol></ol>", "ul[li(a) ul[li(b)] li(c)] ol[()]"},
        {"<div><p>x</p></div><dl><dt>t<dd>d1<dd>d2</dl>", "p(x) dt(t) (d1) (d2)"},
        {"<blockquote><ul><li>a</blockquote>b<hr>", "blockquote[ul[li(a)]] (b) hr[]"},
        {"<fieldset><legend>l</legend>x</fieldset>", "fieldset[legend[(l)] (x)]"},
        {"<pre>\n a\n\n\tb\n</pre>", "pre[( a) () (\tb)]"},
        {"<pre>\r\n a\r\n\r\n b<p>c</pre>", "pre[( a) () ( bc)]"},
        {"<plaintext><b>&lt;</PLAINTEXT>\ny</plaintext>", "(<b>&lt;</PLAINTEXT>) (y)"},
        {"<html><head><title>T</title><body>x", "(x)"},
        {"<head><title>T</title></head>x", "(T) (x)"},
        {"a<select><option>o</select><textarea>t</textarea><script><p></SCRIPT><style>p{}</style>b", "(ab)"},
        {"<widget><param name=a>w</widget><font color=red>x</font><!-- a > b --><!DOCTYPE y>z", "(xz)"},
        {"a < b > c<p title='cut", "(a  c)"},
        {"&amp;&#65;&#x41;&#X41;&AMP;&a;&#0;&#12x;&#128;", "(&AA&#X41;&AMP;?&#0;&#12x;\xC2\x80)"},
        {"<table><td>a<td>b<tr><td>c</table>", "table[tr[td[(a)] td[(b)]] tr[td[(c)] td[()]]]"},
        {"<table><td rowspan=2>a<td>b<tr><td>c</table>", "table[tr[td:2x1[(a)] td[(b)]] tr[- td[(c)]]]"},
        {"<table><td colspan=2>a<td>b<tr><td>c<td>d", "table[tr[td:1x2[(a)] - td[(b)]] tr[td[(c)] td[(d)] td[()]]]"},
        {"<table><caption>x<td>a<th>b</table>", "table[tr[td:1x2[(x)] -] tr[td[(a)] th[(b)]]]"},
        {"<table><td rowspan=2000000000 colspan=-3>a</table><table></table>", "table[tr[td[(a)]]] table[tr[td[()]]]"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(rich_page(input).outline(), expected) << input;
}

// An item whose content starts with a block keeps its place and number in the list: it takes the text of a first
// paragraph, and stands empty before any other block. What is read is written, and reads back the same.
TEST(html_reader, keeps_an_item_whose_content_starts_with_a_block) {
    const text_case cases[] = {
        {"<ol><li><table><td>a</table></li><li>b</ol>", "ol[li() table[tr[td[(a)]]] li(b)]"},
        {"<ol><li> <table><td>a</table></li></ol>", "ol[li() table[tr[td[(a)]]]]"},
        {"<ul><li><ul><li>b</ul></li><li>c</ul>", "ul[li() ul[li(b)] li(c)]"},
        {"<ol><li><pre>x</pre><li><blockquote>q</blockquote><li><hr></ol>",
         "ol[li() pre[(x)] li() blockquote[(q)] li() hr[]]"},
        {"<ol><li><p>a</p><p>b</p></li><li>\n  <p class=c>d</p></li></ol>", "ol[li(a) p(b) li(d)]"},
        {"<ol><li><p>a</p><table><td>t</table></li></ol>", "ol[li(a) table[tr[td[(t)]]]]"},
        // Other blocks are read as they were.
        {"<ol><li><div>x</div></li><li><li>y<li>z<p>w</ol><p><table><td>u</table>",
         "ol[(x) li(y) li(z) p(w)] table[tr[td[(u)]]]"},
    };
    for (const auto& [input, expected] : cases) {
        const rich_page page(input);
        EXPECT_EQ(page.outline(), expected) << input;
        EXPECT_EQ(rich_page(page.saved()).outline(), expected) << page.saved();
    }
}

TEST(html_reader, makes_field_sets_that_the_mouse_follows_and_copies_that_it_does_not) {
    const rich_page page("<fieldset>x</fieldset><div>y</div>");
    const element& read = page.at({0});
    ASSERT_EQ(read.kind(), element_kind::fieldset);
    EXPECT_TRUE(read.is_hot());
    EXPECT_FALSE(read.clone()->is_hot());
    EXPECT_FALSE(create_element(element_kind::fieldset)->is_hot());
    EXPECT_FALSE(page.at({1}).is_hot());
}

TEST(html_reader, decodes_character_sets) {
    const text_case cases[] = {
        {"<html><meta http-equiv=Content-Type content='text/html; Charset=windows-1251'><p>\xCF\xF0&euro;", "p(Пр€)"},
        {"<p>\xC3\xA9\xE2\x82\xAC", "p(é€)"},
        {"<p>\xE9\x80", "p(é€)"},
        {"<p>\xF0\x9F\x98\x80&#x1F600;\xED\xA0\xBD\xED\xB8\x80", "p(😀😀😀)"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(rich_page(input).outline(), expected) << input;
}

TEST(html_reader, survives_hostile_input) {
    for (const std::string& html : {repeated("<blockquote>", 5000) + "x", repeated("<table><td>", 2000) + "x",
                                    repeated("<!---->", 100000) + "x", repeated("<script><style>", 20000) + "x"}) {
        rich_page page(html);
        page.picture({100, 100});
        page->position_at_point({50, 50});
        EXPECT_THAT(page.saved(), HasSubstr(">x"));
        EXPECT_EQ(page->root()->clone()->child_count(), 1);
    }

    const rich_page sparse("<table>" + repeated("<td>a", 2000) + repeated("<tr><td>b", 2000));
    EXPECT_LT(sparse.table().row_count() * sparse.table().column_count(), 200000);
    EXPECT_EQ(std::ranges::count(sparse.outline(), 'b'), 2001) << "every cell's text, and the table's name";

    const std::string_view whole = "<html><head><style>a</style></head><body><p id='a'>é&amp;<img src=a/><!-- c -->"
                                   "<table><tr><td rowspan=2><pre>a\n</pre><script>b</script></table></body></html>";
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::vector<char> cut(whole.begin(), whole.begin() + length);
        rich_page({cut.data(), cut.size()}).layout();
    }
}

TEST(html_reader, keeps_every_link_and_object_apart) {
    std::string html = "<p>";
    for (int i = 0; i < 2000; ++i)
        html += "<a href=\"l" + std::to_string(i) + "\">x</a>";
    html += repeated("<img/>", 14) + "</p>";
    EXPECT_EQ(rich_page(html).content(), html);
}

TEST(html_writer, saves_a_whole_document_that_reads_back) {
    const std::string saved = rich_page("<html><head><title>T</title><meta name=a content='b\"'></head>"
                                        "<body><p>a <b>b</b></p><table><tr><td>c<td><p>d<p>e</table></body></html>")
                                  .saved();
    EXPECT_EQ(saved, "<html>\r\n  <head>\r\n    <meta name=\"generator\" content=\"k-drift:richtext\"/>\r\n"
                     "    <meta name=\"a\" content=\"b&quot;\"/>\r\n    <title>T</title>\r\n  </head>\r\n<body>\r\n"
                     "  <p>a <b>b</b></p>\r\n  <table>\r\n    <tr>\r\n      <td>c</td>\r\n      <td>\r\n"
                     "        <p>d</p>\r\n        <p>e</p></td></tr></table>\r\n</body>\r\n</html>");
    EXPECT_EQ(rich_page(saved).saved(), saved);
}

TEST(html_writer, writes_content) {
    const text_case cases[] = {
        {"<p>a &nbsp;&nbsp;&lt;&amp;\"<br>b</p><hr>c", "<p>a &nbsp;&nbsp;&lt;&amp;&quot;<br/>b</p><hr/>c"},
        {"<b>x<i>y</i>z</b>", "<b>x</b><i>y</i>z"},
        {"<a href=é/>a<b>b</a>c", "<a href=\"é\">a<b>b</b></a><b>c</b>"},
        {"<div>a</div><div>b</div><div><br></div>", "a<div>b</div><div><br/></div>"},
        {"<p style='color:red' CLASS=x> </p>", "<p class=\"x\"> </p>"},
        {"<table><tr><td nowrap rowspan=1>a", "<table><tr><td nowrap>a</td></tr></table>"},
        {"<p>ab<!--StartSelection-->cd<!--EndSelection-->ef</p>", nullptr},
        {"<p><!--StartSelection-->a</p>b<!--EndSelection--><p>c</p>", nullptr},
        {"<table><tr><td><!--StartSelection--><!--EndSelection--></td></tr></table>", nullptr},
    };
    for (const auto& [input, expected] : cases) {
        const rich_page page(input);
        EXPECT_EQ(page.content(), expected ? expected : input);
        EXPECT_EQ(rich_page(page.saved()).outline(), page.outline()) << input;
    }
}

TEST(html_writer, keeps_the_lines_of_preformatted_text) {
    for (const char* html : {"<pre>\n\n a  &lt;\n\nb\n\n</pre>", "<plaintext>\n\n a  &lt;<b>\n\nb\n\n"}) {
        const rich_page page(html);
        EXPECT_EQ(rich_page(page.saved()).outline(), page.outline()) << html;
    }
    const rich_page plain("<plaintext>a<\nb");
    EXPECT_THAT(plain.saved(), EndsWith("<plaintext>a<\r\nb</plaintext>\r\n</html>"));

    // A tab stays a tab, and reaches the next stop: the columns of a table of figures stay in line.
    rich_page figures("<pre>ab\t12\n\t34\tx</pre>");
    EXPECT_THAT(figures.saved(), HasSubstr("<pre>ab\t12\r\n\t34\tx\r\n</pre>"));
    EXPECT_THAT(rich_page("<plaintext>a\tb").saved(), HasSubstr("a\tb</plaintext>"));
    figures.layout();
    const text_block &first = figures.text({0, 0}), &second = figures.text({0, 1});
    EXPECT_EQ(first.caret_rect(3).left, second.caret_rect(1).left);
    EXPECT_GT(first.caret_rect(3).left, first.caret_rect(2).left);
    const int stop = second.caret_rect(1).left - second.caret_rect(0).left;
    EXPECT_EQ(second.caret_rect(4).left - second.caret_rect(0).left, 2 * stop);
    caret_walker walker;
    walker.walk_marked_fragment(*plain, {}, {});
    EXPECT_EQ(write_document(walker, ""), "a&lt;\r\nb\r\n");
}

// A tab that a reference brings outside preformatted text stays in the text, where it is laid out as a blank, and is
// written as it was read; one written as it is parts words there as any blank does.
TEST(html_writer, keeps_the_tabs_that_references_bring_outside_preformatted_text) {
    rich_page figures("<p>a&#9;b</p><table><tr><td>12&#9;34</td></tr></table><p>c\td</p>");
    EXPECT_EQ(figures.outline(), "p(a\tb) table[tr[td[(12\t34)]]] p(c d)");
    EXPECT_THAT(figures.saved(), HasSubstr("<p>a&#9;b</p>"));
    EXPECT_THAT(figures.saved(), HasSubstr("<td>12&#9;34</td>"));
    EXPECT_EQ(rich_page(figures.saved()).outline(), figures.outline());

    // As wide as a blank, and a line may break after it.
    rich_page blank("<p>a b</p>");
    figures.layout();
    blank.layout();
    const text_block &tabbed = figures.text({0}), &spaced = blank.text({0});
    EXPECT_EQ(tabbed.caret_rect(2).left, spaced.caret_rect(2).left);
    EXPECT_EQ(tabbed.known_min_width(), spaced.known_min_width());
}

// A paragraph that ends in a line break ends in an empty line, which is saved as a second line break: the reader takes
// a paragraph's last line break for none, as a browser shows it. A space that ends a paragraph, or follows a line
// break, is saved as one that the reader keeps.
TEST(html_writer, keeps_the_empty_line_and_the_spaces_that_the_reader_would_drop) {
    const text_case cases[] = {
        {"<p>a<br></p>", "p(a)"},
        {"<p>a <br> </p>", "p(a)"},
        {"<p>a<br><br></p>", "p(a|)"},
        {"<p>a<br> <br>&nbsp;</p>", "p(a|| )"},
        {"<ul><li>a<br><br></li></ul>", "ul[li(a|)]"},
        {"a<br><br><p>b<br><br><br></p>", "(a|) p(b||)"},
        {"<table><tr><td>a<br><br></td></tr></table>", "table[tr[td[(a|)]]]"},
        {"<pre>a<br><br>\nb<br>\n</pre>", "pre[(a|) (b)]"},
        {"<p><br><br></p>", "p(|)"},
        {"<p>a&nbsp;</p><ol><li>b&nbsp;<br><br></li></ol>", "p(a ) ol[li(b |)]"},
        {"<p>a<br>&nbsp;&nbsp;b</p><pre>c<br>&nbsp;d</pre>", "p(a|  b) pre[(c| d)]"},
    };
    for (const auto& [input, expected] : cases) {
        const rich_page page(input);
        EXPECT_EQ(page.outline(), expected) << input;
        EXPECT_EQ(rich_page(page.saved()).outline(), page.outline()) << page.saved();
        EXPECT_EQ(rich_page(page.saved()).saved(), page.saved()) << input;
    }
    EXPECT_EQ(rich_page("<p>a<br><br></p>").content(), "<p>a<br/><br/></p>");
    EXPECT_EQ(rich_page("<p>a&nbsp;</p><p>b&nbsp;&nbsp;</p>").content(), "<p>a&nbsp;</p><p>b &nbsp;</p>");
}

TEST(html_writer, closes_what_a_range_cuts) {
    const rich_page page("<p>ab</p>cd<ul><li><b>ef</b></ul><table><tr><td>g<td>h<tr><td>i<td>j</table>");
    EXPECT_EQ(written({&page.at({0}), 1}, {&page.at({2, 0}), 1}), "b<div>cd</div><ul><li><b>e</b></li></ul>");
    EXPECT_EQ(written({&page.at({2, 0}), 1}, {&page.at({3, 0, 0, 0}), 1}),
              "<b>f</b><table><tr><td>g</td></tr></table>");
    EXPECT_EQ(written({&page.at({0}), 1}, {&page.at({0}), 1}), "");
    // A range that starts at the end of a paragraph, or ends at the start of one, holds that paragraph break.
    EXPECT_EQ(written({&page.at({0}), 2}, {&page.at({1}), 2}), "<p> </p>cd");
    EXPECT_EQ(written({&page.at({0}), 0}, {&page.at({1}), 0}), "ab<div><br/></div>");

    caret_walker walker;
    walker.set_cell_list(page.table(3).cells_in_range({0, 1}, {1, 1}));
    EXPECT_EQ(test::content_of(write_document(walker, "")),
              "<table><!--StartFragment--><tr><td>h</td></tr><tr><td>j</td></tr><!--EndFragment--></table>");

    const rich_page short_page("<p>a</p>");
    walker.walk_marked_fragment(*short_page, {}, {});
    EXPECT_EQ(write_document(walker, ""), "<!--StartFragment-->\r\n  <p>a</p><!--EndFragment-->");
}

TEST(html_writer, writes_urls_against_the_base) {
    const rich_page page("<a href=http://h/d/a/b.html>x</a><a href=http://other/>y</a><a href=#f>z</a>"
                         "<img src=p\\ф.png><img src=q.png><img src=q.png>",
                         {}, "http://h/d/i.htm");
    EXPECT_EQ(page.content(), "<a href=\"a/b.html\">x</a><a href=\"http://other\">y</a><a href=\"#f\">z</a>"
                              "<img src=\"p/ф.png\"/><img src=\"q.png\"/><img src=\"q.png\"/>");
    EXPECT_THAT(page.requested_images(), ElementsAre(::testing::_, "http://h/d/q.png"));
}

TEST(html_writer, keeps_the_alignment_of_containers) {
    rich_page page("<blockquote align=center><p>a</p></blockquote><ul><li>b</ul>"
                   "<table><caption>c</caption><tr><td valign=bottom>d<td align=right>e</table>");
    EXPECT_EQ(page.text({0, 0}).horizontal_alignment(), css::alignment::center);
    page.layout(300);
    EXPECT_GT(page.text({0, 0}).runs().front().box().left, 100);
    page.at({1}).set_horizontal_alignment(css::alignment::justify);
    page.at({0}).set_horizontal_alignment(css::alignment::unset);
    cell_element& cell = *page.table(2).cell_at(1, 1);
    cell.set_horizontal_alignment(css::alignment::center);
    EXPECT_EQ(page.content(), "<blockquote><p>a</p></blockquote><ul align=\"justify\"><li>b</li></ul>"
                              "<table><tr><td align=\"center\" valign=\"middle\" colspan=\"2\">c</td></tr>"
                              "<tr><td valign=\"bottom\">d</td><td align=\"center\">e</td></tr></table>");

    const rich_page again(page.saved());
    EXPECT_EQ(again.text({1, 0}).horizontal_alignment(), css::alignment::justify);
    EXPECT_EQ(again.table(2).cell_at(0, 0)->horizontal_alignment(), css::alignment::center);
    EXPECT_EQ(again.table(2).cell_at(0, 0)->vertical_alignment(), css::alignment::middle);
    EXPECT_EQ(again.content(), page.content());
}

TEST(html_writer, embeds_images_by_level) {
    using namespace gfx::testing;
    const gfx::byte_buffer png = encode_image(*picture_of<gfx::dib_bitmap>({4, 3}, {red}), gfx::image_type::png);
    tool::ustring_sink encoded;
    tool::base64_encode(png, encoded);
    const std::string base64(encoded.text().to_utf8().view());

    rich_page page("<img src=cid:K9><img src=file:///c:/a.png><img src=http://h/b.png>"
                   "<script type=TEXT/BASE64 id=K9>" +
                   base64 + "</script>");
    EXPECT_EQ(bounds_of(*page.picture({200, 100}), red).size(), gfx::size(4, 3));
    EXPECT_TRUE(page->set_image_data("file:///c:/a.png", png));
    EXPECT_TRUE(page->set_image_data("http://h/b.png", png));
    EXPECT_FALSE(page->set_image_data("http://h/b.png", tool::as_bytes("no image")));
    EXPECT_EQ(bounds_of(*page.picture({200, 100}), red).size(), gfx::size(12, 3));

    EXPECT_THAT(page.saved(), Not(HasSubstr("<script")));
    const std::string local = page.saved(embedding_level::pasted);
    EXPECT_THAT(local, HasSubstr("    <script type=\"text/base64\" content-type=\"image/png\" id=\"K9\">\r\n" + base64 +
                                 "\r\n    </script>\r\n  </head>"));
    EXPECT_THAT(local, HasSubstr("content-disposition=\"file:///c:/a.png\""));
    EXPECT_THAT(local, Not(HasSubstr("content-disposition=\"http:")));
    EXPECT_THAT(page.saved(embedding_level::all), HasSubstr("content-disposition=\"http:"));
}

TEST(html_writer, carries_embedded_images_to_where_their_files_are_gone) {
    using namespace gfx::testing;
    const gfx::byte_buffer png = encode_image(*picture_of<gfx::dib_bitmap>({4, 3}, {red}), gfx::image_type::png);
    constexpr char base[] = "file://C:/site/doc.htm";
    rich_page page("<p>x<img src=dot.png></p>", {}, base);
    ASSERT_TRUE(page->set_image_data("file://C:/site/dot.png", png));
    const std::string saved = page.saved(embedding_level::pasted);
    ASSERT_THAT(saved, HasSubstr("content-disposition=\"file://C:/site/dot.png\""));

    rich_page again(saved, {}, base);
    EXPECT_THAT(again.requested_images(), ::testing::IsEmpty());
    EXPECT_EQ(bounds_of(*again.picture({200, 100}), red).size(), gfx::size(4, 3));
    EXPECT_EQ(again.saved(embedding_level::pasted), saved);
}

TEST(html_writer, reports_a_file_that_cannot_be_written) {
    EXPECT_FALSE(write_file("C:\\no such folder\\a.htm", "a"));
}

TEST(links, are_recognised_in_typed_words) {
    const std::string long_miss = "http://h" + repeated("/a", 60) + "%20";
    const text_case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"ftp.example.org/a", "ftp://ftp.example.org/a"},
        {"https://a-b.org:80/c-d.htm?e=1#f", "https://a-b.org:80/c-d.htm?e=1#f"},
        {"a-b@example.org", "mailto:a-b@example.org"},
        {"MAILTO:a@example.org", "MAILTO:a@example.org"},
        {"example.org", ""},
        {long_miss.c_str(), ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(link_target(input), expected) << input;
}

} // namespace
} // namespace richtext
