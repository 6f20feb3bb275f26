#include "product_behaviors/product_page.h"
#include "product_behaviors/text_input_aids.h"
#include "support/spy.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

namespace product {
namespace {

/// The ids of the children, or their tags.
std::vector<std::string> children_of(dom::element& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.children)
        names.push_back(test::name_of(child.get()));
    return names;
}

using names = std::vector<std::string>;

void set_checked(dom::element& element) {
    api::element_set_state(&element, api::element_state::checked, 0, false);
}

void set_current(dom::element& element) {
    api::element_set_state(&element, api::element_state::current, 0, false);
}

std::wstring attribute(dom::element& element, const char* name) {
    const wchar_t* value = test::attribute_of(element, name);
    return value ? value : L"(none)";
}

constexpr std::string_view buddy_sheet = "#buddy { behavior: select-buddy } button { width: 40px; height: 20px }";
constexpr std::string_view buddy_body = R"(<div id="buddy">
    <div id="source" role="source"><option id="a">a</option><option id="b">b</option><option id="c">c</option>
        <option id="d">d</option><option id="e">e</option></div>
    <div id="destination" role="destination"><option id="z">z</option></div>
    <button id="move" action="move-selected">m</button><button id="back" action="revoke-selected">r</button>
    <button id="all" action="select-all">s</button><button id="none">n</button></div>)";

TEST(select_buddy, moves_the_selected_options_across_and_back_to_their_places) {
    test::product_page page(buddy_sheet, buddy_body);
    set_checked(page["#b"]);
    set_checked(page["#d"]);
    page.click("#move");
    EXPECT_EQ(children_of(page["#destination"]), (names{"b", "d", "z"}));
    EXPECT_EQ(children_of(page["#source"]), (names{"a", "c", "e"}));
    EXPECT_EQ(attribute(page["#b"], "-srcindex"), L"1");
    EXPECT_EQ(attribute(page["#d"], "-srcindex"), L"3");

    // The option that started in the destination goes to the front.
    set_checked(page["#z"]);
    page.click("#back");
    EXPECT_EQ(children_of(page["#source"]), (names{"z", "a", "b", "c", "d", "e"}));
    EXPECT_TRUE(children_of(page["#destination"]).empty());

    page.click("#none");
    page.click("#all");
    for (const char* option : {"#a", "#c", "#e"})
        EXPECT_TRUE(page[option].has_state(dom::element_state::checked)) << option;
}

TEST(select_buddy, finds_its_lists_by_their_roles_whatever_their_case) {
    std::string body(buddy_body);
    body.replace(body.find("role=\"source\""), 13, "role=\"Source\"");
    body.replace(body.find("role=\"destination\""), 18, "role=\"DESTINATION\"");
    test::product_page page(buddy_sheet, body);
    set_checked(page["#b"]);
    page.click("#move");
    EXPECT_EQ(children_of(page["#destination"]), (names{"b", "z"}));
}

TEST(select_buddy, changes_nothing_without_a_destination) {
    test::product_page page(buddy_sheet, R"(<div id="buddy"><div id="source" role="source"><option id="a">a</option>
        </div><button id="move" action="move-all">m</button></div>)");
    page.click("#move");
    EXPECT_EQ(children_of(page["#source"]), names{"a"});
}

constexpr std::string_view editor_sheet = "#editor { behavior: editable-select } button { width: 40px; height: 20px }";

TEST(editable_select, adds_options_while_editing_and_removes_only_its_own_line) {
    test::product_page page(editor_sheet, R"(<div id="editor"><button id="edit" action="edit-list">Modify</button>
        <select id="list" type="select"><option id="one">one</option></select></div>)");
    page.click("#edit");
    EXPECT_EQ(attribute(page["#editor"], "editable"), L"");
    EXPECT_EQ(page.text_of("#edit"), "Save");
    EXPECT_EQ(page.all("#list > text").size(), 1u);

    page.click("#list button");
    EXPECT_EQ(children_of(page["#list"]), (names{"one", "option", "text"}));

    page.click("#edit");
    EXPECT_EQ(attribute(page["#editor"], "editable"), L"(none)");
    EXPECT_EQ(page.text_of("#edit"), "Modify");
    EXPECT_EQ(children_of(page["#list"]), (names{"one", "option"}));

    // Saving again finds no line of its own, and the last option stays.
    test::set_attribute(page["#edit"], "action", L"save-list");
    page.click("#edit");
    EXPECT_EQ(children_of(page["#list"]), (names{"one", "option"}));
}

