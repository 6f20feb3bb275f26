#include "boxes.h"

#include "dom/text_block.h"

#include <random>

namespace {

using namespace test;

constexpr const char* sheet = "html{overflow:hidden;background-color:white;color:black}"
                              ".f{float:left;width:40px;height:30px;background-color:red}"
                              ".r{float:right;width:30px;height:20px;background-color:blue}"
                              "img{width:20px;height:10px;background-color:lime}";

/// Documents with a bit of every flow, each with the seeds whose changes it is put through.
struct random_document {
    const char* body;
    std::initializer_list<unsigned> seeds;
};

constexpr random_document documents[] = {
    // Floats beside text, a list, shares in a row, a grid, a positioned box.
    {"<div id=a style='width:300px'>"
     "<div class=f></div><p id=b>one two three <b>four five</b> six seven eight nine ten</p>"
     "<div class=r></div><div id=c style='clear:left;height:12px;background-color:blue'></div>"
     "<ul><li>item one<li id=d>item two<img><li>item three</ul>"
     "</div>"
     "<div id=e style='flow:horizontal;height:30px'><div style='width:1*;background-color:red'></div>"
     "<div id=f style='width:2*;background-color:lime'></div><div style='width:50px'>x</div></div>"
     "<div id=g style='flow:grid;border-spacing:4px'><div style='left:1#;top:1#;width:30px;height:10px'></div>"
     "<div style='left:2#;top:1#;width:1*;height:10px;background-color:blue'></div></div>"
     "<div id=h style='position:relative;height:40px'><div style='position:absolute;left:10px;top:5px;"
     "width:20px;height:20px;background-color:red'></div><p>under</p></div>",
     {1, 2, 3, 41, 54, 55, 87}},
    // Columns, a wrapping row, a grid of list items, right-to-left text, spanning cells and nested lists.
    {"<div id=a style='flow:v-flow;width:300px'><div style='height:20px;background-color:red'></div>"
     "<p>down one two three</p><div style='height:1*;background-color:lime'></div></div>"
     "<div style='flow:h-flow;width:250px'><div style='width:80px;height:15px;background-color:blue'></div>"
     "<div style='width:100px'>wrapped text</div><img><div style='width:90px;height:10px;background-color:lime'>"
     "</div></div>"
     "<ol style='flow:grid;border-spacing:2px'><li style='left:1#;top:1#'>first<li style='left:2#;top:1#;width:1*'>"
     "second <b>bold</b><li style='left:1#;right:2#;top:2#'><div><table><tr><td>a<td>b</table></div></ol>"
     "<div style='direction:rtl;width:200px'>\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d and some words "
     "<i>\xd7\xa2\xd7\x95\xd7\x93</i> "
     "text.</div>"
     "<table style='width:300px'><tr><td>one<td colspan=2>two<tr><td rowspan=2>three<td>four<td>five"
     "<tr><td>six<td><img></table>"
     "<ul><li>outer<ul><li>nested<li>again</ul><li>last</ul>",
     {2, 6, 58}},
};

constexpr const char* styles[] = {
    "width:200px",
    "width:auto",
    "height:50px",
    "float:left;width:60px;height:20px",
    "float:right;width:50px",
    "clear:both",
    "margin-top:15px",
    "margin:0 1*",
    "display:none",
    "flow:horizontal",
    "flow:h-flow",
    "text-align:right",
    "padding:3px",
    "border:2px solid red",
    "position:relative;left:5px",
    "white-space:nowrap",
    "direction:rtl",
    "overflow:auto;height:40px",
    "height:1*",
    "",
};

constexpr const char* contents[] = {
    "<div class=f></div>text beside",
    "a few words that wrap around here and again",
    "<img><img> and <i>more</i>",
    "",
    "<div style='height:25px;background-color:lime'></div>",
    "<table><tr><td>a<td rowspan=2>b<tr><td>c</table>",
    "<ol start=3><li>x<li>y</ol>",
};

/// The border boxes of the elements that are shown. One that is not, or whose box is empty, has nothing to compare;
/// markup writes the cells that a table makes up for its gaps, so that they come back as real ones. The wrapper of
/// the text of a block that has other children is not written, and a fresh load makes none where the children went.
std::vector<gfx::rect> shown_boxes(page& page) {
    page.flush();
    std::vector<gfx::rect> found;
    for (const auto& element : page.all("body *")) {
        bool shown = true;
        for (dom::element* node = element; node && shown; node = node->parent)
            shown = !node->is_collapsed_in(page.view());
        if (const gfx::rect box = element->border_box_in_view();
            shown && !box.empty() && element->tag != html::tag::text)
            found.push_back(box);
    }
    return found;
}

/// The smallest rectangle around the pixels that differ.
gfx::rect differing_area(const picture& a, const picture& b) {
    gfx::rect area;
    for (int y = 0; y < page::default_size.height; ++y) {
        for (int x = 0; x < page::default_size.width; ++x) {
            if (a.at({x, y}) != b.at({x, y}))
                area |= gfx::rect({x, y}, gfx::size{1, 1});
        }
    }
    return area;
}

/// Makes seeded random changes to a document, styles, contents and removals, and after each compares the boxes and
/// pixels with those of a fresh load of the changed tree's markup. Answers what the first difference was, or nothing.
std::string first_difference(const char* body, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    box_page changed;
    changed.load_body(sheet, body);
    for (int step = 0; step < 150; ++step) {
        const dom::element_list all = changed.all("body *");
        dom::element& target = *all[static_cast<int>(random() % all.size())];
        // The text of a block that has other children is wrapped in an element that markup does not write, and so is
        // the line of an empty cell.
        if (target.tag == html::tag::text || target.tag == html::tag::unknown)
            continue;
        const unsigned change = random() % 4;
        const std::string before = changed.html_of("body");
        const char* text = change < 2 ? pick(styles) : change == 2 ? pick(contents) : "";
        if (change == 0 || change == 1) {
            target.set_attribute(html::attr::style, tool::ustring::from_utf8(text));
        } else if (change == 2 && target.is_block_level() && target.tag != html::tag::img) {
            changed.view().set_element_html(target, text, view::html_placement::content);
        } else if (&target != &changed["#a"] && target.parent != &changed["body"]) {
            dom::element::detach(&target);
        }

        const std::string markup = changed.html_of("body");
        page fresh(sheet, markup);
        // Blocks get their scroll bars when they are first painted.
        const picture changed_shown = changed.paint(), fresh_shown = fresh.paint();
        const gfx::rect area = differing_area(changed_shown, fresh_shown);
        if (!area.empty() || shown_boxes(changed) != shown_boxes(fresh)) {
            return "seed " + std::to_string(seed) + " step " + std::to_string(step) + " change " +
                   std::to_string(change) + " " + text + " on " + outline_of(target) +
                   (area.empty() ? " boxes differ" : " pixels differ in " + testing::PrintToString(area)) +
                   " before: " + before + " after: " + markup;
        }
    }
    return {};
}

TEST(relayout, after_random_changes_equals_a_fresh_load) {
    for (const auto& [body, seeds] : documents) {
        for (const unsigned seed : seeds)
            EXPECT_EQ(first_difference(body, seed), "");
    }
}

TEST(relayout, in_place_equals_a_fresh_load) {
    const struct {
        const char* body;
        const char* target;
        const char* style;
        const char* content;
        bool remove = false;
    } cases[] = {
        // The row of an emptied cell is sized anew, although the table has no room in the flow.
        {"<div style='flow:h-flow'><table><tr style='padding:3px'><td>c</td></tr></table></div>", "td", nullptr, ""},
        {"<table><tr><td>a<td>b</table><div style='height:20px'></div>", "td", nullptr,
         "<div style='height:50px'></div>"},
        // Bars that a wider cell called for while the table was laid out in place go when the flow gives it room.
        {"<div style='flow:horizontal;height:30px'><table style='overflow:auto;height:40px'><tr><td>a<td rowspan=2>b"
         "<tr style='white-space:nowrap'><td id=t>c</table></div>",
         "#t", "float:right;width:50px", nullptr},
        // A row that clips keeps no height of its own: a cell that asks for more passes it on to the table.
        {"<div style='width:300px'><table><tr style='overflow:hidden'><td>a<td id=t colspan=2>b<tr><td>c<td>d<td>e"
         "</table></div>",
         "#t", "overflow:auto;height:40px", nullptr},
        // Each bar holds the other up until the content shrinks to fit the whole block.
        {"<div style='overflow:auto;width:100px;height:40px'><div id=t style='width:95px;height:100px'></div></div>",
         "#t", "width:95px;height:30px", nullptr},
        // The text element that held only the image goes with it, and takes no room in the row.
        {"<div style='flow:h-flow;width:250px'><div style='width:80px;height:15px'></div><img>"
         "<div style='width:90px;height:10px;background-color:lime'></div><div style='width:100px'>x</div></div>",
         "img", nullptr, nullptr, true},
        // An emptied cell holds a line again, on which the marker of the item stands.
        {"<ol><li><table style='overflow:auto;height:40px'><tr><td><table id=t></table></table></ol>", "#t", nullptr,
         nullptr, true},
    };
    for (const auto& [body, target, style, content, remove] : cases) {
        box_page changed;
        changed.load_body(sheet, body);
        changed.paint();
        if (style)
            changed[target].set_attribute(html::attr::style, tool::ustring::from_utf8(style));
        if (content)
            changed.view().set_element_html(changed[target], content, view::html_placement::content);
        if (remove)
            dom::element::detach(&changed[target]);
        const std::string markup = changed.html_of("body");
        page fresh(sheet, markup);
        const picture changed_shown = changed.paint(), fresh_shown = fresh.paint();
        EXPECT_EQ(differing_area(changed_shown, fresh_shown), gfx::rect()) << markup;
        EXPECT_EQ(shown_boxes(changed), shown_boxes(fresh)) << markup;
    }
}

} // namespace
