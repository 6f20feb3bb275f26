/*
 * Checks the functions that a host program calls on an engine window, the notices the engine sends
 * it, and the bridge that carries element events into a host procedure. Many tests put a handler
 * into on_notice before they load anything, because requests for sheets, behaviours and controls
 * arrive during the load. serve_behavior answers the request for a behaviour with call_handler and
 * the address of a std::function, so later events of that element run a lambda of the test. The
 * last tests load the same code from a server and from local files and count which script calls
 * reach that lambda.
 */
#include "api/api_test.h"
#include "gfx/gdi.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"
#include "support/engine.h"
#include "support/spy.h"
#include "view/element_search.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace test {
namespace {

using namespace api;
using testing::ElementsAre;
using testing::HasSubstr;

// The cast checks nothing, so the caller must have compared header.code first; with the wrong
// Record, the fields after the header would be read from unrelated memory. It returns a reference
// into the sender's own record, which is how an answer written there gets back to the engine.
template <typename Record>
Record& as(NMHDR& header) {
    return reinterpret_cast<Record&>(header);
}

/// An element procedure whose tag is a function.
using handler = std::function<bool(element_handle, std::uint32_t group, void* params)>;

// Turns the plain function pointer that the engine calls back into a call of the std::function
// behind the tag. The tag must point to a handler that still exists, since nothing here owns or
// copies it.
BOOL call_handler(void* tag, element_handle element, std::uint32_t group, void* params) {
    return (*static_cast<handler*>(tag))(element, group, params);
}

/// Answers every request for a behaviour with `served`.
void serve_behavior(live_window& window, handler& served, std::uint32_t subscription) {
    // Replaces whatever on_notice held before. The subscription is captured by value, but the
    // handler by reference, and its address goes on to the engine as the tag. The tests therefore
    // declare the handler before the live_window: locals are destroyed in reverse order, so the
    // handler is still there when the window goes down.
    window.on_notice = [&served, subscription](NMHDR& header) {
        if (header.code == nc_attach_behavior) {
            auto& request = as<attach_behavior_notification>(header);
            request.procedure = call_handler;
            request.tag = &served;
            request.subscription = subscription;
        }
        return 0;
    };
}

TEST(start_up, registers_the_window_classes) {
    start_engine();
    EXPECT_STREQ(register_classes(), "TESSAFORM3-lib");
    EXPECT_STREQ(register_wide_classes(), L"TESSAFORM-W3-lib");
    const std::pair<const char*, UINT> classes[] = {
        {"TESSAFORM3-lib", 0x4028},   {"TESSAFORM-POPUP3-lib", 0x20020},   {"-TESSAFORM-POPUP3-lib", 0x820},
        {"TESSAFORM-W3-lib", 0x4028}, {"TESSAFORM-POPUP-W3-lib", 0x20820}, {"-TESSAFORM-POPUP-W3-lib", 0x820},
    };
    // The wide classes are looked up by their narrow names too, which works because Windows keeps
    // one table of classes for both kinds of call and the names are plain ASCII.
    for (const auto& [name, style] : classes) {
        WNDCLASSA found{};
        EXPECT_TRUE(GetClassInfoA(GetModuleHandleW(nullptr), name, &found)) << name;
        EXPECT_EQ(found.style, style) << name;
    }
}

TEST(start_up, registers_a_window_class_again_after_a_failure) {
    start_engine();
    unregister_wide_classes();
    const HINSTANCE module = GetModuleHandleW(nullptr);
    // A foreign class takes the name before the engine does, so the engine's own registration of
    // it collides. register_wide_classes is still expected to return the name in that case.
    const WNDCLASSEXW blocker{.cbSize = sizeof blocker,
                              .style = CS_GLOBALCLASS,
                              .lpfnWndProc = DefWindowProcW,
                              .hInstance = module,
                              .lpszClassName = L"TESSAFORM-W3-lib"};
    ASSERT_TRUE(RegisterClassExW(&blocker));
    EXPECT_STREQ(register_wide_classes(), L"TESSAFORM-W3-lib");
    ASSERT_TRUE(UnregisterClassW(L"TESSAFORM-W3-lib", module));

    // With the blocker gone, this call has to try again rather than remember the earlier attempt.
    // The style and the window procedure read below show that the class found now is the engine's
    // own and not the blocker.
    register_wide_classes();
    WNDCLASSEXW found{.cbSize = sizeof found};
    ASSERT_TRUE(GetClassInfoExW(module, L"TESSAFORM-W3-lib", &found));
    EXPECT_EQ(found.style, 0x4028u);
    EXPECT_NE(found.lpfnWndProc, DefWindowProcW);
}

TEST(window_functions, check_the_window_and_the_options) {
    live_window window("", "<p></p>");
    element_handle found = nullptr;
    EXPECT_EQ(window_get_root_element(window.frame(), nullptr), invalid_window);
    // Here both the window and the output pointer are unusable, and the pointer is what gets
    // reported. The call above has the same two problems and reports the window, so the two
    // functions make their checks in a different order.
    EXPECT_EQ(window_get_element_by_uid(window.frame(), 1, nullptr), invalid_parameter);
    // A number that belongs to no element gives operation_failed, which a host can tell apart from
    // the errors for bad arguments.
    EXPECT_EQ(window_get_element_by_uid(window.handle(), UINT_MAX, &found), operation_failed);
    EXPECT_EQ(window_get_element_by_uid(window.handle(), window["p"].uid, &found), ok);
    EXPECT_EQ(found, &window["p"]);
    EXPECT_EQ(window_attach_event_handler(window.handle(), call_handler, nullptr, 0), invalid_parameter);
    EXPECT_FALSE(window_data_ready(window.handle(), L"", bytes_of("x"), 1));

    EXPECT_FALSE(set_option(window.frame(), html_option::smooth_scrolling, 0));
    // The frame is refused for smooth scrolling but accepted for the font quality, so this option
    // does not depend on an engine window. The next line shows that its value is checked
    // nevertheless: 4 is refused even for a valid window.
    EXPECT_TRUE(set_option(window.frame(), html_option::font_quality, 0));
    EXPECT_FALSE(set_option(window.handle(), html_option::font_quality, 4));
    EXPECT_FALSE(set_option(window.handle(), 5, 0));
}

TEST(window_functions, let_the_host_serve_or_refuse_each_request) {
    live_window window;
    std::vector<std::wstring> urls;
    window.on_notice = [&](NMHDR& header) {
        if (header.code != nc_load_data)
            return false;
        auto& request = as<load_data_notification>(header);
        const std::wstring& url = urls.emplace_back(request.url);
        // The host answers from inside the notice, twice for the same sheet. The later data
        // replaces the earlier: the paragraph ends up 20 wide, and its margin is not 9. The
        // lengths are passed by hand and must match the texts, 13 characters each.
        if (url.ends_with(L"pushed.css")) {
            window_data_ready(window.handle(), nullptr, bytes_of("p{margin:9px}"), 13);
            window_data_ready(window.handle(), nullptr, bytes_of("p{width:20px}"), 13);
        } else if (url.ends_with(L"\u0416.css")) {
            // The other way to answer is to fill in the record itself instead of calling
            // window_data_ready. The text is a literal, so the pointer remains valid after the
            // handler returns.
            request.data = bytes_of("p{height:30px}");
            request.size = 14;
        }
        // Also reached for refused.css, for which nothing was pushed or filled in. That is the
        // refusal, and the load must still run to its end, as the last notice shows.
        return true;
    };
    const std::string_view html = "<link rel=stylesheet href=pushed.css><link rel=stylesheet href='&#x416;.css'>"
                                  "<link rel=stylesheet href=refused.css><body><p></p>";
    EXPECT_TRUE(window_load_html_with_base(window.handle(), bytes_of(html), html.size(), L"http://a.test/\u4E2D/"));
    // The requests come in the order of the links. Each address is resolved against the base given
    // with the text, and the character reference &#x416; has become the letter itself.
    EXPECT_THAT(urls, ElementsAre(L"http://a.test/\u4E2D/pushed.css", L"http://a.test/\u4E2D/\u0416.css",
                                  L"http://a.test/\u4E2D/refused.css"));
    // The width comes from the pushed sheet and the height from the one returned in the record, so
    // this one size proves both ways of answering.
    EXPECT_EQ(window["p"].size, (gfx::size{20, 30}));
    EXPECT_NE(window["p"].margin.left, 9);
    EXPECT_EQ(window.notices.back(), nc_document_complete);
}

TEST(window_functions, load_files_whose_names_the_code_page_lacks) {
    const scratch_folder folder;
    folder.write(L"\u4E2D/\u0416.css", "p { width:20px }");
    const auto file = folder.write(L"\u4E2D/a.htm", "<link rel=stylesheet href='&#x416;.css'><body><p></p>");
    live_window window;
    ASSERT_TRUE(window_load_file(window.handle(), file.c_str()));
    // The width can be 20 only if two names survived as wide text: the path handed to
    // window_load_file, and the sheet's address, which is resolved against that path.
    EXPECT_EQ(window["p"].size.width, 20);
}

TEST(window_functions, survive_a_host_that_destroys_the_window) {
    start_engine();
    // A bare window is used instead of a live_window because the test expects it to be destroyed
    // in the middle of a call.
    const HWND window =
        CreateWindowExA(0, register_classes(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // Destroys the window on whatever notice comes first, while window_load_html is still on the
    // stack. The load must therefore return without touching the state of the window that has
    // gone. The lambda captures nothing, so it can serve as a plain callback.
    const auto destroy = [](UINT, WPARAM, notification* record, void*) -> LRESULT {
        return DestroyWindow(record->hwndFrom);
    };
    window_set_callback(window, destroy, nullptr);
    const std::string_view html = "<link rel=stylesheet href='res:a.css'><body><p>text</p>";
    window_load_html(window, bytes_of(html), html.size());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(window_update(window));
}

TEST(window_functions, measure_the_height_at_a_width_and_leave_the_layout) {
    live_window window("body { flow:h-flow } div { width:100px; height:20px }", "<div></div><div id=b></div>");
    EXPECT_EQ(window_get_min_width(window.handle()), 100);
    // At a width of 100 the two boxes no longer fit side by side and wrap into two rows of 20,
    // which makes 40.
    EXPECT_EQ(window_get_min_height(window.handle(), 100), 40);
    // In the real window the second box still stands to the right of the first, at x = 100. Had
    // the measuring at 100 replaced the layout, it would be at (0, 20).
    EXPECT_EQ(window["#b"].position_in_view(), (gfx::point{100, 0}));
}

TEST(window_functions, render_into_a_top_down_bitmap) {
    live_window window("div { height:10px; background-color:#ff0000 }", "<div></div>");
    // The negative height makes row 0 the first in memory. With 40 pixels of 32 bits, a row needs
    // no padding, so pixel (x, y) is bits[y * 40 + x].
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB}, {}};
    void* bits = nullptr;
    const gfx::gdi_object<HBITMAP> bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(window_render_to_bitmap(window.handle(), bitmap.get()));
    // The first pixel lies in the red box, which is 10 high, and index 39 * 40 is the start of the
    // last row, below the box. In a bottom-up bitmap the two would change places. The pixels
    // belong to the bitmap, so they may be read only while it lives.
    EXPECT_EQ(static_cast<const std::uint32_t*>(bits)[0], 0xFFFE0000);
    EXPECT_EQ(static_cast<const std::uint32_t*>(bits)[39 * 40], 0xFFFEFEFE);
    EXPECT_FALSE(window_render_to_bitmap(window.handle(), nullptr));
}

TEST(window_functions, switch_selecting_on_and_off_beside_other_behaviours) {
    live_window window("", "<p>some words</p>");
    // Attached before the mode is switched, and held by a handle so that its count can still be
    // read at the end.
    const tool::handle<spy> other = &spy::on(window["body"]);
    window_set_editing(window.handle(), editing_mode::editable);
    window_set_editing(window.handle(), editing_mode::read_only);
    EXPECT_TRUE(window["body"].is_read_only());
    // Starts at 1 so that the 0 checked below must have been written by the call.
    std::uint32_t size = 1;
    EXPECT_STREQ(window_get_selected_html(window.handle(), &size), "");
    EXPECT_EQ(size, 0u);

    // Five pixels into the paragraph lies its first word, which the double click is to select. The
    // events go straight to the view, without window messages.
    const gfx::point word = window["p"].position_in_view() + gfx::point{5, 5};
    for (const auto code : {view::mouse_code::down, view::mouse_code::up, view::mouse_code::double_click})
        window.view().mouse_input(code, view::mouse_button::main, 0, word);
    EXPECT_TRUE(window_has_selection(window.handle()));
    EXPECT_THAT(window_get_selected_html(window.handle(), nullptr), HasSubstr("some"));

    window_set_editing(window.handle(), editing_mode::off);
    // Switching off a second time must be harmless. Afterwards the editing behaviour is gone,
    // while the spy on the same element has not been detached.
    window_set_editing(window.handle(), editing_mode::off);
    EXPECT_FALSE(window["body"].find_behavior("htmlarea"));
    EXPECT_EQ(other->detach_count, 0);
}

TEST(notifications, let_the_host_make_and_keep_a_control) {
    live_window window;
    HWND control = nullptr;
    std::vector<UINT> heard;
    window.on_notice = [&](NMHDR& header) {
        heard.push_back(header.code);
        if (header.code == nc_create_control) {
            auto& request = as<control_notification>(header);
            // The host creates the control as a child of the window named in the request and hands
            // it over through the record. The engine then reports it as the element's own window,
            // as element_get_hwnd shows below.
            request.control = control =
                CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 30, 20, request.parent, nullptr, nullptr, nullptr);
        } else if (header.code == nc_destroy_control) {
            // Clearing the field takes the control back from the engine. Deleting the element then
            // leaves the window standing, which the last check of the test relies on.
            as<destroy_control_notification>(header).control = nullptr;
        }
        return 0;
    };
    window.load_body("", "<widget type=own></widget>");
    HWND found = nullptr;
    element_get_hwnd(&window["widget"], &found, false);
    EXPECT_EQ(found, control);
    EXPECT_THAT(heard, testing::Contains(nc_control_created));
    element_delete(&window["widget"]);
    EXPECT_TRUE(IsWindow(control));
}

