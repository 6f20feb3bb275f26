/*
 * Lays out and paints small pages, then compares pixels, box positions and scroll offsets with
 * values worked out from their sheets. Rectangles here hold their last column and row, so a box
 * 100 wide and 20 high at the origin is (0, 0, 99, 19). The repaint tests share one method: paint
 * the whole page, draw only a part again over an earlier picture, and require the same pixels as a
 * whole paint. The second half runs that check through one helper for an element in the page
 * itself, in frames and in an include.
 */
#include "gfx/bitmap_graphics.h"
#include "support/page.h"
#include "support/spy.h"

#include <gmock/gmock.h>

namespace {

using dom::scroll_mode;
using test::page;

// The same colour as `#f00` in the sheets, so `bounds_of(red)` finds the painted box.
constexpr css::color red = css::rgb(255, 0, 0);

TEST(view_layout, follows_the_size_of_the_view) {
    page p("div { height: 20px; background: #f00; min-width: 50px; }", "<div></div>", {100, 80});
    EXPECT_EQ(p.paint().bounds_of(red), gfx::rect(0, 0, 99, 19));
    EXPECT_EQ(p.view().min_width(), 50);
    EXPECT_EQ(p.view().min_height(), 20);

    // Emptied first, so that what is read after `resize` comes from the resize alone.
    p.view().invalid_area = {};
    p.resize({60, 40});
    EXPECT_EQ(p.view().invalid_area, gfx::rect(0, 0, 59, 39));
    EXPECT_EQ(p.box_of("div"), gfx::rect(0, 0, 59, 19));

    // With no height left, the document keeps the 20 pixels of its content, while its width still
    // follows the view.
    p.resize({70, 0});
    EXPECT_EQ(p.document().size, (gfx::size{70, 20}));
}

// Nothing paints or flushes between the change and the second reading, so `element_changed` itself
// must have moved the `p`: the `div` grows from 20 to 50 pixels, which pushes it down by 30.
TEST(view_layout, brings_a_changed_element_up_to_date_at_once) {
    page p("div { height: 20px; }", "<div></div><p></p>");
    dom::element &div = p["div"], &next = p["p"];
    const int top = next.position_in_view().y;
    div.ensure_inline_style().height = css::length::px(50);
    p.view().element_changed(div, view::layout_change::in_place, view::style_change::subtree);
    EXPECT_EQ(next.position_in_view().y, top + 30);
}

TEST(view_layout, moves_a_document_to_another_view) {
    page from("", "<div></div>"), to(gfx::size{50, 50});
    to.view().adopt_document(from.view());
    // The width is read after a paint in the new view. The `div` has no width of its own and fills
    // the 50 pixels there.
    to.paint();
    EXPECT_EQ(from.view().root_element(), nullptr);
    EXPECT_EQ(to["div"].size.width, 50);
}

// `#inner` starts at 5, inside the padding, and reaches 94 across and 64 down, so it covers the
// whole repainted area. Where it is opaque, `#outer` need not be drawn. A positioned `#over`
// changes nothing in that, but a float, any opacity, a dashed border or a transparent background
// call for `#outer` again. The dashed border counts although it lies at the edge of `#inner`,
// outside the repainted area.
TEST(partial_repaint, draws_only_an_opaque_cover_and_gives_the_same_pixels) {
    const struct {
        const char* sheet;
        bool skips_outer;
    } cases[] = {
        {"", true},
        {"#over { position: absolute; left: 25px; top: 25px; width: 9px; height: 9px; background: #0f0; }", true},
        {"#over { float: left; margin: 25px; width: 9px; height: 9px; background: #0f0; }", false},
        {"#inner { opacity: 0.5; }", false},
        {"#outer { opacity: 0.5; }", false},
        {"#inner { border: 1px dashed #000; }", false},
        {"#inner { background: transparent; }", false},
    };
    for (const auto& [sheet, skips_outer] : cases) {
        page p(std::string("#outer { background: #00f; padding: 5px; } #inner { height: 60px; background: #f00; }") +
                   sheet,
               "<div#outer><div#over></div><div#inner></div></div>", {100, 100});
        const test::picture whole = p.paint();
        test::picture patched = p.paint();
        bool drew_outer = false;
        // Set only after both whole paints, which draw `#outer` too and would set the flag. The
        // inner `=` is an assignment, so the spy returns false each time.
        test::spy::on(p["#outer"]).draw = [&](dom::element&) { return !(drew_outer = true); };
        p.repaint(patched, {15, 15, 45, 45});
        EXPECT_TRUE(patched == whole) << sheet;
        EXPECT_EQ(!drew_outer, skips_outer) << sheet;
    }
}

// The picture holds the border box from its own corner: 10 pixels of content and 2 of border on
// each side make 14, so 0 to 13. With the margin of 30 it would start at 30 and run out of the 40
// pixel bitmap.
TEST(partial_repaint, of_one_element_starts_at_its_border) {
    page p("div { margin: 30px; width: 10px; height: 10px; border: 2px solid #f00; }", "<div></div>");
    const test::picture picture(tool::make_handle<gfx::dib_bitmap>(gfx::size{40, 40}));
    {
        // The inner block ends the life of the surface before the pixels are read from the bitmap.
        gfx::bitmap_graphics surface(picture.bitmap());
        p.view().draw_element(surface, picture.bitmap().bounds(), &p["div"]);
    }
    EXPECT_EQ(picture.bounds_of(red), gfx::rect(0, 0, 13, 13));
}

class scrolling : public testing::Test {
protected:
    int scroll_to(const char* selector, bool to_top) {
        // Starts from the offset that the call before left, so the order of the calls in a test
        // matters. `scroll_to` returns the offset of `#list` only, though `#frame` may move as
        // well.
        p.view().scroll_to_element(p[selector], to_top, scroll_mode::refresh);
        return p["#list"].scroll_position().y;
    }

