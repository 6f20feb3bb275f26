/*
 * Drives the rulers beside a document with mouse events and checks the sizes, selections, cursors
 * and pixels that come of them. The editor used here gives the rulers their room first and the
 * document what is left, so positions read from the table must be turned into the area's
 * coordinates before the mouse can use them. A press near a segment's edge starts a resize and one
 * inside a column's segment starts a selection. The drag then holds the mouse until the button is
 * released, wherever the pointer goes.
 */
#include "gfx/pictures.h"
#include "richtext/document/size_attributes.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_rulers.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;
using view::mouse_code;

/// An editor with rulers around its document, which shows two columns of 100 pixels.
class ruled_editor : public test_editor {
public:
    // Spacing, padding and border are zero, so that a width of 100 is also the column's width on
    // the screen. The third column has no width of its own.
    explicit ruled_editor(std::string_view html =
                              "<table cellspacing=0 cellpadding=0 border=0><tr><td width=100>a|</td>"
                              "<td width=100>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td>"
                              "</tr></table>")
        : test_editor(html) {
        // The rulers must be shown before the size is set, because arranging gives room only to
        // rulers that are shown.
        rulers.set_shown(true);
        set_view_size({300, 200});
    }

    // Takes the size of the whole area and passes on what the rulers leave. An area of 400 by 300
    // gives a view of 376 by 276 at (24, 24). The qualified call at the end keeps this override
    // from calling itself.
    void set_view_size(gfx::size outer) override {
        const gfx::rect part = rulers.arrange(outer);
        set_view_origin(part.origin());
        editor::set_view_size(part.size());
    }

    /// A column's segment on the horizontal ruler, in the area's coordinates.
    gfx::rect column(int index) const {
        // Only the horizontal extent matters to callers; the 5 merely fills in a height for the
        // conversion.
        const gfx::span extent = table().column_edges().segments.at(index).extent;
        return to_view_rect({extent.first, 5, extent.last, 5});
    }

    // The width asked for, which can differ from the extent on the screen.
    int column_value(int index) const { return table().column_edges().segments.at(index).value; }

    // An empty result means that the rulers left the event to the document. A value means that it
    // was theirs, even if it is false because there was nothing to take hold of.
    std::optional<bool> mouse(mouse_code kind, gfx::point point, int buttons = 0) {
        return rulers.on_mouse(kind, buttons, point);
    }

    // As a member of the derived class it is built after the editor it refers to and destroyed
    // before it.
    table_rulers rulers{*this};
};

TEST(table_rulers, take_their_room_from_the_view) {
    ruled_editor subject;
    subject.set_view_size({400, 300});
    // The right and bottom edges belong to a rectangle, so 0 to 23 is a height of 24. The vertical
    // ruler starts at 24, which leaves the corner to the horizontal one.
    EXPECT_EQ(subject.rulers.horizontal_rect(), gfx::rect(0, 0, 399, 23));
    EXPECT_EQ(subject.rulers.vertical_rect(), gfx::rect(0, 24, 23, 299));
    EXPECT_EQ(subject.view_origin(), gfx::point(24, 24));
    EXPECT_EQ(subject.view_size(), gfx::size(376, 276));

    subject.rulers.set_shown(false);
    // The size is set again so that the rulers are arranged anew and the view gets their room
    // back.
    subject.set_view_size({400, 300});
    EXPECT_TRUE(subject.rulers.horizontal_rect().empty());
    EXPECT_TRUE(subject.rulers.vertical_rect().empty());
    EXPECT_EQ(subject.view_origin(), gfx::point(0, 0));
    EXPECT_EQ(subject.view_size(), gfx::size(400, 300));
    EXPECT_EQ(subject.mouse(mouse_code::down, {5, 5}, 1), std::nullopt);
}

TEST(table_rulers, label_sizes_and_flag_conflicts) {
    const css::color text = css::rgb(1, 2, 3);
    // A positive value is in pixels, a negative one in percent, and 0 means that no size was
    // given. Asking for 120 and getting 118 is a conflict. So is 50% when the extent is down at
    // its minimum of 80, while at 90 it is not. Without a size, the arrows point inward at the
    // minimum and outward above it.
    const struct {
        int value, minimum, extent;
        const char* label;
        css::color color;
    } cases[] = {
        {120, 0, 120, "120", text},
        {120, 0, 118, "120(118)", ruler_conflict_color},
        {-50, 80, 80, "50%", ruler_conflict_color},
        {-50, 80, 90, "50%", text},
        {0, 64, 64, ">64<", text},
        {0, 30, 64, "<64>", text},
    };
    for (const auto& [value, minimum, extent, label, color] : cases) {
        // The function changes the colour it is given only for a conflict, so each case has to
        // start from the plain one.
        css::color given = text;
        EXPECT_EQ(ruler_label(value, minimum, extent, given), label);
        EXPECT_EQ(given, color) << label;
    }
}

