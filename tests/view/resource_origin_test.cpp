#include "script/script_runs.h"
#include "support/page.h"
#include "view/actor.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using test::page;

constexpr std::string_view picture_url = "file:///C:/site/pic.png";
constexpr gfx::size picture_size{8, 12};
constexpr css::color picture_color = css::rgb(255, 0, 0);

/// Where the resources that give the markup come from: the server, or beside the page.
std::string base_of(bool served) {
    return served ? "http://pages.example/" : "";
}

/// A page whose own image shows the local picture first, so that the document has it already, and then markup of a
/// served or a local resource that names the same picture in another way.
struct naming_case {
    const char* name;
    /// Serves what the page needs, loads it and does what gives the markup.
    std::function<void(page&, bool served)> give;
    /// Whether the picture shows where the markup named it.
    std::function<bool(page&)> shows;
};

void load_with(page& shown, std::string_view head, std::string_view body) {
    css::install_script_runner();
    shown.serve(picture_url, test::plain_png(picture_size, picture_color));
    shown.load("<html><head>" + std::string(head) + "</head><body style='margin:0'><img id=own src=pic.png>" +
               std::string(body) + "</body></html>");
    shown.flush();
}

bool shows_picture(page& shown) {
    return shown.box_of("#pic").size() == picture_size;
}

bool paints_picture(page& shown) {
    return shown.pixel(shown.box_of("#pic").center()) == picture_color;
}

const std::string cell = "<table cellspacing=0 cellpadding=0><tr><td id=pic width=30 height=30 background='" +
                         std::string(picture_url) + "'></td></tr></table>";

/// What an element's markup names is asked for as the origin of the markup that gave the element, or of the code that
/// wrote the attribute, through the one check of requests: a served one gets no local picture, neither from the file
/// nor from the document that has it already, and so learns nothing of its size; local markup shows it.
TEST(resource_origin, asks_for_what_markup_names_as_the_origin_that_gave_the_markup) {
    const naming_case cases[] = {
        {"image of an include",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "part.htm", "<img id=pic src='" + std::string(picture_url) + "'>");
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include>");
         },
         shows_picture},
        {"picture of an include",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "part.htm", "<picture id=pic src='" + std::string(picture_url) + "'>");
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include>");
         },
         shows_picture},
        {"cell background of an include",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "part.htm", cell);
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include>");
         },
         paints_picture},
        {"image of a fragment",
         [](page& shown, bool served) {
             load_with(shown, "", "<div id=holder></div>");
             shown.view().set_element_html(shown["#holder"], "<img id=pic src=pic.png>", view::html_placement::content,
                                           {}, served ? "http://pages.example/part.htm" : "");
         },
         shows_picture},
        {"cell background of a fragment",
         [](page& shown, bool served) {
             load_with(shown, "", "<div id=holder></div>");
             shown.view().set_element_html(shown["#holder"], cell, view::html_placement::content, {},
                                           served ? "http://pages.example/part.htm" : "");
         },
         paints_picture},
        {"style attribute of an include",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "part.htm", "<div id=pic style='width:30px; height:30px; "
                                                       "background-image:url(" +
                                                           std::string(picture_url) + ")'></div>");
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include>");
         },
         paints_picture},
        {"row background of an include",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "part.htm", "<table cellspacing=0 cellpadding=0><tr id=pic background='" +
                                                           std::string(picture_url) +
                                                           "'><td width=30 height=30></td></tr></table>");
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include>");
         },
         paints_picture},
        {"local include that an include names",
         [](page& shown, bool served) {
             shown.serve("file:///C:/site/inner.htm", "<img id=pic src=pic.png>");
             shown.serve(base_of(served) + "part.htm", "<include src='file:///C:/site/inner.htm'></include>");
             load_with(shown, "", "<include src='" + base_of(served) + "part.htm'></include><img id=pic>");
         },
         shows_picture},
        {"style property that code of a sheet sets on the page's element",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "code.css",
                         "#go { height: 10px; active-on!: $1(#pic)::background-image = url(pic.png); }");
             load_with(shown, "<link rel=stylesheet href='" + base_of(served) + "code.css'>",
                       "<div id=pic style='width:30px; height:30px'></div><div id=go></div>");
             shown.click("#go");
         },
         paints_picture},
        {"style attribute that code of a sheet writes on the page's element",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "code.css", "#go { height: 10px; active-on!: $1(#pic).style = "
                                                       "\"width:30px; height:30px; background-image:url(pic.png)\"; }");
             load_with(shown, "<link rel=stylesheet href='" + base_of(served) + "code.css'>",
                       "<div id=pic></div><div id=go></div>");
             shown.click("#go");
         },
         paints_picture},
        {"style attribute of a fragment beside a local element alike",
         [](page& shown, bool served) {
             const std::string alike = "<div style='width:30px; height:30px; background-image:url(pic.png)'></div>";
             load_with(shown, "", "<div id=holder>" + alike + "</div><div id=pic></div>");
             shown.view().set_element_html(shown["#holder"], alike, view::html_placement::append, {},
                                           served ? "http://pages.example/part.htm" : "");
         },
         [](page& shown) {
             shown.flush();
             const gfx::rect holder = shown.box_of("#holder");
             return shown.pixel(gfx::point{holder.left + 15, holder.top + 45}) == picture_color;
         }},
        {"source that code of a sheet sets on the page's image",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "code.css", "#go { height: 10px; active-on!: $1(#pic).src = \"pic.png\"; }");
             load_with(shown, "<link rel=stylesheet href='" + base_of(served) + "code.css'>",
                       "<img id=pic><div id=go></div>");
             shown.click("#go");
         },
         shows_picture},
        {"background that code of a sheet sets on the page's cell",
         [](page& shown, bool served) {
             shown.serve(base_of(served) + "code.css",
                         "#go { height: 10px; active-on!: $1(#pic).background = \"pic.png\"; }");
             load_with(shown, "<link rel=stylesheet href='" + base_of(served) + "code.css'>",
                       "<table cellspacing=0 cellpadding=0><tr><td id=pic width=30 height=30></td></tr></table>"
                       "<div id=go></div>");
             shown.click("#go");
         },
         paints_picture},
    };
    for (const auto& [name, give, shows] : cases) {
        for (const bool served : {true, false}) {
            page shown;
            give(shown, served);
            EXPECT_EQ(shown.box_of("#own").size(), picture_size) << name;
            EXPECT_EQ(shows(shown), !served) << name << (served ? ", served" : ", local");
        }
    }
}

