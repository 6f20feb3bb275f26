/*
 * Drives small pages through mouse, keyboard and tree changes, and checks how dropdowns, popups,
 * hidden siblings and access keys respond. Each test loads markup with a style sheet that attaches
 * behaviors, acts on it by selector, flushes where pending work must settle, then reads state,
 * attributes or the event log. The access key tests first discard the events left from loading, so
 * the log they compare holds just the outcome of the keys they send. Table-driven tests load a
 * fresh page for each row, except the last one, which calls the key naming function directly.
 */
#include "api/element_ref.h"
#include "product_behaviors/access_keys.h"
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

TEST(dropdown, shows_its_popup_below_and_the_popup_closes_on_button_up) {
    // The popup is a child of its own dropdown, so a press on #item also happens inside #d. The
    // test therefore has to tell a press on the dropdown's own box from one on the popup's
    // content.
    product_page shown("#d { behavior: dropdown; height: 20px } #p { behavior: popup; width: 50px; height: 30px }",
                       "<div#d>open<popup#p><div#item>x</div></popup></div>");
    shown.mouse_down(shown.box_of("#d").center());
    shown.flush();
    ASSERT_EQ(shown.view().popups.size(), 1u);
    EXPECT_EQ(shown.view().popups.back().popup.get(), &shown["#p"]);
    EXPECT_TRUE(shown.has_state("#d", state::owns_popup));
    shown.mouse_up(shown.box_of("#d").center());

    // This second press lands on #d while its popup is still open. The count must stay at one,
    // neither stacking another popup nor closing the first.
    shown.mouse_down(shown.box_of("#d").center());
    EXPECT_EQ(shown.view().popups.size(), 1u) << "an open popup is not shown again";
    shown.mouse_up(shown.box_of("#d").center());
    shown.flush();

    // The point is taken while the popup is open and reused for both halves of the click. The
    // press alone must leave the popup up; the release closes it, and the owner's state goes with
    // it.
    const gfx::point inside = shown.box_of("#item").center();
    shown.mouse_down(inside);
    EXPECT_EQ(shown.view().popups.size(), 1u);
    shown.mouse_up(inside);
    shown.flush();
    EXPECT_TRUE(shown.view().popups.empty());
    EXPECT_FALSE(shown.has_state("#d", state::owns_popup));
}

TEST(associate_prev, hides_the_previous_sibling_while_the_element_is_hidden) {
    product_page shown("#a { behavior: associate-prev } #host { behavior: dropdown; height: 20px }",
                       "<div#host>h<popup#p><div#prev>label</div><div#a>x</div></popup></div>");
    // The popup starts closed, so #a inside it counts as hidden and #prev is marked from the
    // start. Opening the popup removes the attribute, and hiding it through the API, with no mouse
    // involved, must bring it back.
    EXPECT_EQ(shown.attribute_of("#prev", "hide"), "1");
    shown.mouse_down(shown.box_of("#host").center());
    shown.flush();
    EXPECT_EQ(shown.attribute_of("#prev", "hide"), "<absent>");
    api::element_hide_popup(&shown["#p"]);
    shown.flush();
    EXPECT_EQ(shown.attribute_of("#prev", "hide"), "");
}

// A caret goes with control and an exclamation mark with an unmodified key, as the presses below
// show. Tab #t1 starts selected, so a change to #t2 can only come from its key.
constexpr std::string_view keys_body =
    "<button#save accesskey='^S'>save</button><button#off accesskey='^D' disabled>off</button>"
    "<div#tabs><div.strip><div#t1 panel=a selected></div><div#t2 panel=b accesskey='!F5'></div></div>"
    "<div#a name=a></div><div#b name=b></div></div>";

TEST(access_keys, click_buttons_and_activate_tabs_from_the_master_sheet) {
    product_page shown("#tabs { behavior: tabs } .strip > div { height: 10px }", keys_body);
    shown.take_events();
    EXPECT_TRUE(shown.press('S', api::key_state::control));
    EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), "0:save>save/1");
    // Modifiers must match exactly: '^S' answers to control+S but not to control+shift+S. The same
    // holds below for '!F5', which shift+F5 leaves alone.
    EXPECT_FALSE(shown.press('S', api::key_state::control | api::key_state::shift));
    EXPECT_FALSE(shown.press('D', api::key_state::control)) << "a disabled button is passed over";
    EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), "");

    EXPECT_FALSE(shown.press(VK_F5, api::key_state::shift));
    EXPECT_FALSE(shown.has_state("#t2", state::current));
    EXPECT_TRUE(shown.press(VK_F5));
    EXPECT_TRUE(shown.has_state("#t2", state::current));
}

