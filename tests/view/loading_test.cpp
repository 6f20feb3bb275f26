/*
 * Loads documents, sheets, pictures and included parts from bytes, files and made-up addresses,
 * and checks what the view shows, reports and asks for. `serve` sets what an address yields, and
 * the view records each request in `requested_urls` and its progress in `notices`. With
 * `holds_requests` set, answers wait until `release_requests`, which lets a test look at the state
 * in between or change the document first. Two tests check content types and the joining of
 * addresses without a page, and the last two measure the memory that decoded and scaled pictures
 * take from a budget.
 */
#include "gfx/codecs/codecs.h"
#include "support/page.h"
#include "support/spy.h"
#include "view/element_search.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace std::string_view_literals;
using dom::element_state;
using test::outline_of;
using test::page;
using testing::ElementsAre;
using testing::HasSubstr;
using view::data_kind;

constexpr css::color red = css::rgb(255, 0, 0);

// Encodes a real picture, so that tests go through the decoder too. The string can hold zero bytes
// and must be passed on with its length.
std::string red_png(gfx::size size) {
    const auto pixels = tool::make_handle<gfx::dib_bitmap>(size);
    pixels->fill_all(red);
    return std::string(tool::as_text(gfx::encode_image(*pixels, gfx::image_type::png)));
}

// A null requester means that no element waits for the data. Callers often use the handle only
// within one statement, so a view that holds the request for longer needs a handle of its own.
tool::handle<view::data_request> request_for(dom::element* requester, const char* url, data_kind kind) {
    const auto request = tool::make_handle<view::data_request>(url, kind);
    request->requesting_element = requester;
    return request;
}

// Owns a file on disk for as long as it lives. The name is fixed, so only one may exist at a time.
class temporary_file {
public:
    // The path is set by its initializer before this body runs. The stream is a temporary, so the
    // content is written out and the file closed by the end of the statement, before anyone reads
    // it.
    explicit temporary_file(std::string_view content) { std::ofstream(path_, std::ios::binary) << content; }
    ~temporary_file() { std::filesystem::remove(path_); }
    std::string path() const { return path_.generic_string(); }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / "pelorid loading test.htm";
};

TEST(loading, reads_one_text_in_every_form) {
    // The `sv` suffix keeps the length of each literal; as plain C strings, those with zero bytes
    // would end at the first one. The last form has no byte order mark and names its encoding in
    // the markup.
    for (const std::string_view bytes : {
             "\xEF\xBB\xBF<p>\xD0\x9F\xD1\x80\xD0\xB8"sv,
             "\xFF\xFE<\0p\0>\0\x1F\x04\x40\x04\x38\x04"sv,
             "\xFE\xFF\0<\0p\0>\x04\x1F\x04\x40\x04\x38"sv,
             "<meta http-equiv=content-type content='text/html; charset=windows-1251'><p>\xCF\xF0\xE8"sv,
         })
        EXPECT_EQ(page(bytes)["p"].text(), L"\u041F\u0440\u0438");
}

TEST(loading, shows_an_error_page_or_the_blank_document_when_there_is_nothing) {
    page p;
    // Loading nothing still counts as success, because the error page is shown. The address must
    // be escaped in it: its "b" in angle brackets has to come out as text and not as an element.
    EXPECT_TRUE(p.load("", "res:<b>.htm"));
    EXPECT_EQ(p.text_of("body"), "Error: cannot open res:<b>.htm");
    EXPECT_EQ(p.style_of("body").color, red);

    // Markup that yields no content fails, but leaves a blank document laid out at the full size
    // of the view, not an empty pointer.
    EXPECT_FALSE(p.load("<!-- nothing -->"));
    EXPECT_EQ(p.document().location.text, "resource://blank");
    EXPECT_EQ(p.document().size, page::default_size);
}

