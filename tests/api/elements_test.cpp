/*
 * Drives the element calls of the interface against small pages held in memory and checks the
 * result code, the tree that is left and the boxes laid out from it. A test builds a page from a
 * style sheet and markup, edits it through the calls, then reads it back through the page's
 * helpers, so an edit passes when the layout has followed it. Elements made by create start
 * outside the tree and join it through element_insert. Listeners, a log and a paint counter catch
 * what a result code cannot tell, and must be in place before the call they watch.
 */
#include "api/api_test.h"
#include "support/debug_log.h"
#include "support/spy.h"
#include "view/access/accessible_object.h"
#include "view/origin.h"

namespace test {
namespace {

using namespace api;
using testing::ElementsAre;
using testing::HasSubstr;

// Calls with several bad arguments pin down which one is reported. The order differs by call: with
// both pointers null, element_get_parent answers invalid_parameter for the place of its result,
// while element_clone answers invalid_handle for the element. Moving a check therefore changes the
// answer even though the call still fails.
TEST(element_functions, check_their_arguments_in_a_fixed_order) {
    page shown("", "<p></p>");
    // A document without a view is a different case from an element that was just made:
    // element_delete answers invalid_window for this one and passive_handle for the loose div.
    const auto unshown = tool::make_handle<view::document>("");
    const element_ref loose = create("div");
    element_handle const p = &shown["p"];
    element_handle found = nullptr;
    // Starts as a non-null pointer, so the null found at the end must have been written by
    // element_get_style_attribute, which answers ok for a property that is not set.
    const wchar_t* text = L"";
    HWND window = nullptr;
    RECT box{};
    method_params click;
    // The calls run here, in the order of the rows, while the array is filled; the loop below
    // merely compares their answers.
    const std::pair<result, result> cases[] = {
        {element_get_parent(nullptr, nullptr), invalid_parameter},
        {element_get_parent(nullptr, &found), invalid_handle},
        {element_clone(nullptr, nullptr), invalid_handle},
        {element_clone(p, nullptr), invalid_parameter},
        {element_get_nth_child(p, -1, &found), invalid_parameter},
        {element_get_nth_attribute(nullptr, 0, nullptr, nullptr), invalid_parameter},
        {element_get_hwnd(loose, &window, false), passive_handle},
        {element_get_location(loose, &box, 0), passive_handle},
        {element_delete(loose), passive_handle},
        {element_delete(unshown), invalid_window},
        {element_set_style_attribute(unshown, "color", L"red"), passive_handle},
        {element_get_style_attribute(unshown, "color", &text), ok},
        {element_scroll_into_view(unshown, 0), ok},
        {element_set_html(nullptr, "x", 0, html_position::append), invalid_parameter},
        {element_set_html(p, "x", 1, html_position{6}), operation_failed},
        {element_show_popup(loose, nullptr, 0), invalid_handle},
        {element_request_http(loose, L"a", 0, http_method{2}, nullptr, 0), passive_handle},
        {element_request_http(p, L"a", 0, http_method{2}, nullptr, 0), invalid_parameter},
        {element_call_behavior_method(p, &click), not_handled},
        {element_sort_children(nullptr, 0, 0, nullptr, nullptr), invalid_handle},
    };
    // The distance of the row from the start of the array names the failing case, counted from 0.
    for (const auto& checked : cases)
        EXPECT_EQ(checked.first, checked.second) << "case " << &checked - cases;
    EXPECT_EQ(text, nullptr);
}

// element_unuse gives back a reference, and the one reference to this child belongs to its parent.
// Releasing it would leave the parent with a dangling child, so the call must refuse, say so in
// the log and leave the count at 1.
TEST(element_functions, refuse_to_free_an_element_of_the_tree) {
    page shown("", "<p></p>");
    const element_ref parent = create("div");
    // The handle that create returns is a temporary and lets go at the end of this statement,
    // which leaves the parent as the child's one owner.
    element_insert(parent, create("p"), 0);
    debug_log log;
    EXPECT_EQ(element_unuse(parent.get()->children[0]), operation_failed);
    EXPECT_THAT(log.take(), HasSubstr("PANIC!"));
    EXPECT_EQ(parent.get()->children[0]->ref_count(), 1);
}

TEST(element_functions, insert_only_what_keeps_the_tree_sound) {
    page shown("", "<div id=o><div id=i></div></div><table><tr><td>a</td></tr></table>");
    // The first argument is the new parent. Putting o into its own descendant i, or i into itself,
    // would make a cycle that no walk of the tree could leave. A swap of the two would do the
    // same, so it is refused in both orders.
    EXPECT_EQ(element_insert(&shown["#i"], &shown["#o"], 0), invalid_parameter);
    EXPECT_EQ(element_insert(&shown["#i"], &shown["#i"], 0), invalid_parameter);
    EXPECT_EQ(element_swap(&shown["#i"], &shown["#o"]), invalid_parameter);
    EXPECT_EQ(element_swap(&shown["#o"], &shown["#i"]), invalid_parameter);
    // The arguments are valid here but a table does not take a div as its child, hence
    // operation_failed and not invalid_parameter.
    EXPECT_EQ(element_insert(&shown["table"], create("div"), 0), operation_failed);

    const element_ref made = create("p", L"new");
    // The upper-case name must end up as the ordinary id, because the next check finds the element
    // by it.
    element_set_attribute_by_name(made, "ID", L"n");
    // A negative index counts as the front: n lands before i.
    EXPECT_EQ(element_insert(&shown["#o"], made, -7), ok);
    EXPECT_EQ(ids_in(shown["#o"]), "ni");

    // The counted handle keeps the listener readable after the detach, when the tree no longer
    // holds the element it was attached to.
    const tool::handle<spy> listener = &spy::on(shown["#i"]);
    EXPECT_EQ(element_detach(&shown["#i"]), ok);
    EXPECT_EQ(listener->detach_count, 1);
}

/// The name that an accessibility client reads of the element, or "-".
std::wstring accessible_name_of(dom::element& element) {
    // The object comes with a reference that the caller owns, so it is released below once the
    // name has been read.
    IAccessible* const object = view::accessible_for(element);
    BSTR name = nullptr;
    VARIANT self{};
    // The value stays 0 from the initializer, which in this interface names the object itself and
    // not one of its children.
    self.vt = VT_I4;
    // The text is copied before the string is freed. Without a name the pointer stays null, which
    // SysFreeString accepts.
    const std::wstring answer = object->get_accName(self, &name) == S_OK ? name : L"-";
    SysFreeString(name);
    object->Release();
    return answer;
}

// Three routes to the same element must agree: parsed from markup, created with its text, and
// created empty and filled later. The name a client reads shows whether the content was set up
// alike, and the child count shows whether extra nodes crept in.
TEST(element_functions, make_elements_that_clients_see_as_the_same_markup) {
    page shown("", "<ul><li id=m>item</li></ul><p id=q>words</p>");
    for (const auto& [tag, text, like] : {std::tuple{"li", L"item", "#m"}, std::tuple{"p", L"words", "#q"}}) {
        const element_ref made = create(tag, text);
        ASSERT_EQ(element_insert(shown[like].parent, made, 0), ok);
        shown.flush();
        EXPECT_EQ(accessible_name_of(*static_cast<element_handle>(made)), accessible_name_of(shown[like])) << tag;
        EXPECT_EQ(static_cast<element_handle>(made)->child_count(), shown[like].child_count()) << tag;

        // Made empty, then given its text.
        const element_ref empty = create(tag);
        // The empty element joins the tree first, so element_set_text has to work on an element
        // that is already part of a page.
        ASSERT_EQ(element_insert(shown[like].parent, empty, 0), ok);
        ASSERT_EQ(element_set_text(empty, text, static_cast<std::uint32_t>(wcslen(text))), ok);
        shown.flush();
        EXPECT_EQ(accessible_name_of(*static_cast<element_handle>(empty)), accessible_name_of(shown[like])) << tag;
    }
}

TEST(element_functions, swap_elements_and_their_boxes) {
    page shown("p { margin:0; height:10px } #c { height:30px } i { display:block; position:absolute }",
               "<div id=x><p id=a></p><p id=b></p><p id=c></p></div><div id=y><p id=d><i>!</i></p></div>");
    // The tops are listed by id and not by position, so a swap shows as numbers changing places.
    const auto tops = [&] {
        return std::vector{shown.box_of("#a").top, shown.box_of("#b").top, shown.box_of("#c").top};
    };
    EXPECT_EQ(element_swap(&shown["#a"], &shown["#b"]), ok);
    // The heights are 10, 10 and 30. With the order b, a, c the tops are b 0, a 10 and c 20.
    EXPECT_THAT(tops(), ElementsAre(10, 0, 20));
    EXPECT_EQ(element_swap(&shown["#b"], &shown["#c"]), ok);
    // The order is now c, a, b: c is at 0, a follows its 30 rows, and b starts at 40.
    EXPECT_THAT(tops(), ElementsAre(30, 40, 0));
    // This swap crosses parents. The d that arrives in x is 10 tall because its absolutely
    // positioned child adds no height, so a is at 10, b at 20, and c opens y at 30.
    EXPECT_EQ(element_swap(&shown["#c"], &shown["#d"]), ok);
    EXPECT_THAT(tops(), ElementsAre(10, 20, 30));
    EXPECT_EQ(ids_in(shown["#x"]) + ids_in(shown["#y"]), "dabc");
    // Refused although neither element contains the other: the p stays where it is and the div is
    // not moved.
    EXPECT_EQ(element_swap(&shown["#a"], &shown["#y"]), invalid_parameter);
}

// Follows the usual contract of a comparator: negative puts a first, zero is a tie, positive puts
// b first. Ids therefore rise.
int by_id(element_handle a, element_handle b, void*) {
    return a->id().view().compare(b->id());
}

// Rows are sorted as direct children of the table. The cell z sits in row c, and rows are exactly
// 20 tall because spacing and padding are 0, so its top tells the row's place: 20 when second, 40
// when third.
TEST(element_functions, swap_and_sort_the_rows_of_a_table) {
    page shown(
        "td { height:20px; width:20px; padding:0 }",
        "<table cellspacing=0><tr id=c><td id=z></td></tr><tr id=b><td></td></tr><tr id=a><td></td></tr></table>");
    EXPECT_EQ(element_swap(&shown["#c"], &shown["#b"]), ok);
    EXPECT_EQ(shown.box_of("#z").top, 20);
    EXPECT_EQ(element_sort_children(&shown["table"], 0, 3, by_id, nullptr), ok);
    EXPECT_EQ(shown.box_of("#z").top, 40);
}

TEST(element_functions, sort_a_range_whatever_the_comparator_does) {
    // Fourteen paragraphs: z, then m down to a. The leading z shows whether a sort that starts at
    // index 1 leaves index 0 alone.
    std::string items;
    for (const char id : std::string_view("zmlkjihgfedcba"))
        items += std::string("<p id=") + id + "></p>";
    page shown("p { margin:0; height:10px }", items);
    dom::element& body = shown["body"];
    EXPECT_EQ(element_sort_children(&body, 5, 2, by_id, nullptr), ok);
    // The limit may lie far past the last child and then stands for the rest of them. Afterwards z
    // is at 0, a at 10 and b at 20.
    EXPECT_EQ(element_sort_children(&body, 1, UINT_MAX, by_id, nullptr), ok);
    EXPECT_EQ(ids_in(body), "zabcdefghijklm");
    EXPECT_EQ(shown.box_of("#b").top, 20);

    // Claiming that both a precedes b and b precedes a is no valid ordering, and std::sort has
    // undefined behavior on one. The resulting order is left open here; what counts is that none
    // of the 14 children is lost or doubled.
    const auto always_before = [](element_handle, element_handle, void*) { return -1; };
    EXPECT_EQ(element_sort_children(&body, 0, 14, always_before, nullptr), ok);
    EXPECT_EQ(ids_in(body).size(), 14u);

    // This comparator changes the list while it is being sorted. The sort must notice and answer
    // operation_failed, and the deletions made so far stand.
    const auto deleting = [](element_handle a, element_handle, void*) { return int(element_delete(a)); };
    EXPECT_EQ(element_sort_children(&body, 0, 14, deleting, nullptr), operation_failed);
    EXPECT_LT(ids_in(body).size(), 14u);
}

TEST(element_functions, hand_out_text_and_markup) {
    page shown("", "<p>a<b>c</b>d</p><pre></pre>");
    wchar_t units[8];
    // Goes in as the room in the buffer and comes out as the number of units written.
    int count = 8;
    element_get_text_units(&shown["p"], units, &count);
    // The child element b takes one place as a zero unit and its own text is not included. The
    // explicit length 3 is needed because a plain literal would end at that zero.
    EXPECT_EQ(std::wstring(units, count), std::wstring(L"a\0d", 3));

    // The last byte of this letter is that of a no-break space.
    const char* narrow = nullptr;
    const wchar_t* wide = nullptr;
    // The blank and the newline at the end are dropped from what is read back. Trimming has to go
    // by characters: taken byte by byte, 0xA0 would look like a space and the letter would be cut
    // in half.
    element_set_text_utf8(&shown["pre"], "\xC3\xA0 \n", 4);
    element_get_text_utf8(&shown["pre"], &narrow);
    element_get_inner_text(&shown["pre"], &wide);
    EXPECT_EQ(element_set_html(&shown["p"], "<i>e</i>", 8, html_position::replace_content), ok);
    // The two pointers were handed out before the markup changed and was read fifteen times. They
    // must still point at their old text afterwards.
    for (int later = 0; later < 15; ++later)
        EXPECT_EQ(html_of(&shown["p"]), "<i>e</i>");
    EXPECT_STREQ(narrow, "\xC3\xA0");
    EXPECT_STREQ(wide, L"\u00E0");
}

/// What made an element's content is told as the least of its sources: markup of two servers, in either order, as of
/// neither, so that what is written back from it is of neither.
TEST(element_functions, tell_the_least_source_of_an_element_s_markup_in_any_order) {
    // The first two addresses share a server and differ in the page. Together they tell the first
    // one, whereas adding the third gives the mixed mark.
    const std::string one = "http://one.test/a.htm", also_one = "http://one.test/b.htm", two = "http://two.test/c.htm";
    const struct {
        std::vector<std::string> made_by;
        std::string_view told;
    } cases[] = {
        {{"", ""}, ""},
        {{"", one}, one},
        {{one, also_one}, one},
        {{one, two}, view::mixed_source},
        {{two, one}, view::mixed_source},
        {{"", two, "", one}, view::mixed_source},
    };
    for (const auto& [made_by, told] : cases) {
        page shown("", "<div></div>");
        for (const std::string& source : made_by) {
            const element_ref made = create("p");
            // An index past the end appends, so the children stand in the order in which the row
            // lists their sources.
            element_insert(&shown["div"], made, INT_MAX);
            // The child is marked after it has joined the div, so the div's answer has to take in
            // a source that arrives later.
            made.get()->mark_markup_source(tool::string(source));
        }
        const char* source = nullptr;
        ASSERT_EQ(element_get_markup_source(&shown["div"], &source), ok);
        // The number of sources and the last of them tell the rows apart, even the two that differ
        // in order alone.
        EXPECT_EQ(std::string_view(source), told) << made_by.size() << " " << made_by.back();
    }
}

TEST(element_functions, join_urls_without_losing_a_character) {
    page shown("", "");
    // The capacity includes the terminator: 9 leaves room for the 8 characters of the shortened
    // address, and the call still answers ok.
    for (const auto& [capacity, expected] : {std::pair{64u, L"file://C:/site/\u0416\u0100.png"}, {9u, L"file://C"}}) {
        // The buffer is both input and output, so it is filled anew each round. The second letter,
        // U+0100, has a zero low byte and would end the text early if it were narrowed to bytes.
        wchar_t url[64] = L"\u0416\u0100.png";
        EXPECT_EQ(element_combine_url(&shown["body"], url, capacity), ok);
        EXPECT_STREQ(url, expected);
    }
}

TEST(element_functions, change_states_but_not_the_derived_ones) {
    page shown("p:checked { height:40px } div:busy { display:none }", "<div><p></p></div>");
    std::uint32_t state = 0;
    bool enabled = true, visible = true;
    // Of the three states asked for, checked is taken. The other two follow from the element's
    // direction and place in the tree, so the state read below has ltr and no root.
    element_set_state(&shown["p"], element_state::checked | element_state::rtl | element_state::root, 0, true);
    EXPECT_EQ(shown.box_of("p").height(), 40);
    // Set on the parent, yet the paragraph answers as neither enabled nor visible, while its own
    // state does not gain the disabled bit.
    element_set_state(&shown["div"], element_state::disabled | element_state::busy, 0, true);
    element_get_state(&shown["p"], &state);
    element_is_enabled(&shown["p"], &enabled);
    element_is_visible(&shown["p"], &visible);
    EXPECT_EQ(state, element_state::checked | element_state::empty | element_state::ltr);
    EXPECT_FALSE(enabled || visible);
}

TEST(element_functions, locate_each_box_from_each_origin) {
    page shown("#outer { margin-left:100px; height:20px; overflow:hidden }"
               "#box { width:50px; height:60px; padding:1px; border:2px solid; margin:4px }",
               "<div id=outer><div id=box></div></div>");
    // The outer box is 20 tall and its content much taller, so there is room to scroll by 5.
    ASSERT_EQ(element_set_scroll_pos(&shown["#outer"], {0, 5}, false), ok);
    // Measured from the corner of the content, each layer moves the edges outwards: padding by 1,
    // border by 2 more to 3, margin by 4 more to 7. The right edge goes from 50 to 51, 53 and 57
    // accordingly.
    const std::pair<std::uint32_t, std::array<LONG, 4>> cases[] = {
        {0x02, {0, 0, 50, 60}},   {0x12, {-1, -1, 51, 61}}, {0x22, {-3, -3, 53, 63}},
        {0x32, {-7, -7, 57, 67}}, {0x72, {0, 0, 50, 60}},
    };
    const auto location = [&](std::uint32_t flags) {
        RECT box{};
        element_get_location(&shown["#box"], &box, flags);
        return sides_of(box);
    };
    for (const auto& [flags, expected] : cases)
        EXPECT_EQ(location(flags), expected) << flags;
    // Margin 4, border 2 and padding 1 put the content 7 from the parent's edge, and the outer
    // margin of 100 makes that 107 in the document.
    EXPECT_EQ(location(location_origin::parent)[0], 7);
    EXPECT_EQ(location(location_origin::document)[0], 107);
    EXPECT_EQ(location(location_origin::window), location(location_origin::document));
    // Counted from the view, the top gives up the 5 rows that were scrolled.
    EXPECT_EQ(location(location_origin::view)[1], 7 - 5);

    POINT position{};
    RECT client{};
    SIZE content{};
    element_get_scroll_info(&shown["#outer"], &position, &client, &content);
    EXPECT_EQ(position.y, 5);
    EXPECT_THAT(sides_of(client), ElementsAre(0, 0, 300, 20));
    // The box takes 60 rows of content, 2 of padding and 4 of border, 66 in all; whether its
    // margins count is left open.
    EXPECT_GE(content.cy, 66);
}

TEST(element_functions, edit_and_explain_the_style) {
    page shown("\n.a { width:10px }", "<div class=a style='height:5px'></div><div id=next></div>");
    element_handle const box = &shown[".a"];
    const wchar_t* text = nullptr;
    element_set_style_attribute(box, "height", L"30px");
    element_get_style_attribute(box, "height", &text);
    EXPECT_STREQ(text, L"30px");
    EXPECT_EQ(shown.box_of("#next").top, 30);

    std::vector<std::string> sources;
    // Captures nothing, because the call takes a plain function and passes the list through the
    // untyped pointer. Rules of the built-in sheet are skipped, so the expectation holds just what
    // the page brings.
    const auto collect = [](const style_rule_record* record, void* list) {
        if (record->source != std::string_view("res:master.css"))
            static_cast<std::vector<std::string>*>(list)->emplace_back(
                std::to_string(record->kind) + record->source + tool::ustring(record->text).trim().to_utf8().c_str());
    };
    element_enum_style_rules(box, collect, &sources);
    // Each entry joins kind, source and text. The style attribute still reads 5px after the change
    // to 30px, since the value set at run time is kept apart from the markup.
    EXPECT_THAT(sources, ElementsAre("0file:///C:/site/index.htm.a", "1height:5px", "2"));

    // Null for both name and value drops what was set at run time, so the 5px of the attribute
    // applies again.
    element_set_style_attribute(box, nullptr, nullptr);
    EXPECT_EQ(shown.box_of("#next").top, 5);
}

// The false answer lets the search go on to the next match.
bool collect_id(element_handle element, void* ids) {
    *static_cast<std::string*>(ids) += name_of(element);
    return false;
}

TEST(element_functions, search_by_selector_and_by_attribute) {
    page shown("", "<div id=r k=ab><p id=a k=b data-x=1></p><h1 id=b k></h1><p id=c data-y=22></p></div>");
    const struct {
        const char *tags, *name;
        const wchar_t* value;
        const char* ids;
    } cases[] = {
        {"div,h1", nullptr, nullptr, "rb"}, {nullptr, "K", nullptr, "rab"},
        {nullptr, "k", L"a*", "r"},         {"p", "k", L"*", "a"},
        {nullptr, "data-*", nullptr, "ac"}, {nullptr, "data-?", L"##", "c"},
    };
    for (const auto& [tags, name, value, expected] : cases) {
        std::string ids;
        element_select_by_attribute(&shown["#r"], tags, name, value, collect_id, &ids);
        EXPECT_EQ(ids, expected);
    }

    debug_log log;
    std::string ids;
    // The selector search looks below the element it starts from: r has the attribute k too but is
    // not reported, unlike in the searches above. The paragraph a matches both parts and comes
    // once.
    element_select(&shown["#r"], "p, [k]", collect_id, &ids);
    // A malformed selector finds nothing and still answers ok; the log is where it shows.
    EXPECT_EQ(element_select(&shown["#r"], "p[", collect_id, &ids), ok);
    EXPECT_EQ(ids, "abc");
    EXPECT_THAT(log.take(), HasSubstr("bad selector in select_elements_by_css: p["));
}

TEST(element_functions, send_events_and_run_timers) {
    page shown("", "<p id=a></p><p id=b></p>");
    std::string log;
    spy& listener = spy::on(shown["#a"]);
    listener.behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.command == 0x500)
            log += name_of(event.source) + name_of(event.heir()) + std::to_string(event.reason);
        return event.command == 0x500;
    };
    listener.timer = [&](dom::element&, int) { return log += "t", true; };