TEST(callback_bridge, forwards_the_subscribed_groups_only) {
    // The initialization group arrives without being asked for unless no_initialization is set. A
    // subscription to mouse alone thus yields two groups, and one to focus and key with that flag
    // yields exactly those two.
    const std::pair<std::uint32_t, std::set<std::uint32_t>> cases[] = {
        {event_group::mouse, {event_group::initialization, event_group::mouse}},
        {event_group::focus | event_group::key | event_group::no_initialization,
         {event_group::key, event_group::focus}},
    };
    for (const auto& [subscription, expected] : cases) {
        std::set<std::uint32_t> groups;
        // Returns false through the comma expression, so the recorder never claims an event and
        // the usual handling goes on. The set drops repeats: what counts is which groups came, not
        // how often.
        handler record = [&](element_handle, std::uint32_t group, void*) { return groups.insert(group), false; };
        live_window window;
        serve_behavior(window, record, subscription);
        window.load_body("div { behavior:own; height:50px }", "<div></div>");
        // The click comes before the key because it gives the element the focus, without which the
        // key would not reach it. The element is deleted before the comparison, so a group
        // reported at its removal would show up as well.
        window.click({10, 10});
        window.press('A');
        element_delete(&window["div"]);
        EXPECT_EQ(groups, expected);
    }
}

