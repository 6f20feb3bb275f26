/*
 * Drives a real window through a sequence of user and host actions decoded from a byte string, so
 * the same bytes ask for the same actions again. `use_at_random` opens a window and takes steps
 * from a table; a step draws its own arguments from the shared `choice_reader`, then the message
 * queue is emptied. The `session` ties the parts together: steps act on its window, and
 * `random_client` carries out in the next event what a step armed there. A destroyed window is
 * closed, checked for leftover objects and replaced before the next step. Failures leave as
 * exceptions.
 */
#include "endurance/random_use.h"

#include "endurance/gallery_client.h"

#include <functional>
#include <stdexcept>

namespace test {
namespace {

constexpr int frame_width = 300, frame_height = 200;
/// Messages handled after a step, at most: an animation may keep posting more.
constexpr int messages_per_step = 400;
// In milliseconds, compared with `GetTickCount64`.
constexpr ULONGLONG time_to_let_go = 3000;

/// The choices, a byte at a time; zeros once they run out.
class choice_reader {
public:
    explicit choice_reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool done() const { return at_ >= bytes_.size(); }
    // Does not move past the end, so a step that runs out of bytes midway still finishes, with
    // zeros for the rest of its arguments.
    unsigned next() { return done() ? 0 : bytes_[at_++]; }
    // Takes one byte, so the result is at most 255 even for a larger limit. The limit must be
    // above zero, as it is the divisor.
    int below(int limit) { return static_cast<int>(next() % unsigned(limit)); }
    // Joins two bytes and spreads them from 10 below zero to 9 past the limit, so that points just
    // outside the window come up too. With a limit of 300, two bytes of 1 make 257, and 257 % 320
    // - 10 is 247. Once the bytes have run out the answer is -10.
    int coordinate(int limit) { return static_cast<int>((next() << 8 | next()) % unsigned(limit + 20)) - 10; }
    template <class T, std::size_t size>
    const T& one_of(const T (&choices)[size]) {
        return choices[below(static_cast<int>(size))];
    }

private:
    // A view only: the caller's bytes must outlive the reader.
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

/// What the host's event handlers do to the next event that reaches them.
enum class handler_action { nothing, remove_target, remove_parent, load_another_page, destroy_window, count };

/// The window that is used now, and what its clients share.
struct session {
    const window_module& module;
    // Shared with the caller's loop, so steps, arguments and page choices all draw from one
    // stream. A change in how many bytes one step takes shifts the meaning of all that follow.
    choice_reader& choices;
    const std::vector<std::string> pages = gallery_pages();
    gallery_files files;
    Ref<IWindow> window;
    HWND frame = nullptr;
    HWND handle = nullptr;
    // Good for one event: `react` clears it as it reads it.
    handler_action armed = handler_action::nothing;