TEST(loading, reads_files_and_keeps_the_document_when_one_is_missing) {
    const temporary_file file("<p>from disk</p>");
    page p;
    ASSERT_TRUE(p.view().load_file(file.path()));
    EXPECT_EQ(p.document().location.text, ("file://" + file.path()).c_str());
    // Neither a missing file nor an unknown scheme touches the document that is shown; its text is
    // checked after both.
    EXPECT_FALSE(p.view().load_url_request("file:///C:/no/such.htm"));
    EXPECT_FALSE(p.view().load_url_request("other:thing"));
    EXPECT_EQ(p.text_of("p"), "from disk");

    p.load("<include src='" + file.path() + "'/>");
    EXPECT_EQ(p.text_of("p"), "from disk");

    const auto missing = request_for(nullptr, "C:/no-such.png", data_kind::image);
    EXPECT_FALSE(p.view().request_data(*missing, false));
    // For a file, the status holds the Windows error code and not an HTTP one.
    EXPECT_EQ(missing->status, ERROR_FILE_NOT_FOUND);

    // Names of one character, which the system has read past.
    p.load("<body><include src='file://='>one</include><include src='file:///C#:/x'>two</include></body>");
    // Neither name can be opened, so each include shows its own content.
    EXPECT_EQ(p.text_of("body"), "one\r\ntwo");
}

TEST(loading, lets_go_of_the_previous_document) {
    page p("", "<div tabindex=0>a</div>");
    // The handles keep the element and its spy alive after the load, so that both can still be
    // asked; a plain reference would dangle by then.
    const tool::handle<dom::element> old = &p["div"];
    const tool::handle<test::spy> spy = &test::spy::on(*old);
    p.focus("div");
    p.view().start_element_timer(*old, 10, 1);

    p.load("<p>b</p>");
    EXPECT_EQ(spy->detach_count, 1);
    EXPECT_EQ(old->view(), nullptr);
    EXPECT_EQ(p.view().focus_element(), nullptr);
    EXPECT_EQ(p.view().timer_count(), 0);
}

TEST(loading, waits_for_sheets_from_a_server_and_keeps_their_order) {
    page p;
    p.serve("http://host/a.css", "p { color: red; width: 10px; }");
    p.load("<link rel=stylesheet href=http://host/a.css><style>p { width: 20px; }</style><p>a");
    // The sheet is in before "parsed" is reported, so nobody is told of a document that still
    // lacks its rules.
    EXPECT_THAT(p.view().notices, ElementsAre("loaded http://host/a.css", "complete", "parsed", "complete"));
    EXPECT_EQ(p.style_of("p").color, red);
    // The linked sheet arrives after the style element was read, yet keeps its earlier place in
    // the cascade: the 20 of the style element wins over its 10, while its color stands, as
    // nothing later sets one.
    EXPECT_EQ(p["p"].size.width, 20);
    EXPECT_FALSE(p.document().has_state(element_state::busy | element_state::incomplete));
}

TEST(loading, completes_once_when_the_last_request_is_in_whoever_made_it) {
    page p;
    p.serve("http://host/a.png", red_png({8, 6}));
    p.view().holds_requests = true;
    p.load_body("div { height: 20px; background: url(http://host/a.png) no-repeat; }", "<div></div><p>a</p>");
    p.view().request_and_deliver(*request_for(&p["p"], "http://host/missing.js", data_kind::script));
    // The script that the test asks for on behalf of the paragraph counts as much as the
    // background that the page asked for itself.
    EXPECT_EQ(p.document().pending_requests, 2);
    EXPECT_TRUE(p.paint().bounds_of(red).empty());

    p.view().release_requests();
    // The edges are inclusive: a picture of 8 x 6 pixels ends at (7, 5).
    EXPECT_EQ(p.paint().bounds_of(red), gfx::rect(0, 0, 7, 5));
    // The missing script is reported and counted down like an arrival, so a failure does not keep
    // the document waiting. "complete" comes once, after both.
    EXPECT_THAT(p.view().notices,
                ElementsAre("parsed", "loaded http://host/a.png", "loaded http://host/missing.js", "complete"));
}