TEST(table_rulers, resize_a_column_as_one_step_of_the_history) {
    ruled_editor subject;
    const gfx::rect first = subject.column(0);
    // The edge is the segment's last pixel, and 12 is halfway down the ruler.
    const gfx::point edge = {first.right, 12};
    ASSERT_EQ(subject.column_value(0), 100);

    // The handle reaches beyond the edge itself: 3 pixels before it still count. A point 20 pixels
    // into the column is clear of it and offers selection instead.
    EXPECT_EQ(subject.mouse(mouse_code::move, edge - gfx::point{3, 0}), true);
    EXPECT_EQ(subject.cursor, css::cursor::e_resize);
    subject.mouse(mouse_code::move, {first.left + 20, 12});
    EXPECT_EQ(subject.cursor, css::cursor::pointer);

    // The press is 2 pixels past the edge and the move ends 12 past it, so the edge has to move by
    // 10, not by 12.
    subject.mouse(mouse_code::down, edge + gfx::point{2, 0}, 1);
    // Wherever the pointer goes now, the drag has it.
    EXPECT_EQ(subject.mouse(mouse_code::move, edge + gfx::point{12, 100}, 1), true);
    // The size keeps the distance between the press and the edge: a drag of 10 pixels makes the edge move by 10.
    EXPECT_EQ(subject.column_value(0), 100 + 10 - 1);
    subject.mouse(mouse_code::up, edge + gfx::point{12, 100});
    EXPECT_EQ(subject.rulers.drag_mode(), table_rulers::drag::none);
    // This release comes after the drag has ended. It must change nothing and add no step, or the
    // count below would not be 1.
    subject.mouse(mouse_code::up, edge + gfx::point{12, 0});
    EXPECT_EQ(subject.mouse(mouse_code::move, {100, 100}), std::nullopt);

    EXPECT_EQ(subject.undo_all(), 1);
    EXPECT_EQ(subject.column_value(0), 100);
    subject.redo_all();
    EXPECT_EQ(subject.column_value(0), 109);
}

TEST(table_rulers, resize_a_row_by_the_distance_moved_wherever_the_handle_was_taken) {
    for (const int above : {0, 2}) {
        ruled_editor subject;
        const gfx::span rows = subject.table().row_edges().segments.at(0).extent;
        // The row's extent is in the document's coordinates, while the mouse needs the area's.
        // Only the bottom of the converted rectangle is used.
        const int edge = subject.to_view_rect({5, rows.first, 5, rows.last}).bottom;
        // Pressing on the edge or 2 pixels above it must give the same size, since the distance
        // moved is 10 both times.
        subject.mouse(mouse_code::down, {12, edge - above}, 1);
        EXPECT_EQ(subject.rulers.drag_mode(), table_rulers::drag::row_size);
        EXPECT_EQ(subject.cursor, css::cursor::n_resize);
        subject.mouse(mouse_code::move, {12, edge - above + 10}, 1);
        subject.mouse(mouse_code::up, {12, edge - above + 10});
        // As with columns, the size asked for is the distance from the segment's start to the edge.
        EXPECT_EQ(subject.table().row_edges().segments.at(0).extent.length(), rows.length() + 10 - 1) << above;
    }
}

// A rule shows on the rulers as its whole box, and its handle is where its bottom edge is.
TEST(table_rulers, resize_a_rule_by_the_distance_moved) {
    // One rule has no height of its own and the other starts with one, so the drag has to add the
    // attribute as well as replace it.
    for (const char* rule : {"<hr>", "<hr height=5>"}) {
        ruled_editor subject(std::string("<p>a</p>") + rule + "<p>b</p>");
        const element& hr = subject.at({1});
        caret_to_bookmark(subject, {&subject.at({1}), 0});
        const ruler_edges rows = hr.row_edges();
        ASSERT_EQ(rows.segments.size(), 1U);
        // The segment is the part that can be resized, and the total is the rule's whole box with
        // its margins. The handle is at the bottom of the segment, which need not be the bottom of
        // the box.
        const gfx::span extent = rows.segments[0].extent, whole = rows.total.extent;
        EXPECT_LE(extent.first, extent.last) << rule;
        EXPECT_EQ(whole, hr.document_margin_rect().rows()) << rule;
        EXPECT_TRUE(whole.first <= extent.first && extent.last <= whole.last) << rule;

        const int edge = subject.to_view_rect({5, extent.first, 5, extent.last}).bottom;
        EXPECT_EQ(subject.mouse(mouse_code::down, {12, edge}, 1), true) << rule;
        EXPECT_EQ(subject.rulers.drag_mode(), table_rulers::drag::row_size) << rule;
        subject.mouse(mouse_code::move, {12, edge + 10}, 1);
        subject.mouse(mouse_code::up, {12, edge + 10});
        // The size asked for runs from the top of the rule's box to the edge; the rule keeps what lies above its
        // border.
        const int asked = extent.last + 10 - whole.first;
        // If the box starts at 40 and the segment ends at 52, the drag asks for 52 + 10 - 40 = 22,
        // and the height becomes 16.
        EXPECT_EQ(length_attribute(hr, html::attr::height).absolute_pixels(), asked - 6) << rule;
    }
}