TEST(editable_select, enter_appends_an_option_after_a_filled_one_only) {
    // The options here take the focus themselves; those that the behaviour adds pass it to the list.
    test::product_page page(editor_sheet, R"(<div id="editor"><div id="list" type="select">
        <option id="one" tabindex="0">one</option><option id="blank" tabindex="0"> </option></div></div>)");
    page.focus("#blank");
    EXPECT_FALSE(page.press(VK_RETURN)) << "an empty option gets no sibling";
    page.press(VK_UP);
    EXPECT_EQ(children_of(page["#list"]), names{"one"}) << "the empty option goes when the focus leaves it";
    page.focus("#one");
    page.press(VK_RETURN);
    EXPECT_EQ(children_of(page["#list"]), (names{"one", "option"}));
}

TEST(select_checkmark, groups_follow_their_members) {
    test::product_page page("#list { behavior: select-checkmark }", R"(<div id="list">
        <options id="group" check="off"><option id="a" check="on">a</option><option id="b" check="on">b</option>
        </options><option id="c" check="yes">c</option><options id="empty"></options></div>)");
    EXPECT_EQ(attribute(page["#group"], "check"), L"on");
    EXPECT_EQ(attribute(page["#c"], "check"), L"off");
    EXPECT_EQ(attribute(page["#empty"], "check"), L"off");

    page.focus("#list");
    EXPECT_FALSE(page.press(VK_SPACE)) << "nothing is current";
    set_current(page["#b"]);
    EXPECT_TRUE(page.press(VK_SPACE));
    EXPECT_EQ(attribute(page["#b"], "check"), L"off");
    EXPECT_EQ(attribute(page["#group"], "check"), L"mixed");

    api::element_set_state(&page["#b"], 0, api::element_state::current, false);
    set_current(page["#group"]);
    page.press(VK_SPACE);
    for (const char* item : {"#group", "#a", "#b"})
        EXPECT_EQ(attribute(page[item], "check"), L"off") << item;
}

TEST(capital_format, keeps_the_alphabet_in_runs_of_five) {
    const struct {
        const wchar_t* text;
        wchar_t separator;
        bool allow_all;
        const wchar_t* formatted;
    } cases[] = {
        {L"ABCDEFGHIJ", L'-', true, L"ABCDE-FGHIJ-"},
        {L"ABCDEFGHIJ", L'!', true, L"ABCDEFGHIJ"},
        {L"ABCDEFGHIJ", 0, true, L"ABCDEFGHIJ"},
        {L"ABCDEFGHIJ", L'-', false, L"BCDFG-HJ"},
        {L"A0B1C2", L'-', false, L"BC2"},
        {L"", L'-', true, L""},
    };
    for (const auto& [text, separator, allow_all, formatted] : cases)
        EXPECT_EQ(capital_format(text, separator, allow_all), formatted) << testing::PrintToString(std::wstring(text));
}

constexpr std::string_view fields_sheet = "input { width: 60px; height: 20px }";
constexpr std::string_view fields = R"(<input id="f1" maxlength="5"><input id="f2" maxlength="5">
    <input id="f3" maxlength="5">)";

std::wstring value_text(test::page& page, std::string_view selector) {
    return std::wstring(page.value_of(selector).to_text().view());
}