/// A source is asked for as the origin of the code that wrote it last, whatever wrote the element's other attributes:
/// served code that touches a local image keeps local code from showing no local picture in it, and what served code
/// writes in place of a local source shows nothing.
TEST(resource_origin, asks_for_a_source_as_the_code_that_wrote_it_last) {
    const struct {
        const char* name;
        std::vector<const char*> presses;
        bool shows;
    } cases[] = {
        {"local source after a served title", {"#title", "#mine"}, true},
        {"served title after a local source", {"#mine", "#title"}, true},
        {"local source after a served one", {"#theirs", "#mine"}, true},
        {"served source after a local one", {"#mine", "#theirs"}, false},
    };
    for (const auto& [name, presses, shows] : cases) {
        page shown;
        shown.serve("http://pages.example/code.css",
                    "#title { height: 10px; active-on!: $1(#pic).title = \"x\"; } #theirs { height: 10px; "
                    "active-on!: $1(#pic).src = \"" +
                        std::string(picture_url) + "\"; }");
        load_with(shown,
                  "<link rel=stylesheet href='http://pages.example/code.css'><style>#mine { height: 10px; "
                  "active-on!: $1(#pic).src = \"pic.png\"; }</style>",
                  "<div id=title></div><div id=theirs></div><div id=mine></div><img id=pic>");
        for (const char* press : presses)
            shown.click(press);
        shown.flush();
        EXPECT_EQ(shows_picture(shown), shows) << name;
    }
}

/// Markup that code hands over is of that code, and where a resource's too of the least of both: of two servers, of
/// neither, in a local page or a served one; with nobody acting, of the resource; never of the document's own but
/// where all of them are of its origin.
TEST(resource_origin, gives_handed_markup_the_least_of_its_resource_and_the_code_that_acts) {
    const std::string one = "http://one.test/a.htm", also_one = "http://one.test/c.htm", two = "http://two.test/b.htm";
    const std::string_view local(page::default_url);
    const struct {
        std::string_view page_url;
        std::vector<std::string> acting; ///< The runs that led to the code that acts; none for nobody.
        std::string source;
        std::string_view made_of;
    } cases[] = {
        {local, {}, one, one},
        {local, {also_one}, one, one},
        {local, {two}, one, view::mixed_source},
        {local, {one, two}, "", view::mixed_source},
        {local, {}, std::string(view::mixed_source), view::mixed_source},
        {local, {two}, "", two},
        {one, {two}, "", two},
        {one, {also_one}, "", ""},
        {one, {two}, also_one, view::mixed_source},
    };
    for (const auto& [page_url, acting, source, made_of] : cases) {
        page shown;
        shown.load(test::document_with_body("", "<div id=box></div>"), page_url);
        {
            std::optional<view::actor_scope> code;
            for (const std::string& url : acting) {
                const view::actor run(view::origin::of_url(url), &shown.document(), url);
                code.emplace(code ? view::actor::least(code->acting(), run) : run);
            }
            ASSERT_TRUE(shown.view().set_element_html(shown["#box"], "<p id=made>x</p>", view::html_placement::content,
                                                      {}, source));
        }
        shown.flush();
        EXPECT_EQ(shown["#made"].markup_source().view(), made_of) << page_url << " " << acting.size() << " " << source;
    }
}

/// A sheet that a served one imports is not had from the page's own import of it either, so its rules come only where
/// the page's own import puts them.
TEST(resource_origin, imports_into_a_served_sheet_no_local_sheet_that_the_page_imported) {
    for (const bool served : {true, false}) {
        page shown;
        shown.serve("local.css", "#mark { width: 33px }");
        shown.serve(base_of(served) + "code.css", "@import url(file:///C:/site/local.css);");
        shown.load("<html><head><style>@import url(local.css);</style><style>#mark { width: 10px }</style>"
                   "<link rel=stylesheet href='" +
                   base_of(served) + "code.css'></head><body><div id=mark></div></body></html>");
        EXPECT_EQ(shown.box_of("#mark").width(), served ? 10 : 33) << (served ? "served" : "local");
    }
}

} // namespace
