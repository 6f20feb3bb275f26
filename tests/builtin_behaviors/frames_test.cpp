#include "control_calls.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/element_search.h"

#include <gtest/gtest.h>

#include <map>

namespace test {
namespace {

using behavior::event_code;

/// A frame with a history, on the first of three pages. Each is long, and links to the next and to its own two ends.
struct browser : page {
    browser() {
        for (const std::string name : {"1", "2", "3"}) {
            serve(name + ".htm", "<body style='margin:0'><div id=top><h1>" + name +
                                     "</h1><a id=next href=" + char(name[0] + 1) +
                                     ".htm>next</a> <a id=down href=#end>down</a> "
                                     "<a id=up href=#top>up</a></div>"
                                     "<div style='height:900px'></div><p name=end>end</p>");
        }
        load_body("h1 { margin: 0 }", "<frame history src=1.htm content-style=extra.css>");
    }

    dom::element& frame() { return (*this)["frame"]; }
    dom::element& shown() { return (*this)["frame > html"]; }
    bool ask(const char* method) { return call(frame(), method)->to_bool(); }
};

TEST(frame, loads_its_source_and_keeps_it_at_its_own_size) {
    page site;
    site.serve("a.htm", "<style>p { color: red }</style><p>inside</p>");
    site.serve("extra.css", "p { color: blue }");
    site.load_body("", "<frame src=a.htm content-style=extra.css>");
    EXPECT_EQ(site.style_of("frame p").color, css::rgb(0, 0, 255));
    EXPECT_EQ(site.view().notices.back(), "complete");
    EXPECT_EQ(std::ranges::count(site.take_event_codes(), event_code::document_complete), 1);

    site.resize({200, 100});
    site.paint();
    EXPECT_EQ(site.box_of("frame > html"), gfx::rect(gfx::size{200, 100}));
}

/// The includes of a frame's document are had before it is parsed, and each stands where it would in a page of its own:
/// nested, in a table, in preformatted text (where a script's tag is no more than text), cyclic or missing, and none in
/// a script's text.
TEST(frame, places_its_includes_as_a_page_of_its_own_does) {
    const std::string markup = "<p id=a>a</p><include src=one.htm><p id=unused>no</p></include>"
                               "<script>var text = '<include src=row.htm>';</script>"
                               "<pre id=pre><include src=two.htm></include>"
                               "<script>var code = '<include src=code.htm></include>';</script></pre>"
                               "<table id=table><include src=row.htm></include></table>"
                               "<include src=missing.htm><p id=fallback>f</p></include>"
                               "<include src=self.htm></include><p id=z>z</p>";
    page site;
    site.serve("one.htm", "<p id=one>one</p><include src=two.htm></include>");
    site.serve("two.htm", "<b id=two>two</b>");
    site.serve("row.htm", "<tr><td id=cell>c</td></tr>");
    site.serve("code.htm", "<b id=code>code</b>");
    site.serve("self.htm", "<p id=self>self</p><include src=self.htm></include>");
    site.serve("frame.htm", markup);
    const auto ids_of = [&](const char* selector) {
        std::vector<std::string> ids;
        for (const tool::handle<dom::element>& found : site.all(selector))
            ids.push_back(found->attributes.get_narrow(html::attr::id).c_str());
        return ids;
    };
    site.load(markup);
    const std::vector<std::string> alone = ids_of("[id]");
    EXPECT_EQ(std::ranges::count(alone, "cell"), 1);
    EXPECT_EQ(std::ranges::count(alone, "code"), 1);
    site.load("<frame src=frame.htm>");
    EXPECT_EQ(ids_of("frame [id]"), alone);
}

/// A frame's document runs the scripts of its sheets and of its includes as a page of its own does: a script of the
/// document sees an element that an include brings, and an include's own sheet styles the document.
TEST(frame, runs_the_scripts_of_its_includes_as_a_page_of_its_own_does) {
    const std::string markup = "<style>#r { assigned!: self.seen = $1(#inc).v; }</style>"
                               "<p id=r>r</p><include src=inc.htm></include><p id=late>late</p>";
    for (const bool in_frame : {false, true}) {
        page site;
        site.serve("http://host.test/inc.htm",
                   "<style>#late { assigned!: self.by = $1(#r).seen; }</style><p id=inc v=yes>inc</p>");
        site.serve("http://host.test/a.htm", markup);
        if (in_frame)
            site.load("<frame src='http://host.test/a.htm'>");
        else
            site.load(markup, "http://host.test/a.htm");
        site.view().advance(10);
        const std::string inside = in_frame ? "frame " : "";
        EXPECT_EQ(site[inside + "#r"].attributes.get_narrow(html::attribute_atom("seen")), "yes") << in_frame;
        EXPECT_EQ(site[inside + "#late"].attributes.get_narrow(html::attribute_atom("by")), "yes") << in_frame;
    }
}

/// A frame's document that leaves while one of its includes is on its way asks for none of those that follow it, and
/// the late answer changes nothing in the frame.
TEST(frame, asks_for_no_more_includes_of_a_document_that_has_left) {
    page site;
    site.serve("http://host.test/a.htm", "<include src=one.htm></include><include src=two.htm></include>");
    site.serve("http://host.test/one.htm", "<p id=one>one</p>");
    site.serve("http://host.test/two.htm", "<p id=two>two</p>");
    site.serve("b.htm", "<p id=b>b</p>");
    site.view().holds_requests = true;
    site.load("<frame id=f src='http://host.test/a.htm'>");
    const auto asked = [&](const char* name) {
        return std::ranges::count(site.view().requested_urls, std::string("http://host.test/") + name);
    };
    site.view().release_requests();
    site.view().advance(10);
    ASSERT_EQ(asked("one.htm"), 1);
    EXPECT_EQ(site.find("#one"), nullptr);

    // Another document takes the frame at once, from a file.
    const auto next = tool::make_handle<view::data_request>("file://C:/site/b.htm", view::data_kind::html);
    next->requesting_element = &site["#f"];
    site.view().request_and_deliver(*next);
    ASSERT_EQ(site.text_of("frame #b"), "b");
    site.view().release_requests();
    site.view().advance(10);
    EXPECT_EQ(asked("two.htm"), 0);
    EXPECT_EQ(site.text_of("frame #b"), "b");
    EXPECT_EQ(site.find("#one"), nullptr);
}

/// A document that leaves its frame is let go by the view's records of the user's input: the focus, the focus to come
/// back to, the hover, the capture and the press keep nothing of it, whose every element holds its tree.
TEST(frame, the_view_keeps_nothing_of_a_document_that_leaves_it_for_the_focus_or_the_mouse) {
    const struct {
        const char* what;
        const char* held;
        std::function<void(page&)> act;
    } cases[] = {
        {"the focus on its document", "frame > html", [](page& site) { site.focus("frame > html"); }},
        {"the focus on an input", "frame #i", [](page& site) { site.focus("frame #i"); }},
        {"the focus of a window that was left", "frame #i",
         [](page& site) {
             site.focus("frame #i");
             site.view().set_window_focus(false);
         }},
        {"the mouse over its body", "frame body",
         [](page& site) {
             site.move_mouse({150, 150});
         }},
        {"the mouse pressed on its body", "frame body",
         [](page& site) {
             site.mouse_down({150, 150});
         }},
    };
    for (const auto& [what, held, act] : cases) {
        page site;
        site.serve("a.htm", "<body style='margin:0;height:200px'><input id=i style='width:50px'></body>");
        site.serve("b.htm", "<p id=b>b</p>");
        site.load_body("frame { display: block; width: 200px; height: 200px }", "<frame id=f src=a.htm>");
        act(site);
        const tool::handle<dom::element> old = &site[held];

        const auto next = tool::make_handle<view::data_request>("file://C:/site/b.htm", view::data_kind::html);
        next->requesting_element = &site["#f"];
        site.view().request_and_deliver(*next);
        site.flush();
        ASSERT_EQ(site.text_of("frame #b"), "b") << what;
        site.take_events(); // The fixture's log of events holds their elements.
        EXPECT_EQ(old->ref_count(), 1) << what;
        site.view().set_window_focus(true);
        site.mouse_up({150, 150});
        EXPECT_NE(site.view().focus_element(), old.get()) << what;
    }
}

TEST(frame, stays_empty_rather_than_nest_without_end) {
    page site;
    site.serve("index.htm", "<frame src=a.htm>");
    site.serve("a.htm", "<frame src=index.htm>");
    site.load("<frame src=a.htm>");
    EXPECT_EQ(site.all("frame").size(), 2);

    for (int i = 0; i < 40; ++i)
        site.serve(std::to_string(i) + ".htm", "<frame src=" + std::to_string(i + 1) + ".htm>");
    site.load("<frame src=0.htm>");
    site.paint();
    EXPECT_EQ(site.all("frame").size(), 33);
}

TEST(frame, the_outermost_one_follows_a_link_unless_that_names_a_target) {
    const struct {
        const char *link, *shown_in;
    } cases[] = {{"href=next.htm", "outer"},
                 {"href=next.htm target=\"it's\"", "other"},
                 {"href=next.htm target=missing", "outer"},
                 {"href=next.htm target=_top", nullptr},
                 {"href=#", nullptr}};
    for (const auto& [link, shown_in] : cases) {
        page site;
        site.serve("outer.htm", "<frame src=sub/inner.htm>");
        site.serve("sub/inner.htm", std::string("<p><a ") + link + ">go</a></p>");
        site.serve("sub/next.htm", "<h1>next</h1>");
        site.load("<frame id=outer src=outer.htm><frame id=other name=\"it's\">");
        site.click("a");
        const dom::element* const arrived = site.find("h1");
        EXPECT_EQ(arrived ? name_of(site["h1"].document()->parent) : "", shown_in ? shown_in : "") << link;
    }
}

TEST(frame, a_page_from_a_server_cannot_link_to_a_file) {
    page site;
    site.serve("http://host/a.htm", "<p><a href='file:///C:/site/private.htm'>go</a></p>");
    site.serve("private.htm", "<h1>private</h1>");
    site.load("<frame src=http://host/a.htm>");
    site.click("a");
    EXPECT_FALSE(site.find("h1"));
}

/// A page loads into the frames of its own origin, and into the one that shows it; a served page never into a local
/// page's frame, nor a local page into a served page's.
TEST(frame, loads_a_link_into_a_frame_of_another_origin_only_where_it_is_shown_itself) {
    const struct {
        const char *linking, *target, *owner;
        bool loads;
    } cases[] = {
        {"a.htm", "other", "index.htm", true},
        {"http://host/a.htm", "other", "index.htm", false},
        {"http://host/a.htm", "outer", "index.htm", true},
        {"res:a.htm", "other", "http://host/index.htm", false},
        {"http://host/a.htm", "other", "http://host/index.htm", true},
    };
    for (const auto& [linking, target, owner, loads] : cases) {
        page site;
        site.serve(linking, std::string("<p><a href=http://host/next.htm target=") + target + ">go</a></p>");
        site.serve("http://host/next.htm", "<h1>next</h1>");
        site.serve("b.htm", "<p>b</p>");
        site.serve("http://host/b.htm", "<p>b</p>");
        site.load(std::string("<frame id=outer name=outer src='") + linking + "'><frame id=other name=other src=" +
                      (std::string_view(owner).starts_with("http") ? "http://host/b.htm" : "b.htm") + ">",
                  std::string_view(owner).starts_with("http") ? owner : page::default_url);
        site.click("a");
        site.flush();
        EXPECT_EQ(site.find("#" + std::string(target) + " h1") != nullptr, loads) << linking << " " << target;
    }
}

/// A page three deep (the window's page, a page in its frame "outer", and the asking page in that page's frame "mid")
/// loads a link or a form's answer where its origin may: into a frame of a page of its origin, or one that shows a page
/// of it, or the window when it shows one. Anywhere else it goes into "mid", the frame that shows the asking page. A
/// link goes to the outermost frame that hears of it, which is one of a page of the link's own origin.
TEST(frame, loads_where_the_asking_page_may_and_else_into_the_frame_that_shows_it) {
    constexpr const char* local = "file:///C:/site/";
    constexpr const char* served = "http://host/";
    const struct {
        const char *window, *outer, *asking, *asks, *shown_in;
    } cases[] = {
        // Local pages among themselves: the outermost frame takes the link.
        {local, local, local, "<a href=http://host/next.htm>go</a>", "outer"},
        {local, local, local, "<form action=http://host/next.htm target=_top>", "none"},
        // A served page in a local frame of a local frame.
        {local, local, served, "<a href=http://host/next.htm>go</a>", "mid"},
        {local, local, served, "<a href=http://host/next.htm target=other>go</a>", "mid"},
        {local, local, served, "<form action=next.htm target=_top>", "mid"},
        {local, local, served, "<form action=next.htm target=_parent>", "mid"},
        {local, local, served, "<form action=next.htm target=other>", "mid"},
        {local, local, served, "<form action=next.htm target=outer>", "mid"},
        // A served page in a local frame: the outer frame shows a page of its origin, but the local page that holds
        // it hears nothing of the link, which its own origin's frame takes.
        {local, served, served, "<a href=http://host/next.htm>go</a>", "mid"},
        {local, served, served, "<form action=next.htm target=_parent>", "outer"},
        {local, served, served, "<form action=next.htm target=_top>", "mid"},
        // A local page in a served page's frame: the outer frame is the local page's own.
        {local, served, "res:", "<a href=http://host/next.htm>go</a>", "outer"},
        // A local page in a served frame, and a served page in the frame of another server's page. The served page's
        // frame hears nothing of a local page's link.
        {served, "res:", "res:", "<a href=http://host/next.htm>go</a>", "mid"},
        {served, "res:", "res:", "<a href=http://host/next.htm target=other>go</a>", "mid"},
        {served, "res:", "res:", "<form action=http://host/next.htm target=_top>", "mid"},
        {served, served, served, "<form action=next.htm target=_top>", "none"},
        {served, served, "http://other/", "<form action=next.htm target=_top>", "mid"},
        {served, served, "http://other/", "<a href=http://host/next.htm target=other>go</a>", "mid"},
    };
    for (const auto& [window, outer, asking, asks, shown_in] : cases) {
        page site;
        const std::string at = std::string(asking) + "a.htm";
        const bool is_form = std::string_view(asks).starts_with("<form");
        site.serve(at, is_form ? std::string(asks) + "<input type=submit id=go></form>"
                               : "<a id=go" + std::string(asks).substr(2));
        site.serve(std::string(outer) + "outer.htm", "<frame id=mid name=mid src='" + at + "'>");
        site.serve(std::string(window) + "b.htm", "<p>b</p>");
        for (const char* host : {local, served, "http://other/"})
            site.serve(std::string(host) + "next.htm", "<h1>next</h1>");
        site.load(std::string("<frame id=outer name=outer src='") + outer +
                      "outer.htm'><frame id=other name=other src=b.htm>",
                  std::string(window) + "index.htm");
        site.click("#go");
        site.flush();
        dom::element* const arrived = site.find("h1");
        EXPECT_EQ(arrived ? name_of(arrived->document()->parent) : "nowhere", shown_in)
            << window << " " << outer << " " << asking << " " << asks;
    }
}

/// A link or form that a server's include put into a local page loads only where that server's pages may: into a
/// frame that shows one of them. It replaces neither the window's local page nor a local frame's, with or without a
/// target.
TEST(frame, loads_a_served_include_s_link_only_where_its_server_may) {
    const struct {
        const char *asks, *shown_in;
    } cases[] = {
        {"<a id=go href=http://host/next.htm>go</a>", "nowhere"},
        {"<a id=go href=http://host/next.htm target=_top>go</a>", "nowhere"},
        {"<a id=go href=http://host/next.htm target=other>go</a>", "nowhere"},
        {"<form action=http://host/next.htm target=_top><input type=submit id=go></form>", "nowhere"},
        {"<form action=http://host/next.htm target=other><input type=submit id=go></form>", "nowhere"},
        {"<a id=go href=http://host/next.htm target=served>go</a>", "served"},
    };
    for (const auto& [asks, shown_in] : cases) {
        page site;
        site.serve("http://host/part.htm", asks);
        site.serve("http://host/next.htm", "<h1>next</h1>");
        site.serve("http://host/b.htm", "<p>b</p>");
        site.serve("b.htm", "<p>b</p>");
        site.load("<include src=http://host/part.htm></include><frame id=other name=other src=b.htm>"
                  "<frame id=served name=served src=http://host/b.htm>");
        ASSERT_TRUE(site.find("#go")) << asks;
        site.click("#go");
        site.flush();
        dom::element* const arrived = site.find("h1");
        EXPECT_EQ(arrived ? name_of(arrived->document()->parent) : "nowhere", shown_in) << asks;
        EXPECT_TRUE(site.find("#other")) << asks;
    }
}

/// A frame that a server's include put into a local page is a frame of that page: it shows its own source, as one of
/// the page's own markup would, and follows the links of the page that it shows. Its source names no local file.
TEST(frame, of_a_served_include_shows_its_own_source_and_follows_its_links) {
    const struct {
        const char* source;
        bool shows;
    } cases[] = {
        {"http://host/in.htm", true},
        {"in.htm", false},
        {"file:///C:/site/in.htm", false},
    };
    for (const auto& [source, shows] : cases) {
        page site;
        site.serve("http://host/part.htm", std::string("<frame id=g name=g src='") + source + "'></frame>");
        for (const char* host : {"http://host/", ""}) {
            site.serve(std::string(host) + "in.htm", "<p id=in><a id=go href=next.htm>go</a></p>");
            site.serve(std::string(host) + "next.htm", "<h1 id=next>next</h1>");
        }
        site.load("<p>local</p><include src=http://host/part.htm></include>");
        site.flush();
        ASSERT_TRUE(site.find("#g")) << source;
        EXPECT_EQ(site.find("#g #in") != nullptr, shows) << source;
        if (!shows)
            continue;
        site.click("#go");
        site.flush();
        dom::element* const arrived = site.find("h1");
        EXPECT_EQ(arrived ? name_of(arrived->document()->parent) : "nowhere", "g") << source;
    }
}

/// A local frame that shows nothing is the local page's: code of a server that writes its source, by a served sheet's
/// rule or by an include's script, loads nothing into it, even once the frame is moved and asks for its source again.
/// The local page's own code that writes it does, and a frame that showed a local page keeps it.
TEST(frame, of_a_local_page_shows_no_source_that_served_code_wrote) {
    const std::string write_own = "<style>#f { assigned!: self.src = \"http://host/in.htm\"; }</style>";
    const std::string write_other =
        "<style>#x { assigned!: $1(#f).src = \"http://host/in.htm\"; }</style><p id=x>x</p>";
    const struct {
        const char* what;
        std::string frame, served, local_sheet;
        const char* shown;
    } cases[] = {
        {"a served rule of the frame", "<frame id=f></frame>", write_own + "<p>x</p>", "", "nothing"},
        {"a served rule of the frame, which showed a page", "<frame id=f src=b.htm></frame>", write_own + "<p>x</p>",
         "", "b"},
        {"an include's script", "<frame id=f></frame>", write_other, "", "nothing"},
        {"the page's own rule", "<frame id=f></frame>", "<p>x</p>", write_own, "in"},
    };
    for (const auto& [what, frame, served, local_sheet, shown] : cases) {
        page site;
        site.serve("http://host/part.htm", served);
        site.serve("http://host/in.htm", "<p id=in>served</p>");
        site.serve("b.htm", "<p id=b>b</p>");
        site.load(local_sheet + "<include src=http://host/part.htm></include>" + frame);
        site.flush();
        const tool::handle<dom::element> written = site.find("#f");
        ASSERT_TRUE(written) << what;
        ASSERT_EQ(written->attributes.get_narrow(html::attr::src), "http://host/in.htm") << what;
        const tool::handle<dom::element> parent = written->parent;
        ASSERT_TRUE(dom::element::detach(written.get())) << what;
        ASSERT_TRUE(dom::element::insert_child(parent.get(), 0, written.get())) << what;
        site.flush();
        EXPECT_EQ(site.find("#f #in") ? "in" : site.find("#f #b") ? "b" : "nothing", std::string(shown)) << what;
    }
}

/// A click on a link of a page from a server in the frame of a local page, itself in the frame of the window's local
/// page, loads the next page into the frame that shows the served one; the outermost frame, which takes the link on
/// its way down, keeps its local page.
TEST(frame, loads_a_served_page_s_link_clicked_in_a_window_into_the_frame_that_shows_it) {
    http_server server;
    server.serve("/inner.htm", "text/html",
                 "<html><body style='margin:0'><a href=next.htm style='display:block; width:100px; height:30px'>go"
                 "</a></body></html>");
    server.serve("/next.htm", "text/html", "<html><body><h1>next</h1></body></html>");
    const scratch_folder files;
    const std::string mid = files
                                .write("mid.htm", "<html><body style='margin:0'><frame id=mid src='" +
                                                      server.url("/inner.htm") + "'></frame></body></html>")
                                .generic_string();
    live_window window;
    window.load_body("frame { width: 300px; height: 200px; margin: 0; padding: 0; border: none }",
                     "<frame id=outer src='file:///" + mid + "'></frame>");
    const auto find = [&](std::wstring_view selector) {
        return view::find_relative_element(window.view().root_element(), selector, false, true);
    };
    ASSERT_TRUE(pump_until([&] { return find(L"a") && !find(L"a")->size.empty(); }));
    window.settle();
    window.click({20, 10});
    ASSERT_TRUE(pump_until([&] { return find(L"h1") != nullptr; }));
    EXPECT_EQ(name_of(find(L"h1")->document()->parent), "mid");
    EXPECT_TRUE(find(L"#outer > html #mid"));
}

/// The lines of a request after its first, which names the path.
std::string header_lines(const std::string& request) {
    const std::size_t end = request.find("\r\n\r\n");
    return request.substr(request.find("\r\n"), end == std::string::npos ? std::string::npos : end);
}

/// An include in a served frame's document is asked for as one in the window's own document is, though the window goes
/// on meanwhile: the same header lines (none of the view's own), a body of any type, and no notice of its arrival.
TEST(frame, asks_for_its_includes_as_the_window_s_document_does) {
    http_server server;
    server.serve("/top.htm", "application/octet-stream", "<p id=top>top</p>");
    server.serve("/inner.htm", "application/octet-stream", "<p id=inner>inner</p>");
    server.serve("/frame.htm", "text/html", "<html><body><include src=/inner.htm>none</include></body></html>");
    live_window window;
    window.view().extra_request_headers = "X-Asked: by the view";
    std::vector<std::string> told;
    window.on_notice = [&](NMHDR& record) -> LRESULT {
        if (record.code == api::nc_data_loaded) {
            const std::wstring url = reinterpret_cast<api::data_loaded_notification&>(record).url;
            told.emplace_back(url.begin(), url.end());
        }
        return 0;
    };
    window.load_body("", "<include src='" + server.url("/top.htm") + "'>none</include><frame src='" +
                             server.url("/frame.htm") + "'></frame>");
    const auto find = [&](std::wstring_view selector) {
        return view::find_relative_element(window.view().root_element(), selector, false, true);
    };
    ASSERT_TRUE(pump_until([&] { return find(L"#inner") != nullptr; }));
    EXPECT_TRUE(find(L"#top"));

    std::map<std::string, std::string> asked;
    for (const std::string& request : server.requests())
        asked[request.substr(0, request.find(' ', 4))] = header_lines(request);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked["GET /inner.htm"], asked["GET /top.htm"]);
    EXPECT_EQ(asked["GET /top.htm"].find("X-Asked"), std::string::npos);
    EXPECT_NE(asked["GET /frame.htm"].find("X-Asked: by the view"), std::string::npos);
    EXPECT_EQ(told, std::vector{server.url("/frame.htm")});
}

/// A history gives a frame back what it showed before; a page's script has it do so only where that page may load.
TEST(history, brings_back_a_document_for_a_script_only_into_a_frame_that_its_page_may_load_into) {
    for (const bool from_server : {false, true}) {
        page site;
        site.serve("res:inside.htm", "<frame id=deep src=res:1.htm>");
        site.serve("res:1.htm", "<p>one</p>");
        site.serve("res:2.htm", "<h1>two</h1>");
        site.load("<frame id=h history src=res:inside.htm></frame><button id=back>back</button>"
                  "<style>#back { click!: $1(#h).goBack(); }</style>",
                  from_server ? "http://host/index.htm" : page::default_url);
        // The local page's frame shows another page of its own, which the history notes.
        const auto request = tool::make_handle<view::data_request>("res:2.htm", view::data_kind::html);
        request->requesting_element = &site["#deep"];
        site.view().request_and_deliver(*request);
        ASSERT_TRUE(site.find("h1"));
        site.click("#back");
        site.flush();
        EXPECT_EQ(site.find("h1") != nullptr, from_server) << from_server;
    }
}

/// Its sheet's scripts would run as the framed page's own, so a served page styles no local page.
TEST(frame, gives_its_content_style_to_a_page_of_its_own_origin_or_from_a_local_page) {
    const struct {
        const char *owner, *framed;
        bool styled;
    } cases[] = {
        {"http://host/index.htm", "res:a.htm", false},        {"http://other/index.htm", "http://host/a.htm", false},
        {"http://host/index.htm", "http://host/a.htm", true}, {"file:///C:/site/index.htm", "http://host/a.htm", true},
        {"file:///C:/site/index.htm", "a.htm", true},
    };
    for (const auto& [owner, framed, styled] : cases) {
        page site;
        site.serve(framed, "<p>inside</p>");
        site.serve("http://host/extra.css", "p { color: blue }");
        site.load(std::string("<frame src='") + framed + "' content-style=http://host/extra.css>", owner);
        site.flush();
        EXPECT_EQ(site.style_of("frame p").color == css::rgb(0, 0, 255), styled) << owner << " " << framed;
    }
}

TEST(history, brings_back_documents_with_their_scroll_position_and_focus) {
    browser site;
    site.click("#next");
    site.focus("#next");
    site.shown().scroll_to({0, 5});
    site.press(VK_RETURN);
    EXPECT_EQ(site.text_of("h1"), "3");
    EXPECT_FALSE(site.ask("canGoForward"));

    site.press(VK_LEFT, view::key_modifier::alt);
    EXPECT_EQ(site.text_of("h1"), "2");
    site.paint();
    EXPECT_EQ(site.shown().scroll_position(), (gfx::point{0, 5}));
    EXPECT_EQ(name_of(site.view().focus_element()), "next");

    EXPECT_TRUE(site.ask("goBack"));
    EXPECT_FALSE(site.ask("goBack"));
    EXPECT_TRUE(site.ask("goForward") && site.ask("goForward"));
    EXPECT_EQ(site.text_of("h1"), "3");
    EXPECT_FALSE(call(site.frame(), "goBack", {1}));
}

TEST(history, a_new_entry_ends_the_documents_that_lay_ahead) {
    for (const char* link : {"#next", "#down"}) {
        browser site;
        site.click("#next");
        const tool::handle<spy> watcher = &spy::on(site["h1"]);
        site.ask("goBack");

        site.click("#up");
        site.flush();
        EXPECT_TRUE(site.ask("canGoForward"));
        EXPECT_FALSE(site.ask("canGoBack"));
        EXPECT_EQ(watcher->detach_count, 0);

        site.click(link);
        site.flush();
        EXPECT_FALSE(site.ask("canGoForward")) << link;
        EXPECT_EQ(watcher->detach_count, 1) << link;
        EXPECT_TRUE(site.ask("goBack"));
        EXPECT_EQ(site.shown().scroll_position(), gfx::point());
    }
}

TEST(history, ends_its_documents_when_it_is_detached) {
    browser site;
    const tool::handle<spy> watcher = &spy::on(site["h1"]);
    site.click("#next");
    site.load("<p>other</p>");
    EXPECT_EQ(watcher->detach_count, 1);
}

TEST(history, counts_what_the_scripts_of_its_documents_stored_and_lets_them_go_for_room) {
    // Each page stores 32 KB into its heading, in a view that may hold 48 KB. The page that the frame leaves still
    // holds its text, so the next page's store finds room only once the history has let that page go.
    page site;
    site.view().documents = tool::make_handle<view::document_budget>(view::document_budget::default_documents,
                                                                     view::document_budget::default_bytes, 48 << 10);
    for (const std::string name : {"1", "2"}) {
        site.serve(name + ".htm", "<style>h1 { assigned!: s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, "
                                  "d(d, 14), self.a = s + \"" +
                                      name + "\"; }</style><h1>" + name + "</h1><a id=next href=2.htm>next</a>");
    }
    site.load_body("", "<frame history src=1.htm>");
    constexpr std::int64_t stored = 2 * ((1 << 14) + 1);
    EXPECT_EQ(site.view().documents->stored_bytes(), stored);

    site.click("#next");
    site.flush();
    EXPECT_EQ(site.text_of("h1"), "2");
    EXPECT_TRUE(site["h1"].attributes.contains(html::attribute_atom("a")));
    EXPECT_FALSE(call(site["frame"], "canGoBack")->to_bool());
    EXPECT_EQ(site.view().documents->stored_bytes(), stored);
}

constexpr std::string_view pane_sheet = "frameset { border-spacing: 10px } div { min-width: 20px; min-height: 20px }";

std::vector<int> extents_of(page& site, bool columns) {
    std::vector<int> extents;
    for (const gfx::size size : site.sizes_of("div"))
        extents.push_back(columns ? size.width : size.height);
    return extents;
}

TEST(frame_set, sizes_its_panes_and_moves_the_splitter_that_is_dragged) {
    const struct {
        std::string attributes;
        int panes;
        std::vector<int> before;
        int from, to;
        std::vector<int> after;
    } cases[] = {
        {"cols='30%,70%'", 2, {120, 280}, 125, 175, {170, 230}},
        {"cols='300, *'", 2, {300, 100}, 305, 255, {250, 150}},
        {"cols='100,*'", 2, {100, 300}, 105, 0, {20, 380}},
        {"cols='100,*' dir=rtl", 2, {100, 300}, 305, 255, {150, 250}},
        {"cols='*,50,50'", 3, {290, 50, 50}, 355, 325, {260, 50, 80}},
        {"rows='100,*'", 2, {100, 300}, 105, 145, {140, 260}},
    };
    for (const auto& [attributes, panes, before, from, to, after] : cases) {
        const bool columns = attributes.starts_with("cols");
        const auto point = [&](int along) { return columns ? gfx::point{along, 50} : gfx::point{50, along}; };
        page site(pane_sheet,
                  "<frameset " + attributes + "><div></div><div></div>" + (panes > 2 ? "<div></div>" : "") +
                      "</frameset>",
                  {410, 410});
        EXPECT_EQ(extents_of(site, columns), before) << attributes;
        site.drag({point(from), point(to)});
        EXPECT_EQ(extents_of(site, columns), after) << attributes;
    }
}

TEST(frame_set, leaves_only_its_largest_pane_flexible_once_it_has_shrunk) {
    page site(pane_sheet, "<frameset cols='25%,75%'><div></div><div></div></frameset>", {810, 100});
    for (const int width : {810, 410, 610}) {
        site.resize({width, 100});
        site.paint();
    }
    EXPECT_EQ(extents_of(site, true), (std::vector{100, 500}));
}

TEST(frame_set, ignores_a_splitter_whose_pane_is_gone) {
    page site(pane_sheet, "<frameset cols='100,*,50'><div></div><div></div><div id=last></div></frameset>", {410, 100});
    site.mouse_down({355, 50});
    site.view().delete_element(&site["#last"]);
    site.move_mouse({300, 50});
    EXPECT_EQ(extents_of(site, true), (std::vector{100, 300}));
}

} // namespace
} // namespace test