TEST(callback_bridge, copies_the_host_s_changes_back) {
    // Each branch changes one field and the handler still returns false, so the changes have to be
    // taken over even when the event is not claimed.
    handler change = [](element_handle, std::uint32_t group, void* params) {
        if (group == event_group::mouse)
            static_cast<mouse_params*>(params)->cursor = cursor_type::crosshair;
        else if (group == event_group::key)
            static_cast<key_params*>(params)->key = 'B';
        else if (group == event_group::focus)
            static_cast<focus_params*>(params)->cancel = TRUE;
        return false;
    };
    live_window window;
    serve_behavior(window, change, event_group::all);
    window.load_body("div { behavior:own; height:50px }", "<div></div><p tabindex=1>a</p>");
    int key = 0;
    // The body sees the key after the div inside it, so it receives the value the host left
    // behind: 'B', although 'A' was pressed.
    spy::on(window["body"]).key = [&](dom::element&, view::key_event& event) { return key = event.key, false; };
    window.click({10, 10});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
    window.press('A');
    EXPECT_EQ(key, 'B');
    window.view().set_focus(&window["p"]);
    // The host cancelled the change of focus, so it stays on the div that the click had focused.
    EXPECT_EQ(window.view().focus_element(), &window["div"]);
}

/// A host function that answers every script call with 7, and counts the calls.
handler answering_seven(int& calls) {
    // The counter is captured by reference and must outlive the handler. Groups other than
    // method_call, and calls of another kind, are declined, so clicks still reach the element's
    // script.
    return [&calls](element_handle, std::uint32_t group, void* params) {
        if (group != event_group::method_call || static_cast<method_params*>(params)->kind != method_id::script_call)
            return false;
        ++calls;
        static_cast<script_method_params*>(params)->result = 7;
        return true;
    };
}