TEST(access_keys, take_alt_with_a_whole_character) {
    // U+0141 has 0x41 as its low byte, which is the code of 'A'. If the character were cut to one
    // byte, typing it would click #a instead of #l, so the two buttons stand side by side.
    product_page shown("", "<button#a accesskey='A'>a</button><button#l accesskey='&#x141;'>l</button>");
    shown.take_events();
    shown.type(L"\u0141", api::key_state::alt);
    shown.flush();
    EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), "0:l>l/1");
    shown.type(L"'", api::key_state::alt);
    EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), "");
}

TEST(access_keys, ignore_case) {
    // Each key is written in the opposite case to what is typed or to the usual key name. The last
    // one, U+00C9 against U+00E9, lies outside ASCII, so folding only A to Z would miss it; it
    // also covers the accesskey-alt attribute.
    product_page shown("", "<button#s accesskey='S'>s</button><button#c accesskey='^s'>c</button>"
                           "<button#f accesskey='!f6'>f</button><button#e accesskey-alt='&#xC9;'>e</button>");
    shown.take_events();
    // A row with text in typed goes through character input and leaves key at 0; a row with empty
    // text sends key as a key press instead.
    const struct {
        std::wstring_view typed;
        int key;
        int keys;
        const char* log;
    } cases[] = {
        {L"s", 0, api::key_state::alt, "0:s>s/1"},
        {L"", 'S', api::key_state::control, "0:c>c/1"},
        {L"", VK_F6, 0, "0:f>f/1"},
        {L"\u00E9", 0, api::key_state::alt, "0:e>e/1"},
    };
    for (const auto& [typed, key, keys, log] : cases) {
        if (typed.empty())
            EXPECT_TRUE(shown.press(key, keys)) << log;
        else
            shown.type(typed, keys);
        shown.flush();
        EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), log);
    }
}

/// The elements that a key press looks at follow every change that gives or takes a key, and every move: after each
/// change, F7 clicks the first enabled and shown button with that key in document order, or nothing.
TEST(access_keys, follow_every_change_of_keys_and_places) {
    using change = void (*)(product_page&);
    // Every row starts with #a holding no key and #k holding F7, in that order inside #box. The
    // log names the button expected to be clicked after the change.
    const struct {
        const char* name;
        change make;
        const char* log;
    } cases[] = {
        {"written", [](product_page& shown) { set_attribute(shown["#a"], "accesskey", L"!F7"); }, "0:a>a/1"},
        {"other attribute written", [](product_page& shown) { set_attribute(shown["#a"], "accesskey-alt", L"!F7"); },
         "0:a>a/1"},
        {"removed", [](product_page& shown) { set_attribute(shown["#k"], "accesskey", nullptr); }, ""},
        {"cleared", [](product_page& shown) { api::element_clear_attributes(&shown["#k"]); }, ""},
        {"changed", [](product_page& shown) { set_attribute(shown["#k"], "accesskey", L"!F8"); }, ""},
        {"detached", [](product_page& shown) { api::element_detach(&shown["#k"]); }, ""},
        {"moved before another",
         [](product_page& shown) {
             // Both buttons now share F7 and #a comes first, so it would win. Moving #k to index 0
             // must reverse that, which fails if the order is remembered from when the keys were
             // set.
             set_attribute(shown["#a"], "accesskey", L"!F7");
             const api::element_ref kept(&shown["#k"]);
             api::element_insert(&shown["#box"], kept.get(), 0);
         },
         "0:k>k/1"},
        {"made and put in",
         [](product_page& shown) {
             api::element_handle made = nullptr;
             // The key is set while the button is still outside the tree, so it has to be picked
             // up by the insertion rather than by an attribute change on the page.
             api::element_create("button", L"n", &made);
             const api::element_ref held = api::element_ref::adopt(made);
             api::element_set_attribute_by_name(made, "accesskey", L"!F7");
             api::element_set_attribute_by_name(made, "id", L"n");
             api::element_insert(&shown["#box"], made, 0);
         },
         "0:n>n/1"},
        {"cloned first",
         [](product_page& shown) {
             api::element_handle copy = nullptr;
             api::element_clone(&shown["#k"], &copy);
             const api::element_ref held = api::element_ref::adopt(copy);
             // The copy carries the key and the id of #k. A new id lets the log tell them apart,
             // and index 0 puts the copy ahead of the original.
             api::element_set_attribute_by_name(copy, "id", L"c");
             api::element_insert(&shown["#box"], copy, 0);
         },
         "0:c>c/1"},
        {"parsed in",
         [](product_page& shown) {
             const std::string_view markup = "<button#p accesskey='!F7'>p</button>";
             api::element_set_html(&shown["#box"], markup.data(), std::uint32_t(markup.size()),
                                   api::html_position::prepend);
         },
         "0:p>p/1"},
        {"replaced by its content",
         [](product_page& shown) {
             // The new button has no key and #k leaves with the old content, so F7 must find
             // nothing.
             const std::string_view markup = "<button#r>r</button>";
             api::element_set_html(&shown["#box"], markup.data(), std::uint32_t(markup.size()),
                                   api::html_position::replace_content);
         },
         ""},
    };
    for (const auto& [name, make, log] : cases) {
        product_page shown("", "<div#box><button#a>a</button><button#k accesskey='!F7'>k</button></div>");
        make(shown);
        shown.flush();
        // Drops whatever the load and the change themselves raised, leaving only the click from F7
        // to compare. The result of the press is not checked because some rows expect no match.
        shown.take_events();
        shown.press(VK_F7);
        shown.flush();
        EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), log) << name;
    }
}