    // Inside `#list` the elements span 0 to 40, 40 to 80, 80 to 120, 120 to 270 and 270 to 310.
    // With 100 pixels shown, its offset can reach 210. `#frame` holds 300 pixels of gap and the
    // list of 100, so its own offset can reach 300.
    page p{
        "#list, #frame { height: 100px; overflow-y: auto; } #list div { height: 40px; } #list #tall { height: 150px; }"
        "#gap { height: 300px; }",
        "<div#frame><div#gap></div><div#list><div#a></div><div#b></div><div#c></div><div#tall></div><div#z></div></"
        "div></div>"};
};

TEST_F(scrolling, moves_as_little_as_shows_the_element) {
    EXPECT_EQ(scroll_to("#b", false), 0);
    // `#c` ends at 120, so 20 is the least that shows all of it.
    EXPECT_EQ(scroll_to("#c", false), 20);
    // `#tall` is higher than the list, so its top goes to the edge, at 120, and not its bottom,
    // which would give 170.
    EXPECT_EQ(scroll_to("#tall", false), 120);
    EXPECT_EQ(scroll_to("#b", true), 40);
    // Asking for the top does not move the list here: `#tall` begins at 120, within the 40 to 140
    // already shown, and the offset stays 40.
    EXPECT_EQ(scroll_to("#tall", true), 40);
    // The top of `#z` is at 270, but the end of the content stops the offset at 210.
    EXPECT_EQ(scroll_to("#z", true), 210);
    EXPECT_EQ(scroll_to("#a", false), 0);
}

TEST_F(scrolling, goes_on_through_the_outer_containers) {
    scroll_to("#c", false);
    EXPECT_EQ(p["#frame"].scroll_position().y, 300);
    // With the frame at 300 the list starts at the top of the view. `#c` lies at 80 in it, less
    // the offset of 20, hence row 60.
    EXPECT_EQ(p.box_of("#c").rows(), (gfx::span{60, 99}));
}

// A page takes 100 pixels, but the second `div` runs from 70 to 140 and may not be split, so the
// first page ends at 70. The third page starts at 140 in the same way. Where the callback gives no
// height, the whole document is one range.
TEST(pagination, breaks_where_the_body_chooses) {
    page p("div { height: 70px; page-break-inside: avoid; }", "<div></div><div></div><div></div>", {100, 210});
    const auto ranges = p.document().paginate(p.view(), [](int, int) { return 100; });
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].last, 70);
    EXPECT_EQ(ranges[2].first, 140);
    EXPECT_EQ(p.document().paginate(p.view(), [](int, int) { return std::nullopt; }).size(), 1u);
}

TEST(attribute_changes, call_for_what_the_sheets_and_the_tags_make_of_them) {
    page p("[tint] { color: red; } [wide] { width: 9px; }", "");
    const auto effect = [&](const char* name) {
        return p.document().attribute_affects_style(html::attribute_atom(name));
    };
    EXPECT_EQ(effect("tint"), view::attribute_effect::restyle);
    EXPECT_EQ(effect("wide"), view::attribute_effect::relayout);
    // No rule of this sheet names `class`, and still it must call for a new layout, unlike
    // `untested`.
    EXPECT_EQ(effect("class"), view::attribute_effect::relayout);
    EXPECT_EQ(effect("untested"), view::attribute_effect::none);
}

} // namespace

