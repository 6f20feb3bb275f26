/*
 * Tests the plain text editor through the calls that a host and a script make, and through the
 * sizes that layout gives it. The fixture's helpers each fill a parameter block, pass it to
 * on_method_call and read any answer from the same block. A test has to call load first, with the
 * editor marked "#e", because area() looks it up anew on each use.
 */
#include "dom/behavior/method_call.h"
#include "richtext/behaviors/plaintext_behavior.h"
#include "richtext/editing/selection.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <ranges>

namespace {

using behavior::method_kind;

// Equal letter widths let the size test multiply one letter by the column count, and no padding or
// border of the element itself gets into the sums.
constexpr std::string_view sheet = "textarea, plaintext { padding: 0; border: none; font-family: monospace }";

class plaintext_element : public testing::Test {
protected:
    void load(std::string_view body) {
        page.load_body(sheet, body);
        page.paint();
    }

    dom::element& area() { return page["#e"]; }

    // The length is passed beside the pointer, so the text needs no terminator. The answer tells
    // whether the element handled the call.
    bool set_text(std::wstring_view text) {
        behavior::text_params block;
        block.kind = method_kind::set_text;
        block.text = text.data();
        block.length = static_cast<std::uint32_t>(text.size());
        return area().on_method_call(page.view(), block);
    }

    std::wstring get_text() {
        behavior::text_params block;
        block.kind = method_kind::get_text;
        EXPECT_TRUE(area().on_method_call(page.view(), block));
        // The reported length excludes the terminator, yet one must follow the text, for hosts
        // that read it as a C string.
        EXPECT_EQ(block.text[block.length], L'\0');
        return {block.text, block.length};
    }

    std::pair<int, int> get_selection() {
        behavior::selection_params block;
        block.kind = method_kind::get_selection;
        EXPECT_TRUE(area().on_method_call(page.view(), block));
        return {static_cast<int>(block.start), static_cast<int>(block.end)};
    }

    void set_selection(int start, int end) {
        behavior::selection_params block;
        block.kind = method_kind::set_selection;
        block.start = start;
        block.end = end;
        EXPECT_TRUE(area().on_method_call(page.view(), block));
    }

    // An unhandled call gives nullopt, which keeps it apart from a call that answered an empty
    // value. Tests that apply -> to the result rely on the call being handled.
    std::optional<tool::value> call(const char* name, std::vector<tool::value> arguments = {}) {
        behavior::script_call block;
        block.name = name;
        block.arguments = arguments.data();
        block.argument_count = static_cast<std::uint32_t>(arguments.size());
        return area().on_method_call(page.view(), block) ? std::optional(block.result) : std::nullopt;
    }

