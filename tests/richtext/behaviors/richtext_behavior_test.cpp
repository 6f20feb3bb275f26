/*
 * Drives a rich text editor through a test page, by method calls, mouse, wheel, keys and page
 * scripts, and compares the text, selection, scroll position, events and painted pixels that come
 * of it. The fixture's tests load an editor with the id `e`; loading paints it before its behavior
 * is handed out, and character offsets are then turned into mouse positions from its layout.
 * Events and script results are read only after the page has been flushed, painted or clicked. The
 * tests of origins do without the fixture: they build a new page per case and judge by whether a
 * saved document embeds a picture.
 */
#include "dom/behavior/method_call.h"
#include "gfx/bitmap_graphics.h"
#include "gfx/codecs/codecs.h"
#include "richtext/behaviors/plaintext_behavior.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/selection.h"
#include "richtext/editing/typing.h"
#include "script/script_runs.h"
#include "support/page.h"
#include "view/origin.h"

#include <gtest/gtest.h>

namespace {

using behavior::event_code;
using behavior::method_kind;

/// An editor of 300 by 200 pixels without frame or padding, so that element and document coordinates differ only by
/// the element's place.
constexpr std::string_view editor_sheet =
    "richtext, plaintext, textarea { width: 300px; height: 200px; padding: 0; border: none; font-family: monospace }";

/// A call by the host, or else by a script of that origin.
std::optional<tool::value> call(dom::element& element, const char* name, std::vector<tool::value> arguments = {},
                                const view::origin* caller = nullptr) {
    // The block only points at the name and the arguments; `arguments` is a parameter by value, so
    // it lives until the call returns. An empty optional means that the element did not take the
    // call, which differs from a call that was taken and answered false.
    behavior::script_call block;
    block.caller = caller;
    block.name = name;
    block.arguments = arguments.data();
    block.argument_count = static_cast<std::uint32_t>(arguments.size());
    return element.on_method_call(*element.view(), block) ? std::optional(block.result) : std::nullopt;
}

// Looks for the rich text behavior first and then for the plain text one. The cast is unchecked,
// so it rests on both names standing for classes derived from `richtext_behavior`. An element with
// neither ends the test by an exception, so callers need no null check.
richtext::richtext_behavior& editor_of(dom::element& element) {
    behavior::event_handler* handler = element.find_behavior("richtext");
    if (!handler)
        handler = element.find_behavior("plaintext");
    if (!handler)
        throw std::runtime_error("no editor");
    return static_cast<richtext::richtext_behavior&>(*handler);
}

// Pairs each wanted event with its reason and keeps the order in which the events came, so that
// `front()` and `back()` of the result are the first and the last of them. Other events are
// dropped.
std::vector<std::pair<event_code, int>> reasons(test::page& shown, std::initializer_list<event_code> wanted) {
    std::vector<std::pair<event_code, int>> found;
    for (const dom::behavior_event& event : shown.take_events()) {
        if (std::ranges::find(wanted, event.code()) != wanted.end())
            found.emplace_back(event.code(), event.reason);
    }
    return found;
}

// Both conversions go through null-terminated strings, so the text would end at its first null
// character.
std::string text_of(richtext::richtext_behavior& editor) {
    std::wstring text = richtext::plain_text(*editor.document()).c_str();
    return tool::ustring(text).to_utf8().c_str();
}

// The tests find the editor by the id `e`, so the markup given to `load` must hold an element with
// that id. A test that loads more than once takes the reference anew from each call, because the
// body before it is replaced.
class richtext_element : public testing::Test {
protected:
    richtext::richtext_behavior& load(std::string_view body) {
        page.load_body(editor_sheet, body);
        // The element learns its size when it is painted.
        page.paint();
        return editor_of(page["#e"]);
    }

    /// The middle of the character at an offset of the first paragraph, in the view's coordinates.
    gfx::point point_at(int paragraph, int offset) {
        // The caret's rectangle is in document coordinates; it is turned into the editor's view
        // and then moved by the place of the element's content box. Two pixels right of the caret
        // is on the character but still nearer to its left edge, so a click there gives the same
        // offset back: `point_at(0, 1)` puts the caret at 1. `paragraph` must be the index of a
        // child that the root has.
        richtext::richtext_behavior& editor = editor_of(page["#e"]);
        richtext::element& block = *editor.root()->child_at(paragraph);
        const gfx::rect caret = editor.to_view_rect(block.caret_rect(offset));
        return page.content_box_of("#e").origin() + gfx::point{caret.left + 2, caret.center().y};
    }

