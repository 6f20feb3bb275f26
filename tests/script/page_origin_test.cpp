#include "script/script_runs.h"
#include "support/page.h"
#include "view/actor.h"
#include "view/origin.h"

#include <gtest/gtest.h>

namespace {

using test::page;

constexpr std::string_view served_url = "http://pages.example/frame.htm";

/// A page with a frame, and a script in each document that writes what an expression gives into its attribute r.
struct framed : page {
    /// With `served_outside`, the outer page comes from the server and the frame shows a local one.
    framed(std::string_view outer_script, std::string_view inner_script, bool served_outside = false) {
        css::install_script_runner();
        const std::string inner_url = served_outside ? "res:inner.htm" : std::string(served_url);
        serve(inner_url, "<html id=ih><style>#in { height: 20px; active-on!: self.r = " + std::string(inner_script) +
                             "; }</style><body id=ib style='margin:0'><div id=in class=x></div><p class=x>inner</p>");
        load("<html id=oh><style>frame { display: block; height: 100px } #out { height: 20px; active-on!: self.r = " +
                 std::string(outer_script) +
                 "; }</style><body id=ob style='margin:0' class=x><div id=out class=x></div><frame id=f src='" +
                 inner_url + "'></frame>",
             served_outside ? served_url : default_url);
        flush();
    }