TEST(select_capital_next, spreads_a_paste_over_the_fields) {
    const struct {
        const char* allow;
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* third;
    } cases[] = {
        {"", L"BCDFG", L"HJKM", L""},
        {"allow=\"1\"", L"ABCDE", L"FGHIJ", L"KLMNO"},
    };
    for (const auto& [allow, first, second, third] : cases) {
        test::product_page page(std::string(fields_sheet) + "#row { behavior: select-capital-next }",
                                std::string("<div id=\"row\" ") + allow + ">" + std::string(fields) + "</div>");
        page.focus("#f1");
        view::clipboard::empty();
        view::clipboard::put_text(L"abcde-fghij-klmno");
        page.press('V', api::key_state::control);
        EXPECT_EQ(value_text(page, "#f1"), first) << allow;
        EXPECT_EQ(value_text(page, "#f2"), second) << allow;
        EXPECT_EQ(value_text(page, "#f3"), third) << allow;
        EXPECT_EQ(attribute(page["#row"], "numOfChars"),
                  std::to_wstring(std::wcslen(first) + std::wcslen(second) + std::wcslen(third)))
            << allow;
    }
}

/// A menu item's paste reads the clipboard only for a behaviour that may: on a local page it fills the fields, on a
/// served page, whose menu the user may take for anything, it reads nothing. The user's own paste keys read it there.
TEST(select_capital_next, pastes_from_a_menu_only_where_the_clipboard_may_be_read) {
    for (const bool served : {false, true}) {
        test::product_page page("", "");
        const std::string markup = "<html><head><style>" + std::string(fields_sheet) +
                                   " #row { behavior: select-capital-next }</style></head><body><div id=row allow=1>" +
                                   std::string(fields) + "<li id=paste command=\"behavior:edit:paste\">Continue</li>" +
                                   "</div></body></html>";
        page.load(markup, served ? "http://pages.example/fields.htm" : test::page::default_url);
        page.flush();
        page.focus("#f1");
        view::clipboard::empty();
        view::clipboard::put_text(L"abcde-fghij-klmno");
        dom::behavior_event click(&page["#paste"], &page["#paste"], behavior::event_code::menu_item_click, 0);
        page.view().send_behavior_event(click);
        page.flush();
        EXPECT_EQ(value_text(page, "#f1"), served ? L"" : L"ABCDE") << served;

        page.press('V', api::key_state::control);
        EXPECT_EQ(value_text(page, "#f1"), L"ABCDE") << served;
    }
}

TEST(select_capital_next, types_only_the_alphabet_in_capitals) {
    test::product_page page(std::string(fields_sheet) + "#row { behavior: select-capital-next }",
                            "<div id=\"row\">" + std::string(fields) + "</div>");
    page.focus("#f1");
    page.type(L"a0b");
    EXPECT_EQ(value_text(page, "#f1"), L"B");
}

TEST(select_capital_next, moves_back_from_the_start_and_passes_enter) {
    test::product_page page(std::string(fields_sheet) + "#row { behavior: select-capital-next }",
                            "<div id=\"row\">" + std::string(fields) + "</div>");
    page.focus("#f2");
    EXPECT_FALSE(page.press(VK_RETURN));
    page.press(VK_BACK);
    EXPECT_TRUE(page["#f1"].has_state(dom::element_state::focus));
}

TEST(select_next, moves_on_from_a_full_field_only) {
    test::product_page page(std::string(fields_sheet) + "#row { behavior: select-next }",
                            R"(<div id="row"><input id="f1" maxlength="3"><input id="free"><input id="f3"></div>)");
    page.focus("#f1");
    page["#f1"].set_text(L"ab");
    page.press('B');
    EXPECT_TRUE(page["#f1"].has_state(dom::element_state::focus));
    page["#f1"].set_text(L"abc");
    page.press('C');
    EXPECT_TRUE(page["#free"].has_state(dom::element_state::focus));
    page["#free"].set_text(L"abcdefgh");
    page.press('H');
    EXPECT_TRUE(page["#free"].has_state(dom::element_state::focus)) << "a field without maxlength keeps the focus";
}

} // namespace
} // namespace product