    test::page page;
};

TEST_F(richtext_element, has_its_content_as_value) {
    load("<richtext#e><p>a</p></richtext>");
    EXPECT_EQ(page["#e"].control_type(), behavior::control_type::richtext);
    EXPECT_EQ(page.value_of("#e").to_text().to_utf8(), "<!--StartFragment-->\r\n  <p>a</p><!--EndFragment-->");

    // The calls that follow ask about the place of the caret, which the focus sets at the
    // document's start, here inside the paragraph.
    page.focus("#e");
    const std::optional<tool::value> objects = call(page["#e"], "getCurrentObjects");
    ASSERT_TRUE(objects && objects->is_array());
    // The list runs from the outermost object inwards: the body and then the paragraph.
    EXPECT_EQ(objects->item_count(), 2);
    tool::value list = *objects;
    EXPECT_EQ(list.item_ref(0).to_text(), L"body");
    EXPECT_EQ(list.item_ref(1).to_text(), L"p");

    EXPECT_EQ(call(page["#e"], "blockType", {tool::value()})->to_text(), L"p");
    // Without an argument this answers true but leaves no edit behind: the two calls after it
    // still find nothing to outdent and nothing to undo.
    EXPECT_TRUE(call(page["#e"], "indentPlus")->to_bool());
    EXPECT_FALSE(call(page["#e"], "indentMinus")->to_bool());
    EXPECT_FALSE(call(page["#e"], "undo", {tool::value(false)})->to_bool());
    // These two expect no answer at all, unlike the line before: `undo` with an argument is taken
    // and answers false, while `undo` without one is not taken, just like an unknown name.
    EXPECT_FALSE(call(page["#e"], "noSuchMethod"));
    EXPECT_FALSE(call(page["#e"], "undo"));
}

TEST_F(richtext_element, reads_its_settings_from_attributes) {
    // An attribute without a value switches its setting on. The letter case of the values matters
    // for one setting and not for the other: `ruler='off'` hides the rulers but `ruler='OFF'`
    // shows them, while `allow-clipboard-images='No'` counts as no. `wrap='off'` turns the text
    // area's wrapped plain text into unwrapped.
    const struct {
        std::string_view attributes;
        bool rulers, clipboard_images;
        richtext::text_mode mode;
    } cases[] = {
        {"", false, false, richtext::text_mode::formatted},
        {"ruler='off' allow-clipboard-images='No'", false, false, richtext::text_mode::formatted},
        {"ruler allow-clipboard-images", true, true, richtext::text_mode::formatted},
        {"ruler='OFF' allow-clipboard-images='yes' type='textarea'", true, true, richtext::text_mode::plain_wrapped},
        {"type='textarea' wrap='off'", false, false, richtext::text_mode::plain},
    };
    for (const auto& [attributes, rulers, clipboard_images, mode] : cases) {
        richtext::richtext_behavior& editor = load("<richtext#e " + std::string(attributes) + "></richtext>");
        EXPECT_EQ(editor.rulers_shown(), rulers) << attributes;
        // The rulers take their room from the document's view.
        EXPECT_EQ(editor.view_origin(), (rulers ? gfx::point{24, 24} : gfx::point{})) << attributes;
        // Each ruler is 24 pixels thick, which leaves 300 - 24 = 276 by 200 - 24 = 176.
        EXPECT_EQ(editor.view_size(), (rulers ? gfx::size{276, 176} : gfx::size{300, 200})) << attributes;
        EXPECT_EQ(editor.allows_clipboard_images(), clipboard_images) << attributes;
        EXPECT_EQ(editor.text_mode(), mode) << attributes;
    }
}

TEST_F(richtext_element, tells_the_page_of_edits_and_of_undoing_them) {
    richtext::richtext_behavior& editor = load("<richtext#e></richtext>");
    page.focus("#e");
    // Throws away the events of loading and focusing, so that the first event found below comes
    // from the typing.
    page.take_events();
    for (const wchar_t unit : std::wstring_view(L"ab"))
        richtext::insert_char(editor, unit);
    // The events are collected only after the flush, so that those which the editor posts for
    // later are among them.
    page.flush();
    using enum event_code;
    const auto events = reasons(page, {value_changing, value_changed});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), std::pair(value_changing, 1));
    // Two characters typed in a row announce one change, not two; the last event then tells that
    // the change is done. Reason 1 goes with typing and reason 0, further down, with undoing.
    EXPECT_EQ(std::ranges::count(events, std::pair(value_changing, 1)), 1);
    EXPECT_EQ(events.back(), std::pair(value_changed, 1));

    // Undoes until nothing is left, so the test does not depend on how many steps the history
    // makes of the two characters.
    while (editor.history()->can_undo())
        editor.history()->undo();
    page.flush();
    const auto undone = reasons(page, {value_changing, value_changed});
    // Looks for the announcement anywhere in the list, as undoing may send more than one; only the
    // closing event has a fixed place.
    EXPECT_NE(std::ranges::find(undone, std::pair(value_changing, 0)), undone.end());
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone.back(), std::pair(value_changed, 0));
    EXPECT_EQ(text_of(editor), "");
}