    std::string outcome(std::string_view selector) {
        click(selector);
        return (*this)[selector].attributes.get_narrow(html::attribute_atom("r")).c_str();
    }
};

/// The walks of a script stop where they would pass into a document of another origin, in either direction and
/// whichever document is served, as they stop at the end of a tree.
TEST(page_origin, bounds_every_walk_of_a_script_to_its_own_documents) {
    const struct {
        const char* inner;
        const char* expected;
    } inner_cases[] = {
        {"self.parent().parent().id", "ih"},
        {"self.parent().parent().parent() ? 1 # 2", "2"},
        {"self.parent().parent().next() ? 1 # 2", "2"},
        {"self.parent().parent().prev() ? 1 # 2", "2"},
        {"$1(<\"<<<<\">) ? 1 # 2", "2"},
        {"$1(<\"<#out\">) ? 1 # 2", "2"},
        {"$1c(<\"<<<p\">) ? 1 # 2", "2"},
        {"$1p(frame) ? 1 # 2", "2"},
        {"$1p(html).id", "ih"},
        {"(n = 0, $p(*) -> @(e) n = n + 1, n)", "2"},
        {"(n = 0, $(.x) -> @(e) n = n + 1, n)", "2"},
        {"$1(#ob p) ? 1 # 2", "2"},
        {"$1(frame p) ? 1 # 2", "2"},
    };
    const struct {
        const char* outer;
        const char* expected;
    } outer_cases[] = {
        {"$1(#f).child(1) ? 1 # 2", "2"}, {"$1(#f).children()", "0"}, {"(n = 0, $(.x) -> @(e) n = n + 1, n)", "2"},
        {"$1(#in) ? 1 # 2", "2"},         {"self.next().id", "f"},
    };
    for (const bool served_outside : {false, true}) {
        for (const auto& [inner, expected] : inner_cases) {
            framed shown("1", inner, served_outside);
            EXPECT_EQ(shown.outcome("#f #in"), expected) << inner << (served_outside ? " in a served page" : "");
        }
        for (const auto& [outer, expected] : outer_cases) {
            framed shown(outer, "1", served_outside);
            EXPECT_EQ(shown.outcome("#out"), expected) << outer << (served_outside ? " in a served page" : "");
        }
    }
}

/// Within one origin, a script still walks from a page into its frames and out of them.
TEST(page_origin, lets_a_script_walk_between_documents_of_its_origin) {
    page local;
    css::install_script_runner();
    local.serve("inner.htm", "<html id=ih><style>#in { height: 20px; active-on!: self.r = "
                             "self.parent().parent().parent().id + $1p(frame).id; }</style>"
                             "<body style='margin:0'><div id=in></div>");
    local.load("<style>frame { display: block; height: 100px } #out { height: 20px; active-on!: self.r = "
               "$1(#f).child(1).id + $1(#f).children(); }</style><body style='margin:0'><div id=out></div>"
               "<frame id=f src=inner.htm></frame>");
    local.click("#out");
    local.click("#f #in");
    EXPECT_EQ(local["#out"].attributes.get_narrow(html::attribute_atom("r")), "ih1");
    EXPECT_EQ(local["#f #in"].attributes.get_narrow(html::attribute_atom("r")), "ff");
}

/// An element dragged out of a page in a frame lands in no list of a page of another origin, in either direction; in
/// a page of its own origin it does.
TEST(page_origin, drops_no_element_into_a_page_of_another_origin) {
    const struct {
        const char *inner_url, *outer_url;
        int landed;
    } cases[] = {
        {"inner.htm", page::default_url.data(), 1},
        {served_url.data(), page::default_url.data(), 0},
        {"res:inner.htm", served_url.data(), 0},
    };
    for (const auto& [inner_url, outer_url, landed] : cases) {
        page shown;
        css::install_script_runner();
        shown.serve(inner_url, std::string("<style>p { margin: 0; height: 20px; draggable: copy-move }</style>"
                                           "<body style='margin:0'><p id=item>1</p>"));
        shown.load("<style>body { flow: horizontal; margin: 0 } frame, #away { width: 100px; height: 200px; "
                   "margin: 0 100px 0 0; padding: 0; border: none; } #away { accept-drop: selector(p) }</style>"
                   "<body><frame id=f src='" +
                       std::string(inner_url) + "'></frame><div id=away></div>",
                   outer_url);
        shown.flush();
        std::size_t next = 0;
        const std::vector<gfx::point> path{{50, 16}, {250, 8}};
        shown.view().next_drag_input = [&] {
            if (next < path.size())
                shown.move_mouse(path[next]);
            else if (next == path.size())
                shown.mouse_up(shown.view().last_mouse().point);
            return next++ <= path.size();
        };
        shown.mouse_down({50, 10});
        shown.move_mouse({50, 15});
        shown.view().next_drag_input = nullptr;
        shown.mouse_up({390, 290});
        EXPECT_EQ(shown["#away"].child_count(), landed) << inner_url << " in " << outer_url;
    }
}

/// Code from a served include in a local page sees and runs on the elements of that page, and of no other document:
/// neither the local frame that the page's own code sees, nor a frame of the include's server, which the page's code
/// does not. What such code writes into a style attribute keeps its origin. The same include from a local file sees
/// what the page's code sees.
TEST(page_origin, lets_code_from_another_origin_see_its_own_document_alone) {
    const struct {
        const char* script;
        const char* clicked;
        const char *served, *local;
    } cases[] = {
        {"self.parent().id", "#inc", "ob", "ob"},
        {"$1(#out) ? 1 # 2", "#inc", "1", "1"},
        {"$1(#f).child(1) ? 1 # 2", "#inc", "2", "1"},
        {"$1(#g).child(1) ? 1 # 2", "#inc", "2", "2"},
        {"($1(#out).style = \"height: 20px; active-on!: self.r = $1(#f).child(1) ? 1 # 2;\", 0)", "#out", "2", "1"},
    };
    for (const bool served : {true, false}) {
        for (const auto& [script, clicked, from_server, from_file] : cases) {
            page shown;
            css::install_script_runner();
            const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
            shown.serve("inner.htm", "<html id=ih><body><div id=in></div>");
            shown.serve(served_url, "<html><body><div id=in></div>");
            shown.serve(include_url, "<div id=inc style='height: 20px; active-on!: self.r = " + std::string(script) +
                                         ";'></div><frame id=h src='file:///C:/site/inner.htm'></frame>");
            shown.load("<style>frame { display: block; height: 40px } #out { active-on!: self.r = $1(#h).child(1) ? 1 "
                       "# 2; }</style><body id=ob style='margin:0'>"
                       "<div id=out style='height: 20px'></div><frame id=f src=inner.htm></frame><frame id=g src='" +
                       std::string(served_url) + "'></frame><include src='" + include_url + "'></include>");
            shown.flush();
            if (std::string_view(clicked) != "#inc")
                shown.click("#inc");
            shown.flush();
            shown.click(clicked);
            EXPECT_EQ(shown[clicked].attributes.get_narrow(html::attribute_atom("r")).view(),
                      served ? from_server : from_file)
                << script << (served ? " served" : " local");
        }
    }
}

/// Markup that a served resource gave to be put into a local page after its load (a menu, a tooltip), or that served
/// code hands over while it runs, keeps the server's origin: its scripts see their own page alone, and it includes no
/// local file. Given without a source while no such code runs, it is the page's own.
TEST(page_origin, keeps_the_origin_of_markup_that_a_served_resource_gave_later) {
    enum class given { with_source, while_served_code_runs, by_the_page };
    for (const given way : {given::with_source, given::while_served_code_runs, given::by_the_page}) {
        const bool served = way != given::by_the_page;
        page shown;
        css::install_script_runner();
        shown.serve("inner.htm", "<html><body><div id=in></div>");
        shown.serve("part.htm", "<p id=part>part</p>");
        shown.load("<style>frame { display: block; height: 40px }</style><body style='margin:0'>"
                   "<div id=out></div><frame id=f src=inner.htm></frame>");
        shown.flush();
        std::optional<view::actor_scope> running;
        if (way == given::while_served_code_runs)
            running.emplace(view::actor(view::origin::of_url("http://pages.example/code.css"), &shown.document(),
                                        "http://pages.example/code.css"));
        ASSERT_TRUE(shown.view().set_element_html(
            shown["#out"],
            "<div id=made style='height: 20px; active-on!: self.r = $1(#f).child(1) ? 1 # 2;'></div>"
            "<include src='file:///C:/site/part.htm'></include>",
            view::html_placement::content, {}, way == given::with_source ? served_url : ""));
        running.reset();
        shown.flush();
        shown.click("#made");
        EXPECT_EQ(shown["#made"].attributes.get_narrow(html::attribute_atom("r")).view(), served ? "2" : "1") << served;
        EXPECT_EQ(shown.view().root_element()->find_by_id(L"part", false) != nullptr, !served) << served;
    }
}

TEST(page_origin, is_scheme_host_and_port_for_a_server_and_one_for_everything_local) {
    using view::origin;
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"http://a.example/x.htm", "http://a.example:80/y/z.htm?q", true},
        {"https://a.example/", "https://A.example:443/b", true},
        {"http://a.example/", "https://a.example/", false},
        {"http://a.example/", "http://b.example/", false},
        {"http://a.example/", "http://a.example:8080/", false},
        {"http://a.example/", "file:///C:/a.example/", false},
        {"http://a.example:21/", "ftp://a.example/", false},
        {"file:///C:/site/index.htm", "res:menu.htm", true},
        {"file:///C:/site/index.htm", "", true},
        {"C:\\site\\page.htm", "about:blank", true},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(origin::of_url(a) == origin::of_url(b), same) << a << " " << b;
    EXPECT_TRUE(origin::of_url("res:menu.htm").is_local());
    EXPECT_TRUE(origin::of_url("file://server/share/page.htm").is_local());
    // Every URL that names a host and a port is asked of that server, whatever its scheme.
    for (const char* served :
         {"https://a.example/", "ftp://a.example/x.htm", "svn://127.0.0.1:80/", "anything://127.0.0.1:8080/x.htm"})
        EXPECT_FALSE(origin::of_url(served).is_local()) << served;