    bool handled = false;
    element_handle const a = &shown["#a"], b = &shown["#b"];
    // The posted event waits for the flush and the sent one is handled within its call, so reason
    // 2 is logged before reason 1.
    element_post_event(a, 0x500, b, 1);
    element_send_event(a, 0x500, b, 2, &handled);
    EXPECT_TRUE(handled);
    shown.flush();
    element_set_timer(a, 10);
    // With a period of 10, moving the clock by 25 gives two ticks. A period of 0 then stops the
    // timer, and another 25 adds none.
    shown.advance(25);
    element_set_timer(a, 0);
    shown.advance(25);
    EXPECT_EQ(log, "ab2ab1tt");
}

/// Counts the paints of one window while it lives.
class paint_counter {
public:
    // Puts its own procedure in front of the engine's. The static pointer is set first because a
    // message may reach count as soon as the procedure is exchanged.
    explicit paint_counter(HWND window)
        : window_(window), engine_(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC))) {
        counted_ = this;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&count));
    }
    // A copy would put the engine's procedure back and clear the shared pointer while the first
    // counter is still in use.
    paint_counter(const paint_counter&) = delete;
    paint_counter& operator=(const paint_counter&) = delete;
    // Undone in the reverse order: while count can still be called, the shared pointer must not be
    // null.
    ~paint_counter() {
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(engine_));
        counted_ = nullptr;
    }

    int paints = 0;