TEST_F(richtext_element, places_the_caret_and_selects_with_the_mouse) {
    richtext::richtext_behavior& editor = load("<richtext#e><p>abc def</p></richtext>");
    // The click both focuses the editor and places the caret, so no call to `focus` comes before
    // it.
    page.click(point_at(0, 1));
    EXPECT_TRUE(page["#e"].has_state(dom::element_state::focus));
    EXPECT_EQ(editor.selection().caret_bookmark().offset, 1);

    page.drag({point_at(0, 1), point_at(0, 5)});
    EXPECT_EQ(editor.selection().mode(), richtext::selection_mode::range);
    EXPECT_EQ(editor.selection().start().offset, 1);
    EXPECT_EQ(editor.selection().end().offset, 5);

    // A right click inside the selection keeps it; a plain click collapses it.
    page.mouse_down(point_at(0, 3), view::mouse_button::right);
    page.mouse_up(point_at(0, 3), view::mouse_button::right);
    EXPECT_EQ(editor.selection().mode(), richtext::selection_mode::range);
    // Offset 3 lies inside the selection from 1 to 5, so this shows that the click collapses the
    // range to the place clicked and not to one of its ends.
    page.click(point_at(0, 3));
    EXPECT_EQ(editor.selection().mode(), richtext::selection_mode::none);
    EXPECT_EQ(editor.selection().caret_bookmark().offset, 3);

    // In "abc def" offset 5 is on the "e", and the word around it runs from 4 to 7, the end of the
    // text.
    page.double_click(point_at(0, 5));
    EXPECT_EQ(editor.selection().start().offset, 4);
    EXPECT_EQ(editor.selection().end().offset, 7);
}

TEST_F(richtext_element, moves_or_copies_a_dragged_selection) {
    const struct {
        int key_state;
        std::string_view after;
    } cases[] = {
        {0, " defabc"},
        {view::key_modifier::control, "abc defabc"},
    };
    for (const auto& [key_state, after] : cases) {
        richtext::richtext_behavior& editor = load("<richtext#e><p>abc def</p></richtext>");
        // Selects "abc", from 0 to 3. The drag below must start inside this range, or it would
        // select text instead of moving it.
        page.double_click(point_at(0, 1));
        ASSERT_EQ(editor.selection().end().offset, 3);
        // Six pixels beyond the usual point on the "f" is past its middle, so the drop lands after
        // the letter, at offset 7. Moving "abc" there leaves " def" and adds it, which gives "
        // defabc"; with Control the first "abc" stays.
        const gfx::point end = point_at(0, 6) + gfx::point{6, 0};
        page.drag({point_at(0, 1), point_at(0, 5), end}, key_state);
        EXPECT_EQ(text_of(editor), after) << key_state;
    }

    // A press and release inside the selection only places the caret.
    richtext::richtext_behavior& editor = load("<richtext#e><p>abc def</p></richtext>");
    // The same press as in the drags above, but released where it began: the selection must
    // survive the press, since a drag could follow, and collapse only on the release.
    page.double_click(point_at(0, 1));
    page.click(point_at(0, 1));
    EXPECT_EQ(text_of(editor), "abc def");
    EXPECT_EQ(editor.selection().mode(), richtext::selection_mode::none);
}

TEST_F(richtext_element, focus_starts_the_caret_at_the_document_start_and_leaves_no_drag_behind) {
    // The button is there to take the focus away from the editor in the middle of a mouse action.
    richtext::richtext_behavior& editor = load("<richtext#e><p>abc def</p></richtext><button#b>b</button>");
    page.focus("#e");
    EXPECT_EQ(editor.selection().caret_bookmark().offset, 0);
    EXPECT_NE(editor.selection().state(), richtext::caret_state::none);

    page.double_click(point_at(0, 1));
    // A press on selected text does not start a drag yet; it only notes that one may follow.
    page.mouse_down(point_at(0, 1));
    EXPECT_TRUE(editor.mouse.may_drag);
    // The focus leaves between press and release, which must clear both the noted drag and the
    // dragged state.
    page.focus("#b");
    EXPECT_FALSE(editor.mouse.may_drag);
    EXPECT_FALSE(editor.selection().is_dragged());
    // The release still arrives after the focus has gone, and must neither move nor delete text.
    page.mouse_up(point_at(0, 1));
    EXPECT_EQ(text_of(editor), "abc def");
}

