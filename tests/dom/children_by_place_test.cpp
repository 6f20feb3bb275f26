// A block with many children finds those that meet an area or a point by their place. These compare what it finds
// with what asking every child finds, and the pixels of a part repainted with those of the whole page.

#include "boxes.h"

#include <functional>

namespace {

using namespace test;

constexpr int child_count = 40;

/// The id of child `i`; the shorthand takes only letters for an id.
std::string name_of_child(int i) {
    return {'c', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
}

std::string selector_of(int i) {
    return "#" + name_of_child(i);
}

/// The colour of child `i`, which also names it.
std::string colour_of(int i) {
    return "rgb(" + std::to_string(i + 1) + ",100,150)";
}

/// `child_count` children caa, cab, ... of a container "a", each with its own background and the declarations of
/// `extra`.
std::string list(const std::string& container, const std::function<std::string(int)>& extra) {
    std::string markup = "a{" + container + "}[";
    for (int i = 0; i < child_count; ++i)
        markup += name_of_child(i) + "{background-color:" + colour_of(i) + ";" + extra(i) + "}";
    return markup + "]";
}

/// What a hit test that asks every child of "a" in turn finds at a point of the page: the positioned children lie
/// above the others, and later children above earlier ones.
std::string id_found_by_asking_all(box_page& page, gfx::point point) {
    dom::element& container = page["#a"];
    const gfx::point in_content = point - page.content_box_of("#a").origin() + container.scroll_position();
    for (const bool positioned : {true, false}) {
        for (int i = container.children.size() - 1; i >= 0; --i) {
            dom::element* const child = container.children[i];
            if (child && child->computed_style().is_positioned() == positioned &&
                child->hit_test(page.view(), in_content))
                return std::string(child->attributes.get_narrow(html::attr::id).view());
        }
    }
    return "a";
}

/// Hit tests over the container find what asking every child finds, and partial repaints give the pixels of the whole.
void expect_found_by_place(box_page& page, const std::string& label) {
    const picture whole = page.paint();
    const gfx::rect area = page.box_of("#a") & gfx::rect(page::default_size);
    for (int y = area.top; y <= area.bottom; y += 3) {
        for (int x = area.left; x <= area.right; x += 3)
            ASSERT_EQ(page.id_at({x, y}), id_found_by_asking_all(page, {x, y})) << label << " at " << x << ", " << y;
    }

    // Tiles of uneven sizes, so that their edges cut children anywhere.
    picture tiles = page.paint();
    for (int y = 0; y < page::default_size.height; y += 23) {
        for (int x = 0; x < page::default_size.width; x += 37)
            page.repaint(tiles, box(x, y, 37, 23));
    }
    EXPECT_TRUE(tiles == whole) << label;
}

TEST(children_by_place, find_what_a_scan_of_all_children_finds) {
    const std::string item = "width:30px;height:6px;";
    const struct {
        const char* label;
        std::string container;
        std::function<std::string(int)> extra;
    } cases[] = {
        {"stacked", "", [&](int) { return item; }},
        {"shifted", "", [&](int i) { return item + (i % 5 == 2 ? "position:relative;top:-14px;left:20px" : ""); }},
        {"negative margins", "", [&](int i) { return item + (i % 7 == 3 ? "margin-top:-9px;margin-left:12px" : ""); }},
        {"positioned", "position:relative",
         [&](int i) {
             return item + (i % 6 == 1 ? "position:absolute;left:60px;top:" + std::to_string(250 - 5 * i) + "px" : "");
         }},
        {"floats", "", [&](int i) { return item + (i % 4 == 0 ? "float:right" : ""); }},
        {"hidden and collapsed", "",
         [&](int i) {
             return item + (i % 3 == 0 ? "visibility:hidden" : i % 3 == 1 ? "display:none" : "");
         }},
        {"outlined", "", [&](int i) { return item + (i == 17 ? "outline:3px solid black;outline-offset:2px" : ""); }},
        {"across", "flow:horizontal", [](int) { return "width:8px;height:40px"; }},
        {"across, right to left", "flow:horizontal;direction:rtl", [](int) { return "width:8px;height:40px"; }},
        {"wrapped", "flow:h-flow;width:120px",
         [](int i) { return "width:" + std::to_string(10 + i % 4 * 5) + "px;height:9px"; }},
        {"overflowing children", "width:100px",
         [](int i) { return "height:6px;width:" + std::to_string(i % 3 == 0 ? 200 : 50) + "px"; }},
        {"zero-sized among them", "",
         [&](int i) { return i % 4 == 1 ? std::string("width:0;height:0;margin-top:5px") : item; }},
        {"backgrounds placed beside", "",
         [&](int i) {
             return item + (i % 5 == 4
                                ? "background-image:url(data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
                                  "FcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==);"
                                  "background-repeat:no-repeat;background-position:-20px -25px"
                                : "");
         }},
        {"scrolled", "height:120px;overflow:auto", [&](int) { return item; }},
    };
    for (const auto& [label, container, extra] : cases) {
        box_page page(list(container, extra));
        expect_found_by_place(page, label);
        if (std::string_view(label) == "scrolled") {
            page["#a"].scroll_to({0, 70});
            expect_found_by_place(page, "scrolled down");
        }
    }
}

TEST(children_by_place, follow_every_change_that_moves_a_child) {
    box_page page(list("", [](int) { return "width:30px;height:6px"; }));
    expect_found_by_place(page, "at first");

    const struct {
        const char* label;
        std::function<void()> change;
    } changes[] = {
        {"shifted",
         [&] {
             page[selector_of(20)].set_style_text("position", L"relative"),
                 page[selector_of(20)].set_style_text("top", L"-90px");
         }},
        {"moved back", [&] { page[selector_of(20)].set_style_text("top", L"40px"); }},
        {"negative margin", [&] { page[selector_of(30)].set_style_text("margin-top", L"-50px"); }},
        {"grown", [&] { page[selector_of(5)].set_style_text("height", L"30px"); }},
        {"gone", [&] { page[selector_of(2)].set_style_text("display", L"none"); }},
        {"taken out", [&] { page["#a"].remove_child_at(0); }},
        {"wider than the rest", [&] { page[selector_of(12)].set_style_text("width", L"300px"); }},
        {"outlined", [&] { page[selector_of(33)].set_style_text("outline", L"4px solid black"); }},
        {"floated", [&] { page[selector_of(25)].set_style_text("float", L"right"); }},
        {"moved forward", [&] { dom::element::insert_child(&page["#a"], 3, &page[selector_of(39)]); }},
        // Neither of these lays anything out again, and each makes a child answer hits farther away.
        {"hit margins", [&] { page[selector_of(8)].set_style_text("hit-margin", L"20px"); }},
        {"image placed beside",
         [&] {
             page[selector_of(36)].set_style_text("background-repeat", L"no-repeat");
             page[selector_of(36)].set_style_text("background-position", L"-30px -40px");
         }},
    };
    for (const auto& [label, change] : changes) {
        change();
        expect_found_by_place(page, label);
    }
    EXPECT_GT(page.paint().count_of(black), 0);
}

TEST(children_by_place, paint_an_outline_that_comes_to_a_descendant_later) {
    std::string markup = "a{}[";
    for (int i = 0; i < child_count; ++i)
        markup += name_of_child(i) + "{height:6px;background-color:" + colour_of(i) + "}[" +
                  (i == 20 ? "g{width:20px;height:4px}" : "{width:20px;height:4px}") + "]";
    box_page page(markup + "]");
    picture shown = page.paint();
    // Only what the changed descendant covers, with its outline, is painted again.
    const auto expect_repainted = [&](const std::string& label) {
        page.repaint(shown, page.box_of("#g").inflated(8, 8));
        EXPECT_TRUE(shown == page.paint()) << label;
    };
    page["#g"].set_style_text("outline", L"5px solid black");
    expect_repainted("outlined below");
    EXPECT_GT(shown.count_of(black), 0);
    page["#g"].set_style_text("outline", L"none");
    expect_repainted("outline gone");
    EXPECT_EQ(shown.count_of(black), 0);
}

} // namespace
