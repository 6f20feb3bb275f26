#include "dom/behavior/method_call.h"
#include "platform/debug_output.h"
#include "runner/scratch_folder.h"
#include "script/script_runs.h"
#include "support/hang_guard.h"
#include "support/live_window.h"
#include "support/page.h"
#include "tool/eval/budget.h"
#include "tool/eval/script_object.h"
#include "view/element_search.h"

#include <gmock/gmock.h>

namespace {

using test::page;
using testing::HasSubstr;

class element_scripts : public testing::Test {
protected:
    element_scripts() {
        css::install_script_runner();
        api::set_debug_output_hook(
            {[](void* text, int c) { *static_cast<std::string*>(text) += static_cast<char>(c); }, &errors});
    }
    ~element_scripts() override { api::set_debug_output_hook({}); }

    static std::string attribute(page& shown, std::string_view selector, std::string_view name) {
        return shown[selector].attributes.get_narrow(html::attribute_atom(name)).c_str();
    }

    std::string errors;
};

/// Doubles its argument, and keeps what it is given.
struct host_functions : behavior::event_handler {
    std::string_view name() const override { return ""; }
    behavior::control_type control_type() const override { return behavior::control_type::none; }

    bool on_script_call(view::view&, dom::element&, std::string_view function, std::span<const tool::value> arguments,
                        tool::value& result) override {
        if (function != "twice" && function != "keep")
            return false;
        kept = arguments[0];
        result = 2 * kept.to_int();
        return true;
    }