TEST_F(richtext_element, scrolls_a_twelfth_of_its_height_per_wheel_notch) {
    std::string body = "<richtext#e style='height:600px'>";
    for (int line = 0; line < 200; ++line)
        body += "<p>line</p>";
    richtext::richtext_behavior& editor = load(body + "</richtext>");
    // The view is made taller than the 600 pixels of the editor, so that the whole of it is shown
    // and its middle can be pointed at.
    page.resize({400, 700});
    page.paint();
    ASSERT_EQ(editor.view_size().height, 600);
    const gfx::point middle = page.box_of("#e").center();
    // A notch of -1 scrolls down, by a twelfth of the height: 600 / 12 = 50.
    page.turn_wheel(middle, -1);
    EXPECT_EQ(editor.scroll_position().y, 50);
    page.turn_wheel(middle, 1);
    EXPECT_EQ(editor.scroll_position().y, 0);

    // Its scroll bar steps by a tenth of the view and pages by the view, within the content.
    const int last = editor.document()->content_size().height - 600;
    // The commands build on each other, each starting where the one before it stopped. A step is
    // 600 / 10 = 60 and a page 600, so the first two give 60 and 660. Paging forward at the end
    // and stepping back at the start change nothing, which shows the clamping at both limits.
    // Reordering the rows changes the expected numbers.
    const std::pair<view::scroll_code, int> commands[] = {
        {view::scroll_code::step_forward, 60},     {view::scroll_code::page_forward, 660},
        {view::scroll_code::to_end, last},         {view::scroll_code::page_forward, last},
        {view::scroll_code::step_back, last - 60}, {view::scroll_code::to_start, 0},
        {view::scroll_code::step_back, 0}};
    for (const auto& [code, expected] : commands) {
        view::scroll_event scroll(code, &page["#e"], true);
        // The handler is called directly and must report the scroll as handled, also when the
        // position stays as it is.
        EXPECT_TRUE(editor.on_scroll(page.view(), page["#e"], scroll));
        EXPECT_EQ(editor.scroll_position().y, expected) << static_cast<int>(code);
    }
}

TEST_F(richtext_element, brings_the_caret_into_view_where_the_element_shows_it) {
    std::string paragraphs;
    for (int line = 0; line < 40; ++line)
        paragraphs += "<p>line</p>";
    // The editor of 100 pixels fits into the outer box of 150, and the tall block after it gives
    // that box room to scroll. Were the caret's place in the unscrolled document passed on to the
    // outer box, it would move, and the last expectation would fail.
    richtext::richtext_behavior& editor = load("<div#outer style='overflow:auto; height:150px'><richtext#e "
                                               "style='height:100px'>" +
                                               paragraphs + "</richtext><div style='height:2000px'></div></div>");
    page.focus("#e");
    page.press(VK_END, view::key_modifier::control);
    page.flush();
    ASSERT_GT(editor.scroll_position().y, 0);
    // The editor scrolls itself to the caret; the page has only to show the editor, which it does already.
    EXPECT_EQ(page["#outer"].scroll_position(), gfx::point());
}

TEST_F(richtext_element, grows_with_its_content_when_its_height_follows_it) {
    load("<richtext#e style='height:max-intrinsic'><p>a</p></richtext>");
    // Measured before the typing, so that the growth is compared with whatever height one line
    // takes here.
    const int before = page.content_box_of("#e").height();
    page.focus("#e");
    page.press(VK_END, view::key_modifier::control);
    for (int line = 0; line < 5; ++line)
        page.press(VK_RETURN);
    page.flush();
    // Five new lines must add more than 4 * 10 = 40 pixels. The bound is loose on purpose of the
    // font: it holds for any line height above 8 pixels.
    EXPECT_GT(page.content_box_of("#e").height(), before + 4 * 10);
    // The page scrolls instead.
    view::mouse_event wheel(view::mouse_code::wheel, &page["#e"]);
    wheel.position = {5, 5};
    wheel.buttons = 1;
    // The editor is as high as its content and has nothing to scroll, so it must leave the wheel
    // unhandled.
    EXPECT_FALSE(editor_of(page["#e"]).on_mouse(page.view(), page["#e"], wheel));
}

