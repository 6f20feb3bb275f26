#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

/// Clicked as a person clicks: the option of a list box inside the first item, then the captions of the others.
TEST(live_accordion_lists, keep_the_current_option_of_a_list_box_in_an_item) {
    for (const char* name : {"expandable-list-ex", "collapsible-list-ex"}) {
        SCOPED_TRACE(name);
        live_window window;
        serve_product_behaviors(window);
        window.load_body(std::string("#list { behavior: ") + name +
                             " } .caption { height: 20px } select { height: 60px }",
                         "<ul#list><li#i1 default><div#c1.caption>one</div><select#box size=3><option>a</option>"
                         "<option#option>b</option></select></li><li#i2><div#c2.caption>two</div></li>"
                         "<li#i3><div#c3.caption>three</div></li></ul>");
        const auto center_of = [&](std::string_view selector) {
            return window[selector].border_box_in_view().center();
        };
        const auto has = [&](std::string_view selector, std::uint32_t bits) {
            return (state_of(window[selector]) & bits) == bits;
        };
        ASSERT_TRUE(has("#i1", state::expanded | state::current));

        window.click(center_of("#option"));
        ASSERT_TRUE(window.settle_until([&] { return has("#option", state::current); }));
        window.click(center_of("#c2"));
        EXPECT_TRUE(window.settle_until([&] { return has("#i2", state::expanded | state::current); }));
        EXPECT_FALSE(has("#i1", state::current));
        window.click(center_of("#c3"));
        EXPECT_TRUE(window.settle_until([&] { return has("#i3", state::expanded | state::current); }));
        EXPECT_FALSE(has("#i2", state::current));
        EXPECT_TRUE(has("#option", state::current));
    }
}

} // namespace
} // namespace test