TEST(table_rulers, select_columns_by_pressing_and_dragging) {
    ruled_editor subject;
    const gfx::rect first = subject.column(0), second = subject.column(1);
    // The press is 20 pixels into the column, away from the handle, so it selects.
    subject.mouse(mouse_code::down, {first.left + 20, 12}, 1);
    EXPECT_EQ(subject.selection().mode(), selection_mode::cells);
    EXPECT_EQ(subject.selection().column_range(), gfx::span(0, 0));
    // The pointer is now below the ruler, but the drag still follows it across. Whole columns are
    // selected, so the range covers both rows although no row was pointed at.
    subject.mouse(mouse_code::move, {second.left + 20, 100}, 1);
    EXPECT_EQ(subject.selection().column_range(), gfx::span(0, 1));
    EXPECT_EQ(subject.selection().row_range(), gfx::span(0, 1));

    // A release outside the table has to end the drag too, or the next move would go on selecting.
    subject.mouse(mouse_code::up, {first.left - 30, 100});
    EXPECT_EQ(subject.rulers.drag_mode(), table_rulers::drag::none);
    EXPECT_EQ(subject.mouse(mouse_code::move, {second.left + 20, 100}), std::nullopt);
}

TEST(table_rulers, resize_only_what_can_be_edited) {
    ruled_editor subject;
    subject.read_only = true;
    const gfx::point edge = {subject.column(0).right, 12};
    subject.mouse(mouse_code::down, edge, 1);
    // The test rules out resizing only, as a press on the ruler may still select.
    EXPECT_NE(subject.rulers.drag_mode(), table_rulers::drag::column_size);
    subject.mouse(mouse_code::move, edge + gfx::point{10, 0}, 1);
    EXPECT_EQ(subject.column_value(0), 100);

    ruled_editor text("<p>a|</p>");
    // The point is on the ruler, so the event belongs to it, but a paragraph has no column to take
    // hold of.
    EXPECT_EQ(text.mouse(mouse_code::down, {50, 12}, 1), false);
    EXPECT_EQ(text.rulers.drag_mode(), table_rulers::drag::none);
}

TEST(table_rulers, repaint_when_the_subject_changes) {
    ruled_editor subject("<table><tr><td>a|</td><td>b</td></tr></table><p><img src=x width=20 height=20></p>");
    subject.rulers.update_subject();
    // The caret goes to the other cell of the same table, so the rulers show the same subject and
    // need no repaint.
    caret_to_bookmark(subject, {&subject.at({0, 0, 1, 0}), 0});
    // Moving the caret may itself mark something for repainting. Clearing the area here leaves
    // just what update_subject adds.
    subject.invalid = {};
    subject.rulers.update_subject();
    EXPECT_TRUE(subject.invalid.empty());
    caret_to_bookmark(subject, {&subject.at({1}), 0});
    subject.invalid = {};
    subject.rulers.update_subject();
    // A new subject repaints the whole area of 300 by 200, the document's part included.
    EXPECT_EQ(subject.invalid, gfx::rect(0, 0, 299, 199));
}

TEST(table_rulers, paint_both_rulers) {
    ruled_editor subject;
    const tool::handle<gfx::bitmap> picture = gfx::testing::painted_on_white({300, 200}, [&](gfx::graphics& surface) {
        // Mark, background and edge have colours of their own, so that a pixel's colour tells
        // which of them was painted there.
        subject.rulers.paint(surface, {0, 0, 299, 199},
                             {.mark = css::rgb(0, 0, 255),
                              .background = css::rgb(0, 255, 0),
                              .text = 0,
                              .edge = css::rgb(255, 0, 0),
                              .subject = 0});
    });
    // Row 23 is the last of the horizontal ruler and column 23 the last of the vertical one; the
    // line towards the document runs there.
    EXPECT_EQ(gfx::testing::pixel_at(*picture, {150, 23}), css::rgb(255, 0, 0));
    EXPECT_EQ(gfx::testing::pixel_at(*picture, {23, 150}), css::rgb(255, 0, 0));
    EXPECT_EQ(gfx::testing::pixel_at(*picture, {1, 1}), css::rgb(0, 255, 0));
    const gfx::rect first = subject.column(0);
    // One pixel into the column shows the mark's colour, while the column's first pixel is black.
    EXPECT_EQ(gfx::testing::pixel_at(*picture, {first.left + 1, 6}), css::rgb(0, 0, 255));
    EXPECT_EQ(gfx::testing::pixel_at(*picture, {first.left, 10}), css::rgb(0, 0, 0));
}

} // namespace
} // namespace test