TEST(loading, lays_out_again_each_element_that_shows_a_picture_of_those_that_arrive_together) {
    // Three pictures arrive in one drain, beside a block whose background is another. The pictures that show them are
    // laid out again at their size; the one shown twice fits both.
    page p;
    // Each picture gets a size of its own, 4 x 3, 5 x 4 and 6 x 5, so that a mix-up would show.
    for (int n = 0; n < 3; ++n)
        p.serve("http://host/" + std::to_string(n) + ".png", red_png({4 + n, 3 + n}));
    p.view().holds_requests = true;
    p.load_body("img { display: inline-block } b { display: block; min-height: 1px; }"
                "b { background: url(http://host/2.png) no-repeat; }",
                "<div><img src='http://host/0.png'><img src='http://host/1.png'></div><b></b>"
                "<p><img src='http://host/0.png'></p>");
    p.view().release_requests();
    // Called for its effect and not for the picture: the sizes are read only after a paint.
    static_cast<void>(p.paint());
    std::vector<gfx::size> pictures;
    for (const auto& element : view::select_elements(&p.document(), L"img"))
        pictures.push_back(element->size);
    // The first and the last are the same picture in two places; laying out just one of its
    // elements would leave the other at its old size.
    EXPECT_THAT(pictures, ElementsAre(gfx::size{4, 3}, gfx::size{5, 4}, gfx::size{4, 3}));
    EXPECT_EQ(p.document().pending_requests, 0);
}

TEST(loading, asks_for_an_image_once) {
    page p("<p>a</p>");
    p.serve("a.png", red_png({2, 3}));
    const dom::image_ref image = p.document().image_ref_for("a.png");
    // "../site/a.png" seen from C:/site/ is C:/site/a.png again, so both names must share one
    // entry.
    EXPECT_EQ(p.document().image_ref_for("../site/a.png"), image);
    EXPECT_EQ(dom::image_of(image)->size(), (gfx::size{2, 3}));
    EXPECT_NE(dom::image_of(p.document().image_ref_for("theme:button-normal")), nullptr);
    EXPECT_NE(dom::image_of(p.document().image_ref_for("stock:arrow-up")), nullptr);
    // The theme and stock pictures come from within and must not appear among the requests.
    EXPECT_THAT(p.view().requested_urls, ElementsAre("file://C:/site/a.png"));
}

TEST(loading, gives_arrived_markup_to_its_element_or_to_the_view) {
    page p("", "<div#a>old</div><div#b>old</div>");
    p.serve("http://host/part.htm", "<body><p>new</p></body>");
    // The paragraph takes the place of the old text in #a; the body element around it is not
    // carried over.
    p.view().request_and_deliver(*request_for(&p["#a"], "http://host/part.htm", data_kind::html));
    p.view().request_and_deliver(*request_for(&p["#b"], "http://host/missing.htm", data_kind::html));
    EXPECT_EQ(p.text_of("#a"), "new");
    EXPECT_FALSE(p["#a"].has_state(element_state::busy | element_state::incomplete));
    // Masking with both flags shows two things at once: #b is no longer busy, but stays marked as
    // incomplete because its part never came.
    EXPECT_EQ(p["#b"].state & (element_state::busy | element_state::incomplete), element_state::incomplete);

    // Unlike a missing file, a missing page from a server replaces the document with an error
    // page, though the call still returns false.
    EXPECT_FALSE(p.view().load_url_request("http://host/missing.htm"));
    EXPECT_EQ(p.text_of("body"), "Error: cannot open http://host/missing.htm");
}