    tool::value kept;
};

TEST_F(element_scripts, calc_measures_against_the_element) {
    const std::pair<const char*, int> cases[] = {
        {"100% - 10px", 290},
        {"max(100px, 20px * 3) + 1in", 196},
        {"self.w * 3", 36},
        {"self.cols * 10px", 30},
        {"50% + 20%", 210},
        {"2em", 40},
        {"1.5em + 0", 30},
        {"children() + self:index", 1},
        {"parent().box-client-width() > 0 ? 7", 7},
        {"@c", 0},
        {"70%", 210},
        {"(0% - 50%) + 300px", 150},
        {"3em - 1.5em", 30},
        {"intrinsic-height() - min-intrinsic-height() + 5px", 5},
        {"system-border-width() - system-3d-border-width() + 5px", 5},
        {"$(p)", 0},
    };
    for (const auto& [script, width] : cases) {
        page shown(std::string("p{overflow:hidden;font-size:15pt;width:calc(") + script + ")}",
                   "<div style='width:300px'><p w=12px cols=3></p></div>");
        EXPECT_EQ(shown.box_of("p").width(), width) << script;
    }
    EXPECT_THAT(errors, HasSubstr("KLIV! RUNTIME ERROR:constant 'c' not found\n"));
    EXPECT_THAT(errors, HasSubstr("KLIV! RUNTIME ERROR:function '$' not found\n"));
}

TEST_F(element_scripts, calc_follows_its_container) {
    page shown("p{width:calc(100% - 10px)}", "<p>a</p>", {300, 100});
    shown.resize({400, 100});
    EXPECT_EQ(shown.box_of("p").width(), 390);
}

// A percentage in calc() has the base that a plain one has, so a parent that grew to the first result does not make it
// grow again at the next layout.
TEST_F(element_scripts, calc_percentages_refer_to_what_plain_percentages_do) {
    const std::pair<const char*, int> cases[] = {
        {"150%", 450}, {"calc(150%)", 450}, {"calc(100% + 200px)", 500}, {"calc(50% - 10px)", 140}};
    for (const auto& [width, expected] : cases) {
        page shown(std::string("p{margin:0;height:10px;width:") + width + "}",
                   "<div style='width:300px;height:100px'><p></p></div>");
        for (int layout = 0; layout < 3; ++layout) {
            EXPECT_EQ(shown.box_of("p").width(), expected) << width << " " << layout;
            EXPECT_EQ(shown.box_of("div").width(), 300) << width << " " << layout;
            shown.resize({400 + layout * 10, 300});
        }
    }
}

// Wherever a length may be calc(), it comes to what the plain length does: in the offsets of a relatively positioned
// box, and in the margins of a box that shares a line's free width.
TEST_F(element_scripts, calc_gives_what_the_plain_length_gives_in_offsets_and_line_shares) {
    const char* const body = "<div style='width:300px;height:100px'><p></p><b></b><i></i></div>";
    const std::pair<const char*, const char*> forms[] = {
        {"p{position:relative;left:10%;top:20%}", "p{position:relative;left:calc(10%);top:calc(20%)}"},
        {"p{position:relative;right:5%;bottom:10px}", "p{position:relative;right:calc(5%);bottom:calc(5px + 5px)}"},
        {"b{display:inline-block;width:20px;margin-left:1*;margin-right:10%} i{display:inline-block;width:20px}",
         "b{display:inline-block;width:20px;margin-left:1*;margin-right:calc(10%)} i{display:inline-block;width:20px}"},
    };
    for (const auto& [plain, computed] : forms) {
        page expected(std::string("p{margin:0;height:10px}") + plain, body);
        page shown(std::string("p{margin:0;height:10px}") + computed, body);
        for (const char* selector : {"p", "b", "i"})
            EXPECT_EQ(shown.box_of(selector), expected.box_of(selector)) << computed << " " << selector;
    }
}

TEST_F(element_scripts, expressions_see_the_tree) {
    const std::pair<const char*, const char*> cases[] = {
        {"@k", "5"},
        {"self:index", "2"},
        {"self.prev().id + self.next().id + self.parent().children()", "ac3"},
        {"self.child(1).id", "d"},
        {"self.child(0)", "null"},
        {"self.child(-1)", "null"},
        {"self.child()", "null"},
        {"self.child(\"1\").id", "d"},
        {"(self:index = 5, self:index)", "2"},
        {"key-code()", "0"},
        {"self.text-width(\"\\n\") - self.text-width(\" \")", "0"},
        {"self:has-child + \"\" + self:has-children", "truefalse"},
        {"self::width", "100px"},
        {"self.box-padding-width()", "112"},
        {"self.box-margin-left()", "-8"},
        {"self.y-view()", "10"},
        {"$1(#c).id", "c"},
        {"$1p(div).id", "top"},
        {"$1c(div).id", "d"},
        {"$1(#none) ? 1 # 2", "2"},
        {"$(#none) ? 1 # 2", "2"},
        {"$(#a) ? 1 # 2", "1"},
        {"(n = 0, $(#top div) -> @(e) n = n + 1, n)", "4"},
        {"($(#a, #c).v = 7, $1(#a).v + $1(#c).v)", "77"},
        {"($(div):checked = true, self:checked)", "true"},
    };
    for (const auto& [script, expected] : cases) {
        page shown(std::string("@const k: 5; #a,#d{height:10px} #b{width:100px;padding:0 7px 0 5px;margin-left:3px;"
                               "active-on!: self.r = ") +
                       script + ";}",
                   "<div#top><div#a></div><div#b><div#d></div></div><div#c></div></div>");
        shown.click("#b");
        EXPECT_EQ(attribute(shown, "#b", "r"), expected) << script;
    }
    EXPECT_EQ(errors, "");
}

/// What a walk reaches, a selection below it acts on: from a text block, as from any block, the walks reach its
/// siblings; an inline element sits in an anonymous text block of the inline run, so its parent is that block.
TEST_F(element_scripts, the_elements_that_walks_reach_start_the_animations_of_their_selections) {
    const struct {
        const char* starter;
        const char* script;
        int started;
    } cases[] = {
        {"p", "$1(div.g).$(i).start-animation()", 2},
        {"p", "self.parent().child(2).$(i).start-animation()", 2},
        {"p", "g = self.next(), g.$(i).start-animation()", 2},
        {"p", "self.parent().$(i).start-animation()", 2},
        {"p", "self.next().$(i) -> @(e) e.start-animation()", 2},
        {"p", "self.parent().child(2).$(i).start-animation(), $1(div.g).$(i).stop-animation()", 0},
        {"u", "self.parent().parent().child(2).$(i).start-animation()", 2},
        {"u", "self.parent().next().$(i).start-animation()", 2},
        {"u", "self.r = self.parent().children()", 0},
    };
    for (const auto& [starter, script, started] : cases) {
        page shown(std::string("i{display:block;height:1px;animation-step!:1;} ") + starter + "{assigned!: " + script +
                       ";}",
                   std::string("<div><") + starter + "></" + starter + "><div class=g><i></i><i></i></div></div>");
        shown.flush();
        int animating = 0;
        for (const auto& item : shown.all("i"))
            animating += item->has_state(dom::element_state::animating);
        EXPECT_EQ(animating, started) << starter << ": " << script;
        if (std::string_view(script).starts_with("self.r")) {
            EXPECT_EQ(attribute(shown, starter, "r"), "1") << script;
        }
    }
    EXPECT_EQ(errors, "");
}

TEST_F(element_scripts, changes_take_effect_in_styles) {
    page shown("div{width:50px;height:20px;active-on!: self.n = int(self.n) + 1;"
               "hover-on!: self::width = 200px; hover-off!: self::width = null;} div[n='3']{height:30px}",
               "<div></div>");
    for (int i = 0; i < 3; ++i)
        shown.click({5, 5});
    EXPECT_EQ(shown.box_of("div").size(), (gfx::size{200, 30}));
    shown.move_mouse({300, 200});
    EXPECT_EQ(shown.box_of("div").width(), 50);
}

TEST_F(element_scripts, a_style_write_paints_the_colours_that_scripts_can_name) {
    // A script names a colour by a sheet's constant or by a style it reads; a text is not a colour and leaves the
    // colour that was written before, as a keyword's text sets its keyword.
    const struct {
        const char* script;
        css::color expected;
    } cases[] = {
        {"self::background-color = @red", css::rgb(255, 0, 0)},
        {"self::background-color = self::color", css::rgb(0, 0, 255)},
        {"self::background-color = @red, self::background-color = \"#0f0\"", css::rgb(255, 0, 0)},
        {"self::background-color = \"red\"", css::rgb(255, 255, 255)},
        {"self::background-color = @red, self::display = \"none\"", css::rgb(255, 255, 255)},
    };
    for (const auto& [script, expected] : cases) {
        page shown(std::string("@const red: #f00; html{background-color:white} "
                               "#t{color:blue;height:20px;assigned!: ") +
                       script + ";}",
                   "<div id=t></div>");
        EXPECT_EQ(shown.pixel({5, 5}), expected) << script;
    }
}

TEST_F(element_scripts, cancel_handles_a_key) {
    page shown("div{height:9px;key-on!: key-code('^S') ? (self.hit = \"1\", cancel);}", "<div tabindex=0></div>");
    shown.focus("div");
    EXPECT_FALSE(shown.press('S', view::key_modifier::control | view::key_modifier::shift));
    EXPECT_EQ(attribute(shown, "div", "hit"), "");
    EXPECT_TRUE(shown.press('S', view::key_modifier::control));
    EXPECT_EQ(attribute(shown, "div", "hit"), "1");
}

TEST_F(element_scripts, sort_reorders_children_and_survives_a_false_order) {
    std::string items;
    for (const int v : {7, 3, 11, 0, 9, 5, 1, 10, 4, 8, 2, 6})
        items += "<li v=" + std::to_string(v) + ">x</li>";

    page sorted("ul{assigned!: $(li).sort(@(a, b) int(a.v) < int(b.v));}", "<ul>" + items + "</ul>");
    const auto rows = sorted.all("li");
    ASSERT_EQ(rows.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rows[i]->attributes.get_int(html::attribute_atom("v"), -1), i);
    EXPECT_TRUE(std::ranges::is_sorted(sorted.corners_of("li"), {}, &gfx::point::y));

    page shuffled("ul{assigned!: $(li).sort(@(a, b) true);}", "<ul>" + items + "</ul>");
    EXPECT_EQ(shuffled.all("li").size(), 12);

    page unsorted("ul{assigned!: $(li).sort(@(a) true);}", "<ul>" + items + "</ul>");
    EXPECT_EQ(unsorted.all("li").front()->attributes.get_int(html::attribute_atom("v"), -1), 7);
}

TEST_F(element_scripts, sort_stops_at_an_element_of_another_parent) {
    page sorted("ul{assigned!: $(li).sort(@(a, b) int(a.v) > int(b.v));}",
                "<ul><li v=1>x</li><li v=5>x</li><li v=3>x</li></ul><ol><li v=4>x</li></ol>");
    std::string order;
    for (const dom::element* item : sorted.all("li"))
        order += item->attributes.get_narrow(html::attribute_atom("v")).c_str();
    EXPECT_EQ(order, "5134");
}

TEST_F(element_scripts, methods_answer_by_their_names) {
    const std::pair<const char*, const char*> cases[] = {
        {"$1(#x).click(), $1(#x).click()", ""},
        {"$(#x, #y).nothing()", ""},
        {"$1().c = 1, $().c = 2, self.$1p().c = 3", ""},
        {"$1(#y).click()", "function 'click' not found"},
        {"self.nothing()", "function 'nothing' not found"},
        {"self.box-width()", "function 'box-width' not found"},
        {"self.box-padding-depth()", "function 'box-padding-depth' not found"},
        {"self.x-window()", "function 'x-window' not found"},
        {"self.show-popup(\"x\")", "function 'show-popup' not found"},
        {"self.show-popup($(#x))", "function 'show-popup' not found"},
        {"self.start-timer(1, 2)", "function 'start-timer' not found"},
        {"self.q = 1em + 0", "bad length unit value"},
        {"$1(#z).click()", "function 'click' not found\nKLIV! RUNTIME ERROR:function 'click' not found"},
    };
    for (const auto& [script, error] : cases) {
        errors.clear();
        page shown(std::string("#x{click!: self.c = int(self.c) + 1, cancel;} #y{click!: self.c = 1;}"
                               "#z{click!: self.click();} #b{height:9px;active-on!: ") +
                       script + ";}",
                   "<div#b></div><div#x></div><div#y></div><div#z></div>");
        shown.click("#b");
        // A selector that is missing is a bad one, which the search reports itself.
        const std::size_t reported = errors.find("KLIV!");
        EXPECT_EQ(reported == std::string::npos ? "" : errors.substr(reported),
                  *error ? std::string("KLIV! RUNTIME ERROR:") + error + "\n" : "")
            << script;
        if (std::string_view(script).starts_with("$1(#x)")) {
            EXPECT_EQ(attribute(shown, "#x", "c"), "2");
        }
    }
}

TEST_F(element_scripts, focus_moves_when_the_script_has_ended) {
    page shown("#f{height:9px} #b{assigned!: self.r = ($1(#f):focus = true, $1(#f):focus);}",
               "<div#f tabindex=0></div><div#b></div>");
    shown.flush();
    EXPECT_EQ(attribute(shown, "#b", "r"), "false");
    EXPECT_TRUE(shown["#f"].has_state(dom::element_state::focus));
}

TEST_F(element_scripts, a_timer_runs_until_it_cancels) {
    page shown("div{assigned!: self.start-timer(20); timer!: self.t = int(self.t) + 1, int(self.t) >= 3 ? cancel;}",
               "<div></div>");
    shown.flush();
    shown.advance(500);
    EXPECT_EQ(attribute(shown, "div", "t"), "3");
}

TEST_F(element_scripts, the_window_supplies_functions_and_may_keep_objects) {
    page shown("div{height:9px;active-on!: self.r = twice(21), keep(self), other();}", "<div></div>");
    const auto host = tool::make_handle<host_functions>();
    shown.view().attach_window_handler(*host);
    shown.click("div");
    EXPECT_EQ(errors, "KLIV! RUNTIME ERROR:function 'other' not found\n");

    EXPECT_TRUE(tool::eval::object_of(host->kept)->set_attribute(L"r", 1));
    EXPECT_EQ(attribute(shown, "div", "r"), "42");
}

TEST_F(element_scripts, runaway_scripts_end_and_leave_the_page_working) {
    std::string rows;
    for (int i = 0; i < 2000; ++i)
        rows += "<p>x</p>";
    page shown("a{click!: x + 1;} p{click!: self.next().click(); color:red} b{click!: $(b).click();}"
               "div{height:9px;active-on!: $1(p).click(); active-off!: $1(b).validate();} b{validate!: $(b).click();}",
               "<div></div><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b><b>1</b>" + rows);
    // The fixture's own rule holds the first line of the sheet.
    EXPECT_THAT(errors, HasSubstr("at line 2: unknown variable 'x'\n\t"));
    shown.click("div");
    EXPECT_THAT(errors, HasSubstr("function 'click' not found"));
    EXPECT_EQ(shown.property_of("p", "color"), "#ff0000");
}

TEST_F(element_scripts, functions_reach_the_variables_of_the_call_that_made_them) {
    page shown("#a { assigned!: f = @(a) @(b) a + b, g = f(1), self.r = g(2); }"
               "#b { assigned!: k = 2, self.r = 0, $(i)->@(e) self.r = int(self.r) + int(e.v) * k; }"
               "#c { assigned!: m = 10, $(#c i).sort(@(x, y) (int(x.v) % m) > (int(y.v) % m)); }",
               "<p#a>a</p><p#b>b</p><p#c><i v=1>1</i><i v=12>2</i><i v=5>3</i></p>");
    EXPECT_EQ(errors, "KLIV! RUNTIME ERROR:unknown variable 'a'\n");
    EXPECT_EQ(attribute(shown, "#a", "r"), "");
    EXPECT_EQ(attribute(shown, "#b", "r"), "36");
    EXPECT_EQ(test::outline_of(shown["#c"]), "p#c'<i[v=5]'3'><i[v=12]'2'><i[v=1]'1'>'");
}

TEST_F(element_scripts, work_without_end_ends_with_a_run_time_error) {
    const auto items = [](int count) {
        std::string list = "<ul>";
        for (int i = 0; i < count; ++i)
            list += "<li v=" + std::to_string(count - i) + ">x</li>";
        return list + "</ul>";
    };
    const char* endless[][2] = {
        // A million calls, each searching the list and asking a thousand children.
        {"ul { assigned!: $(li)->@(a) $(li)->@(b) $(li).children(); }", "1000"},
        // A comparator that searches the list at each comparison.
        {"ul { assigned!: $(li).sort(@(a, b) ($(li), int(a.v) < int(b.v))); }", "5000"},
        // Comparisons of the same few items, without end in sight.
        {"ul { assigned!: n = 0, $(li)->@(a) $(li)->@(b) $(li).sort(@(x, y) (n = n + 1, 0)); }", "300"},
    };
    for (const auto& [sheet, count] : endless) {
        const page shown(sheet, items(std::stoi(count)));
        EXPECT_EQ(errors, "KLIV! RUNTIME ERROR:script takes too many steps\n") << sheet;
        errors.clear();
    }

    // Short of the bound, the same work is done.
    page sorted("ul { assigned!: $(li).sort(@(a, b) ($(li), int(a.v) < int(b.v))); }", items(300));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(sorted.all("li").front()->attributes.get_int(html::attribute_atom("v"), -1), 1);
}

/// A script that would run for hours, and goes to the bound of its run.
constexpr std::string_view endless = "f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)) # 1, f(f, 99)";

std::string repeat(std::string_view part, int count) {
    std::string whole;
    for (int i = 0; i < count; ++i)
        whole += part;
    return whole;
}

int count_of(std::string_view text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// Of the runs for the document of a window that each go to the bound of a run, those that one pass allows.
constexpr int runs_to_the_bound = tool::eval::max_document_steps / tool::eval::max_run_steps;
constexpr std::string_view step_error = "KLIV! RUNTIME ERROR:script takes too many steps\n";

bool has_run(const dom::element* item) {
    return item->attributes.contains(html::attribute_atom("ran"));
}

TEST_F(element_scripts, the_runs_of_one_pass_share_one_budget) {
    // Twelve elements whose scripts each go to the bound of a run: the first get that far, until the pass has spent
    // its budget, and the others end at their first step, with the same error.
    page shown("i { assigned!: self.ran = 1, " + std::string(endless) + "; }", repeat("<i>x</i>", 12));
    EXPECT_EQ(std::ranges::count_if(shown.all("i"), has_run), runs_to_the_bound);
    EXPECT_EQ(count_of(errors, step_error), 12);

    // Scripts that do what pages do all run, however many there are.
    errors.clear();
    page ordinary("i { assigned!: self.ran = int(self.v) + $1(i):index + self:index + self.text-width(\"abc\"); }",
                  repeat("<i v=1>x</i>", 500));
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(std::ranges::all_of(ordinary.all("i"), has_run));
}

TEST_F(element_scripts, a_document_spends_only_its_own_budget_of_a_pass) {
    // Twelve elements with scripts that go to the bound of a run in the window's page and in each frame, within one
    // pass: what the frames spend leaves the page's own budget whole, and what the page spends leaves the frames'.
    // The frames together spend no more than the pass's budget, however many there are.
    const std::string runs_out = std::string(endless) + "; }";
    const std::string frame_page =
        "<style>b { assigned!: self.ran = 1, " + runs_out + "</style>" + repeat("<b>x</b>", 12);
    const std::string outer_sheet =
        "<style>frame { display: block; height: 20px } i { assigned!: self.ran = 1, " + runs_out + "</style>";
    const std::string served = "http://pages.example/frame.htm";
    for (const int frames : {1, 2, 5}) {
        for (const bool served_outside : {false, true}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, served outside " << served_outside);
            const std::string inner_url = served_outside ? "res:inner.htm" : served;
            const tool::eval::script_pass pass;
            page shown;
            shown.serve(inner_url, frame_page);
            std::string body = outer_sheet;
            for (int frame = 0; frame < frames; ++frame)
                body += "<frame src='" + inner_url + "?" + std::to_string(frame) + "'></frame>";
            shown.serve(inner_url + "?0", frame_page);
            for (int frame = 1; frame < frames; ++frame)
                shown.serve(inner_url + "?" + std::to_string(frame), frame_page);
            shown.load(body + repeat("<i>x</i>", 12), served_outside ? served : page::default_url);
            shown.flush();
            const auto ran = [&](std::string_view selector) {
                return std::ranges::count_if(shown.all(selector), has_run);
            };
            EXPECT_EQ(shown.all("b").size(), 12u * frames);
            EXPECT_EQ(ran("i"), runs_to_the_bound);
            EXPECT_EQ(ran("b"), std::min(frames * runs_to_the_bound,
                                         static_cast<int>(tool::eval::max_pass_steps / tool::eval::max_run_steps)));
            EXPECT_LE(tool::eval::script_pass::steps_taken(),
                      tool::eval::max_document_steps + tool::eval::max_pass_steps + 10'000);
            errors.clear();
        }
    }
}

TEST_F(element_scripts, calc_in_many_declarations_counts_against_the_pass) {
    // Each length's script would go to the bound of a run and give 0 pixels; once the pass has spent its budget, the
    // others give 0 pixels at once.
    const tool::eval::script_pass pass;
    const page shown("i { display: block; width: calc(" + std::string(endless) + "); height: 7px; }",
                     repeat("<i>x</i>", 12));
    EXPECT_LE(tool::eval::script_pass::steps_taken(), tool::eval::max_pass_steps + 1000);
    EXPECT_LT(tool::eval::script_pass::steps_taken(), 12 * tool::eval::max_run_steps);
    EXPECT_GE(count_of(errors, step_error), 12);
}

TEST_F(element_scripts, measuring_a_long_text_counts_its_characters) {
    // A text of 8,192 characters measured again and again.
    const page shown("div { assigned!: s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 13), "
                     "f = @(g, n) n ? (self.text-width(s), g(g, n - 1), g(g, n - 1)) # 1, f(f, 14); }",
                     "<div></div>");
    EXPECT_EQ(errors, step_error);
}

/// Makes `s` a text of 8,388,608 characters: 16 MB stored.
constexpr std::string_view long_text = "s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 23)";
constexpr std::int64_t long_text_bytes = std::int64_t{2} << 23;
constexpr std::string_view memory_error = "KLIV! RUNTIME ERROR:script holds too much memory\n";

std::int64_t stored_bytes(page& shown) {
    return shown["body"].document()->script_stored_bytes;
}

dom::element_list all_of(test::live_window& window, html::tag tag) {
    dom::element_list found;
    window.view().root_element()->visit([&](dom::element& element) {
        if (element.tag == tag)
            found.push(&element);
        return false;
    });
    return found;
}

bool has_stored(const tool::handle<dom::element>& element) {
    return element->attributes.contains(html::attribute_atom("a"));
}

/// The counts of all the documents that the window shows.
std::int64_t stored_in_documents(test::live_window& window) {
    std::int64_t bytes = 0;
    window.view().root_element()->visit([&](dom::element& element) {
        if (element.is_document())
            bytes += static_cast<view::document&>(element).script_stored_bytes;
        return false;
    });
    return bytes;
}

TEST_F(element_scripts, what_scripts_store_into_a_document_is_bounded) {
    // Twelve elements each storing a long text into four attributes would store 768 MB: the store that would pass the
    // bound fails, and so does each after it.
    page shown("i { assigned!: " + std::string(long_text) + ", self.a1 = s, self.a2 = s, self.a3 = s, self.a4 = s; }",
               repeat("<i>x</i>", 12));
    EXPECT_EQ(count_of(errors, memory_error), 12 - tool::eval::max_stored_bytes / (4 * long_text_bytes));
    EXPECT_LE(stored_bytes(shown), tool::eval::max_stored_bytes);
    EXPECT_GT(stored_bytes(shown), tool::eval::max_stored_bytes - long_text_bytes);
    EXPECT_FALSE(shown.all("i").back()->attributes.contains(html::attribute_atom("a1")));
}

TEST_F(element_scripts, replaced_and_removed_stores_give_their_bytes_back) {
    // Each click replaces the texts of the same attribute and style with others as long: eight clicks, which would
    // pass the bound were they added, store no more than one.
    const std::string text(long_text);
    page shown("p, div { display: block; height: 9px; } p { active-on!: " + text +
                   ", s = self.a == s ? s + \"y\" # s, self.a = s, self::font-family = s, self::unknown = s; }"
                   "div { active-on!: " +
                   text + ", $(b)->@(e) e.a = s; } i { assigned!: " + text + ", self.a = s; }",
               "<p></p><div></div>" + repeat("<i>x</i>", 12) + repeat("<b>x</b>", 12));
    EXPECT_EQ(stored_bytes(shown), 12 * long_text_bytes);
    for (int click = 0; click < 8; ++click)
        shown.click("p");
    EXPECT_EQ(errors, "");
    // The texts alternate, so the eighth is the longer one.
    EXPECT_EQ(attribute(shown, "p", "a").size(), (1u << 23) + 1);
    EXPECT_GE(stored_bytes(shown), 13 * long_text_bytes);
    EXPECT_LE(stored_bytes(shown), 14 * long_text_bytes + 16);

    // The elements that leave the document give back what they held, so twelve more stores find room.
    for (dom::element* item : shown.all("i"))
        dom::element::detach(item);
    shown.click("div");
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(shown.all("b").back()->attributes.contains(html::attribute_atom("a")));
    EXPECT_LE(stored_bytes(shown), tool::eval::max_stored_bytes);
}

TEST_F(element_scripts, what_the_scripts_of_a_view_store_is_bounded_across_its_frames) {
    // Twelve frames of four elements that each store 64 KB, in a view that may hold 1 MB: sixteen stores fit, and the
    // page beside the frames finds no room left either.
    constexpr std::int64_t room = 1 << 20, text_bytes = 2 << 15;
    const std::string store = "s = \"x\", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 15), self.a = s";
    const test::scratch_folder folder;
    const std::string framed =
        "file:///" +
        folder.write("stores.htm", "<style>i { assigned!: " + store + "; }</style>" + repeat("<i>x</i>", 4))
            .generic_string();
    test::live_window window;
    window.view().documents = tool::make_handle<view::document_budget>(view::document_budget::default_documents,
                                                                       view::document_budget::default_bytes, room);
    window.load_body("p { height: 20px; margin: 0; active-on!: " + store + "; }",
                     "<p>x</p>" + repeat("<frame src='" + framed + "'></frame>", 12));
    ASSERT_TRUE(test::pump_until([&] {
        window.settle();
        return count_of(errors, memory_error) + std::ranges::count_if(all_of(window, html::tag::i), has_stored) == 48;
    })) << errors;

    const view::document_budget& budget = *window.view().documents;
    EXPECT_EQ(std::ranges::count_if(all_of(window, html::tag::i), has_stored), room / text_bytes);
    EXPECT_EQ(budget.stored_bytes(), room);
    EXPECT_EQ(stored_in_documents(window), room);
    errors.clear();
    window.click({5, 5});
    EXPECT_EQ(errors, memory_error);
    EXPECT_FALSE(window["p"].attributes.contains(html::attribute_atom("a")));

    // What the frames' documents held comes back as they go.
    window.load_body("", "<p>x</p>");
    EXPECT_EQ(budget.stored_bytes(), 0);
}

TEST_F(element_scripts, a_timer_tick_starts_one_pass_in_a_live_window) {
    // The tick marks twelve elements, whose styles then run scripts that go to the bound of a run.
    test::live_window window("div { assigned!: self.start-timer(10); timer!: $(i).go = 1, cancel; }"
                             "i[go] { assigned!: self.ran = 1, " +
                                 std::string(endless) + "; }",
                             "<div></div>" + repeat("<i>x</i>", 12));
    ASSERT_TRUE(test::pump_until([&] { return count_of(errors, step_error) >= 12; })) << errors;
    window.settle();
    const dom::element_list items = view::select_elements(window.view().root_element(), L"i");
    EXPECT_EQ(items.size(), 12u);
    EXPECT_EQ(std::ranges::count_if(items, has_run), runs_to_the_bound);
    EXPECT_EQ(count_of(errors, step_error), 12);
}

TEST_F(element_scripts, a_style_attribute_assigns_its_script_once) {
    // Each run counts itself on #c; what a script does to an editor beside it changes nothing.
    const char* scripts[] = {
        "",
        ", $1(#t1).savePlainText()",
        ", $1(#t1).loadFile(\"Z:/nonexistent/x.htm\")",
        // A run-time style gives the element another style record, with the script compiled again.
        ", self::color = \"red\"",
    };
    for (const char* script : scripts) {
        const test::hang_guard guard("a style attribute's script" + std::string(script));
        page shown("", "<div style='assigned!: $1(#c).n = int($1(#c).n) + 1" + std::string(script) +
                           "'>H</div><richtext id=t1><p>x</p></richtext><b id=c></b>");
        shown.flush();
        EXPECT_EQ(attribute(shown, "#c", "n"), "1") << script;
    }
}

TEST_F(element_scripts, scripts_that_keep_assigning_each_other_are_cut_off) {
    // Each run gives the element the other rule, whose script is another one, which runs in its turn.
    const test::hang_guard guard("two rules that trade places");
    page shown("#a { assigned!: self.x = 1, $1(#c).n = int($1(#c).n) + 1; }"
               "#a[x='1'] { assigned!: self.x = 2, $1(#c).n = int($1(#c).n) + 1; }",
               "<div#a>a</div><b#c></b>");
    shown.flush();
    EXPECT_THAT(errors, HasSubstr("posted events keep posting others"));
    const int runs = std::stoi("0" + attribute(shown, "#c", "n"));
    // The drain ends the chain at its bound, long before the scripts of the pass have spent their steps.
    EXPECT_GT(runs, 10);
    EXPECT_LE(runs, 1000);
}

TEST_F(element_scripts, that_post_each_other_from_drain_to_drain_leave_the_page_s_timer_its_turn) {
    // Each run gives the other element the other rule, whose script the update after the run posts: the scripts go on,
    // while the page's timer keeps ticking.
    test::live_window window("i.a { assigned!: $1(b).class = \"a\", $1(b).n = int($1(b).n) + 1; }"
                             "i.b { assigned!: $1(b).class = \"b\", $1(b).n = int($1(b).n) + 1; }"
                             "b.a { assigned!: $1(i).class = \"b\"; } b.b { assigned!: $1(i).class = \"a\"; }"
                             "div { assigned!: self.start-timer(200); timer!: self.ticks = int(self.ticks) + 1,"
                             " int(self.ticks) == 1 ? ($1(i).class = \"a\", self.start-timer(10)); }",
                             "<div></div><i></i><b></b>");
    const auto number = [&](std::string_view selector, std::string_view name) {
        return std::atoi(window[selector].attributes.get_narrow(html::attribute_atom(name)).c_str());
    };
    // The chain starts at the first tick; how far it gets while the timer ticks five times more depends on the
    // machine, only that both go on does not.
    EXPECT_TRUE(test::pump_until([&] { return number("div", "ticks") >= 6; }));
    const int runs = number("b", "n");
    EXPECT_GT(runs, 0) << errors;
    EXPECT_TRUE(test::pump_until([&] { return number("b", "n") > runs; }));
    const int ticks = number("div", "ticks");
    EXPECT_TRUE(test::pump_until([&] { return number("div", "ticks") > ticks; }));
    EXPECT_EQ(errors, "");
}

TEST_F(element_scripts, a_loop_that_the_host_runs_within_a_pass_ticks_with_budgets_of_its_own) {
    // The host opens a message box in a pass after the page has spent its budget there: meanwhile the page's timer
    // ticks, and its scripts run.
    test::live_window window("div { assigned!: self.start-timer(10); timer!: self.n = int(self.n) + 1; }",
                             "<div></div>");
    window.settle();
    const tool::eval::script_pass pass;
    {
        const tool::eval::charged_account page(window.view().root_element()->script_steps, false);
        EXPECT_FALSE(tool::eval::take_pass_steps(tool::eval::max_document_steps + 1));
    }
    dom::element& ticking = *view::select_elements(window.view().root_element(), L"div")[0];
    EXPECT_TRUE(test::pump_until([&] { return ticking.attributes.get_narrow(html::attribute_atom("n")) == "3"; }));
    EXPECT_EQ(errors, "");
}

} // namespace
