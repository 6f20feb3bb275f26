/*
 * Repeats the nested-content cases of the accordion lists in a live window, with clicks at real
 * positions. Each test opens a fresh window for every behaviour name, installs the product
 * behaviours and loads a page. It then clicks the centre of an element and waits with settle_until
 * for the expected states before it checks what must have stayed or gone.
 */
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

gfx::point center_in(live_window& window, std::string_view selector) {
    return window[selector].border_box_in_view().center();
}

// All the bits have to be set: an item that is current but collapsed does not pass for expanded |
// current.
bool has_states(live_window& window, std::string_view selector, std::uint32_t bits) {
    return (state_of(window[selector]) & bits) == bits;
}

/// Clicked as a person clicks: the option of a list box inside the first item, then the captions of the others.
TEST(live_accordion_lists, keep_the_current_option_of_a_list_box_in_an_item) {
    for (const char* name : {"expandable-list-ex", "collapsible-list-ex"}) {
        SCOPED_TRACE(name);
        live_window window;
        // Comes before load_body, whose sheet names one of these behaviours.
        serve_product_behaviors(window);
        window.load_body(std::string("#list { behavior: ") + name +
                             " } .caption { height: 20px } select { height: 60px }",
                         "<ul#list><li#i1 default><div#c1.caption>one</div><select#box size=3><option>a</option>"
                         "<option#option>b</option></select></li><li#i2><div#c2.caption>two</div></li>"
                         "<li#i3><div#c3.caption>three</div></li></ul>");
        // Measures the element anew at each call, so a click aims at where it lies now, even if an
        // earlier click moved the layout.
        const auto center_of = [&](std::string_view selector) { return center_in(window, selector); };
        const auto has = [&](std::string_view selector, std::uint32_t bits) {
            return has_states(window, selector, bits);
        };
        ASSERT_TRUE(has("#i1", state::expanded | state::current));

        window.click(center_of("#option"));
        // Stops the test if the option never becomes current, since the last check asks whether
        // that state survived.
        ASSERT_TRUE(window.settle_until([&] { return has("#option", state::current); }));
        window.click(center_of("#c2"));
        EXPECT_TRUE(window.settle_until([&] { return has("#i2", state::expanded | state::current); }));
        // Needs no wait of its own: once #i2 is seen as current, #i1 must already have lost the
        // state.
        EXPECT_FALSE(has("#i1", state::current));
        window.click(center_of("#c3"));
        EXPECT_TRUE(window.settle_until([&] { return has("#i3", state::expanded | state::current); }));
        EXPECT_FALSE(has("#i2", state::current));
        // Two changes of the list's current item have passed by now, and the option inside #i1 is
        // still the current one of its own box.
        EXPECT_TRUE(has("#option", state::current));
    }
}

/// A list inside an item of another list works on its own items, clicked as a person clicks, and leaves the outer
/// list's current and expanded item alone; the outer list, in turn, leaves the nested one alone.
TEST(live_accordion_lists, let_a_list_in_an_item_of_another_act_on_its_own_items) {
    for (const char* name : {"expandable-list", "collapsible-list", "expandable-list-ex", "collapsible-list-ex",
                             "expandable-leaf-detail-list-ex", "collapsible-leaf-detail-list-ex"}) {
        SCOPED_TRACE(name);
        live_window window;
        serve_product_behaviors(window);
        // The rule matches every "ul", so the outer and the inner list each get the behaviour, and
        // a click in the inner one also lies inside the outer item #o1.
        window.load_body(std::string("ul { behavior: ") + name + " } .caption { height: 20px }",
                         "<ul#outer><li#o1><div#oc1.caption>one</div><div><ul#inner><li#n1><div#nc1.caption>a</div>"
                         "</li><li#n2><div#nc2.caption>b</div></li></ul></div></li>"
                         "<li#o2><div#oc2.caption>two</div></li></ul>");
        const auto center_of = [&](std::string_view selector) { return center_in(window, selector); };
        const auto has = [&](std::string_view selector, std::uint32_t bits) {
            return has_states(window, selector, bits);
        };
        // Stricter than a negated `has`, which would also be true while one of the two states was
        // left behind.
        const auto has_none = [&](std::string_view selector) {
            return (state_of(window[selector]) & (state::expanded | state::current)) == 0;
        };

        // Before the outer list has a current item, the nested one gets one of its own.
        window.click(center_of("#nc2"));
        EXPECT_TRUE(window.settle_until([&] { return has("#n2", state::expanded | state::current); }));
        EXPECT_TRUE(has_none("#o1"));
        EXPECT_TRUE(has_none("#o2"));
        window.click(center_of("#oc2"));
        EXPECT_TRUE(window.settle_until([&] { return has("#o2", state::expanded | state::current); }));
        EXPECT_TRUE(has("#n2", state::expanded | state::current));
        // The inner list moves from #n2 to #n1 while the outer one stays on #o2, although the
        // click lies within #o1.
        window.click(center_of("#nc1"));
        EXPECT_TRUE(window.settle_until([&] { return has("#n1", state::expanded | state::current); }));
        EXPECT_TRUE(has_none("#n2"));
        EXPECT_TRUE(has("#o2", state::expanded | state::current));
        window.click(center_of("#oc1"));
        EXPECT_TRUE(window.settle_until([&] { return has("#o1", state::expanded | state::current); }));
        EXPECT_TRUE(has_none("#o2"));
        EXPECT_TRUE(has("#n1", state::expanded | state::current));
    }
}

} // namespace
} // namespace test