    // A handler may destroy the window while a step is under way, which leaves `handle` set; hence
    // the question to the system.
    bool alive() const { return handle && IsWindow(handle); }
    std::wstring page_url() { return gallery_url(pages[choices.below(static_cast<int>(pages.size()))]); }
};

/// A window client whose event handlers do what the session has armed them to.
class random_client final
    : public Counted<WindowClientDefaults, IMouseEventSink, IKeyEventSink, IFocusEventSink, IBehaviorEventSink> {
public:
    // Keeps a reference to the session, which must therefore outlive the client.
    random_client(session& shared, std::wstring url) : shared_(shared), url_(std::move(url)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryAmong<IWindowClient, IMouseEventSink, IKeyEventSink, IFocusEventSink, IBehaviorEventSink>(this, id,
                                                                                                              out);
    }
    // The pointer handed out lies in the client's own string and is good only while the client
    // lives.
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override { return shared_.files.load(url, resource); }

    HRESULT OnMouseEvent(IElement* element, IElement* target, UINT, IMouseEventInfo*) override {
        return react(target ? target : element);
    }
    HRESULT OnKeyEvent(IElement* element, IElement* target, IKeyEventInfo*) override {
        return react(target ? target : element);
    }
    HRESULT OnFocusEvent(IElement* element, IElement*, IFocusEventInfo*) override { return react(element); }
    HRESULT OnBehaviorEvent(IElement* element, IElement* heir, const wchar_t*, IBehaviorEventInfo*) override {
        return react(heir ? heir : element);
    }

private:
    // Disarms before it acts. Deleting an element, loading a page or destroying the window may
    // raise further events, and those must find nothing armed, or the action would run again
    // inside itself.
    HRESULT react(IElement* target) {
        switch (std::exchange(shared_.armed, handler_action::nothing)) {
        case handler_action::remove_target:
            if (target)
                target->DeleteElement();
            break;
        case handler_action::remove_parent:
            // `parent` is declared in the condition so that it holds the parent until its deletion
            // has returned. Without a target or a parent, nothing happens and the armed action is
            // spent.
            if (Ref<IElement> parent; target && target->GetParentElement(parent.Put()) == S_OK)
                parent->DeleteElement();
            break;
        case handler_action::load_another_page:
            // Replaces the page while an event of the old one is still being handled. The
            // temporary `Ref` holds the new client for the length of the call.
            shared_.window->LoadHtml(Ref(new random_client(shared_, shared_.page_url())).Get());
            break;
        case handler_action::destroy_window: shared_.window->DestroyWindow(); break;
        default: break;
        }
        return S_FALSE;
    }

    session& shared_;
    const std::wstring url_;
};

// Builds a window from the outside in: a plain popup as the frame, the module's window object, its
// window inside the frame, then a page. Takes one choice, for the page.
void open_window(session& shared) {
    shared.frame = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, frame_width, frame_height,
                                   nullptr, nullptr, nullptr, nullptr);
    Ref<IClassFactory> factory;
    if (shared.module.get_factory(class_id::window, factory.Put()) != object_result::ok ||
        factory->CreateInstance(IWindow::iid, shared.window.PutVoid()) != object_result::ok)
        throw std::runtime_error("no window object");
    const RECT bounds{0, 0, frame_width, frame_height};
    // The order matters: the handle is asked for only once `CreateWindow` has succeeded.
    if (shared.window->CreateWindow(shared.frame, &bounds) != S_OK || shared.window->GetHwnd(&shared.handle) != S_OK)
        throw std::runtime_error("no window");
    shared.window->LoadHtml(Ref(new random_client(shared, shared.page_url())).Get());
}

/// The message with which an open menu starts its own loop. That loop would wait for input which never comes here, so
/// the menu is used from this loop instead, as it is from a host that dispatches its messages itself.
UINT start_menu_loop_message() {
    // The system gives the same number for the same name, so registering it here yields the one
    // that another registration of that name gets. The static keeps it to one call.
    static const UINT id = RegisterWindowMessageA("K-DRIFT StartMenuLoop3-lib");
    return id;
}

/// Handles what the steps left in the queue, including what popups and timers post.
void handle_pending(int most = messages_per_step) {
    MSG message;
    // Takes messages for all windows of this thread, as popups have windows of their own. A
    // skipped menu message counts towards the limit too.
    for (int handled = 0; handled < most && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++handled) {
        if (message.message == start_menu_loop_message())
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// Throws unless the window, when it is still there, paints, tells what is under a point (the documents calls may have
/// hidden all there is) and has a document.
void expect_answering(session& shared) {
    // A window that a step destroyed is no failure here; `close_window` judges what it leaves.
    if (!shared.alive())
        return;
    const canvas picture(frame_width, frame_height);
    Ref<IElement> root, found;
    RECT client{};
    GetClientRect(shared.handle, &client);
    const POINT middle{client.right / 2, client.bottom / 2};
    const HRESULT hit = shared.window->FindElement(&middle, found.Put());
    if (shared.window->RenderToBitmap(picture.bitmap, nullptr) != S_OK || (hit != S_OK && hit != E_INVALIDARG) ||
        shared.window->GetRootElement(root.Put()) != S_OK)
        throw std::runtime_error("the window stopped answering");
}

/// Destroys the window and lets it go, and throws unless every object of the module goes with it.
void close_window(session& shared) {
    // Also called when a handler has already destroyed the window: the handle is dead then, but
    // the session still holds the object.
    if (shared.window)
        shared.window->DestroyWindow();
    DestroyWindow(shared.frame);
    // Released before the wait below, since an object that the session itself held would keep the
    // count from reaching zero.
    shared.window = nullptr;
    shared.frame = shared.handle = nullptr;
    // An action still armed would otherwise reach a null `window` from an event handled during the
    // wait, or carry over to the next window.
    shared.armed = handler_action::nothing;
    const ULONGLONG deadline = GetTickCount64() + time_to_let_go;
    // Objects may be released only by messages still in the queue, so the wait keeps handling
    // them. It sleeps 5 ms at most between looks, and wakes early for new messages.
    while (shared.module.object_count() != 0 && GetTickCount64() < deadline) {
        handle_pending();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    if (const LONG left = shared.module.object_count(); left != 0)
        throw std::runtime_error(std::to_string(left) + " objects left once the window was let go");
}

/// An element of the document, chosen among all of them; null when the document has none.
Ref<IElement> some_element(session& shared) {
    // Answers the root whenever the list or the item cannot be had, so null comes back only if the
    // root itself could not be fetched.
    Ref<IElement> root, chosen;
    Ref<ICollection> all;
    if (shared.window->GetRootElement(root.Put()) != S_OK || root->Find("*", all.Put()) != S_OK || !all)
        return root;
    const UINT count = all->GetCount();
    // One number more than there are items, the last standing for the root. With 4 items, two
    // bytes of 1 make 257, and 257 % 5 picks item 2; a remainder of 4 picks the root. An empty
    // list gives 0, which equals the count and so means the root as well.
    const UINT index = count ? UINT(shared.choices.next() << 8 | shared.choices.next()) % (count + 1) : 0;
    if (index == count || all->GetItem(index, IElement::iid, chosen.PutVoid()) != object_result::ok)
        return root;
    return chosen;
}

LPARAM position(choice_reader& choices) {
    return MAKELPARAM(choices.coordinate(frame_width), choices.coordinate(frame_height));
}

// Looks at the window before each message, because an earlier message of the same gesture may have
// destroyed it. `SendMessageW` returns after the message is handled, so armed handlers run within
// this call.
void send(session& shared, UINT message, WPARAM w = 0, LPARAM l = 0) {
    if (shared.alive())
        SendMessageW(shared.handle, message, w, l);
}

using step = void (*)(session&);

const wchar_t* const class_names[] = {L"", L"selected", L"current", L"expanded", L"hidden", L"a b"};
// Besides whole elements, these hold unclosed tags, an end tag with no start and table parts,
// which the parser has to mend in whatever element they land.
const char* const markup[] = {"<div>x</div>",
                              "<input type=text value=v><button>b</button>",
                              "<select><option>a<option>b</select>",
                              "<table><tr><td>c</table>",
                              "<p>",
                              "</div>"};
const std::pair<const char*, const wchar_t*> styles[] = {
    {"display", L"none"}, {"width", L"40px"},        {"height", L"200%"}, {"overflow", L"scroll"},
    {"float", L"left"},   {"position", L"absolute"}, {"font-size", L"0"}, {"display", nullptr}};
const wchar_t* const texts[] = {L"", L"text", L"\x05D0\x05D1 mixed", L"a\r\nb"};

using element_step = void (*)(session&, IElement&);

/// Calls on one element, as a host would make them.
const element_step element_calls[] = {
    [](session&, IElement& e) { e.SetAttributeValue("class", nullptr); },
    [](session& s, IElement& e) { e.SetAttributeValue("class", class_names[s.choices.below(std::size(class_names))]); },
    [](session& s, IElement& e) {
        const auto& [name, value] = styles[s.choices.below(std::size(styles))];
        e.SetStyleAttribute(name, value);
    },
    [](session& s, IElement& e) { e.SetElementInnerText(texts[s.choices.below(std::size(texts))], -1); },
    [](session& s, IElement& e) {
        // The length goes along with the pointer, so the calls below need no terminator.
        const std::string_view html = markup[s.choices.below(std::size(markup))];
        s.choices.below(2) ? e.AppendHtml(html.data(), UINT(html.size()))
                           : e.ReplaceHtml(html.data(), UINT(html.size()));
    },
    [](session&, IElement& e) { e.DeleteElement(); },
    [](session&, IElement& e) { e.DetachElement(); },
    [](session& s, IElement& e) { e.SetElementState(1u << s.choices.below(24), 1u << s.choices.below(24), TRUE); },
    [](session& s, IElement& e) { e.ScrollToView(s.choices.below(2) ? scroll_flag::to_top : 0); },
    [](session& s, IElement& e) { e.UpdateElementEx(s.choices.below(2) ? update_flag::remeasure : update_flag::now); },
    [](session& s, IElement& e) {
        Ref<IString> html;
        e.GetElementHtml(html.Put(), s.choices.below(2));
    },
    [](session& s, IElement& e) { e.CallBehaviorMethod(s.choices.below(16)); },
    [](session& s, IElement& e) {
        BOOL handled = FALSE;
        e.SendEvent(s.choices.below(64), nullptr, s.choices.below(4), &handled);
    },
    [](session& s, IElement& e) { e.PostEvent(s.choices.below(64), nullptr, s.choices.below(4)); },
    [](session& s, IElement& e) { e.SwapElements(some_element(s).Get()); },
    [](session& s, IElement& e) { e.InsertElement(some_element(s).Get(), s.choices.below(4)); },
    [](session& s, IElement& e) { e.ShowPopup(some_element(s).Get(), 1 + s.choices.below(9)); },
    [](session&, IElement& e) { e.HidePopup(); },
    [](session& s, IElement& e) {
        e.SetScrollPos({s.choices.coordinate(400), s.choices.coordinate(400)}, FALSE);
    },
    [](session& s, IElement& e) {
        // Only an element that answers to `IEditBox` is edited; for others the step ends here and
        // takes no more choices.
        if (const Ref<IEditBox> edit = Query<IEditBox>(&e)) {
            edit->EditSetText(texts[s.choices.below(std::size(texts))], -1);
            // Both ends run from 0 to 7 independently, so the range may be reversed or reach past
            // the text.
            edit->EditSelect(s.choices.below(8), s.choices.below(8));
            edit->EditSelectionReplace(L"typed", 5);
        }
    },
};

/// One call on an element of the window's document.
void call_an_element(session& shared) {
    // Chosen before the window is looked at, so this byte is spent even when there is no element
    // to call.
    const element_step call = shared.choices.one_of(element_calls);
    // The reference keeps the element alive through a call that may delete it or set off a handler
    // that does.
    if (const Ref<IElement> element = shared.alive() ? some_element(shared) : nullptr)
        call(shared, *element);
}

const WPARAM keys[] = {VK_TAB, VK_LEFT, VK_RIGHT,  VK_UP,    VK_DOWN, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_HOME,
                       VK_END, VK_BACK, VK_DELETE, VK_PRIOR, VK_NEXT, VK_APPS,   VK_F4,     'A',      'Z'};
const wchar_t characters[] = {L'a', L'1', L' ', L'\r', L'\b', L'\x05D0', L'\x4E2D'};

void move_mouse(session& s) {
    send(s, WM_MOUSEMOVE, 0, position(s.choices));
}

/// A button's messages, and those of its double click.
struct button_messages {
    UINT down, up, double_click;
    // Sent with the presses and not with the release, whose flags name the buttons still down.
    WPARAM held;
};
constexpr button_messages left_button{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
constexpr button_messages right_button{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};

/// Presses a button where the mouse is moved to and lets it go, once more as a double click when `twice`.
void press_button(session& s, const button_messages& button, bool twice = false) {
    // Drawn once, so that all messages of the click fall on the same point.
    const LPARAM at = position(s.choices);
    send(s, WM_MOUSEMOVE, 0, at);
    send(s, button.down, button.held, at);
    send(s, button.up, 0, at);
    if (twice) {
        // The second press of a double click arrives as this message in place of another button
        // down, as Windows sends it.
        send(s, button.double_click, button.held, at);
        send(s, button.up, 0, at);
    }
}

void click(session& s) {
    press_button(s, left_button);
}
void double_click(session& s) {
    press_button(s, left_button, true);
}
void right_click(session& s) {
    press_button(s, right_button);
}

void drag(session& s) {
    send(s, WM_LBUTTONDOWN, MK_LBUTTON, position(s.choices));
    // Counts down to zero inclusive, so there are one to six moves: a choice of 0 gives one, 5
    // gives six.
    for (int moves = s.choices.below(6); moves >= 0; --moves)
        send(s, WM_MOUSEMOVE, MK_LBUTTON, position(s.choices));
    send(s, WM_LBUTTONUP, 0, position(s.choices));
}

void turn_wheel(session& s) {
    POINT at{s.choices.coordinate(frame_width), s.choices.coordinate(frame_height)};
    // Wheel messages carry screen coordinates, unlike the other mouse messages here.
    ClientToScreen(s.handle, &at);
    // One to three notches either way: three notches forward are 120 * 1 * 3 = 360.
    const short delta = short(WHEEL_DELTA * (s.choices.below(2) ? 1 : -1) * (1 + s.choices.below(3)));
    send(s, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
}

void leave(session& s) {
    send(s, WM_MOUSELEAVE);
}

void press_key(session& s) {
    const WPARAM key = s.choices.one_of(keys);
    // Sent straight to the window, the key does not pass `TranslateMessage`, so no character
    // follows from it; `type_character` sends those on its own.
    send(s, WM_KEYDOWN, key, 1);
    // The two top bits say that the key was down and is now going up; the low 1 is the repeat
    // count.
    send(s, WM_KEYUP, key, 0xC0000001);
}

void type_character(session& s) {
    send(s, WM_CHAR, s.choices.one_of(characters), 1);
}

void resize(session& s) {
    // One byte each, so both sizes lie between 0 and 255, an empty window included.
    const int width = s.choices.below(frame_width * 2), height = s.choices.below(frame_height * 2);
    if (s.alive())
        s.window->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void arm_handlers(session& s) {
    // Skips `nothing` and stops short of `count`: with four actions, a choice of 7 gives 1 + 7 % 4
    // = 4, `destroy_window`. It waits for the next event, which may come in a later step.
    s.armed = handler_action(1 + s.choices.below(int(handler_action::count) - 1));
}

void load_another_page(session& s) {
    if (s.alive())
        s.window->LoadHtml(Ref(new random_client(s, s.page_url())).Get());
}

void paint(session& s) {
    if (s.alive())
        s.window->UpdateWindow();
}

/// Lets timers and animations run for a moment.
void wait(session& s) {
    // Between 0 and 35 ms. The loop handles the queue at least once, even for 0.
    const ULONGLONG until = GetTickCount64() + 5 * s.choices.below(8);
    do
        handle_pending();
    while (GetTickCount64() < until && MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT) != WAIT_FAILED);
}

/// What a user and a host do to a window, each as often as it stands here.
const step steps[] = {move_mouse,      move_mouse,      click,        double_click,      right_click,    drag,
                      turn_wheel,      leave,           press_key,    press_key,         type_character, resize,
                      call_an_element, call_an_element, arm_handlers, load_another_page, paint,          wait};

} // namespace

void use_at_random(const window_module& module, std::span<const unsigned char> choices) {
    choice_reader reader(choices);
    session shared{module, reader};
    open_window(shared);
    // Ends when the steps or the bytes run out, whichever comes first.
    for (int taken = 0; taken < most_random_steps && !reader.done(); ++taken) {
        reader.one_of(steps)(shared);
        // Comes before the look at the window, as a posted message may destroy it just as a step
        // may.
        handle_pending();
        if (!shared.alive()) {
            // Each destroyed window is checked for leftovers by itself, so a leak shows before the
            // next window adds objects of its own.
            close_window(shared);
            open_window(shared);
        }
    }
    expect_answering(shared);
    close_window(shared);
}

} // namespace test
