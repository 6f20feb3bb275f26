/*
 * Edits small documents built from HTML and compares their outlines with the expected ones, to
 * check positions, deletion, insertion, snapshots and table grids. The tables of cases name a
 * place by its index among the caret stops of the document; such an index holds for one state of
 * the document and has to be counted again after an edit. Deletions and insertions record what
 * they change in a list of snapshots, with which the former state is restored. The last test
 * chains random edits of these kinds, compares the layout after each, then unwinds the chain from
 * its newest end.
 */
#include "rich_page.h"
#include "richtext/document/snapshots.h"

#include <gmock/gmock.h>

#include <random>

namespace richtext {
namespace {

using test::rich_page;
using ::testing::ElementsAre;

// The indexes used in the cases below count these stops. A paragraph of four letters has five, 0
// to 4. A table has stops outside its cells too: "<table><td>a</table>" takes 0 to 5, where 4 is
// the row's end, and a paragraph after it begins at 6.
std::vector<bookmark> caret_stops(document& whole) {
    std::vector<bookmark> stops;
    caret_walker walker;
    for (walker.walk_document(whole); walker.next_caret_position().element;)
        stops.push_back(walker.position());
    return stops;
}

/// Pastes the part of `html` between '{' and '}', or without them all of it.
bookmark paste(document& target, const bookmark& position, std::string html, node_snapshot_list& undo) {
    // In "<p>n{a<p>b}n" the braces are at 4 and 10, so the length is 10 - 4 - 1 = 5, and once they
    // are erased the part "a<p>b" starts at 4. A '{' needs a '}' after it: erasing at npos throws.
    const std::size_t open = html.find('{'), close = html.find('}');
    std::size_t length = 0;
    if (open != html.npos) {
        length = close - open - 1;
        // The closing brace goes first; erasing the opening one before it would shift the closing
        // one by a character.
        html.erase(close, 1).erase(open, 1);
    }
    const auto fragment = tool::make_handle<fragment_document>(target, "");
    const auto range = parse_fragment(*fragment, html, open, length);
    caret_walker walker;
    walker.set_range(range->start, range->end);
    // At the edge of a row there is no text to insert into, so the rows of a pasted table are
    // merged into the table there.
    return position.at_row_edge() ? target.merge_table_at(walker, position, undo)
                                  : target.insert_at(walker, position, undo);
}

TEST(rich_positions, are_walked_in_document_order) {
    const rich_page page("<p>ab<p>c");
    std::vector<std::vector<int>> paths;
    caret_walker walker;
    // Steps with next() visit more than the caret stops: for "ab" the walk gives five places,
    // while a caret has three.
    for (walker.walk_document(*page); walker.is_valid(); walker.next())
        paths.push_back(walker.position().to_node_path().steps());
    const std::vector<std::vector<int>> expected = {{-1, 0}, {-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}, {-1, 0, 2},
                                                    {-1, 1}, {-1, 1, -1}, {-1, 1, 0}, {-1, 1, 1}};
    EXPECT_EQ(paths, expected);

    const bookmark inside = {&page.at({1}), 0}, at_block = page.at({1}).position_in_parent();
    // Each is before the other, since the block's own position encloses the one inside it. This is
    // no strict order, so is_before can't serve as a comparison for sorting.
    EXPECT_TRUE(inside.is_before(at_block) && at_block.is_before(inside));
    EXPECT_FALSE(inside.is_before(inside));
    EXPECT_TRUE(at_block.is_between(inside, page.at({1}).end_position()));
    EXPECT_FALSE(page.at({0}).position_in_parent().is_between(inside, page.at({1}).end_position()));

    const node_path path = inside.to_node_path();
    EXPECT_EQ(path.to_bookmark(*page), inside);
    // With the paragraph gone, the path finds nothing and gives an empty bookmark, while the
    // bookmark still holds its element and merely reports it as detached.
    page->root()->remove_child(1);
    EXPECT_EQ(path.to_bookmark(*page), bookmark());
    EXPECT_FALSE(inside.is_attached());
}

TEST(rich_positions, find_runs_and_skip_half_characters) {
    const rich_page page("<p>abc def&#x1F600;");
    const auto run_start_from = [&](int offset) {
        return caret_walker({&page.at({0}), offset}).run_start(tool::is_alpha).offset;
    };
    // The search looks at what lies before the offset: from 4, just before the "d", it passes the
    // space and finds the first word at 0; from 5 it finds 4; at 0 it stays.
    EXPECT_THAT((std::array{run_start_from(4), run_start_from(5), run_start_from(0)}), ElementsAre(0, 4, 0));
    // The emoji after the seven characters takes two UTF-16 units, so the caret goes from 7 to 9
    // and never between them.
    EXPECT_EQ(caret_walker({&page.at({0}), 7}).next_caret_position().offset, 9);
}

TEST(rich_positions, collect_the_elements_of_a_range) {
    const rich_page page("<p>ab<ul><li>c</ul><ul><li>d<li>ef</ul>");
    const auto at = [&](std::initializer_list<int> path) { return tool::handle<element>(&page.at(path)); };
    caret_walker walker;
    walker.set_range({at({0}), 1}, {at({2, 1}), 1});
    // The first list lies wholly in the range and is returned as one element. The second is cut
    // off inside "ef", so its items are returned instead; the flag adds the elements that the
    // range holds in part.
    EXPECT_EQ(walker.collect_elements(false), (element_list{at({1}), at({2, 0})}));
    EXPECT_EQ(walker.collect_elements(true), (element_list{at({0}), at({1}), at({2, 0}), at({2, 1})}));
    EXPECT_EQ(walker.collect_text_blocks(true), (element_list{at({0}), at({1, 0}), at({2, 0}), at({2, 1})}));
}

TEST(rich_positions, outlive_their_document) {
    bookmark kept;
    tool::handle<element> image;
    {
        const rich_page page("<ul><li><img></ul>");
        kept = page.at({0}).start_position();
        image = page->embedded_object(1);
    }
    EXPECT_FALSE(kept.is_attached());
    // Dropping the bookmark leaves the image's handle on its own, which must keep the image alive
    // without its page.
    kept = {};
    EXPECT_EQ(image->parent(), nullptr);
}

TEST(rich_deletion, removes_what_the_range_holds) {
    // The ends are counted in caret stops.
    const struct {
        const char* html;
        int from, to;
        const char* expected;
        int caret;
    } cases[] = {
        {"<p>abcd", 1, 3, "p(ad)", 1},
        {"<h1>ab</h1><hr><p>cd", 1, 5, "h1(ad)", 1},
        {"<p>a<ul><li>b</ul><p>c", 1, 2, "p(ab) p(c)", 1},
        {"<table><td>a</table><p>b", 5, 6, "table[tr[td[(a)]]] p(b)", 5},
        {"<table><td>a</table><p>bc", 0, 7, "p(c)", 0},
        {"<table><td>a</table>", 0, 5, "p()", 0},
        {"<p>ab<table><td>c<tr><td>d</table>", 1, 7, "p(a) table[tr[td[(d)]]]", 1},
    };
    for (const auto& [html, from, to, expected, caret] : cases) {
        const rich_page page(html);
        const std::string before = page.outline();
        const std::vector<bookmark> stops = caret_stops(*page);
        node_snapshot_list undo;
        caret_walker walker;
        walker.set_range(stops.at(from), stops.at(to));
        // The result tells whether anything changed. From stop 5 to 6, between the end of a table
        // and the next paragraph, nothing can be joined, so false is expected there.
        EXPECT_EQ(delete_range_with_snapshot(undo, walker), before != expected) << html;
        EXPECT_EQ(page.outline(), expected) << html;
        EXPECT_EQ(walker.position(), caret_stops(*page).at(caret)) << html;
        EXPECT_TRUE(undo.restore(*page));
        EXPECT_EQ(page.outline(), before);
    }
}

TEST(rich_snapshots, wait_for_a_missing_parent) {
    const rich_page page("<ul><li>a</ul><p>b");
    node_snapshot_list item, list;
    item.append(page.at({0, 0}));
    page.text({0, 0}).insert_text(0, L"x");
    list.detach(page.at({0}));
    EXPECT_FALSE(item.restore(*page));
    // The order matters: the item can be put back once its list is there. The list was detached
    // with "xa" in it, so the "a" in the outline shows that the item's snapshot, refused before,
    // still worked.
    EXPECT_TRUE(list.restore(*page) && item.restore(*page));
    EXPECT_EQ(page.outline(), "ul[li(a)] p(b)");
}

// The first and last pasted blocks join the text around the position: three paragraphs put between
// "x" and "y" give "xa", "b", "cy". A range holding a whole cell brings a table along, one inside
// a cell just its text. At a row's edge, a wider table adds empty cells to the rows already there,
// and a plain paragraph changes nothing.
TEST(rich_insertion, puts_text_and_fragments_at_a_position) {
    const struct {
        const char* target;
        int stop;
        const char* pasted;
        const char* expected;
    } cases[] = {
        {"<p>xy", 1, "<p>no{<b>a</b>}no</p><p>no", "p(xay)"},
        {"<p>xy", 1, "<p>a<p>b<p>c", "p(xa) p(b) p(cy)"},
        {"<p>xy", 2, "<body>a<h1>c", "p(xya) h1(c)"},
        {"<p>xy", 1, "<p>n{a<p>b}n", "p(xa) p(by)"},
        {"<p>xy", 0, "<body>{<h1>a</h1>b}", "h1(a) p(bxy)"},
        {"<p>xy", 1, "<table><tr>{<td>a}<td>b</table>", "p(x) table[tr[td[(a)] td[(b)]]] p(y)"},
        {"<p>xy", 1, "<table><tr><td>{a}<td>b</table>", "p(xay)"},
        {"<hr>", 0, "<p>n{a<p>b}n", "hr[] p(a) p(b)"},
        {"<table><td>x</table>", 4, "<table><td>a<td>b</table>", "table[tr[td[(x)] td[()]] tr[td[(a)] td[(b)]]]"},
        {"<table><td>x</table>", 4, "<p>a", "table[tr[td[(x)]]]"},
    };
    for (const auto& [target, stop, pasted, expected] : cases) {
        const rich_page page(target);
        node_snapshot_list undo;
        EXPECT_TRUE(paste(*page, caret_stops(*page).at(stop), pasted, undo).is_caret_stop()) << pasted;
        EXPECT_EQ(page.outline(), expected) << pasted;
    }

    const rich_page page("xy");
    node_snapshot_list undo;
    // "\r\n" counts as one break and the "\n" after it as another, which makes three blocks with
    // an empty one in the middle.
    const bookmark end = page->insert_text_at(L"a\tb\r\n\nc", {&page.at({0}), 1}, undo);
    EXPECT_EQ(page.outline(), "(xab) p() p(cy)");
    EXPECT_EQ(end, (bookmark{&page.at({2}), 1}));
}

TEST(rich_tables, change_their_grid) {
    // The cell "a" covers both rows of the first column. In the outlines, 2x1 means rows by
    // columns, and "-" stands for a place covered by a cell that starts elsewhere.
    constexpr char tall[] = "<table><tr><td rowspan=2>a<td>b<tr><td>c</table>";
    const auto merge = [](gfx::span rows, gfx::span columns, bool keep) {
        return [=](table_element& t) mutable { t.merge_cells(rows, columns, keep); };
    };
    // Spans include both ends. insert_row(0, true) and insert_row(1, false) put the new row in the
    // same place, but the first stretches "a" to three rows, and the second leaves it at two and
    // adds an empty cell beside "c". The last merge changes nothing, as "a" reaches beyond the row
    // given.
    const struct {
        std::function<void(table_element&)> change;
        const char* expected;
    } cases[] = {
        {[](auto& t) {
             t.remove_rows({0, 0});
         },
         "tr[td[(a)] td[(c)]]"},
        {[](auto& t) {
             t.remove_columns({1, 1});
         },
         "tr[td[(a)]]"},
        {[](auto& t) { t.insert_row(0, true); }, "tr[td:3x1[(a)] td[(b)]] tr[- td[()]] tr[- td[(c)]]"},
        {[](auto& t) { t.insert_row(1, false); }, "tr[td:2x1[(a)] td[(b)]] tr[- td[()]] tr[td[()] td[(c)]]"},
        {[](auto& t) { t.insert_column(0, true); }, "tr[td:2x1[(a)] td:2x1[()] td[(b)]] tr[- - td[(c)]]"},
        {[](auto& t) {
             t.split_cells({0, 0}, {0, 0}, true);
         },
         "tr[td[(a)] td[(b)]] tr[td[()] td[(c)]]"},
        {[](auto& t) {
             t.split_cells({0, 0}, {1, 1}, false);
         },
         "tr[td:2x1[(a)] td[(b)] td[()]] tr[- td:1x2[(c)] -]"},
        {[](auto& t) {
             const rich_page pasted("<table><td>x<td>y<td>z</table>");
             t.merge_rows(0, true, pasted.table());
         },
         "tr[td[(a)] td[(b)] td[()]] tr[td[(x)] td[(y)] td[(z)]] tr[td[()] td[(c)] td[()]]"},
        {merge({0, 1}, {0, 1}, true), "tr[td[(a) (b) (c)]]"},
        {merge({0, 1}, {1, 1}, false), "tr[td[(a)] td[()]]"},
        {merge({0, 0}, {0, 1}, true), "tr[td:2x1[(a)] td[(b)]] tr[- td[(c)]]"},
    };
    for (const auto& [change, expected] : cases) {
        const rich_page page(tall);
        change(page.table());
        EXPECT_EQ(page.outline(), std::string("table[") + expected + "]");
        // The spans must survive being saved and parsed again.
        EXPECT_EQ(rich_page(page.saved()).outline(), page.outline());
    }
}

/// Random edits of every sort, each with its snapshots.
class random_editor {
public:
    random_editor(rich_page& page, unsigned seed) : page_(page), random_(seed) {}

