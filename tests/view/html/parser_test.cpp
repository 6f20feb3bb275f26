/*
 * Parses short pieces of markup into documents and compares each tree with an expected outline
 * string. Most cases go through expect_bodies, which wraps them for expect_documents, which in
 * turn calls parse. The later tests look into the tree directly, for decoded text, line numbers,
 * depth and links between parent and child. Tags that a test defines stay in the shared dictionary
 * after it ends.
 */
#include "view/html/parser.h"

#include "dom/simple_blocks.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <random>

namespace html {
namespace {

tool::handle<view::document> parse(std::string_view markup) {
    const auto document = tool::make_handle<view::document>("http://host/dir/page.htm");
    tree_builder builder(*document);
    parser(markup, builder, false, "screen").run();
    return document;
}

// In an outline, braces hold child blocks and quotes hold the text of an element. Angle brackets
// inside the quotes show an inline element at its place in the text, as in p'a <b'b'> c'. Brackets
// list attributes.
struct parse_case {
    std::string markup;
    std::string outline;
};

void expect_documents(std::initializer_list<parse_case> cases) {
    for (const auto& [markup, outline] : cases)
        EXPECT_EQ(test::outline_of(*parse(markup)), outline) << markup;
}

// Since the body is explicit, these cases do not depend on how a missing one is implied, and the
// outline lists just its content.
void expect_bodies(std::initializer_list<parse_case> cases) {
    for (const auto& [markup, outline] : cases)
        expect_documents({{"<body>" + markup + "</body>", "html{body{" + outline + "}}"}});
}

// A leaf counts as 1 and an empty child slot as 0, so html{body{p}} gives 3.
int depth_of(const dom::element& root) {
    int deepest = 0;
    for (const auto& child : root.children)
        deepest = std::max(deepest, child ? depth_of(*child) : 0);
    return deepest + 1;
}

TEST(parser, implies_the_structure_of_a_document) {
    // A body is implied for a div but not for bare text or a heading. A second html tag does not
    // override the first, so dir stays rtl.
    expect_documents({
        {" only text ", "html{text'only text '}"},
        {"<h1>a</h1>", "html{h1'a'}"},
        {"<div>a</div><p>b</p>", "html{body{div{text'a'} p'b'}}"},
        {"<html dir=rtl><body.x></body></html><html dir=ltr>", "html[dir=rtl]{body.x}"},
        {"<hr><body></body>", "html{body{hr body}}"},
        {"<head><title>a  b\nc</title><body>", "html{head{title'a b c'} body}"},
        {"<head><title/><meta name=x></head><div>a</div>", "html{head{title'' meta[name=x]''} body{div{text'a'}}}"},
        {"<title>a<p>b", "html{title'a' p'b'}"},
    });
}

TEST(parser, opens_and_closes_blocks) {
    // An end tag also closes what is still open inside its element, so </div> ends the li and ul.
    // One that matches nothing still splits the text, giving two blocks for a</div>b. The unknown
    // blink tag vanishes but its text stays, and script content is taken raw, so a<b opens no
    // element.
    expect_bodies({
        {"<p>a<div>b</div>", "p'a' div{text'b'}"},
        {"a</div>b", "text'a' text'b'"},
        {"<div><ul><li>a</div>b", "div{ul{li'a'}} text'b'"},
        {"<ul><li class=a>one<li><b>two </b>x<li><div>d</div></ul>", "ul{li.a'one' li'<b'two'> x' li{div{text'd'}}}"},
        {"<dl><dt>a<dd>b<dt>c<dd>d</dl>", "dl{dt'a' dd'b' dt'c' dd'd'}"},
        {"<div#m.p.q>A&amp;B&#xE001;<blink>z</blink></div>", "div#m.p q{text'A&B?z'}"},
        {"<iframe>a</iframe><frame><fieldset><legend>b</legend></fieldset>",
         "iframe text'a' frame fieldset{legend{text'b'}}"},
        {"<map><area shape=a><area/></map>after", "map'' area[shape=a]'' area'' text'after'"},
        {"<script>if (a<b) x</script>", "script'if (a<b) x'"},
    });
}

TEST(parser, places_white_space) {
    // Blanks at the inner edges of an inline element move outside it: a<b> b </b>c gives 'a <b'b'>
    // c'. A br becomes \r and swallows the blank after it. In pre the first line break is dropped,
    // later ones start new text blocks, and a div leaves only its content.
    expect_bodies({
        {"<p>  a \n b  </p>", "p'a b'"},
        {"<p>a<b> b </b>c</p>", "p'a <b'b'> c'"},
        {"<p>a \n<br> b</p>", "p'a \rb'"},
        {"<p>a </i>b</p>", "p'ab'"},
        {"<p><b><i>a</b>b</i></p>", "p'<b'<i'a'>'>b'"},
        {"<p>a<b/>b<i>c</p>", "p'a<b''>b<i'c'>'"},
        {"<p>\x01</p><p>a\x01</p>", "p'' p'a\x01'"},
        {"<pre>\n a\tb  \n\n<div><b>c</b></div><img>\n</pre>", "pre{text' a        b' text'' text'<b'c'>'}"},
    });
}

TEST(parser, builds_controls) {
    // A select without a type gets one from its size: select for 5, select-dropdown when there is
    // none. An unquoted value runs up to the blank, so size=5/ keeps its slash. An option left
    // open takes the next one as its child. The textarea and richtext content becomes the value
    // attribute, with markup and entities left undecoded.
    expect_bodies({
        {"<select size=5></select>", "text'<select[size=5][type=select]>'"},
        {"<select type=tree size=5/ />", "text'<select[type=tree][size=5/]>'"},
        {"<select><option>a</option><option>b<option>c</select>",
         "text'<select[type=select-dropdown]{option'a' option{text'b' option'c'}}>'"},
        {"<optgroup label=L><option>a</optgroup>", "optgroup[label=L]{caption'L' option'a'}"},
        {"<textarea>\n <b>&amp; </textarea>", "text'<textarea[type=textarea][value=<b>&amp;]>'"},
        {"<richtext><p>a</p></richtext><plaintext/>",
         "richtext[type=richtext][value=<p>a</p>] plaintext[type=plaintext]"},
        {"<button>a<input>", "text'<button{text'a'}><input>'"},
        {"<object><param name=a></object><widget>b</widget>", "text'<object{param[name=a]}>' widget{text'b'}"},
    });
}

TEST(parser, builds_tables) {
    // Rows and cells are implied where content needs them, and section tags leave no level of
    // their own. A caption takes a row to itself. A row shorter than the others is filled up:
    // after two columns, the row with just c gains an empty td.
    expect_bodies({
        {"<table>a</table>", "table{tr{td{text'a'}}}"},
        {"<table><tbody><tr.r><th>a<td></tr></tbody></table>b", "table{tr.r{th{text'a'} td{$unknown$''}}} text'b'"},
        {"<table><caption>c</caption><td>a<tr><td>b</table>",
         "table{tr{caption{text'c'}} tr{td{text'a'}} tr{td{text'b'}}}"},
        {"<table><td><table><td>a</table>b</table>", "table{tr{td{table{tr{td{text'a'}}} text'b'}}}"},
        {"<table><include src=missing><tr><td>a</td></tr></include></table>", "table{tr{td{text'a'}}}"},
        {"<table><colgroup><col width=150px><col></colgroup><tbody><tr><td>a<td>b</tr><tr><td>c<td>d</tbody></table>",
         "table{tr{td{text'a'} td{text'b'}} tr{td{text'c'} td{text'd'}}}"},
        {"<table><col><tr><col span=2><td>a</table>", "table{tr{td{text'a'}}}"},
        {"<table><thead><tr><th>h<th>i<tbody><tr><td>a<td>b<tr><td>c</table>",
         "table{tr{th{text'h'} th{text'i'}} tr{td{text'a'} td{text'b'}} tr{td{text'c'} td}}"},
        {"<table><caption>c</caption><colgroup><col></colgroup><thead><tr><th>h</thead><tfoot><tr><td>f<tbody>"
         "<tr><td>a</table>",
         "table{tr{caption{text'c'}} tr{th{text'h'}} tr{td{text'f'}} tr{td{text'a'}}}"},
        {"<table><frob>a</table>", "table{tr{td{text'a'}}}"},
    });
}

TEST(parser, takes_the_content_of_defined_tags_by_their_kind) {
    // The results are ignored because a repeated run in the same process finds both tags already
    // defined, with the same properties. Both models are inline_block, so both tags sit inside
    // text; the content kind alone decides whether they hold text or blocks.
    define_tag("chip", display_model::inline_block, dom::content_kind::text_flow, nullptr);
    define_tag("tray", display_model::inline_block, dom::content_kind::block, nullptr);
    expect_bodies(
        {{"<div><chip><b>a</chip>b</div><tray><p>c</p></tray>", "div{text'<chip'<b'a'>'>b'} text'<tray{p'c'}>'"}});
}

TEST(parser, resolves_images_and_sheet_links_against_the_base) {
    // An empty base href is passed over. The last part of a base counts as a directory, so pics
    // stays in the result. A link is resolved only when its rel is stylesheet, in any case; the
    // href of rel=next stays b.
    expect_bodies({
        {"<img src=a.png>", "text'<img[src=http://host/dir/a.png]>'"},
        {"<base href=''><base href=http://other/pics><img src=a.png>", "text'<img[src=http://other/pics/a.png]>'"},
        {"<link rel=next href=b><link rel=StyleSheet href=b>",
         "link[rel=next][href=b]'' link[rel=StyleSheet][href=http://host/dir/b]''"},
    });
}

TEST(parser, switches_the_character_set_after_a_meta_tag) {
    // The same byte stands before and after the meta tag. Text already read keeps its first
    // decoding, and only what follows becomes U+041F.
    const auto document =
        parse("<p>\xCF</p><meta http-equiv=Content-Type content='text/html; Charset= windows-1251'><p>\xCF");
    EXPECT_NE(document->children.front()->text(), L"\u041F");
    EXPECT_EQ(document->children.back()->text(), L"\u041F");
}

TEST(parser, notes_the_line_of_a_script) {
    const auto document = parse("<!--\n--><meta a='\n'>\n<script>\n</script>");
    EXPECT_EQ(static_cast<dom::script_element&>(*document->children.back()).line, 4);
}

TEST(parser, bounds_the_depth_and_keeps_the_text) {
    // Recursive walks such as depth_of use stack for each level, so nesting must stop at the
    // limit. Tags beyond it may be dropped, but the text inside them must survive.
    for (const std::string opening :
         {"<div>", "<b>", "<table><td>", "<ul><li>", "<map>", "<div><include>", "<object><pre>"}) {
        std::string markup;
        for (int i = 0; i < 3000; ++i)
            markup += opening;
        const auto document = parse(markup + "deep");
        EXPECT_LE(depth_of(*document), dom::max_tree_depth) << opening;
        EXPECT_NE(test::outline_of(*document).find("deep"), std::string::npos) << opening;
    }
}

TEST(parser, pairs_end_tags_with_the_start_tags_that_were_too_deep) {
    // If the end tags of dropped divs closed real elements, the outer div would be closed early
    // and the last paragraph would land outside it.
    std::string markup = "<div#outer>";
    for (const char* tag : {"<div>", "</div>"}) {
        for (int i = 0; i < 1000; ++i)
            markup += tag;
    }
    const auto document = parse(markup + "<p#last></p></div>");
    EXPECT_EQ(document->find_by_id(L"last", false)->parent->id(), L"outer");
}

TEST(parser, keeps_the_tree_sound_for_any_soup_of_tags) {
    // The fixed seed yields the same 300 documents on each run, so a failure can be repeated from
    // the printed markup.
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        std::string markup;
        for (int i = 0; i < 60; ++i) {
            const std::string name(tag_name(tag(random() % static_cast<int>(tag::total))));
            const std::string pieces[] = {"<" + name + ">", "</" + name + ">", "<" + name + "/>", "<table>", "<td>",
                                          " a \n"};
            markup += pieces[random() % std::size(pieces)];
        }
        parse(markup)->visit([&](dom::element& element) {
            // Each child of a text block is marked by one placeholder character in its text, so 'a
            // <b'b'> c' has one of each.
            if (element.is_text_block()) {
                EXPECT_EQ(std::ranges::count(element.text(), dom::placeholder), element.child_count()) << markup;
            }
            // Child slots may be empty. A filled one must point back to its parent, and a table
            // may hold nothing but rows.
            for (const auto& child : element.children) {
                EXPECT_TRUE(!child || child->parent == &element) << markup;
                EXPECT_TRUE(!element.is_table() || child->content_kind() == dom::content_kind::row) << markup;
            }
            return false;
        });
    }
}

} // namespace
} // namespace html