TEST(loading, drops_what_arrives_for_something_that_is_gone) {
    page p("", "<div>a</div><p>stays</p>");
    p.serve("http://host/part.htm", "<body>intruder</body>");
    p.serve("http://host/a.css", "p { color: red; }");
    p.view().holds_requests = true;
    p.view().request_and_deliver(*request_for(&p["div"], "http://host/part.htm", data_kind::html));
    p.view().request_and_deliver(*request_for(nullptr, "http://host/a.css", data_kind::style_sheet));
    // Both answers are still held back when the document changes. The first has lost its element
    // and the second, without one, was meant for the old document; neither may change the new
    // page.
    p.load("<p>next</p>");

    p.view().release_requests();
    EXPECT_EQ(p.text_of("p"), "next");
    EXPECT_NE(p.style_of("p").color, red);
    EXPECT_FALSE(p.view().has_queued_requests());
}

TEST(loading, forwards_an_arrival_to_another_view) {
    page from("<p>from</p>"), to("<p>to</p>");
    const auto request = request_for(nullptr, "res:next.htm", data_kind::html);
    // The data is filled in by hand, so nothing has to be fetched. The arrival is handed to
    // `from`, but only `to` may change.
    request->data.append(tool::as_bytes("<p>next</p>"));
    request->forward_view = &to.view();
    EXPECT_TRUE(from.view().data_arrived(*request));
    EXPECT_EQ(from.text_of("p"), "from");
    EXPECT_EQ(to.text_of("p"), "next");
}

TEST(loading, never_gives_a_local_file_to_what_a_server_sent) {
    page p;
    // The local file is served on purpose: if the rule failed, the include would find it and show
    // "secret" in place of "denied".
    p.serve("file:///C:/secret.htm", "<p>secret</p>");
    p.serve("http://host/part.htm", "<include src='file:///C:/secret.htm'>denied</include>");
    p.serve("http://host/a.css",
            "@import url(file:///C:/secret.css); p { background-image: url(file:///C:/secret.png); }");

    // Tries the ways in which a page from a server can name something local: an include, a picture
    // on a share, sheets by resource address or bare path, and a link. The refusal must come
    // before the host is asked, so the list of requests stays empty.
    p.load("<body><include src='file:///C:/secret.htm'>denied</include><img src='file:////server/share/a.png'>"
           "<link rel=stylesheet href='res://C:/any.dll/a.css'><link rel=stylesheet href='mui:////server/a.dll/a.css'>"
           "<link rel=stylesheet href='C:/secret.css'><a href='file:///C:/secret.htm'></a></body>",
           "http://host/page.htm");
    p.paint();
    dom::behavior_event click(&p["a"], &p["a"], behavior::event_code::hyperlink_click);
    EXPECT_FALSE(p.view().send_behavior_event(click));
    EXPECT_THAT(p.text_of("body"), HasSubstr("denied"));
    EXPECT_THAT(p.view().requested_urls, testing::IsEmpty());

    const auto from_host = request_for(&p["body"], "file:///C:/secret.htm", data_kind::element_data);
    // The same address passes when the host itself asks, even though the element belongs to a page
    // from a server.
    from_host->by_host = true;
    EXPECT_TRUE(p.view().request_data(*from_host, false));

    // Cleared so that the list below holds only what the next page asks for.
    p.view().requested_urls.clear();
    // This page is local, but its sheet and its part come from a server. What counts is where the
    // text that names an address came from, not the page that it ends up in, so the three local
    // addresses in them are not asked for.
    p.load("<link rel=stylesheet href=http://host/a.css><body><include src=http://host/part.htm /></body>");
    EXPECT_THAT(p.view().requested_urls, ElementsAre("http://host/a.css", "http://host/part.htm"));
}

TEST(includes, stand_in_place_of_their_own_content) {
    page p;
    p.serve("part.htm", "\xEF\xBB\xBF<p>part</p>");
    // When the part is found, everything inside the include is dropped, the nested include with
    // it, whose end tag must not close the outer one. When it is missing, the own content stays.
    // The part starts with a byte order mark, which must not turn into text.
    p.load_body(
        "", "<include src=part.htm><include>no</include>no</include><include src=missing.htm><p>own</p></include>end");
    EXPECT_EQ(outline_of(p["body"]), "body{p'part' p'own' text'end'}");
}