private:
    static LRESULT CALLBACK count(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        counted_->paints += message == WM_PAINT;
        return CallWindowProcW(counted_->engine_, window, message, wparam, lparam);
    }

    // A window procedure carries no object, so the counter is found through this pointer, which
    // allows one counter at a time.
    static inline paint_counter* counted_ = nullptr;
    HWND window_;
    WNDPROC engine_;
};

TEST(element_functions, update_at_the_next_pass_or_at_once) {
    live_window window("#d { height:10px }", "<div id=d style='width:10px'></div>");
    element_handle const d = &window["#d"];
    // Paints left over from opening the window are finished here, before the counting starts.
    window.settle();
    const paint_counter counter(window.handle());
    element_set_attribute_by_name(d, "style", L"width:50px");
    EXPECT_EQ(element_update_ex(d, update_flag::remeasure), ok);
    // Without the flag now the new width waits for the next pass: the box still has its 10 and
    // nothing was painted.
    EXPECT_EQ(std::pair(d->size.width, counter.paints), std::pair(10, 0));

    element_set_attribute_by_name(d, "style", L"width:70px");
    EXPECT_EQ(element_update_ex(d, update_flag::remeasure | update_flag::now), ok);
    // With the flag, layout and paint both happen inside the call, and the single paint covers the
    // earlier change as well.
    EXPECT_EQ(std::pair(d->size.width, counter.paints), std::pair(70, 1));
}