TEST_F(richtext_element, takes_its_style_sheet_from_content_style) {
    // Served before the load, since the editor asks for its style sheet while it is being loaded.
    page.serve("look.css", "p { color: #FF0000 }");
    load("<richtext#e content-style='look.css'><p>MMMM</p></richtext>");
    // Counts pixels of exactly the sheet's color, for which the wide letters give enough solid
    // strokes even when their edges are smoothed.
    EXPECT_GT(page.paint().count_of(css::rgb(255, 0, 0)), 0);
}

TEST_F(richtext_element, saves_and_loads_files_for_scripts_of_local_pages) {
    wchar_t folder[MAX_PATH];
    // The path comes with a backslash at its end, so a file name can be appended as it is.
    GetTempPathW(MAX_PATH, folder);
    const tool::ustring path = tool::ustring(folder) + L"richtext-file-test.htm";
    // Text outside ASCII, so that the encoding written to the file has to match the one read back.
    load("<richtext#e><p>\xC3\xA9\xE2\x82\xAC</p></richtext>");
    const std::string before = text_of(editor_of(page["#e"]));
    ASSERT_EQ(before, "\xC3\xA9\xE2\x82\xAC");
    EXPECT_TRUE(call(page["#e"], "saveFile", {tool::value(path)})->to_bool());
    // Replaces the content between saving and loading; otherwise a `loadFile` that did nothing
    // would pass.
    call(page["#e"], "loadHTML", {tool::value(L"<p>other</p>")});
    EXPECT_TRUE(call(page["#e"], "loadFile", {tool::value(path)})->to_bool());
    EXPECT_EQ(text_of(editor_of(page["#e"])), before);

    // A load that fails answers false and keeps the document that was there.
    EXPECT_FALSE(call(page["#e"], "loadFile", {tool::value(path + L".missing")})->to_bool());
    EXPECT_EQ(text_of(editor_of(page["#e"])), before);
    DeleteFileW(path.c_str());
}

/// Judged by the origin of the script that calls, whatever page the editor is in.
TEST_F(richtext_element, refuses_files_to_scripts_of_served_pages) {
    const view::origin served = view::origin::of_url("http://example.org/page.htm");
    // An origin made without a URL stands for local code, which is allowed the files further down.
    const view::origin local;
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const tool::ustring path = tool::ustring(folder) + L"richtext-served-test.htm";
    load("<richtext#e><p>a</p></richtext>");
    // A refusal gives no answer at all, as for an unknown method, and not an answer of false.
    for (const char* name : {"saveFile", "loadFile", "paste"})
        EXPECT_FALSE(call(page["#e"], name, {tool::value(path)}, &served)) << name;
    // Shows that the refused `saveFile` wrote nothing. This needs the file to be absent
    // beforehand, which is why the test deletes it at its end.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(call(page["#e"], "saveFile", {tool::value(path)}, &local)->to_bool());

    // The same calls with the page itself served: the caller's origin still decides, and the host,
    // which passes no caller, is let through.
    page.load(test::document_with_body(editor_sheet, "<richtext#e><p>a</p></richtext>"), "http://example.org/page.htm");
    page.flush();
    for (const char* name : {"saveFile", "loadFile", "paste"})
        EXPECT_FALSE(call(page["#e"], name, {tool::value(path)}, &served)) << name;
    // Saving to a string touches no file, so it stays open to the served script. Only that the
    // call is answered is checked, not what it returns.
    EXPECT_TRUE(call(page["#e"], "saveHTML", {}, &served));
    // The host may.
    EXPECT_TRUE(call(page["#e"], "saveFile", {tool::value(path)})->to_bool());
    EXPECT_TRUE(call(page["#e"], "loadFile", {tool::value(path)})->to_bool());
    EXPECT_TRUE(call(page["#e"], "paste", {tool::value(false)}));
    DeleteFileW(path.c_str());
}

