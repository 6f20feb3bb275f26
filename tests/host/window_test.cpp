/*
 * Drives the engine's window the way a host does: a client supplies the page and its resources,
 * host_window shows it, and the checks read boxes, pixels, window messages and the calls that come
 * back to the client. Work that finishes later, such as images, timers and worker commands, is
 * awaited with pump_until, which has to run on the window's thread. The module is declared first
 * in the tests, so that documents, elements and windows are gone before it is released. The last
 * part subclasses the window to count paints and reads the real screen, to show that a change of
 * looks alone gets there.
 */
#include "host/host.h"
#include "runner/http_server.h"

#include <commctrl.h>

#include <thread>

namespace test {
namespace {

using testing::ElementsAre;

// The padding puts the box at left 10 and top 20, so with its 100 by 30 size it ends at 110 and
// 50. The clicks and pixel reads at (50, 35) rely on falling inside it.
constexpr char red_box[] = "<body style='margin:0;padding:20px 0 0 10px'>"
                           "<div id='ok' style='width:100px;height:30px;background-color:#ff0000'></div>";

// Keeps what the sinks are told, so that a test can compare it after the click, tick or command
// has been handled.
struct listener final : basic_client<IMouseEventSink, IBehaviorEventSink, ITimerEventSink> {
    using basic_client::basic_client;

    // A press is noted as the target's id followed by the x in the document: a click at x 50 on
    // the red box gives "ok50". S_FALSE leaves the event unhandled.
    HRESULT OnMouseEvent(IElement*, IElement* target, UINT command, IMouseEventInfo* info) override {
        if (const wchar_t* id = nullptr; command == mouse_code::down && SUCCEEDED(target->GetAttribute("id", &id)))
            pressed = id + std::to_wstring(info->GetDocumentPosition()->x);
        return S_FALSE;
    }
    HRESULT OnBehaviorEvent(IElement*, IElement*, const wchar_t* id, IBehaviorEventInfo* info) override {
        // An event is also reported on its way down to the target, and that pass is skipped so
        // that a command counts once. The handled bit is masked out, since it may be set in the
        // command and would make the comparison with 0x500 fail.
        if (!info->IsSinking() && (info->GetCommand() & ~event_flag::handled) == own_command)
            on_command(id, *info);
        return S_FALSE;
    }
    HRESULT OnTimerEvent(IElement*, UINT_PTR id) override {
        ticks.push_back(id);
        // The first tick answers S_OK, which keeps the timer, and the second S_FALSE, which ends
        // it; the size is read after the push, so exactly two ticks are asked for.
        return ticks.size() < 2 ? S_OK : S_FALSE;
    }