namespace {

/// Where the changed element lives: in the page itself, in a frame of a local or a served page, or in an include.
struct placement {
    const char* name;
    const char* part_url; ///< Of the markup that holds the element; empty for the page itself.
    const char* holder;   ///< What the page puts there.
};

// Each frame fits into the 240 by 200 view behind the body margin of 20, and `#t`, 68 by 48 with
// its border, fits into the frame, so nothing of it is clipped.
constexpr placement placements[] = {
    {"the page", "", ""},
    {"a local frame", "part.htm", "<frame src=part.htm style='display:block; width:200px; height:150px'></frame>"},
    {"a served frame", "http://pages.example/part.htm",
     "<frame src='http://pages.example/part.htm' style='display:block; width:200px; height:150px'></frame>"},
    {"an include", "part.htm", "<include src=part.htm></include>"},
};

/// Loads `sheet` and `#t`, with a text and an inline child, at `where`, paints it, has `change` alter it, and repaints
/// only what the view then invalidated over the first picture. That must give what a whole paint gives, and differ from
/// the first.
void expect_repainted(const placement& where, const std::string& sheet, const std::function<void(page&)>& change,
                      const std::string& label) {
    page p(gfx::size{240, 200});
    // `sheet` comes after the basic rules, so it wins where both are equally specific. The
    // `tabindex` lets the element take the focus.
    const std::string markup = "<style>body { margin: 10px } #t { width: 60px; height: 40px; font-size: 30px; "
                               "border: 4px solid #000; } " +
                               sheet + "</style><div id=t tabindex=0>x<b>y</b></div>";
    if (*where.part_url) {
        // Must come before `load`, which makes the page ask for this address.
        p.serve(where.part_url, markup);
        p.load("<body style='margin:20px'>" + std::string(where.holder) + "</body>");
    } else {
        p.load(markup);
    }
    // A failed assertion here leaves only this helper; the loops of the caller go on with the next
    // case.
    ASSERT_NE(p.find("#t"), nullptr) << label;
    // Two pictures of the same state: `patched` is drawn over later, `before` stays as it was.
    test::picture patched = p.paint();
    const test::picture before = p.paint();
    p.view().invalid_area = {};
    change(p);
    // Lets pending work finish, so that the area read next includes what it invalidates.
    p.flush();
    // Taken before the whole paint below, so that paint has no part in it.
    const gfx::rect stale = p.view().invalid_area;
    if (!stale.empty())
        p.repaint(patched, stale);
    const test::picture after = p.paint();
    // Without this a change that has no visible effect would pass the next check with nothing
    // repainted.
    EXPECT_FALSE(after == before) << label << ": the change shows nothing";
    EXPECT_TRUE(patched == after) << label << ": invalidated " << testing::PrintToString(stale);
}

TEST(paint_only_changes, repaint_the_element_wherever_it_lies) {
    // Each changes a property that leaves every box where it was.
    const char* const properties[] = {
        "background-color: #f00", "color: #0f0",  "border-color: #00f",         "outline: 3px solid #f0f",
        "visibility: hidden",     "opacity: 0.3", "text-decoration: underline",
    };
    for (const placement& where : placements) {
        for (const char* property : properties) {
            const std::string label = std::string(where.name) + ", " + property;
            // The timer of 10 starts when the element gets its style, but the state changes only
            // when `advance(20)` passes it, after the first pictures are taken.
            expect_repainted(
                where,
                std::string("#t:checked { ") + property +
                    " } #t { assigned!: self.start-timer(10); timer!: "
                    "self:checked = true; }",
                [](page& p) { p.advance(20); }, label + ", a timer's script sets a state");
        }
    }
}

// The causes differ in where the change comes from: script, the host, input or an animation. In
// one of them the state is set on `#t` but the pixels change in its child `b`, so the repaint must
// reach beyond the element's own background.
TEST(paint_only_changes, repaint_for_every_cause) {
    const struct {
        const char* name;
        const char* sheet;
        std::function<void(page&)> change;
    } causes[] = {
        {"a class by script",
         "#t.on { background-color: #f00 } #t { assigned!: self.start-timer(10); timer!: "
         "self.class = \"on\"; }",
         [](page& p) { p.advance(20); }},
        {"a state that a child's rule reads",
         "#t:checked b { background-color: #f00 } #t { assigned!: "
         "self.start-timer(10); timer!: self:checked = true; }",
         [](page& p) { p.advance(20); }},
        {"an attribute by script",
         "#t[on] { background-color: #f00 } #t { assigned!: self.start-timer(10); timer!: "
         "self.on = 1; }",
         [](page& p) { p.advance(20); }},
        {"a style write by script", "#t { assigned!: self.start-timer(10); timer!: self::opacity = 0.3; }",
         [](page& p) { p.advance(20); }},
        {"a class by the host", "#t.on { background-color: #f00 }",
         [](page& p) { p["#t"].set_attribute(html::attr::class_, L"on"); }},
        {"hover", "#t:hover { background-color: #f00 }", [](page& p) { p.move_mouse("#t"); }},
        {"press", "#t:active { background-color: #f00 }", [](page& p) { p.mouse_down(p.box_of("#t").center()); }},
        {"focus", "#t:focus { background-color: #f00 }", [](page& p) { p.focus("#t"); }},
        {"an animation step",
         "#t:checked { background-color: #f00 } #t { assigned!: self.start-animation(); "
         "animation-step!: self:checked = true, 0; }",
         [](page& p) { p.advance(20); }},
    };
    for (const placement& where : placements) {
        for (const auto& [name, sheet, change] : causes)
            expect_repainted(where, sheet, change, std::string(where.name) + ", " + name);
    }
}

} // namespace