TEST_F(richtext_element, saves_and_loads_a_document_with_its_images) {
    const auto dot = tool::make_handle<gfx::dib_bitmap>(gfx::size{10, 10});
    {
        gfx::bitmap_graphics surface(*dot);
        // The rectangle includes its right and bottom edges, so 0 to 9 fills all 10 by 10 pixels,
        // the 100 blue ones counted below.
        surface.fill_rect(gfx::rect(0, 0, 9, 9), css::rgb(0, 0, 255));
        // GDI may hold drawing calls back in a batch; they have to be carried out before the
        // bitmap's bits are read for encoding.
        GdiFlush();
    }
    // The editor writes a file URL with two slashes.
    page.view().resources["file://C:/site/dot.png"] = tool::as_text(gfx::encode_image(*dot, gfx::image_type::png));
    load("<richtext#e><p>x<img src='dot.png'></p></richtext>");
    const int blue = page.paint().count_of(css::rgb(0, 0, 255));
    ASSERT_EQ(blue, 100);

    const std::optional<tool::value> saved = call(page["#e"], "save");
    ASSERT_TRUE(saved && saved->is_map());
    // The map holds the markup under "html" and the pictures under "resources", here the one dot.
    // The hand-made map further down uses the same two keys.
    const tool::value resources = saved->find_item(tool::value(L"resources"));
    ASSERT_EQ(resources.item_count(), 1);

    // Loaded into another editor of a page that serves nothing, the image comes from the map.
    test::page other;
    other.load_body(editor_sheet, "<richtext#e></richtext>");
    other.paint();
    const std::optional<tool::value> loaded = call(other["#e"], "load", {*saved});
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->to_bool());
    EXPECT_EQ(other.paint().count_of(css::rgb(0, 0, 255)), blue);

    // A URL that the map lacks is added to it, undefined, as callers know it.
    tool::value lacking = tool::value::make_map(), held = tool::value::make_map();
    // `held` starts with an entry that the markup does not name, so the load has to add
    // "missing.png" beside it and must not replace the map's content.
    held.set_item(tool::value(L"other.png"), tool::value(1));
    lacking.set_item(tool::value(L"html"), tool::value(L"<p><img src='missing.png'></p>"));
    lacking.set_item(tool::value(L"resources"), held);
    EXPECT_TRUE(call(other["#e"], "load", {lacking}));
    // The entry shows up through `held` because the value put into `lacking` refers to the same
    // map and is not a copy of it.
    EXPECT_EQ(held.item_count(), 2);

    // Anything but a map leaves the blank document.
    EXPECT_FALSE(call(other["#e"], "load", {tool::value(L"<p>x</p>")}));
    EXPECT_EQ(other.paint().count_of(css::rgb(0, 0, 255)), 0);
}

TEST_F(richtext_element, gives_scripts_the_attributes_of_the_object_at_the_caret) {
    richtext::richtext_behavior& editor =
        load("<richtext#e><table width=120><tr><td id=x align=right>a</td><td>b</td></tr></table></richtext>");
    page.focus("#e");
    // Four pixels inside the table's corner is in its first cell, the one with the attributes.
    richtext::caret_to_point(editor, editor.root()->child_at(0)->document_content_rect().origin() + gfx::point{4, 4},
                             false);
    // A call without an answer gives "-", which no attribute here has as its value, so that it
    // cannot be taken for a missing attribute.
    const auto attribute = [&](int kind, const wchar_t* name) {
        const std::optional<tool::value> map = call(page["#e"], "getCurrentObjectAttributes", {tool::value(kind)});
        return map ? map->find_item(tool::value(name)).to_text() : tool::ustring(L"-");
    };
    // With the caret in the cell, 64 reaches the attributes of the cell and 32 those of the table
    // around it. For 16 and 1 the call still answers, with an empty map.
    EXPECT_EQ(attribute(64, L"id"), L"x");
    EXPECT_EQ(attribute(64, L"align"), L"right");
    EXPECT_EQ(attribute(32, L"width"), L"120");
    EXPECT_EQ(call(page["#e"], "getCurrentObjectAttributes", {tool::value(16)})->item_count(), 0);
    EXPECT_EQ(call(page["#e"], "getCurrentObjectAttributes", {tool::value(1)})->item_count(), 0);
}

TEST_F(richtext_element, inserts_for_scripts_while_cells_are_selected) {
    richtext::richtext_behavior& editor = load("<richtext#e><table><tr><td>a</td><td>b</td></tr></table></richtext>");
    page.focus("#e");
    const auto in_cell = [&](int column) {
        // The path goes from the root to the table, its row and the cell; no table body stands
        // between table and row.
        const richtext::element& cell = *editor.root()->child_at(0)->child_at(0)->child_at(column);
        return page.content_box_of("#e").origin() + editor.to_view_rect(cell.document_content_rect()).center();
    };
    page.click(in_cell(0));
    // Shift extends the selection from the clicked cell to this one, which selects whole cells
    // instead of text.
    page.click(in_cell(1), view::key_modifier::shift);
    ASSERT_EQ(editor.selection().mode(), richtext::selection_mode::cells);
    EXPECT_TRUE(call(page["#e"], "insert", {tool::value(L"<b>q</b>")})->to_bool());
    // With both cells selected the markup must land inside a cell, not beside the table. The
    // search leaves off the closing tags, so what follows the "q" is not checked.
    const std::string saved = call(page["#e"], "saveHTML")->to_text().to_utf8().c_str();
    EXPECT_NE(saved.find("<td><b>q"), std::string::npos) << saved;
}

