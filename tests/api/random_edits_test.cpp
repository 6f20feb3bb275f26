/*
 * Applies pseudo-random series of edits to a page that mixes floats, positioned boxes, lists and
 * tables. After each edit it checks the links between parents and children, and compares the
 * picture updated step by step with one styled and laid out anew. A series follows from its seed
 * alone, so a failure can be repeated.
 */
#include "api/api_test.h"
#include "support/spy.h"

#include <random>

namespace test {
namespace {

using namespace api;

constexpr char sheet[] = ".f { float:left; width:30px } .a { position:absolute; left:9px; top:9px }"
                         ".r { position:relative; overflow:auto; height:40px } li:nth-child(2) { color:red }";
constexpr char body[] = "<div class=r><p>a <b>b <i>c</i></b> <span class=f>d</span> <u class=a>e</u></p>"
                        "<div class=a><p>f</p></div></div><ul><li>g<li>h<li><div class=f>i</div></ul>"
                        "<table><tr><td rowspan=2>j<td>k<tr><td>l<tr><td colspan=2><p>m</p></table>"
                        "<table><tr><td>n<td>o</table><p>p <img> <input type=text value=q></p><hr>";

// Sorts by falling uid: 3 against 5 gives 2, so 5 goes first.
int by_uid(element_handle a, element_handle b, void*) {
    return b->uid - a->uid;
}

// A child's parent and index must agree with the slot that holds it. Empty slots are passed over,
// and the false answer keeps the walk going.
void expect_sound(dom::element& root) {
    root.visit([](dom::element& parent) {
        for (int index = 0; index < parent.child_count(); ++index) {
            if (const auto& child = parent.children[index]) {
                EXPECT_EQ(std::pair(child->parent, child->index), std::pair(&parent, index)) << name_of(child);
            }
        }
        return false;
    });
}

TEST(element_functions, keep_the_tree_and_its_layout_sound_through_any_series_of_edits) {
    // Results are ignored on purpose: an edit may be refused, but the tree must be sound either
    // way. Listing the swap twice doubles its share to 2 in 10. The index of b serves as a further
    // random number, made positive since it may be negative.
    const std::function<void(element_handle, element_handle)> edits[] = {
        element_swap,
        element_swap,
        [](auto a, auto b) { element_insert(a, b, std::abs(b->index) % 3); },
        [](auto a, auto b) { element_insert(a, b->clone(), 1); },
        [](auto a, auto) { element_sort_children(a, 0, UINT_MAX, by_uid, nullptr); },
        [](auto a, auto) { element_detach(a); },
        [](auto a, auto) { element_delete(a); },
        [](auto a, auto) { element_set_text(a, L"x y", 3); },
        [](auto a, auto b) { element_set_html(a, "<p>x</p>y", 9, html_position(std::abs(b->index) % 6)); },
        [](auto a, auto b) { element_set_style_attribute(a, "display", std::abs(b->index) % 2 ? L"none" : L"inline"); },
    };
    for (unsigned seed = 0; seed < 40 && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        // The engine replaces a seed of 0 by 1, so without the added 1 the first two series would
        // be the same.
        std::minstd_rand random(seed + 1);
        page shown(sheet, body, {200, 200});
        dom::element_list held;
        for (int step = 0; step < 12; ++step) {
            // Every third round, elements that have left the tree take part too.
            if (step % 3 != 2)
                held = shown.all("body *");
            if (held.empty())
                break;
            // Both may be the same element, or one may contain the other.
            const element_handle a = held[random() % held.size()], b = held[random() % held.size()];
            edits[random() % std::size(edits)](a, b);
            expect_sound(shown.document());
            // The markup is thrown away; writing it out just has to work on the edited tree.
            html_of(&shown.document());
            // Taken before the styles are reset, since afterwards the trace of a box left out of
            // date would be gone.
            const picture updated = shown.paint();
            shown.document().reset_style_deep();
            shown.view().relayout();
            EXPECT_TRUE(updated == shown.paint()) << "step " << step;
            // Moves the pointer down the page, from 0 to 165 of its 200 rows, so that edits also
            // meet elements under the mouse.
            shown.move_mouse(gfx::point{20, step * 15});
        }
    }
}

} // namespace
} // namespace test