TEST(includes, end_in_a_message_when_they_go_round_or_too_deep) {
    page p;
    p.serve("<b>.htm", "<include src='<b>.htm'/>");
    // The part includes itself, so its second use ends in the message, with the angle brackets of
    // its name shown as text.
    p.load_body("", "<include src='<b>.htm'/>");
    EXPECT_EQ(p.text_of("p"), "ERROR: cyclic INCLUDE of url file://C:/site/<b>.htm");

    // This chain does not repeat, so only its depth can end it: parts 0 to 31 are taken in, and 32
    // yields the message, which is the same as for a real cycle.
    for (int i = 0; i < 40; ++i)
        p.serve(std::to_string(i), "<include src='" + std::to_string(i + 1) + "'/>");
    p.load_body("", "<include src='0'/>");
    EXPECT_EQ(p.text_of("p"), "ERROR: cyclic INCLUDE of url file://C:/site/32");
}

TEST(data_request, accepts_the_content_types_of_its_kind) {
    // An empty type is accepted for a picture, while a wrong one is refused. `element_data` takes
    // the zip type that a script may not have.
    const struct {
        data_kind kind;
        const char* type;
        bool accepted;
    } cases[] = {
        {data_kind::image, "image/png", true},
        {data_kind::image, "text/plain", false},
        {data_kind::image, "", true},
        {data_kind::script, "application/x-javascript", true},
        {data_kind::script, "application/zip", false},
        {data_kind::element_data, "application/zip", true},
    };
    for (const auto& [kind, type, accepted] : cases)
        EXPECT_EQ(request_for(nullptr, "", kind)->accepts_content_type(type), accepted) << type;
}

TEST(data_request, joins_a_url_with_its_base_as_the_engine_composes_urls) {
    const struct {
        const char* base;
        const char* relative;
        const char* joined;
    } cases[] = {
        {"file://C:/t/a.htm", "rel.css", "file://C:/t/rel.css"},
        {"file:///C:/t/a.htm", "sub/b.png", "file://C:/t/sub/b.png"},
        {"file://C:/t/a.htm", "/root.css", "file://C:/root.css"},
        {"file://C:/t/a.htm", "D:\\other\\x.css", "file://D:/other/x.css"},
        {"file://C:/t/a.htm", "file:///D:/x.css", "file://D:/x.css"},
        {"file://C:/t/a.htm", "host://img.png", "host://img.png"},
        {"file://C:/t/a.htm", "http://h", "http://h"},
        {"http://h/a/b.htm", "c.png", "http://h/a/c.png"},
        {"http://h:8080/a/b.htm", "../c.png?x=1", "http://h:8080/c.png?x=1"},
        {"http://h/a/b.htm", "//cdn/x.png", "http://cdn/x.png"},
        {"host://dir/a.htm", "img.png", "host://dir/img.png"},
        {"host://s.css", "a.png", "host://s.css/a.png"},
        {"http://h", "a.png", "http://h/a.png"},
        {"abc://h:99", "a.png", "abc://h/a.png"},
        {"\\\\server\\share\\a.htm", "b.png", "file://server/share/b.png"},
    };
    for (const auto& [base, relative, joined] : cases)
        EXPECT_EQ(net::combine_url(base, relative), joined) << base << " + " << relative;
}

} // namespace

