/*
 * Tests two behaviours that answer to the mouse without a button press, in a live window. The
 * pointer is moved in view coordinates, and settle_until waits for the state that the delayed
 * reaction should set or clear.
 */
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

TEST(hover_click, clicks_its_element_after_the_mouse_rested_on_it) {
    live_window window;
    serve_product_behaviors(window);
    // `check` is named beside hover-click to make the click visible: it turns the click into the
    // checked state.
    window.load_body("#box { behavior: check hover-click; width: 100px; height: 30px }",
                     "<div#box delay=30>rest here</div>");
    ASSERT_FALSE(state_of(window["#box"]) & state::checked);
    window.move_mouse({50, 15});
    window.move_mouse({51, 15});
    EXPECT_TRUE(window.settle_until([&] { return (state_of(window["#box"]) & state::checked) != 0; }));
}

TEST(popup_side_to_side, opens_its_side_popup_on_hover_and_closes_it_on_leaving) {
    live_window window;
    serve_product_behaviors(window);
    window.load_body("#item { behavior: popup-side-to-side-ex; width: 100px; height: 30px } "
                     "popup { width: 80px; height: 40px } #away { height: 100px }",
                     "<div#item>item<popup>side</popup></div><div#away>away</div>");
    EXPECT_EQ(window["#item"].attributes.get_narrow(html::attribute_atom("focusable")), "");
    SetFocus(window.handle());
    // Lies inside the item's 100 by 30 box; the later move to y = 150 is far below it.
    window.move_mouse({50, 15});
    EXPECT_TRUE(window.settle_until([&] { return (state_of(window["#item"]) & state::owns_popup) != 0; }));
    // The chosen side is written to the attribute while the popup is open, and reads as empty once
    // it has closed.
    EXPECT_EQ(window["#item"].attributes.get_narrow(html::attribute_atom("popup-side")), "right");
    window.move_mouse({50, 150});
    EXPECT_TRUE(window.settle_until([&] { return (state_of(window["#item"]) & state::owns_popup) == 0; }));
    EXPECT_EQ(window["#item"].attributes.get_narrow(html::attribute_atom("popup-side")), "");
}

} // namespace
} // namespace test