    static constexpr UINT own_command = 0x500;
    std::wstring pressed;
    std::vector<UINT_PTR> ticks;
    // Must be filled before own_command is sent to the page, because calling an empty
    // std::function throws.
    std::function<void(const wchar_t* id, IBehaviorEventInfo&)> on_command;
};

TEST(window, shows_a_document_and_reports_a_click_each_time_the_module_is_loaded) {
    for (int round = 0; round < 2; ++round) {
        // In the second round this proves that the first one let go of the module completely: the
        // library object ended with the loop body, and nothing else may still hold the DLL loaded.
        EXPECT_EQ(GetModuleHandleW((binary_folder() / "pelorid.dll").c_str()), nullptr);
        const library module;
        const Ref<listener> document(new listener(red_box));
        const host_window window(module, document.Get());
        EXPECT_THAT(box_of(*window.find("#ok")), ElementsAre(10, 20, 110, 50));
        window.click(50, 35);
        EXPECT_EQ(document->pressed, L"ok50");
        // The window answers 1 while its object lives; the test of a window that outlives its
        // object expects 0 from the same message.
        EXPECT_EQ(SendMessageW(window.handle, RegisterWindowMessageW(message_name::identify), 0, 0), 1);
        // Destroyed by hand, not left to the end of the scope, so that the client has been asked
        // about unloading before its record is read.
        window->DestroyWindow();
        EXPECT_THAT(document->unload_queries, ElementsAre(L"final-message"));
    }
}

TEST(window, renders_into_a_bitmap_and_follows_style_changes) {
    const library module;
    const host_window window(module, red_box);
    // A full channel of the sheet's colour is expected as FE in the bitmap, here and in the other
    // pixel checks, under an alpha of FF.
    EXPECT_EQ(window.pixel(50, 35), 0xFFFE0000);
    // A bitmap of 16 bits per pixel is turned down with S_FALSE, which SUCCEEDED would take for
    // success; a caller has to compare with S_OK.
    EXPECT_EQ(window->RenderToBitmap(canvas(300, 200, 16).bitmap, nullptr), S_FALSE);
    window.find("#ok")->SetStyleAttribute("width", L"200px");
    // Brings the layout up to date before the box is read: from left 10, the new width of 200
    // reaches 210.
    window->UpdateWindow();
    EXPECT_THAT(box_of(*window.find("#ok")), ElementsAre(10, 20, 210, 50));
}

TEST(window, takes_resources_from_its_client_which_may_refuse_to_go) {
    const library module;
    const Ref<client> first(new client("<html><head><link rel=stylesheet type='text/css' href='a.css'></head>"
                                       "<body><div></div></body></html>"));
    // The files have to be in the client before host_window loads the page, since the requests for
    // them start with the load. The sheet in turn asks for a.png, so the image arrives through two
    // steps.
    first->files[L"a.css"] =
        "body { margin:0; padding:0 } div { width:70px; height:20px; background-image:url(a.png) }";
    first->files[L"a.png"] = plain_png(0x00FF00);
    const host_window window(module, first.Get());
    EXPECT_TRUE(pump_until([&] { return window.pixel(4, 4) == 0xFF00FE00; }));

    // With this answer the first client refuses to be unloaded. LoadHtml still returns S_OK, so
    // the refusal shows only in the second client having no requests and the old 70 by 20 box
    // standing.
    first->unload_answer = S_FALSE;
    const Ref<client> second(new client(red_box));
    EXPECT_EQ(window->LoadHtml(second.Get()), S_OK);
    EXPECT_EQ(second->requests, 0);
    EXPECT_THAT(box_of(*window.find("div")), ElementsAre(0, 0, 70, 20));
}

TEST(window, hands_its_client_each_resource_url_as_it_composes_urls) {
    // Notes the URL before the base class serves it, so requests for files that the client does
    // not have are listed too.
    struct recorder final : basic_client<> {
        using basic_client::basic_client;
        HRESULT LoadData(const wchar_t* url, IResource* resource) override {
            asked.push_back(url);
            return basic_client::LoadData(url, resource);
        }
        std::vector<std::wstring> asked;
    };
    const library module;
    const Ref<recorder> document(
        new recorder("<html><head><link rel=stylesheet type='text/css' href='rel.css'>"
                     "<link rel=stylesheet type='text/css' href='host://s.css'></head>"
                     "<body><img src='host://img.png'><img src='../up.png?v=2'><img src='/top/t.png#x'>"
                     "<div style='width:9px;height:9px;background-image:url(dir/back.png)'></div></body></html>"));
    const host_window window(module, document.Get());
    // The result is not checked here: if a request is missing, the comparison below fails and
    // prints the URLs that did come. Their order is left open.
    pump_until([&] { return document->asked.size() >= 7; });
    EXPECT_THAT(document->asked,
                testing::UnorderedElementsAre(L"file://C:/served/page.htm", L"file://C:/served/rel.css",
                                              L"host://s.css", L"host://img.png", L"file://C:/up.png?v=2",
                                              L"file://C:/top/t.png#x", L"file://C:/served/dir/back.png"));
}

TEST(window, keeps_its_document_when_a_client_supplies_nothing) {
    // Returns a chosen code without giving the resource any data, so a success code here is an
    // empty promise.
    struct empty_handed final : basic_client<> {
        using basic_client::basic_client;
        HRESULT LoadData(const wchar_t*, IResource*) override { return answer; }
        HRESULT answer = S_OK;
    };
    const library module;
    const host_window window(module, red_box);
    // S_FALSE and 0x12345678 have the top bit clear and count as success, yet no data came, so
    // LoadHtml has to turn them into some failure. The two E_ codes are failures already and must
    // come back unchanged. After each attempt the red box must still be in place.
    for (const HRESULT answer : {S_FALSE, HRESULT{0x12345678}, E_PENDING, E_ACCESSDENIED}) {
        const Ref<empty_handed> other(new empty_handed("<body><p id='other'></p>"));
        other->answer = answer;
        const HRESULT result = window->LoadHtml(other.Get());
        EXPECT_TRUE(FAILED(result)) << std::hex << answer;
        if (FAILED(answer)) {
            EXPECT_EQ(result, answer);
        }
        EXPECT_THAT(box_of(*window.find("#ok")), ElementsAre(10, 20, 110, 50));
    }
}

TEST(window, stands_a_block_that_clips_beside_a_float_and_keeps_far_offsets_in_range) {
    const library module;
    // The offsets lie at the edges of a 32-bit int, where adding a position, a size or the outline
    // would overflow. The clipping block needs no width of its own: it has to start where the 100
    // pixel float ends.
    const host_window window(module, "<body style='margin:0'><div style='float:left;width:100px;height:50px'></div>"
                                     "<div id='menu' style='overflow:hidden;height:20px'></div>"
                                     "<div id='far' style='position:relative;left:2147482500px;top:-2147483648px;"
                                     "outline:2px solid red;outline-offset:2147482500px;height:10px'></div>"
                                     "<p id='after' style='margin:0;height:10px'></p>");
    const std::array<LONG, 4> menu = box_of(*window.find("#menu"));
    EXPECT_EQ(menu[0], 100);
    EXPECT_EQ(menu[1], 0);
    EXPECT_GT(menu[2], menu[0]);
    // The left offset of 2147482500 is held to 1 << 24, which is 16777216; with the float's 100
    // the box starts at 16777316.
    EXPECT_EQ(box_of(*window.find("#far"))[0], 100 + (1 << 24)) << "beside the float, and as far as a size may reach";

    // Clicking and painting go through the far box's coordinates as well. Looking up (150, 5)
    // afterwards shows that hit testing still finds the block beside the float, past x 100 and
    // within its 20 pixel height.
    window.click(5, 55);
    window->UpdateWindow();
    const canvas painted(300, 200);
    window->RenderToBitmap(painted.bitmap, nullptr);
    Ref<IElement> found;
    POINT beside_menu{150, 5};
    ASSERT_EQ(window->FindElement(&beside_menu, found.Put()), S_OK);
    const wchar_t* id = nullptr;
    EXPECT_EQ(found->GetAttribute("id", &id), S_OK);
    EXPECT_STREQ(id, L"menu");
}

TEST(window, places_an_element_in_its_document_wherever_the_view_is_scrolled) {
    const library module;
    const host_window window(module, "<body style='margin:0'><div style='height:1500px'></div>"
                                     "<p id='far' style='margin:0;height:20px'></p>");
    const Ref<IElement> distant = window.find("#far");
    RECT before{}, after{}, shown{}, from_window{};
    // The same flags are used before and after the scroll, so equal answers of 1500 show that this
    // place does not depend on the view. The flags used for shown give a place that does move with
    // it.
    EXPECT_EQ(distant->GetElementLocation(&before, 0x21), S_OK);
    EXPECT_EQ(before.top, 1500);
    EXPECT_EQ(distant->ScrollToView(0), S_OK);
    window->UpdateWindow();
    EXPECT_EQ(distant->GetElementLocation(&after, 0x21), S_OK);
    EXPECT_EQ(distant->GetElementLocation(&shown, 0x24), S_OK);
    EXPECT_LT(shown.top, 200);
    EXPECT_EQ(after.top, 1500);
    EXPECT_EQ(after.left, before.left);
    // Without an element of a window of its own above it, the place from the window is the place in the document.
    EXPECT_EQ(distant->GetElementLocation(&from_window, 0x20), S_OK);
    EXPECT_EQ(from_window.top, 1500);
}

TEST(window, outlives_its_object) {
    const library module;
    const HWND frame = CreateWindow(L"STATIC", nullptr, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    Ref<IWindow> object = module.make<IWindow>(class_id::window);
    object->CreateWindow(frame, nullptr);
    object->LoadHtml(Ref(new listener(red_box)).Get());
    // Drops the last reference while the HWND stays a child of the frame. A count of 0 proves that
    // neither the window nor its page keeps an object of the module alive.
    object = nullptr;
    EXPECT_EQ(module.object_count(), 0);

    // With the object gone nobody can be asked for the handle, so it is taken from the frame,
    // whose only child it is. The size and mouse messages that follow must be survived without an
    // object behind them.
    const HWND orphan = GetWindow(frame, GW_CHILD);
    MoveWindow(orphan, 0, 0, 300, 200, TRUE);
    SendMessageW(orphan, WM_MOUSEMOVE, 0, MAKELPARAM(50, 35));
    EXPECT_EQ(SendMessageW(orphan, RegisterWindowMessageW(message_name::identify), 0, 0), 0);
    // Takes the child window down with it while the module is still loaded; later, the window's
    // procedure would lie in unloaded code.
    DestroyWindow(frame);
}

TEST(window, runs_the_calls_of_other_threads_until_it_is_destroyed) {
    const library module;
    const host_window window(module, "<body><div><p>a</p><p>b</p></div>");
    const Ref<IElement> element = window.find("div");
    from_other_thread([&] {
        // The vector joins its threads when the lambda ends, which is on the other thread. Joining
        // on the window's thread would block the very thread that has to run their calls. It also
        // keeps the captured element valid until all four are done.
        std::vector<std::jthread> threads(4);
        for (std::jthread& thread : threads) {
            thread = std::jthread([&] {
                int count = 0;
                EXPECT_EQ(element->GetChildrenCount(&count), S_OK);
                EXPECT_EQ(count, 2);
                EXPECT_EQ(element->SetAttributeInt("n", -5), S_OK);
            });
        }
    });
    const wchar_t* text = nullptr;
    element->GetAttribute("n", &text);
    // The number set by the threads reads back as text, minus sign included.
    EXPECT_STREQ(text, L"-5");

    constexpr UINT wake_message = 0x674;
    MSG message;
    // Clears wake messages left over from the calls above, so that the GetMessageW below returns
    // for the call queued next and not for an old one.
    while (PeekMessageW(&message, window.handle, wake_message, wake_message, PM_REMOVE)) {
    }
    auto queued = std::async(std::launch::async, [&] { return element->ClearAttributes(); });
    // Waits until the call is queued and takes its wake message without dispatching it, so the
    // call is still pending when the window is destroyed.
    GetMessageW(&message, window.handle, wake_message, wake_message);
    window->DestroyWindow();
    // Destroying the window has to release the waiting thread with an error; if the call were
    // merely forgotten, get would block for good.
    EXPECT_EQ(queued.get(), E_UNEXPECTED);
}

TEST(window, hands_the_commands_of_async_elements_to_its_worker) {
    const library module;
    const Ref<listener> document(new listener("<body><div id='job' async='idle'></div>"));
    const host_window window(module, document.Get());
    const Ref<IElement> element = window.find("#job");
    // Atomic because the handler runs on the window's thread and on the worker. Its address also
    // serves as the context that the worker's events are expected to carry.
    std::atomic<int> commands = 0;
    const DWORD window_thread = GetCurrentThreadId();
    document->on_command = [&](const wchar_t* id, IBehaviorEventInfo& info) {
        EXPECT_STREQ(id, L"job");
        const Ref<IAsyncEventInfo> async = Query<IAsyncEventInfo>(&info);
        // Both sides must agree: an event has the async interface and the context exactly when it
        // runs off the window's thread.
        EXPECT_EQ(async && async->GetContext() == &commands, GetCurrentThreadId() != window_thread);
        // The different weights tell in one number who ran what: 1 for the window's thread, 10 for
        // the worker.
        commands += async ? 10 : 1;
    };

    // Sent before a context is set, so it runs at once on the window's thread and adds 1.
    element->SendEvent(listener::own_command, element.Get(), 0, nullptr);
    window->SetContext(&commands);
    // The second is dropped, since the first is still waiting.
    element->SendEvent(listener::own_command, element.Get(), 0, nullptr);
    element->SendEvent(listener::own_command, element.Get(), 0, nullptr);
    EXPECT_TRUE(pump_until([&] { return commands > 1; }));
    window->DestroyWindow();
    // One direct command and one on the worker give 1 + 10. If the second queued command had not
    // been dropped and had run, the sum would be 21.
    EXPECT_EQ(commands, 11);
}

TEST(window, hands_a_behaviour_s_command_notice_to_its_client) {
    // What a behaviour sends to the window of its element when it reports a command.
    struct notice {
        // The order and sizes of these fields are the layout that the window reads through the
        // message's pointer, so they cannot be changed here alone.
        NMHDR header;
        wchar_t id[2048];
        ElementHandle element;
    };
    constexpr UINT notice_message = 0x464;
    struct heard {
        std::wstring root_id, element_id;
        UINT command;
    };
    struct commands final : basic_client<IBehaviorEventSink> {
        using basic_client::basic_client;
        HRESULT OnBehaviorEvent(IElement*, IElement* element, const wchar_t* root_id,
                                IBehaviorEventInfo* info) override {
            const wchar_t* id = nullptr;
            element->GetAttribute("id", &id);
            // Ids are copied into strings, with null taken as empty, so that the record can be
            // read after the call has returned.
            seen.push_back({root_id ? root_id : L"", id ? id : L"", info->GetCommand()});
            return answer;
        }
        std::vector<heard> seen;
        HRESULT answer = S_OK;
    };
    const library module;
    const Ref<commands> document(new commands("<html id='top'><body><div id='b'></div>"));
    const host_window window(module, document.Get());
    notice record{{window.handle, 0, 1}, {}, nullptr};
    // Fills in the handle by which the window finds the element again; the initializer above set
    // it to null and the notice code to 1.
    Query<IWindowBound>(window.find("#b").Get())->GetHost(&record.element);

    // SendMessageW returns after the window has handled the message, so the client's record can be
    // checked straight away.
    const auto send = [&](const notice* sent) {
        return SendMessageW(window.handle, notice_message, 1, reinterpret_cast<LPARAM>(sent));
    };
    EXPECT_EQ(send(&record), 1);
    ASSERT_EQ(document->seen.size(), 1u);
    EXPECT_EQ(document->seen[0].root_id, L"top");
    EXPECT_EQ(document->seen[0].element_id, L"b");
    EXPECT_EQ(document->seen[0].command, 0u);

    // Other codes and a missing record are taken without a word to the client; an unhandled notice goes on to the
    // engine, which has no use for it.
    record.header.code = 2;
    EXPECT_EQ(send(&record), 1);
    EXPECT_EQ(send(nullptr), 1);
    EXPECT_EQ(document->seen.size(), 1u);
    record.header.code = 1;
    document->answer = S_FALSE;
    // The client's S_FALSE turns the result into 0, while the longer record shows that it was
    // asked all the same.
    EXPECT_EQ(send(&record), 0);
    EXPECT_EQ(document->seen.size(), 2u);
}

TEST(window, keeps_a_timer_while_its_sink_wants_it) {
    const library module;
    const Ref<listener> document(new listener(red_box));
    const host_window window(module, document.Get());
    // The highest id accepted is 999; 1000 is refused with an error.
    EXPECT_EQ(window.find("#ok")->SetTimerEx(1, 1000), E_INVALIDARG);
    EXPECT_EQ(window.find("#ok")->SetTimerEx(1, 999), S_OK);
    EXPECT_TRUE(pump_until([&] { return document->ticks.size() == 2; }));
    EXPECT_THAT(document->ticks, ElementsAre(999, 999));
    // KillTimer fails if the window has no such timer, so FALSE means that the id 1000 is not left
    // running after the second tick.
    EXPECT_FALSE(KillTimer(window.handle, 1000));
}

TEST(window, hosts_system_controls_and_nested_windows) {
    struct framing_client final : client {
        using client::client;
        HRESULT OnControlReady(IElement*, IWindow* window) override { return window->GetHwnd(&nested); }
        // The comma operator stores the handle first and then returns S_OK. The handle is copied
        // because the pointer belongs to the caller.
        HRESULT OnControlDestroyed(IElement*, HWND* control) override { return destroyed = *control, S_OK; }
        HWND nested = nullptr, destroyed = nullptr;
    };
    const library module;
    const Ref<framing_client> document(
        new framing_client("<body><input type='sys-calendar' name='day' id='7' WEEKNUMBERS><iframe></iframe>"));
    const host_window window(module, document.Get());

    HWND calendar = nullptr;
    // The pattern "d*" finds the control by its name "day". The element's id of 7 becomes the
    // control id that GetDlgItem looks for, and the attribute WEEKNUMBERS becomes a style bit of
    // the calendar.
    window.find("body")->GetWidgetByName(L"d*", 0, &calendar);
    EXPECT_EQ(calendar, GetDlgItem(window.handle, 7));
    EXPECT_TRUE(GetWindowLongW(calendar, GWL_STYLE) & MCS_WEEKNUMBERS);

    // The inner window appears while messages are pumped. This is an ASSERT because a null handle
    // would make the checks below meaningless.
    ASSERT_TRUE(pump_until([&] { return document->nested != nullptr; }));
    EXPECT_EQ(GetParent(document->nested), window.handle);
    // Deleting the element must tell the client which window goes and also destroy that window, so
    // the same handle is compared and then found dead.
    window.find("iframe")->DeleteElement();
    EXPECT_EQ(document->destroyed, document->nested);
    EXPECT_FALSE(IsWindow(document->nested));
}

// A control that the host makes gives its element its size, where the style leaves the element's height to it.
TEST(window, measures_a_host_control_by_its_window) {
    struct control_client final : client {
        using client::client;
        HRESULT CreateControl(IElement*, HWND parent, HWND* out) override {
            *out = control = CreateWindowW(L"EDIT", L"", WS_CHILD, 0, 0, 80, 30, parent, nullptr, nullptr, nullptr);
            return S_OK;
        }
        HWND control = nullptr;
    };
    const library module;
    const Ref<control_client> document(new control_client(
        "<body style='margin:0'><widget type=native></widget><widget#own type=native style='width:max-intrinsic'>"
        "</widget><p>after</p>"));
    const host_window window(module, document.Get());
    ASSERT_TRUE(document->control);
    const auto widget = box_of(*window.find("widget")), own = box_of(*window.find("#own"));
    // Only the height is checked for the first widget, since no rule ties its width to the
    // control. The second asks for max-intrinsic and so gets the control's 80 as well.
    EXPECT_EQ(widget[3] - widget[1], 30);
    EXPECT_EQ(own[2] - own[0], 80);
    EXPECT_EQ(own[3] - own[1], 30);
    EXPECT_GE(box_of(*window.find("p"))[1], own[3]);
}

TEST(window, copies_its_markup_to_the_clipboard) {
    const library module;
    const host_window window(module, "<body><p>&#x416;</p>");
    const LRESULT length = SendMessageW(window.handle, RegisterWindowMessageW(message_name::copy_document), 0, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE block = GetClipboardData(CF_TEXT);
    // The text is copied into the string while the block is locked; after the unlock and
    // CloseClipboard the pointer may not be used.
    const std::string text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    CloseClipboard();
    // The message returns the length in bytes without the closing zero. The letter U+0416 takes
    // two of them, D0 96, so the CF_TEXT block holds UTF-8.
    EXPECT_EQ(text.size(), std::size_t(length));
    EXPECT_THAT(text, testing::HasSubstr("\xD0\x96"));
}

TEST(window, shows_the_sheets_drawings_and_old_markup_that_pages_hold) {
    const library module;
    const Ref<client> page(new client(
        "<html><head><style>"
        "body { margin:0; padding:0 } div { height:10px }"
        "#a { width:10px; background:url(\"tile (1).png\") } #b { width:10px; background:url( 'tile (2).png' ) }"
        "#c { width:10px; background-color:#00ff00 } #w { white-space:pre-wrap } div.box { height:auto }"
        "ul { margin:0; padding-left:30px; list-style-image:url(dot.png) } li p { margin:20px 0 0 0; line-height:40px }"
        "</style></head><body><div id=a></div><div id=b></div><div id=c></div><div id=w></div>"
        "<div class=box><img id=drawing src=drawing.svg></div>"
        "<div class=box><img id=framed src=dot.png border=3 style='color:#0000ff'></div>"
        "<ul><li><p>a</p></li></ul></body></html>"));
    page->files[L"tile (1).png"] = plain_png(0xFF0000);
    page->files[L"tile (2).png"] = plain_png(0x0000FF);
    page->files[L"dot.png"] = plain_png(0xFF00FF);
    // Puts more than 600 characters of comment and a DOCTYPE with an entity of its own before the
    // root, and a bare ampersand in the text, which strict XML forbids. The drawing must still be
    // recognized and measured at 49 by 12.
    page->files[L"drawing.svg"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Generator: " + std::string(600, '-') +
        " -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [\n"
        "<!ENTITY ns \"x\">\n]>\n<svg width=\"49\" height=\"12\"><desc>Q & A</desc>"
        "<rect width=\"49\" height=\"12\" fill=\"#00ff00\"/></svg>";
    const host_window window(module, page.Get());
    const LONG list_top = box_of(*window.find("ul"))[1];
    // The marker stands beside the paragraph's line, 20 pixels below the item's top, and centred on its 40.
    EXPECT_TRUE(pump_until([&] { return window.pixel(14, list_top + 39) == 0xFFFE00FE; }));
    // The line runs from 20 to 60 below the list's top, so its centre is at 40 and an 8 pixel
    // marker covers rows 36 to 43: row 39 hits it. Row 19 lies above the line and must stay free.
    EXPECT_NE(window.pixel(14, list_top + 19), 0xFFFE00FE);

    // The three boxes are 10 pixels high and stacked from the top, so rows 4, 14 and 24 fall into
    // the first, second and third. The first two prove that file names with spaces and brackets
    // are read from url().
    EXPECT_EQ(window.pixel(4, 4), 0xFFFE0000);
    EXPECT_EQ(window.pixel(4, 14), 0xFF0000FE);
    EXPECT_EQ(window.pixel(4, 24), 0xFF00FE00);

    const wchar_t* white_space = nullptr;
    ASSERT_EQ(window.find("#w")->GetStyleAttribute("white-space", &white_space), S_OK);
    // The value reads back in the engine's own spelling, without the hyphen that the sheet has.
    EXPECT_STREQ(white_space, L"prewrap");
    EXPECT_GT(box_of(*window.find("#w"))[3] - box_of(*window.find("#w"))[1], 0);

    const auto drawing = box_of(*window.find("#drawing"));
    EXPECT_EQ(drawing[2] - drawing[0], 49);
    EXPECT_EQ(drawing[3] - drawing[1], 12);
    EXPECT_EQ(window.pixel(drawing[2] - 1, drawing[3] - 1), 0xFF00FE00);

    const auto framed = box_of(*window.find("#framed"));
    // The image is 8 wide and the border adds 3 on both sides, which makes 14. One pixel in is
    // still border, drawn in the element's text colour; four pixels in is already image.
    EXPECT_EQ(framed[2] - framed[0], 8 + 2 * 3);
    EXPECT_EQ(window.pixel(framed[0] + 1, framed[1] + 1), 0xFF0000FE);
    EXPECT_EQ(window.pixel(framed[0] + 4, framed[1] + 4), 0xFFFE00FE);
}

TEST(window, stands_rows_after_column_groups_and_draws_stops_without_offsets) {
    const library module;
    const Ref<client> page(
        new client("<body style='margin:0'><table cellspacing=0><colgroup><col width='150px'><col></colgroup><tbody>"
                   "<tr><td id=a>a</td><td id=b>b</td></tr><tr><td id=c>c</td><td>d</td></tr></tbody></table>"
                   "<img id=icon src=icon.svg>"));
    // The first stop has no offset. Both stops are the same green, so the middle of the icon is
    // green wherever the missing offset is placed, provided the gradient is drawn at all.
    page->files[L"icon.svg"] = "<svg width='20' height='20'><linearGradient id='g'><stop stop-color='#00ff00'/>"
                               "<stop offset='1' stop-color='#00ff00'/></linearGradient>"
                               "<rect width='20' height='20' fill='url(#g)'/></svg>";
    const host_window window(module, page.Get());
    const auto a = box_of(*window.find("#a")), b = box_of(*window.find("#b")), c = box_of(*window.find("#c"));
    // Cells a and b share a top and b starts no further left than a ends, while c returns to a's
    // left edge below it. A column group taken for a row or a cell would upset one of these.
    EXPECT_EQ(b[1], a[1]) << "the cells of a row stand side by side";
    EXPECT_GE(b[0], a[2]);
    EXPECT_EQ(c[0], a[0]);
    EXPECT_GE(c[1], a[3]);

    const auto icon = box_of(*window.find("#icon"));
    EXPECT_EQ(icon[2] - icon[0], 20);
    EXPECT_TRUE(pump_until([&] { return window.pixel(icon[0] + 10, icon[1] + 10) == 0xFF00FE00; }));
}

} // namespace
} // namespace test

namespace test {
namespace {

/// Counts the paints of one window while it lives.
class paint_counter {
public:
    explicit paint_counter(HWND window) : window_(window) {
        // The property has to be set before the procedure is swapped: procedure looks it up for
        // the first message that arrives and would otherwise find null.
        SetPropW(window_, L"paint counter", this);
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&paint_counter::procedure)));
    }
    // The window's property holds this object's address, so a copy would not be the one that
    // counts, and its destructor would undo the subclassing too early.
    paint_counter(const paint_counter&) = delete;
    paint_counter& operator=(const paint_counter&) = delete;
    ~paint_counter() {
        // Undone in the reverse order, so that no message reaches procedure without the property.
        // The counter therefore has to end before its window, and before anyone else who
        // subclassed the window after it.
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(window_, L"paint counter");
    }

    int paints = 0;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        // A window procedure is a static function without an object, so the counter is fetched
        // from the window. The message is then passed on unchanged, and the paint itself happens
        // as usual.
        auto* self = static_cast<paint_counter*>(GetPropW(window, L"paint counter"));
        if (message == WM_PAINT)
            ++self->paints;
        return CallWindowProcW(self->previous_, window, message, wparam, lparam);
    }