TEST_F(richtext_element, marks_its_context_menu_for_cells) {
    richtext::richtext_behavior& editor =
        load("<richtext#e><table><tr><td>a</td><td>b</td></tr></table><p>c</p></richtext>"
             "<menu#m><li#merge command='richtext:merge-cells'>M</li><li#split command='richtext:split-cells-by-rows'>S"
             "</li><li#copy command='richtext:copy'>C</li></menu>");
    // The mark is an attribute on the menu itself, where style rules and items of the menu can go
    // by it.
    const html::attr cells = dom::attribute_name_atom("has-cell-selection");
    const struct {
        int paragraph;
        bool in_cell;
    } cases[] = {{0, true}, {1, false}};
    // Both cases use the same page and menu, and the order matters: the second, outside the table,
    // has to take away the mark and disable the item that the first one left.
    for (const auto& [paragraph, in_cell] : cases) {
        page.focus("#e");
        if (paragraph == 0)
            richtext::caret_to_point(
                editor, editor.root()->child_at(0)->document_content_rect().origin() + gfx::point{4, 4}, false);
        else
            richtext::caret_to_bookmark(editor, richtext::last_caret_stop(*editor.document()));
        // The event is built by hand and given to the editor, so that no menu has to be opened on
        // the screen.
        dom::behavior_event opening(&page["#m"], &page["#e"], event_code::context_menu_opening);
        EXPECT_TRUE(editor.on_behavior_event(page.view(), page["#e"], opening));
        EXPECT_EQ(page["#m"].attributes.contains(cells), in_cell) << paragraph;
        EXPECT_EQ(page["#split"].has_state(dom::element_state::disabled), !in_cell) << paragraph;
        // Disabled in both cases: a caret stands in one cell at most, so there is nothing to
        // merge, and it selects nothing to copy.
        EXPECT_TRUE(page["#merge"].has_state(dom::element_state::disabled));
        EXPECT_TRUE(page["#copy"].has_state(dom::element_state::disabled));
    }
}

/// A picture of one blue pixel, which a saved document embeds as base64 that starts with the PNG signature.
std::string blue_dot() {
    return test::plain_png({1, 1}, css::rgb(0, 0, 255));
}
constexpr std::string_view embedded_png = "iVBORw0KGgo";

/// Markup that code hands to a local editor keeps the code's origin, by whichever way it goes in: what it names is
/// asked for as the code's. Code of a served include gets no local picture into the editor, and so none out in a
/// saved document; the same code from a local include does, and so does markup that the page itself gives.
TEST(richtext_origin, requests_what_handed_markup_names_as_the_code_that_handed_it) {
    const std::string picture = "<img src=file:///C:/site/secret.png>";
    // Each route ends with the same markup in the editor, by loading without and with a base URL,
    // by inserting at the caret, and by setting the value.
    const std::string routes[] = {
        "t.loadHTML(\"" + picture + "\")",
        "t.loadHTML(\"" + picture + "\", \"file:///C:/site/\")",
        "t.insert(\"" + picture + "\")",
        "t:value = \"" + picture + "\"",
    };
    const std::string dot = blue_dot();
    for (const bool served : {true, false}) {
        for (const std::string& route : routes) {
            test::page shown;
            css::install_script_runner();
            // The picture is offered under both spellings of its URL, as the editor may write it
            // with two slashes. A picture that is missing from the saved document then comes from
            // a refusal and not from a failed lookup.
            for (const char* url : {"file:///C:/site/secret.png", "file://C:/site/secret.png"})
                shown.view().resources[url] = dot;
            const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
            // One click runs the whole way inside the include's own script: it fetches the editor,
            // hands over the markup and keeps the saved document in an attribute of the clicked
            // element, where the test reads it.
            shown.serve(include_url, "<style>#go { height: 20px; active-on!: t = $1(#e), " + route +
                                         ", self.saved = t.saveHTML(\"\", \"emit-all-images\"); }</style>"
                                         "<div id=go></div>");
            shown.load_body(editor_sheet,
                            "<richtext#e><p>mine</p></richtext><include src='" + include_url + "'></include>");
            shown.paint();
            // The caret that an insertion needs.
            shown.focus("#e");
            shown.click("#go");
            const std::string saved = shown["#go"].attributes.get_narrow(html::attribute_atom("saved")).c_str();
            // The name of the picture must be there in both cases. It proves that the markup went
            // in, without which the absence of the picture would mean nothing.
            EXPECT_NE(saved.find("secret.png"), std::string::npos) << route << " " << saved;
            EXPECT_EQ(saved.find(embedded_png) != std::string::npos, !served)
                << route << (served ? " served" : " local") << " " << saved;
        }
    }
}