TEST(images, shown_at_another_size_take_their_scaled_pixels_from_the_budget) {
    // An opaque picture and one with alpha, each of 16 x 16: scaled to 200 x 160, either takes far more bytes than
    // the picture that was decoded.
    const auto alpha_png = [] {
        const auto pixels = tool::make_handle<gfx::argb_bitmap>(gfx::size{16, 16});
        pixels->fill_all(red);
        // Makes every pixel partly transparent, so that the file has to keep its alpha and decodes
        // to four bytes a pixel.
        pixels->set_alpha_rect(pixels->bounds(), 200);
        return std::string(tool::as_text(gfx::encode_image(*pixels, gfx::image_type::png)));
    };
    for (const auto& [png, pixel_bytes] : {std::pair{red_png({16, 16}), 3}, {alpha_png(), 4}}) {
        // 768 bytes for the opaque picture and 1024 for the one with alpha.
        const std::int64_t decoded = 16 * 16 * pixel_bytes;
        page p;
        constexpr std::int64_t room = 1 << 20;
        p.view().image_pixels = tool::make_handle<gfx::pixel_budget>(room);
        p.serve("a.png", png);
        const std::string markup = "<body style='margin:0'><img src=a.png style='width:200px; height:160px'></body>";
        p.load(markup);
        // Takes the color in the middle of the box as the one to look for, because the picture
        // with alpha blends with the page and is not pure red on the screen.
        const gfx::rect shown = p.paint().bounds_of(p.pixel({100, 80}));
        EXPECT_EQ(shown, gfx::rect(0, 0, 199, 159)) << pixel_bytes;
        // The scaled copy costs at least 200 * 160 * 3 = 96,000 bytes on top of the decoded
        // picture. It is a lower bound, since a copy with alpha may take more.
        EXPECT_LE(p.view().image_pixels->left(), room - decoded - 200 * 160 * 3) << pixel_bytes;

        // Past the budget, the picture is scaled as it is drawn, and nothing more is kept.
        p.view().image_pixels = tool::make_handle<gfx::pixel_budget>(decoded + 200);
        // The opaque picture now has 768 + 200 = 968 bytes to draw on: enough to decode it, far
        // too little for the scaled copy. The exact 200 left over shows that the failed attempt
        // took nothing, and the same bounds show that the picture still fills its box.
        p.load(markup);
        EXPECT_EQ(p.paint().bounds_of(p.pixel({100, 80})), shown) << pixel_bytes;
        EXPECT_EQ(p.view().image_pixels->left(), 200) << pixel_bytes;
        p.load("<p>nothing</p>");
        EXPECT_EQ(p.view().image_pixels->left(), decoded + 200) << pixel_bytes;
    }
}

TEST(images, of_one_view_share_a_budget_of_pixels_that_their_documents_give_back) {
    // Each picture of 16 x 16 takes 768 bytes; the view has room for two.
    page p;
    // Two pictures take 1536 of the 1600 bytes, and the 64 left cannot hold a third.
    p.view().image_pixels = tool::make_handle<gfx::pixel_budget>(1600);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        p.serve(name, red_png({16, 16}));
    const std::string markup = "<body style='margin:0'><img#a src=a.png><img#b src=b.png><img#c src=c.png>"
                               "<p style='background-image:url(d.png)'>x</p></body>";
    p.load(markup);
    // A picture that found no room still has an entry, but there is no image behind it.
    const auto shown = [&](const char* url) { return dom::image_of(p.document().image_ref_for(url)) != nullptr; };
    EXPECT_TRUE(shown("a.png"));
    EXPECT_TRUE(shown("b.png"));
    EXPECT_FALSE(shown("c.png"));
    // A background draws on the same budget as the img elements.
    EXPECT_FALSE(shown("d.png"));
    EXPECT_EQ(p.view().image_pixels->left(), 1600 - 2 * 768);

    // A new document lets the old one's pictures go, and their pixels with them.
    p.load("<p>nothing</p>");
    EXPECT_EQ(p.view().image_pixels->left(), 1600);
    p.load(markup);
    // The second load ends exactly as the first did: had the old pictures kept their bytes, even
    // #a would not fit, and had more been given back than was taken, #c would.
    EXPECT_FALSE(shown("c.png"));
    EXPECT_EQ(p.view().image_pixels->left(), 1600 - 2 * 768);
}
