/*
 * Drives the form behavior through whole pages: the value it gathers from its controls, what it
 * sends, what a reset puts back, and where the answer is shown. Two helpers build the markup, and
 * one of them also clicks the submit button and returns the request as text. The tests load a
 * page, act on it with clicks or set text, then compare values, requested addresses or the frame
 * that holds the answer. Where a request is looked for, the page is flushed after the click and
 * before the check.
 */
#include "control_calls.h"
#include "support/spy.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr std::string_view buttons = "<input type=submit id=submit value=Go><input type=reset id=reset value=Back>";

// The attributes go into the tag as they stand. The two buttons come last and have no name, so
// they add nothing to a submission.
std::string form_of(std::string_view controls, std::string_view attributes = "") {
    return "<form " + std::string(attributes) + ">" + std::string(controls) + std::string(buttons) + "</form>";
}

/// What a form that is aimed at a frame asks for: "GET name=value;...".
std::string submission_of(std::string_view controls, std::string_view attributes = "") {
    page site("",
              form_of(controls, "target=out action=http://host/run " + std::string(attributes)) + "<frame name=out>");
    std::string sent;
    // The lambda writes into a local by reference, so the click and the flush have to happen
    // before this function returns.
    spy::on(site["frame"]).data = [&](dom::element&, view::data_request& request) {
        sent = request.method == view::request_method::post ? "POST " : "GET ";
        for (const auto& [name, value] : request.parameters)
            sent += (name + L"=" + value + L";").to_utf8().view();
        return true;
    };
    // Detached before the click, so that the frame's own behavior takes no part in the request
    // that the spy records.
    site["frame"].detach_named_behavior(site.view(), "frame");
    site.click("#submit");
    site.flush();
    return sent;
}

TEST(form, collects_the_first_defined_value_of_each_name) {
    page site("",
              form_of("<input name=a value=x><input name=a value=y><input type=hidden name=h value=1><p name=p>t</p>"
                      "<input type=checkbox name=c value=010 checked><input type=checkbox name=off value=v>"
                      "<input type=checkbox name=bare checked>"
                      "<input type=radio name=g value=x><input type=radio name=g value=y checked>"));
    // The first a wins over the second, and g skips its unchecked button. The text 010 becomes the
    // number 8. The unchecked off keeps an entry without a value, while bare, checked but with no
    // value attribute, is not expected.
    tool::value expected;
    for (const auto& [name, item] : std::initializer_list<std::pair<const wchar_t*, tool::value>>{
             {L"a", L"x"}, {L"h", L"1"}, {L"c", 8}, {L"off", {}}, {L"g", L"y"}})
        expected.set_item(name, item);
    EXPECT_EQ(site.value_of("form"), expected);
}

TEST(form, attaches_forms_nested_as_deep_as_a_tree_may_go) {
    std::string nested;
    // A level adds two elements, a form and a div, hence half the limit: a limit of 100 would give
    // 50 levels.
    for (int level = 0; level < dom::max_tree_depth / 2; ++level)
        nested += "<form><div>";
    page site("", nested + "<input name=a value=x>");
    tool::value expected;
    expected.set_item(L"a", L"x");
    EXPECT_EQ(site.value_of("form"), expected);
}

TEST(form, submits_values_as_the_document_spells_them) {
    // The text is sent as written, so 010 stays 010 here although the form's value holds 8. The
    // entity is decoded, and unchecked controls send nothing.
    EXPECT_EQ(submission_of("<input name=a value='x y&amp;z'><input type=checkbox name=c value=010 checked>"
                            "<input type=checkbox name=off value=v><input type=radio name=g value=x>"
                            "<input type=radio name=g value=1.50 checked>"),
              "GET a=x y&z;c=010;g=1.50;");
    EXPECT_EQ(submission_of("<input type=number name=n value=5>", "method=PoSt"), "POST n=5;");
}