TEST(element_functions, wake_a_menu_loop_when_hiding_a_popup) {
    page shown("", "<p></p>");
    MSG pending{};
    // Empties the queue first, so the message found below can only come from hiding the popup.
    while (PeekMessageW(&pending, nullptr, WM_NULL, WM_NULL, PM_REMOVE)) {
    }
    EXPECT_EQ(element_hide_popup(&shown["p"]), ok);
    EXPECT_TRUE(PeekMessageW(&pending, nullptr, WM_NULL, WM_NULL, PM_REMOVE));
    // A null window marks a message posted to the thread, enough to wake a loop that waits for
    // input.
    EXPECT_EQ(pending.hwnd, nullptr);
}

TEST(element_functions, give_a_server_s_document_only_the_files_that_the_host_names) {
    page shown;
    shown.serve("file:///C:/secret.txt", "text");
    shown.load("<body><p></p>", "http://example.test/");
    int arrivals = 0;
    // The increment makes the comparison true, so the request is counted and reported as handled
    // in one step.
    spy::on(shown["p"]).data = [&](dom::element&, view::data_request&) { return ++arrivals > 0; };
    // The page came from a server and the address is a local file, so nothing arrives. The same
    // address passed through element_request_host_data, the call for the host's own requests, does
    // arrive.
    element_request_data(&shown["p"], L"file:///C:/secret.txt", data_type::element_data, nullptr);
    EXPECT_EQ(arrivals, 0);
    element_request_host_data(&shown["p"], L"file:///C:/secret.txt", data_type::element_data, nullptr);
    EXPECT_EQ(arrivals, 1);
}

} // namespace
} // namespace test