/// An access key clicks its element from wherever the keys are, where the markup that gave it may send them there:
/// a served include's own button takes no key that the user types into a local input, nor into nothing, and takes
/// those typed into the include's own input; a local include's button takes them from anywhere.
TEST(access_keys, take_no_key_from_an_element_that_what_gave_them_may_not_act_for) {
    const struct {
        bool served;
        const char* focused;
        const char* log;
    } cases[] = {
        {true, "#field", ""},
        {true, "", ""},
        {true, "#inc", "0:sbtn>sbtn/1"},
        {false, "#field", "0:sbtn>sbtn/1"},
    };
    for (const auto& [served, focused, log] : cases) {
        page shown;
        // The behavior factory is set and the include is served before the body loads, since
        // loading creates the elements and requests the include.
        shown.view().make_host_behavior = product_behavior;
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<input id=inc><button id=sbtn accesskey='!A'>s</button>");
        shown.load_body("", "<input#field><include src='" + include_url + "'></include>");
        shown.flush();
        // An empty selector means that no element is given the focus, which is the case of typing
        // into nothing.
        if (*focused)
            shown.focus(focused);
        shown.take_events();
        // A plain 'A' is used because it is also a key that types text, so a match here would take
        // input away from the focused field.
        shown.press('A');
        shown.flush();
        EXPECT_EQ(take_log(shown, {behavior::event_code{0}}), log) << (served ? "served " : "local ") << focused;
    }
}

TEST(access_keys, name_keys_by_table) {
    const struct {
        // A null name marks a combination that must yield no name at all, such as F5 with shift or
        // the alt key by itself.
        std::uint32_t key, keys;
        const wchar_t* name;
    } cases[] = {
        {'S', api::key_state::control, L"^S"},
        {VK_F5, 0, L"!F5"},
        {VK_F24, 0, L"!F24"},
        {VK_NUMPAD7, 0, L"!NUMPAD7"},
        {VK_PRIOR, 0, L"!PRIOR"},
        {VK_F5, api::key_state::shift, nullptr},
        {VK_MENU, 0, nullptr},
        {0xE5, 0, nullptr},
    };
    for (const auto& [key, keys, name] : cases) {
        const auto found = product::key_name(key, keys);
        EXPECT_EQ(found.has_value(), name != nullptr) << key;
        // Presence was compared just above, so a mismatch is already reported; this guard keeps an
        // empty result or a null name from being read.
        if (found && name) {
            EXPECT_EQ(*found, name) << key;
        }
    }
}

} // namespace
} // namespace test