TEST(form, resets_every_control) {
    // The first name holds a quote and a bracket, which mean something in a selector; its control
    // must be reset all the same.
    page site("", form_of("<input name=\"it's]\" value=x><input type=checkbox id=c name=c value=010 checked>"
                          "<input type=checkbox id=bare name=bare>"
                          "<input type=radio id=x name=g value=x><input type=radio name=g value=007 checked>"));
    const tool::value first = site.value_of("form");
    site["input"].set_text(L"changed");
    // The clicks uncheck c, check bare and move the group from 007 to x, so the reset has
    // something to undo in each.
    for (const char* selector : {"#c", "#bare", "#x"})
        site.click(selector);
    site.click("#reset");
    EXPECT_EQ(site.value_of("form"), first);

    tool::value given;
    given.set_item(L"g", L"x");
    site["form"].set_value(given);
    // Comparing the whole list also proves that 007, checked again by the reset, has lost its
    // mark.
    EXPECT_EQ(site.all("input[name=g]:checked"), dom::element_list{&site["#x"]});
}

TEST(form, knows_its_buttons_whatever_the_case_of_their_type) {
    page site("", "<form action=answer.htm><input name=a value=x><input type=RESET id=back><input type=Submit id=go>"
                  "</form>");
    const tool::value first = site.value_of("form");
    site["input"].set_text(L"changed");
    site.click("#back");
    EXPECT_EQ(site.value_of("form"), first);
    site.click("#go");
    site.flush();
    EXPECT_FALSE(site.view().requested_urls.empty());
}

TEST(form, shows_the_answer_where_its_target_says) {
    // An empty or unknown target falls back to the frame that shows the form. The frames have only
    // an id, so a target finds them by that. "none" stands for a document without a parent, the
    // window's own.
    const struct {
        const char *target, *shown_in;
    } cases[] = {{"", "inner"}, {"missing", "inner"}, {"other", "other"}, {"_parent", "outer"}, {"_top", "none"}};
    for (const auto& [target, shown_in] : cases) {
        page site;
        site.serve("outer.htm", "<frame id=inner src=form.htm>");
        site.serve("form.htm", form_of("", std::string("action=answer.htm target='") + target + "'"));
        site.serve("answer.htm", "<h1>done</h1>");
        site.load("<frame id=outer src=outer.htm><frame id=other>");
        site.click("#submit");
        EXPECT_EQ(name_of(site["h1"].document()->parent), shown_in) << target;
    }
}

TEST(form, does_not_submit_what_another_listener_took) {
    page site("", form_of("", "action=answer.htm"));
    // Taking the event while it sinks stops it before the form acts on it.
    spy::on(site.view()).behavior_event = [](dom::element&, dom::behavior_event& event) {
        return event.is_sinking(behavior::event_code::form_submit);
    };
    site.click("#submit");
    site.flush();
    EXPECT_TRUE(site.view().requested_urls.empty());
}

/// A served page in a frame of a local form, with submit and reset buttons of its own: they neither put the local
/// form's first values back nor send it, while the form's own buttons still do.
TEST(form, hears_nothing_of_the_buttons_of_a_served_frame_inside_it) {
    page site;
    site.serve("http://pages.example/inner.htm", buttons);
    site.serve("answer.htm", "<h1>done</h1>");
    site.load_body("frame { display: block; height: 40px }",
                   "<form action=answer.htm><input#name name=n value=first>"
                   "<frame src=http://pages.example/inner.htm></frame><input type=submit id=own-submit>"
                   "<input type=reset id=own-reset></form>");
    // The inner page is requested too, so only addresses of the answer are counted.
    const auto answers = [&] {
        return std::ranges::count_if(site.view().requested_urls, [](const std::string& url) {
            return url.find("answer.htm") != std::string::npos;
        });
    };
    site["#name"].set_text(L"edited");
    // These two ids belong to the buttons inside the frame; the form's own have the prefix own.
    site.click("#reset");
    site.click("#submit");
    site.flush();
    EXPECT_EQ(site.text_of("#name"), "edited");
    EXPECT_EQ(answers(), 0);

    site.click("#own-reset");
    EXPECT_EQ(site.text_of("#name"), "first");
    site.click("#own-submit");
    site.flush();
    EXPECT_EQ(answers(), 1) << testing::PrintToString(site.view().requested_urls);
}

} // namespace
} // namespace test
