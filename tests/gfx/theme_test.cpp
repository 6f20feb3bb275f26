#include "gfx/theme/renderers.h"
#include "gfx/theme/theme_image.h"
#include "pictures.h"

namespace gfx::testing {
namespace {

TEST(theme_rows, are_found_by_their_exact_names) {
    using enum theme_class;
    const std::pair<const char*, theme_row> cases[] = {
        {"button-defaulted", {button, 1, 5}},
        {"check-mixed-pressed", {button, 3, 11}},
        {"edit-read-only", {edit, 1, 6}},
        {"h-scrollbar-minus-disabled", {scrollbar, 1, 12}},
        {"h-scrollbar-page-plus-hover", {scrollbar, 5, 2}},
        {"v-scrollbar-base", {scrollbar, 6, 0}},
        {"tree-view-glyph-open", {treeview, 2, 2}},
        {"tab-panel", {tab, 9, 0}},
        {"h-spin-plus-normal", {spin, 3, 1}},
        {"v-progress-chunk", {progress, 4, 1}},
        {"h-trackbar-thumb-up-focus", {trackbar, 5, 4}},
        {"rebar-v-shevron-pressed", {rebar, 5, 3}},
        {"toolbar-split-dd-button-checked-hover", {toolbar, 4, 6}},
        {"column-header-hover", {header, 1, 2}},
    };
    for (const auto& [name, row] : cases)
        EXPECT_THAT(theme_row_by_name(name), ::testing::Pointee(row)) << name;
    for (const char* name : {"Button-Normal", "button", "rebar-h-chevron-normal", ""})
        EXPECT_EQ(theme_image::by_name(name), nullptr) << name;
    EXPECT_EQ(theme_image::by_name("button-normal"), theme_image::by_name("button-normal"));
}

TEST(stock_images, are_arrows_in_the_text_color) {
    const struct {
        const char* name;
        rect bounds;
        const char* fifth_row;
        const char* second_row;
    } cases[] = {
        {"arrow-left", {3, 1, 6, 7}, "...####..", "......#.."},
        {"arrow-right", {3, 1, 6, 7}, "...####..", "...#....."},
        {"arrow-down", {1, 3, 7, 6}, "..#####..", "........."},
        {"arrow-up", {1, 3, 7, 6}, "...###...", "........."},
    };
    for (const auto& c : cases) {
        const auto result = painted_on_white({9, 9}, [&](graphics& g) {
            g.set_text_color(red);
            g.draw_image_expanded({0, 0, 99, 99}, stock_image::get(c.name));
        });
        EXPECT_EQ(bounds_of(*result, red), c.bounds) << c.name;
        EXPECT_EQ(row_text(*result, 4, red), c.fifth_row) << c.name;
        EXPECT_EQ(row_text(*result, 1, red), c.second_row) << c.name;
    }
    EXPECT_EQ(stock_image::get("arrow"), nullptr);
}

constexpr color_value backdrop = css::rgb(1, 2, 3);

tool::handle<bitmap> drawn_part(theme_renderer& renderer, const char* name, size extent,
                                surface_kind kind = surface_kind::device_context) {
    return painted(kind, extent, backdrop,
                   [&](graphics& g) { renderer.draw_part(*theme_row_by_name(name), g, rect(extent)); });
}

TEST(classic_theme, draws_glyphs_and_grooves_and_no_toolbars) {
    const auto classic = make_classic_theme_renderer();
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(bounds_of(*drawn_part(*classic, "tree-view-glyph-closed", {9, 9}), ink), rect(2, 2, 6, 6));
    EXPECT_EQ(bounds_of(*drawn_part(*classic, "tree-view-glyph-open", {9, 9}), ink), rect(2, 4, 6, 4));
    EXPECT_EQ(bounds_of(*drawn_part(*classic, "groupbox-normal", {9, 9}), backdrop), rect(1, 1, 7, 7));
    EXPECT_THAT(pixels_of(*drawn_part(*classic, "toolbar-button-hover", {9, 9})), Each(backdrop));

    const auto track = drawn_part(*classic, "h-trackbar-back", {20, 10});
    EXPECT_EQ(row_text(*track, 2, backdrop), "####################");
    EXPECT_EQ(row_text(*track, 3, backdrop), "######........######");
    EXPECT_EQ(row_text(*track, 6, backdrop), "####################");
}

TEST(classic_theme, draws_controls_with_the_flags_of_their_states) {
    const struct {
        const char* name;
        UINT type, flags;
    } cases[] = {
        {"v-scrollbar-plus-pressed", DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT | DFCS_HOT | DFCS_PUSHED},
        {"h-scrollbar-minus-disabled", DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE},
        {"button-defaulted", DFC_BUTTON, DFCS_BUTTONPUSH},
        {"radio-checked-pressed", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_TRANSPARENT | DFCS_CHECKED | DFCS_PUSHED},
        {"check-mixed-normal", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_TRANSPARENT | DFCS_INACTIVE},
    };
    for (const auto& c : cases) {
        const auto expected = painted(surface_kind::device_context, {16, 16}, backdrop, [&](graphics& g) {
            RECT bounds{0, 0, 16, 16};
            SetTextAlign(g.dc(), TA_TOP);
            DrawFrameControl(g.dc(), &bounds, c.type, c.flags);
        });
        EXPECT_EQ(pixels_of(*drawn_part(*make_classic_theme_renderer(), c.name, {16, 16})), pixels_of(*expected))
            << c.name;
    }
}

TEST(current_theme, covers_the_middle_of_parts_on_every_surface_and_survives_a_change) {
    const auto old_renderer = theme_renderer::instance();
    EXPECT_EQ(theme_renderer::instance(), old_renderer);
    const auto new_renderer = theme_renderer::instance(true);
    EXPECT_NE(new_renderer, old_renderer);
    RecordProperty("visual_styles", new_renderer->uses_visual_styles());

    for (theme_renderer* renderer : {old_renderer.get(), new_renderer.get()}) {
        const color_value face = pixel_at(*drawn_part(*renderer, "button-normal", {60, 24}), {30, 12});
        EXPECT_NE(face, backdrop);
        EXPECT_EQ(pixel_at(*drawn_part(*renderer, "button-normal", {60, 24}, surface_kind::argb_target), {30, 12}),
                  face);
        const auto thumb = painted(surface_kind::argb_target, {17, 60}, backdrop, [&](graphics& g) {
            renderer->draw_vscrollbar_part(g, scrollbar_part::thumb, scrollbar_state::normal, {0, 0, 16, 59});
        });
        EXPECT_NE(pixel_at(*thumb, {8, 10}), backdrop);
        EXPECT_FALSE(renderer->part_size(*theme_row_by_name("check-normal")).empty());
        EXPECT_LE(renderer->border_width(), 4);
    }
}

} // namespace
} // namespace gfx::testing