    void edit(node_snapshot_list& undo) {
        const std::vector<bookmark> stops = caret_stops(*page_);
        const int first = below(std::ssize(stops));
        const bookmark& position = stops[first];
        switch (below(5)) {
        case 0: page_->insert_text_at(below(2) ? L"some words" : L"a\nb\nc", position, undo); break;
        case 1: paste(*page_, position, fragments[below(std::size(fragments))], undo); break;
        case 2: {
            caret_walker walker;
            walker.set_range(position, stops[std::min<int>(first + below(25), std::ssize(stops) - 1)]);
            delete_range_with_snapshot(undo, walker);
            EXPECT_TRUE(walker.is_valid() && walker.position().is_caret_stop());
            break;
        }
        // Two numbers out of five lead here. Outside a table nothing is edited, and the empty list
        // of snapshots must still restore.
        default:
            if (element* table = position.element->ancestor_of_kind(element_kind::table)) {
                // The grid's methods take no list of snapshots, so the whole table is recorded
                // before it changes.
                undo.append(*table);
                edit_grid(*table->as<table_element>());
            }
        }
    }

private:
    static constexpr const char* fragments[] = {
        "<b>bold</b><img align=left>",
        "<ol><li>one<li>two</ol><hr>",
        "<p>n{a<pre>b\nc</pre><p>d<img>}n",
        "<table><td rowspan=2>a<td colspan=2>b<tr><td>c<td>d</table>",
    };