    const origin served = origin::of_url("http://a.example/");
    const origin local = origin::of_url("file:///C:/x.htm");
    for (const auto what : {view::capability::files, view::capability::clipboard, view::capability::host_methods}) {
        EXPECT_TRUE(view::may_use(nullptr, what));
        EXPECT_TRUE(view::may_use(&local, what));
        EXPECT_FALSE(view::may_use(&served, what));
    }
}

/// An element that one server's include made and another's script wrote says what neither server's markup would, in
/// whichever order the two includes come; its maker's script still writes it as its own.
TEST(page_origin, makes_an_element_that_two_servers_wrote_of_neither) {
    const std::string one = "http://one.test/part.htm", two = "http://two.test/part.htm";
    const view::origin neither = view::origin::least(view::origin::of_url(one), view::origin::of_url(two));
    for (const bool made_by_one : {true, false}) {
        page shown;
        css::install_script_runner();
        shown.serve(made_by_one ? one : two, "<p id=made>made</p>");
        shown.serve(made_by_one ? two : one, "<div style='assigned!: $1(#made).title = \"x\";'></div>");
        shown.load("<body><include src='" + one + "'></include><include src='" + two + "'></include>");
        shown.flush();
        dom::element& made = shown["#made"];
        ASSERT_EQ(made.attributes.get_narrow(html::attr::title), "x") << made_by_one;
        EXPECT_EQ(view::markup_origin(made), neither) << made_by_one;
        EXPECT_EQ(view::maker_origin(made), view::origin::of_url(made_by_one ? one : two)) << made_by_one;
    }
}

} // namespace