/// The host's functions answer the scripts of local pages, and not those of a page from a server.
TEST(callback_bridge, offers_the_calls_of_local_scripts_alone_to_the_host) {
    for (const bool served : {false, true}) {
        int calls = 0;
        handler answer = answering_seven(calls);
        live_window window;
        serve_behavior(window, answer, event_group::all);
        // The click runs the active-on! code, which stores the answer in the attribute r. The
        // attribute then tells whether the script received the 7, independently of the counter.
        window.load_body("div { behavior:own; height:50px; active-on!: self.r = self.seven(); }", "<div></div>",
                         served ? "http://pages.example/page.htm" : test::page::default_url);
        window.click({10, 10});
        EXPECT_EQ(calls, served ? 0 : 1) << served;
        EXPECT_EQ(window["div"].attributes.get_narrow(html::attribute_atom("r")), served ? "" : "7") << served;
    }
}

/// The URL of the folder, to which a file's name is added.
std::string file_base(const scratch_folder& folder) {
    std::string base = "file://" + (folder.path() / "").string();
    std::ranges::replace(base, '\\', '/');
    return base;
}

/// Code whose text a server sent calls no host function, in a local page too: neither a style attribute of a served
/// include nor a rule of a served sheet that a local one imports. The same from local files does.
TEST(callback_bridge, offers_no_call_of_code_from_a_served_resource_to_the_host) {
    http_server server;
    const scratch_folder files;
    const std::string declarations = "behavior:own; height:50px; active-on!: self.r = self.seven();";
    const std::pair<std::string, std::string> resources[] = {
        {"include.htm", "<div style='" + declarations + "'></div>"},
        {"sheet.css", "div { " + declarations + " }"},
    };
    // The same text goes to the server and into the folder, so the two runs differ in nothing but
    // where the code came from.
    for (const auto& [name, text] : resources) {
        server.serve("/" + name, name.ends_with(".css") ? "text/css" : "text/html", text);
        std::ofstream(files.path() / name) << text;
    }
    const std::string local_base = file_base(files);
    for (const bool served : {false, true}) {
        const std::string base = served ? server.url("/") : local_base;
        // Each route brings the code in once, either as the style attribute of an included element
        // or as a rule of an imported sheet. With the two bases this makes four runs, all of them
        // in a local page.
        const std::pair<std::string, std::string> routes[] = {
            {"", "<include src='" + base + "include.htm'></include>"},
            {"@import url(" + base + "sheet.css);", "<div></div>"},
        };
        for (const auto& [sheet, body] : routes) {
            int calls = 0;
            handler answer = answering_seven(calls);
            live_window window;
            serve_behavior(window, answer, event_group::all);
            window.load_body(sheet, body);
            // The resource may arrive after load_body returns, so messages are pumped until the
            // height of 50, which only the loaded code sets, shows that it has been applied. The
            // root is tested first because the lookup needs a document.
            pump_until([&] { return window.view().root_element() && window["div"].size.height == 50; });
            window.click({10, 10});
            const std::string where = body + (served ? " served" : " local");
            EXPECT_EQ(calls, served ? 0 : 1) << where;
            EXPECT_EQ(window["div"].attributes.get_narrow(html::attribute_atom("r")).view(), served ? "" : "7")
                << where;
        }
    }
}

