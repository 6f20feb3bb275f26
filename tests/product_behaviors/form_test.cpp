#include "api/acting_origin.h"
#include "api/element.h"
#include "product_behaviors/product_form.h"
#include "product_behaviors/product_page.h"

#include "view/origin.h"

#include <gtest/gtest.h>

namespace product {
namespace {

constexpr std::string_view form_sheet = "button { width: 40px; height: 20px } input { width: 40px; height: 20px }";
constexpr std::string_view form_body = R"(<div id="form" action="http://example.com/go">
    <input id="text" name="t" value="a"><input type="Hidden" name="h" value="x">
    <input id="c1" type="checkbox" name="c" checked><input id="c2" type="CHECKBOX" name="c">
    <input id="c3" type="checkbox" name="c" checked>
    <input id="r1" type="radio" name="r"><input id="r2" type="Radio" name="r">
    <input id="one" type="checkbox" name="single">
    <button id="reset" type="reset">r</button><button id="submit" type="Submit">s</button></div>)";

/// The product form, which a style cannot reach since the engine's own answers to the name first.
void attach_form(test::page& page, dom::element& form) {
    const auto behavior = test::product_behavior(form, "form");
    ASSERT_TRUE(behavior);
    form.attach_behavior(page.view(), *behavior);
}

std::wstring text_of(const tool::value& value) {
    return value.is_undefined() ? L"(undefined)" : std::wstring(value.to_text().view());
}

std::map<std::wstring, std::wstring> values_of(dom::element& form) {
    behavior_form::value_map values;
    behavior_form::collect_values(&form, values);
    std::map<std::wstring, std::wstring> texts;
    for (const auto& [name, value] : values)
        texts[name] = text_of(value);
    return texts;
}

bool is_checked(test::page& page, std::string_view selector) {
    return page[selector].has_state(dom::element_state::checked);
}

TEST(product_form, collects_groups_as_bits_and_resets_to_the_first_values) {
    test::product_page page(form_sheet, form_body);
    attach_form(page, page["#form"]);
    using texts = std::map<std::wstring, std::wstring>;
    EXPECT_EQ(values_of(page["#form"]),
              (texts{{L"c", L"5"}, {L"h", L"x"}, {L"r", L"(undefined)"}, {L"single", L"false"}, {L"t", L"a"}}));

    const tool::value changed(tool::ustring(L"zzz"));
    api::element_set_value(&page["#text"], &changed);
    page.click("#r2");
    page.click("#c1");
    page.click("#c2");
    page.click("#one");
    EXPECT_EQ(values_of(page["#form"]),
              (texts{{L"c", L"6"}, {L"h", L"x"}, {L"r", L"1"}, {L"single", L"true"}, {L"t", L"zzz"}}));

    page.click("#reset");
    EXPECT_EQ(text_of(page.value_of("#text")), L"a");
    EXPECT_TRUE(is_checked(page, "#c1") && !is_checked(page, "#c2") && is_checked(page, "#c3"));
    EXPECT_TRUE(is_checked(page, "#r1") && !is_checked(page, "#r2"))
        << "a group that began with none goes to its first";
    EXPECT_FALSE(is_checked(page, "#one"));
}

TEST(product_form, submits_to_its_action_and_not_without_one) {
    test::product_page page(form_sheet, form_body);
    attach_form(page, page["#form"]);
    page.click("#submit");
    ASSERT_FALSE(page.view().requested_urls.empty());
    EXPECT_EQ(page.view().requested_urls.back().rfind("http://example.com/go", 0), 0u);

    const auto asked = page.view().requested_urls.size();
    test::set_attribute(page["#form"], "action", nullptr);
    page.advance(1000);
    page.click("#submit");
    EXPECT_EQ(page.view().requested_urls.size(), asked);
}

TEST(product_form, submits_a_long_action_whole_or_not_at_all) {
    const std::wstring path(3000, L'p');
    const struct {
        std::wstring action;
        bool sent;
    } cases[] = {
        {L"http://example.com/" + path, true}, // Named with its scheme, it needs no base.
        {path, false},                         // Too long to combine with the base: no part of it is sent.
    };
    for (const auto& [action, sent] : cases) {
        test::product_page page(form_sheet, form_body);
        test::set_attribute(page["#form"], "action", action.c_str());
        attach_form(page, page["#form"]);
        const auto asked = page.view().requested_urls.size();
        page.click("#submit");
        ASSERT_EQ(page.view().requested_urls.size(), asked + (sent ? 1 : 0)) << action.size();
        if (sent) {
            EXPECT_EQ(page.view().requested_urls.back().rfind(tool::ustring(action).to_utf8().c_str(), 0), 0u);
        }
    }
}

TEST(product_form, enter_clicks_the_default_button) {
    test::product_page page(form_sheet, R"(<div id="form" action="http://example.com/go">
        <input id="text" name="t" value="a"><button id="submit" type="submit" default>s</button></div>)");
    attach_form(page, page["#form"]);
    page.focus("#text");
    page.press(VK_RETURN);
    page.flush();
    ASSERT_FALSE(page.view().requested_urls.empty());
    EXPECT_EQ(page.view().requested_urls.back().rfind("http://example.com/go", 0), 0u);
}

/// Enter presses the form's default button as what may act for the button chose it: code of a served include that
/// makes the local form's reset button its default, or takes the default away from its submit button, leaves the
/// page's own choice in force, and Enter submits; local code changes it as the page's own would.
TEST(product_form, enter_clicks_the_default_button_that_the_page_chose) {
    const struct {
        const char* button;
        const char* name;
        const wchar_t* value;
    } changes[] = {
        {"#reset", "role", L"default-button"},
        {"#reset", "default", L""},
        {"#submit", "role", nullptr},
    };
    for (const auto& [button, name, value] : changes) {
        for (const bool served : {true, false}) {
            test::product_page page(form_sheet, R"(<div id="form" action="http://example.com/go">
                <input id="text" name="t" value="a"><button id="reset" type="reset">r</button>
                <button id="submit" type="submit" role="default-button">s</button></div><p id="code"></p>)");
            attach_form(page, page["#form"]);
            {
                const api::acting_scope acting(&page["#code"], served ? "http://pages.example/include.htm" : "");
                ASSERT_EQ(api::element_set_attribute_by_name(&page[button], name, value), api::ok);
            }
            page.focus("#text");
            const auto asked = page.view().requested_urls.size();
            page.press(VK_RETURN);
            page.flush();
            EXPECT_EQ(page.view().requested_urls.size(), asked + (served ? 1 : 0))
                << button << " " << name << (served ? " served" : " local");
        }
    }
}

/// The default that a served include cannot take away stays the form's first in document order, before a later button
/// whose attribute still shows its default, and elements of another page that keep such settings change nothing here.
TEST(product_form, enter_clicks_the_first_default_in_force) {
    test::product_page other(form_sheet, R"(<div id="form"><button id="b" default>b</button></div><p id="code"></p>)");
    {
        const api::acting_scope acting(&other["#code"], "http://pages.example/include.htm");
        ASSERT_EQ(api::element_set_attribute_by_name(&other["#b"], "default", nullptr), api::ok);
    }
    for (const bool served : {true, false}) {
        test::product_page page(form_sheet, R"(<div id="form" action="http://example.com/go">
            <input id="text" name="t" value="a"><div><button id="submit" type="submit" role="default-button">s</button>
            </div><button id="reset" type="reset" default>r</button></div><p id="code"></p>)");
        attach_form(page, page["#form"]);
        {
            const api::acting_scope acting(&page["#code"], served ? "http://pages.example/include.htm" : "");
            ASSERT_EQ(api::element_set_attribute_by_name(&page["#submit"], "role", nullptr), api::ok);
        }
        page.focus("#text");
        const auto asked = page.view().requested_urls.size();
        page.press(VK_RETURN);
        page.flush();
        EXPECT_EQ(page.view().requested_urls.size(), asked + (served ? 1 : 0)) << (served ? "served" : "local");
    }
}

/// A served page's form shows its answer only where that page may load one: not in a local frame that it names, nor
/// as the window's page when the answer comes to the form itself, but in the frame that shows the page.
TEST(product_form, shows_the_answer_of_a_served_page_only_where_that_page_may_load) {
    test::product_page page("", "");
    page.serve("http://host/form.htm", R"(<div id="form" action="answer.htm" target="other">
        <input name="t" value="a"><button id="submit" type="submit">s</button></div>)");
    page.serve("http://host/answer.htm", "<h1>answer</h1>");
    page.serve("b.htm", "<p>b</p>");
    page.load("<frame id=shown src=http://host/form.htm></frame><frame id=other name=other src=b.htm></frame>");
    page.flush();
    attach_form(page, page["#form"]);
    page.click("#submit");
    page.flush();
    ASSERT_TRUE(page.find("h1"));
    EXPECT_EQ(test::name_of(page["h1"].document()->parent), "shown");

    page.load("<frame id=shown src=http://host/form.htm></frame>");
    page.flush();
    behavior_form form;
    constexpr std::string_view answer = "<h1>answer</h1>";
    form.on_data_arrived(&page["#form"], nullptr, reinterpret_cast<const BYTE*>(answer.data()),
                         static_cast<std::uint32_t>(answer.size()), api::data_type::html);
    page.flush();
    ASSERT_TRUE(page.find("h1"));
    EXPECT_EQ(test::name_of(page["h1"].document()->parent), "shown");
    EXPECT_TRUE(page.find("#shown"));
}

/// A reset writes an htmlarea's first markup back with the origin of what gave it: markup that a served include put
/// there stays the server's, and markup of the page's own stays local.
TEST(product_form, resets_an_htmlarea_with_the_origin_of_its_markup) {
    for (const bool served : {true, false}) {
        const std::string part_url = served ? "http://pages.example/part.htm" : "part.htm";
        test::page page;
        page.view().make_host_behavior = test::product_behavior;
        page.serve(part_url, "<p id=part>x<img id=pic src='pic.png'></p>");
        page.load_body(form_sheet, "<div id=form><div id=area name=h style='behavior: htmlarea'><include src='" +
                                       part_url + "'></include></div><button id=reset type=reset>r</button></div>");
        page.flush();
        ASSERT_TRUE(page.find("#pic")) << part_url;
        attach_form(page, page["#form"]);
        api::element_set_html(&page["#area"], "<p>edited</p>", 13, api::html_position::replace_content);
        ASSERT_FALSE(page.find("#pic"));

        page.click("#reset");
        ASSERT_TRUE(page.find("#pic")) << part_url << " " << page.html_of("#area");
        const std::optional<view::origin> origin = view::markup_origin(page["#pic"]);
        ASSERT_TRUE(origin);
        EXPECT_EQ(origin->is_local(), !served) << part_url;
    }
}

} // namespace
} // namespace product