    HWND window_;
    WNDPROC previous_ = nullptr;
};

/// What the screen shows at a point of the window's client area, as 0xRRGGBB.
std::uint32_t shown_at(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    const HDC screen = GetDC(nullptr);
    // Reads the real screen, so the window has to be visible and uncovered at this point. GetPixel
    // keeps red in the lowest byte, hence the swap below: 0x0000FF from the screen is returned as
    // 0xFF0000. A point off the screen gives CLR_INVALID, which comes out as white.
    const COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

/// A change that alters only what an element looks like reaches the screen, wherever the element lies: in the page, in
/// a frame of a local or a served page, or in an include; whether a timer's script sets a state, a class or an
/// attribute, or an animation's step sets a state.
TEST(window, shows_a_change_of_a_background_alone_wherever_the_element_lies) {
    const library module;
    http_server server;
    // The script lands inside the rule of #t and the sheet after that rule, so the page starts
    // blue and turns red when the sheet's selector begins to match.
    const auto part = [](const std::string& sheet, const std::string& script) {
        return "<html><body style='margin:0'><style>#t { width: 60px; height: 40px; background: #0000ff; " + script +
               "; } " + sheet + "</style><div id=t></div></body></html>";
    };
    const struct {
        const char* name;
        std::string sheet, script;
    } causes[] = {
        {"a state", "#t:checked { background: #ff0000 }",
         "assigned!: self.start-timer(30); timer!: self:checked = !self:checked"},
        {"a class", "#t.on { background: #ff0000 }",
         "assigned!: self.start-timer(30); timer!: self.class = self.class == \"on\" ? \"off\" # \"on\""},
        {"an attribute", "#t[on='1'] { background: #ff0000 }",
         "assigned!: self.start-timer(30); timer!: self.on = self.on == \"1\" ? 0 # 1"},
        {"an animation's state", "#t:checked { background: #ff0000 }",
         "assigned!: self.start-animation(); animation-step!: self:checked = !self:checked, 30"},
    };
    for (const auto& [cause, sheet, script] : causes) {
        // The address stays the same for all four causes, so the content has to be replaced before
        // the served frame of this round is loaded.
        server.serve("/part.htm", "text/html", part(sheet, script));
        const std::string frame = "<frame style='display:block; margin:20px; width:200px; height:150px' src='";
        // In the page itself the box starts at 0, so (5, 5) lies in it. The other places push it
        // 20 pixels in from both edges, so the same spot of the box is at (25, 25).
        const struct {
            const char* name;
            std::string body;
            int x, y;
        } places[] = {
            {"the page", part(sheet, script), 5, 5},
            {"a local frame", "<body style='margin:0'>" + frame + "part.htm'></frame>", 25, 25},
            {"a served frame", "<body style='margin:0'>" + frame + server.url("/part.htm") + "'></frame>", 25, 25},
            {"an include", "<body style='margin:0'><div style='margin:20px'><include src=part.htm></include></div>", 25,
             25},
        };
        for (const auto& [where, body, x, y] : places) {
            const std::string label = std::string(cause) + " in " + where;
            const Ref<client> page(new client(body));
            page->files[L"part.htm"] = part(sheet, script);
            const host_window window(module, page.Get());
            // Waits for the first blue to be on the screen before counting starts, so that the
            // paints of loading are not taken for the effect of a change.
            ASSERT_TRUE(pump_until([&] { return shown_at(window.handle, x, y) == 0x0000FFu; })) << label;
            const paint_counter counter(window.handle);
            // Each tick turns the background to the other colour; the screen follows it both ways.
            for (const std::uint32_t color : {0xFF0000u, 0x0000FFu, 0xFF0000u, 0x0000FFu}) {
                EXPECT_TRUE(pump_until([&] { return shown_at(window.handle, x, y) == color; }))
                    << label << ": the screen kept " << std::hex << shown_at(window.handle, x, y);
            }
            // The right colour alone could come from drawing outside WM_PAINT, so the paints are
            // checked too; three are enough for the four changes awaited.
            EXPECT_GE(counter.paints, 3) << label;
        }
    }
}

} // namespace
} // namespace test