/// An editor that served markup made takes the document of its value as the server's, whoever saves it later.
TEST(richtext_origin, loads_the_value_of_an_editor_that_served_markup_made_as_the_server_s) {
    for (const bool served : {true, false}) {
        test::page shown;
        css::install_script_runner();
        for (const char* url : {"file:///C:/site/secret.png", "file://C:/site/secret.png"})
            shown.view().resources[url] = blue_dot();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        // No script hands this markup over: it is the value attribute of an editor that the
        // include itself creates.
        shown.serve(include_url, "<richtext id=e value='<img src=file:///C:/site/secret.png>'></richtext>");
        // The saving script belongs to the page, which is local in both cases. The outcome
        // therefore depends only on where the editor's markup came from.
        shown.load_body(
            std::string(editor_sheet) +
                " #go { height: 20px; active-on!: self.saved = $1(#e).saveHTML(\"\", \"emit-all-images\"); }",
            "<div id=go></div><include src='" + include_url + "'></include>");
        shown.paint();
        shown.click("#go");
        const std::string saved = shown["#go"].attributes.get_narrow(html::attribute_atom("saved")).c_str();
        EXPECT_EQ(saved.find(embedded_png) != std::string::npos, !served) << (served ? "served " : "local ") << saved;
    }
}

/// Values that code assigns to a form are put back by a reset as that code's: the markup that a served include gave a
/// local editor, and then to the form with the rest of its values, names no local picture when the user resets the
/// form, and so none goes out in a saved document. The same code from a local include gets the picture in.
TEST(richtext_origin, puts_back_on_a_reset_the_markup_that_code_gave_a_form_as_that_code_s) {
    const std::string picture = "<img src=file:///C:/site/secret.png>";
    const std::string dot = blue_dot();
    for (const bool served : {true, false}) {
        test::page shown;
        css::install_script_runner();
        for (const char* url : {"file:///C:/site/secret.png", "file://C:/site/secret.png"})
            shown.view().resources[url] = dot;
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        const std::string save = "self.saved = $1(#e).saveHTML(\"\", \"emit-all-images\")";
        // After setting the editor's value the script assigns the form's values to the form
        // itself. That changes nothing visible, but makes them values assigned by code, which a
        // reset puts back.
        shown.serve(include_url, "<style>#go { height: 20px; active-on!: t = $1(#e), f = $1(#f), t:value = \"" +
                                     picture + "\", f:value = f:value, " + save +
                                     "; } #save { height: 20px; active-on!: " + save +
                                     "; }</style><div id=go></div><div id=save></div>");
        // The editor starts with "mine", so that a reset which went back to the original markup
        // could be told from one which puts back the assigned value.
        shown.load_body(std::string(editor_sheet) + " #reset { height: 20px; width: 50px; }",
                        "<form#f><richtext#e name=e><p>mine</p></richtext><button#reset type=reset>r</button></form>"
                        "<include src='" +
                            include_url + "'></include>");
        shown.paint();
        shown.click("#go");
        const auto saved = [&](const char* by) {
            return std::string(shown[by].attributes.get_narrow(html::attribute_atom("saved")).c_str());
        };
        // Checked before the reset as well, so that a failure shows whether the first assignment
        // or the reset let the picture in.
        EXPECT_EQ(saved("#go").find(embedded_png) != std::string::npos, !served) << saved("#go");
        shown.click("#reset");
        shown.paint();
        // A second element only saves. Clicking the first again would assign the markup anew and
        // hide what the reset had put back.
        shown.click("#save");
        EXPECT_NE(saved("#save").find("secret.png"), std::string::npos) << saved("#save");
        EXPECT_EQ(saved("#save").find(embedded_png) != std::string::npos, !served)
            << (served ? "served " : "local ") << saved("#save");
    }
}

} // namespace