/// A local script that code of a served include runs calls no host function either; one that the same include from a
/// local file runs does.
TEST(callback_bridge, offers_no_call_of_local_code_that_served_code_runs_to_the_host) {
    http_server server;
    const scratch_folder files;
    const std::string include = "<div id=go style='height:50px; active-on!: $1(#local).click()'></div>";
    server.serve("/include.htm", "text/html", include);
    std::ofstream(files.path() / "include.htm") << include;
    const std::string local_base = file_base(files);
    for (const bool served : {false, true}) {
        int calls = 0;
        handler answer = answering_seven(calls);
        live_window window;
        serve_behavior(window, answer, event_group::all);
        window.load_body("#local { behavior:own; height:20px; click!: self.r = self.seven(); }",
                         "<include src='" + (served ? server.url("/") : local_base) +
                             "include.htm'></include><div id=local></div>");
        // The included element appears only once its file has arrived, so the list may be empty at
        // first and is tested before front() is used.
        EXPECT_TRUE(pump_until([&] {
            const dom::element_list found = view::select_elements(window.view().root_element(), L"#go");
            return !found.empty() && found.front()->size.height == 50;
        })) << served;
        // The point lies in #go, which comes first and is 50 high. #local gets no mouse event of
        // its own; its click! rule runs solely because the code of #go calls click() on it.
        window.click({10, 10});
        EXPECT_EQ(calls, served ? 0 : 1) << served;
        EXPECT_EQ(window["#local"].attributes.get_narrow(html::attribute_atom("r")).view(), served ? "" : "7")
            << served;
    }
}

} // namespace
} // namespace test