    test::page page;
};

TEST_F(plaintext_element, keeps_its_text_as_the_host_sets_it) {
    load("<textarea#e>first</textarea>");
    EXPECT_EQ(area().control_type(), behavior::control_type::plaintext);
    EXPECT_EQ(get_text(), L"first");

    // Markup in the text stays text, and so do a leading empty line and trailing blanks.
    for (const std::wstring_view text : {L"one\r\ntwo", L"\r\na</plaintext><b>b</b>  ", L""}) {
        EXPECT_TRUE(set_text(text));
        // Compared unit by unit, so a "\r\n" that came back as "\n" would fail, and so would
        // trimmed blanks. The last, empty text shows that the content can also be cleared.
        EXPECT_EQ(get_text(), text);
        EXPECT_EQ(page.value_of("#e").to_text(), tool::ustring(text));
    }
    // The codes are gathered over all three changes, so this shows that value_changed was sent at
    // least once, not once per change.
    const std::vector<behavior::event_code> codes = page.take_event_codes();
    EXPECT_NE(std::ranges::find(codes, behavior::event_code::value_changed), codes.end());
}

TEST_F(plaintext_element, counts_a_line_end_as_two_in_selection_offsets) {
    load("<textarea#e></textarea>");
    set_text(L"ab\r\ncd");
    // In "ab\r\ncd" the offsets are a 0, b 1, '\r' 2, '\n' 3, c 4 and d 5. The range from 1 to 5
    // thus holds four units, "b\r\nc".
    set_selection(1, 5);
    EXPECT_EQ(get_selection(), std::pair(1, 5));
    EXPECT_EQ(call("selectionText")->to_text(), L"b\r\nc");
    EXPECT_EQ(call("selectionStart")->to_int(), 1);
    EXPECT_EQ(call("selectionEnd")->to_int(), 5);

    // The selected text unit by unit; selected markup is not offered.
    struct collecting : behavior::text_callback_params {
        std::wstring units;
    } selected;
    selected.kind = method_kind::get_selected_text;
    // The callback receives only the block, so the block is extended with the string that collects
    // the units, and the cast leads back to it. The lambda must stay without captures to convert
    // to a plain function pointer.
    selected.callback = [](behavior::text_callback_params* block, std::uint32_t unit) {
        static_cast<collecting*>(block)->units += static_cast<wchar_t>(unit);
    };
    EXPECT_TRUE(area().on_method_call(page.view(), selected));
    EXPECT_EQ(selected.units, L"b\r\nc");
    selected.kind = method_kind::get_selected_html;
    EXPECT_FALSE(area().on_method_call(page.view(), selected));

    // Offset 4 is the start of the second line, just past both units of the line end; a count of
    // one per line end would put it after the c.
    set_selection(4, 4);
    EXPECT_EQ(get_selection(), std::pair(4, 4));

    // From 1 to 2 covers only the b, so the replacement leaves the line end untouched.
    set_selection(1, 2);
    behavior::text_params replace;
    replace.kind = method_kind::replace_selection;
    replace.text = L"X";
    replace.length = 1;
    EXPECT_TRUE(area().on_method_call(page.view(), replace));
    EXPECT_EQ(get_text(), L"aX\r\ncd");
}

TEST_F(plaintext_element, appends_and_inserts_text_for_scripts) {
    load("<textarea#e>ab</textarea>");
    // An empty selection at 1 is a caret between a and b. Inserting there gives "aXb", and
    // appending ignores the caret and gives "aXbZ".
    call("setSelection", {tool::value(1), tool::value(1)});
    EXPECT_TRUE(call("insertText", {tool::value(L"X")})->to_bool());
    EXPECT_TRUE(call("appendText", {tool::value(L"Z")})->to_bool());
    EXPECT_EQ(get_text(), L"aXbZ");
    EXPECT_EQ(call("savePlainText")->to_text(), L"aXbZ");
}

TEST_F(plaintext_element, sizes_itself_by_columns_and_rows) {
    load("<textarea#e cols=10 rows=3></textarea><textarea#f></textarea><textarea#g rows=0 style='height:33px'>"
         "</textarea>");
    // Measured with the element's own graphics, so that letter and line come from the font it is
    // laid out with.
    gfx::graphics& surface = dom::element_measure_graphics(page.view(), area());
    const int letter = surface.text_width(L"a"), line = surface.text_metrics().height;
    const auto edges =
        static_cast<richtext::richtext_behavior*>(area().find_behavior("plaintext"))->root()->outer_edges();
    EXPECT_EQ(page.content_box_of("#e").size(),
              gfx::size(10 * letter + edges.horizontal(), 3 * line + edges.vertical()));
    // Without a rows attribute the height is four lines.
    EXPECT_EQ(page.content_box_of("#f").height(), 4 * line + edges.vertical());
    // A height from style is taken as it stands, with no edges added.
    EXPECT_EQ(page.content_box_of("#g").height(), 33);
}

// Without columns a text area is as wide as its longest line and the frame of its document, so nothing scrolls.
TEST_F(plaintext_element, is_as_wide_as_its_text_without_columns) {
    // The third text has its longest line in the middle, so measuring just the first or the last
    // line would fail.
    for (const std::wstring text : {L"wwwwwwwwwwwwwwwwwwwwwwww", L"x", L"ab\nwwwwwwwwwwww\ncd"}) {
        load("<textarea#e rows=3>" + tool::ustring(text).to_utf8() + "</textarea>");
        gfx::graphics& surface = dom::element_measure_graphics(page.view(), area());
        int widest = 0;
        for (const auto line : std::views::split(std::wstring_view(text), L'\n'))
            widest = std::max(widest, surface.text_width(std::wstring_view(line.begin(), line.end())));
        auto& editor = *static_cast<richtext::richtext_behavior*>(area().find_behavior("plaintext"));
        const int width = page.content_box_of("#e").width();
        EXPECT_EQ(width, widest + editor.root()->outer_edges().horizontal());
        // Content no larger than the box on either axis leaves nothing to scroll; rows=3 is enough
        // for the three lines of the last text.
        EXPECT_LE(editor.document()->content_size().width, width);
        EXPECT_LE(editor.document()->content_size().height, page.content_box_of("#e").height());
    }
}

TEST_F(plaintext_element, takes_its_wrapping_from_the_wrap_attribute) {
    load("<plaintext#e></plaintext><plaintext#f wrap=off></plaintext>");
    const auto mode = [&](std::string_view selector) {
        return static_cast<richtext::richtext_behavior*>(page[selector].find_behavior("plaintext"))->text_mode();
    };
    // A missing wrap attribute means wrapping; "off" selects the mode without it.
    EXPECT_EQ(mode("#e"), richtext::text_mode::plain_wrapped);
    EXPECT_EQ(mode("#f"), richtext::text_mode::plain);
}

} // namespace