    // The same seed gives the same edits with any standard library, as the sequence of
    // std::mt19937 is fixed by the standard. The count must not be zero.
    int below(std::size_t count) { return static_cast<int>(random_() % count); }

    void edit_grid(table_element& table) {
        const int row = below(table.row_count()), column = below(table.column_count());
        // One or two rows, cut off at the last: in a table of three, row 2 gives {2, 2}.
        gfx::span rows = {row, std::min(row + below(2), table.row_count() - 1)};
        gfx::span columns = {column, std::min(column + below(2), table.column_count() - 1)};
        switch (below(6)) {
        case 0: table.insert_row(row, below(2)); break;
        case 1: table.insert_column(column, below(2)); break;
        case 2: table.remove_rows(rows); break;
        case 3: table.remove_columns(columns); break;
        case 4: table.merge_cells(rows, columns, true); break;
        default: table.split_cells(rows, columns, below(2));
        }
        // Each edit has to leave a regular grid by itself, with nothing left to normalize.
        EXPECT_FALSE(table.normalize_grid());
    }

    rich_page& page_;
    std::mt19937 random_;
};

std::vector<gfx::rect> boxes_of(rich_page& page) {
    page.layout(400);
    std::vector<gfx::rect> boxes;
    page->root()->visit([&](element& node) {
        boxes.push_back(node.document_content_rect());
        return false;
    });
    return boxes;
}

TEST(rich_snapshots, take_random_edits_back_exactly) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        rich_page page("<p>first<ul><li>a<li>b</ul><table border=1><tr><td>c<td>d<tr><td>e<td>f</table>last");
        random_editor editor(page, seed);
        std::vector<std::pair<std::string, node_snapshot_list>> history;
        for (int step = 0; step < 40; ++step) {
            // The text is taken as an argument of emplace_back, hence before the edit runs, and
            // the edit fills the snapshots stored next to it.
            editor.edit(history.emplace_back(page.outline() + page.saved(), node_snapshot_list()).second);
            const std::vector<gfx::rect> after_edit = boxes_of(page);
            // Discards the layout, so that the boxes updated after the edit are compared with
            // boxes laid out from scratch; a difference means that the edit left something stale.
            page->reset_layout(true);
            ASSERT_EQ(after_edit, boxes_of(page)) << "seed " << seed << ", step " << step;
        }
        // Newest first, because a list of snapshots fits the document as its own edit left it.
        for (; !history.empty(); history.pop_back()) {
            ASSERT_TRUE(history.back().second.restore(*page));
            ASSERT_EQ(page.outline() + page.saved(), history.back().first) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace richtext
