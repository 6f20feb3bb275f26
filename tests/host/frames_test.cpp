// What a host written from its guide meets in frames, links, control ids and what a screen reader reads.

#include "host/host.h"

#include <oleacc.h>

#include <fstream>
#include <set>
#include <sstream>

namespace test {
namespace {

using testing::ElementsAre;

/// A folder of files that lives as long as the object, and the file URL of each of its files.
class folder {
public:
    folder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::filesystem::path(temp) / ("frames-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(path_);
    }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;
    ~folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    void write(const char* name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::wstring url(const char* name) const { return L"file://" + (path_ / name).generic_wstring(); }

private:
    std::filesystem::path path_;
};

// ---- The guide's iframe example, as it stands there ----

// The client of one iframe's document: it serves the URL it was made with, and what that document names.
struct Inner : Counted<WindowClientDefaults> {
    explicit Inner(const wchar_t* url) : url(url) {}
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override { return *out = url.c_str(), S_OK; }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        return resource->ResolveUrl(url, nullptr, nullptr);
    }
    std::wstring url;
};

struct Page : Counted<WindowClientDefaults> {
    explicit Page(std::wstring url) : url(std::move(url)) {}
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override { return *out = url.c_str(), S_OK; }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        asked.emplace_back(url);
        return resource->ResolveUrl(url, nullptr, nullptr);
    }

    std::set<HWND> filled;

    HRESULT OnControlReady(IElement* frame, IWindow* window) override {
        ++ready;
        HWND handle = nullptr;
        if (FAILED(window->GetHwnd(&handle)) || !filled.insert(handle).second)
            return S_OK; // filled already: this comes again before every OnDocumentComplete
        const wchar_t* src = nullptr;
        if (FAILED(frame->GetAttribute("src", &src)) || !src || !*src)
            return S_OK;
        wchar_t url[2048] = {};
        wcsncpy(url, src, std::size(url) - 1);
        frame->CombineUrl(url, std::size(url)); // "inner.htm" beside the page
        inner = window;
        return window->LoadHtml(Ref<Inner>(new Inner(url)).Get());
    }

    HRESULT OnControlDestroyed(IElement*, HWND* control) override {
        filled.erase(*control);
        return S_OK;
    }

    std::wstring url;
    std::vector<std::wstring> asked;
    int ready = 0;
    Ref<IWindow> inner;
};

TEST(guide, fills_an_iframe_as_its_example_does) {
    const library module;
    const folder files;
    files.write("page.htm", "<body style='margin:0'><frame#f src=framed.htm style='width:100px;height:50px'></frame>"
                            "<iframe src=inner.htm style='width:120px;height:60px'></iframe></body>");
    files.write("framed.htm", "<p id=framed>by the engine</p>");
    files.write("inner.htm", "<p id=in>by the host</p>");
    const Ref<Page> page(new Page(files.url("page.htm")));
    {
        const host_window window(module, page.Get());
        ASSERT_TRUE(pump_until([&] { return page->inner && find_in(*page->inner.Get(), "#in"); }));
        EXPECT_EQ(text_of(*find_in(*page->inner.Get(), "#in").Get()), L"by the host");

        // The frame's document comes through the page's client; the iframe's never does.
        EXPECT_THAT(page->asked, testing::Contains(files.url("framed.htm")));
        EXPECT_THAT(page->asked, testing::Not(testing::Contains(files.url("inner.htm"))));

        // The nested window lies over its element, and a second document complete loads nothing again.
        HWND nested = nullptr;
        page->inner->GetHwnd(&nested);
        RECT placed{};
        GetWindowRect(nested, &placed);
        MapWindowPoints(nullptr, window.handle, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ((std::array{placed.left, placed.top, placed.right, placed.bottom}),
                  box_of(*window.find("iframe").Get()));
        EXPECT_GE(page->ready, 1);
        EXPECT_EQ(page->filled.size(), 1u);

        window.find("iframe")->DeleteElement();
        EXPECT_TRUE(page->filled.empty());
        EXPECT_FALSE(IsWindow(nested));
        page->inner = nullptr;
    }
}

// A same-page link scrolls and asks for nothing; without its target it offers the fragment as it stands.
TEST(guide, offers_a_link_to_a_missing_fragment_as_it_stands) {
    const library module;
    const Ref<client> document(new client("<body style='margin:0'><a id=up href=#top>up</a> <a id=gone href=#nowhere>"
                                          "gone</a><div style='height:900px'></div><p id=top>top</p></body>"));
    struct asking final : client {
        using client::client;
        HRESULT LoadData(const wchar_t* url, IResource* resource) override {
            asked.emplace_back(url);
            return client::LoadData(url, resource);
        }
        std::vector<std::wstring> asked;
    };
    const Ref<asking> page(new asking(document->files.begin()->second));
    const host_window window(module, page.Get());
    page->asked.clear();
    for (const char* link : {"#gone", "#up"}) {
        const auto box = box_of(*window.find(link).Get());
        window.click((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
        const ULONGLONG until = GetTickCount64() + 200;
        pump_until([&] { return GetTickCount64() >= until; });
    }
    EXPECT_THAT(page->asked, ElementsAre(L"#nowhere"));
    EXPECT_LT(box_of(*window.find("#top").Get())[1], 200); // scrolled into view
}

TEST(guide, gives_a_child_window_a_control_id) {
    const library module;
    const HWND parent =
        CreateWindowW(L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    const RECT bounds{0, 0, 100, 100};
    HWND made = nullptr, chosen = nullptr;
    {
        const Ref<IWindow> plain = module.make<IWindow>(class_id::window),
                           named = module.make<IWindow>(class_id::window);
        ASSERT_EQ(plain->CreateWindow(parent, &bounds), S_OK);
        ASSERT_EQ(named->CreateEx(parent, &bounds, nullptr, WS_CHILD | WS_VISIBLE, 0, 42), S_OK);
        plain->GetHwnd(&made);
        named->GetHwnd(&chosen);
        EXPECT_NE(GetDlgCtrlID(made), 0);
        EXPECT_EQ(GetDlgCtrlID(chosen), 42);
        plain->DestroyWindow();
        named->DestroyWindow();
    }
    DestroyWindow(parent);
}

// ---- What a screen reader sees ----

VARIANT child(long id) {
    VARIANT variant{};
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

std::wstring name_of(IDispatch* object) {
    Ref<IAccessible> accessible;
    BSTR name = nullptr;
    std::wstring answer = L"-";
    if (object && object->QueryInterface(__uuidof(IAccessible), accessible.PutVoid()) == S_OK &&
        accessible->get_accName(child(CHILDID_SELF), &name) == S_OK)
        answer = name;
    SysFreeString(name);
    if (object)
        object->Release();
    return answer;
}

/// The names that navigation meets from the first child of `object` on, and those that the child ids number.
std::pair<std::vector<std::wstring>, std::vector<std::wstring>> both_ways(IAccessible& object) {
    std::pair<std::vector<std::wstring>, std::vector<std::wstring>> names;
    VARIANT at{};
    for (HRESULT step = object.accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &at); step == S_OK;) {
        Ref<IAccessible> current;
        at.pdispVal->QueryInterface(__uuidof(IAccessible), current.PutVoid());
        names.first.push_back(name_of(at.pdispVal));
        step = current->accNavigate(NAVDIR_NEXT, child(CHILDID_SELF), &at);
    }
    long count = 0;
    object.get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        IDispatch* found = nullptr;
        object.get_accChild(child(id), &found);
        names.second.push_back(name_of(found));
    }
    return names;
}

TEST(guide, lets_a_screen_reader_navigate_what_it_counts) {
    const library module;
    const host_window window(module, "<body><p>Some <b>bold</b> text.</p><ul id=list><li>markup</li></ul></body>");
    Ref<IElement> made;
    ASSERT_EQ(window.find("#list")->CreateElement("li", L"made", made.Put()), S_OK);
    ASSERT_EQ(window.find("#list")->InsertElement(made.Get(), 1), S_OK);
    window->UpdateWindow();

    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        IAccessible* root = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(window.handle, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&root)),
                  S_OK);
        const auto at_path = [&](std::initializer_list<long> path) {
            Ref<IAccessible> object(root);
            for (const long id : path) {
                IDispatch* found = nullptr;
                EXPECT_EQ(object->get_accChild(child(id), &found), S_OK);
                Ref<IAccessible> next;
                found->QueryInterface(__uuidof(IAccessible), next.PutVoid());
                found->Release();
                object = next;
            }
            return object;
        };
        // The root holds the body, which holds the paragraph and the list.
        const auto [walked, counted] = both_ways(*at_path({1, 1}).Get());
        EXPECT_THAT(walked, ElementsAre(L"Some", L"bold", L"text."));
        EXPECT_EQ(walked, counted);
        const auto [items, numbered] = both_ways(*at_path({1, 2}).Get());
        EXPECT_THAT(items, ElementsAre(L"markup", L"made"));
        EXPECT_EQ(items, numbered);
        root->Release();
    }
    CoUninitialize();
}

// The document of an iframe stands in the iframe's place among its parent's children, both ways.
TEST(guide, lets_a_screen_reader_navigate_past_an_iframe) {
    const library module;
    const folder files;
    files.write("page.htm", "<body><p>one</p><iframe src=inner.htm style='width:120px;height:60px'></iframe>"
                            "<p>two</p></body>");
    files.write("inner.htm", "<p id=in>inside</p>");
    const Ref<Page> page(new Page(files.url("page.htm")));
    const host_window window(module, page.Get());
    ASSERT_TRUE(pump_until([&] { return page->inner && find_in(*page->inner.Get(), "#in"); }));

    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        Ref<IAccessible> root, body;
        ASSERT_EQ(AccessibleObjectFromWindow(window.handle, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             root.PutVoid()),
                  S_OK);
        IDispatch* found = nullptr;
        ASSERT_EQ(root->get_accChild(child(1), &found), S_OK);
        found->QueryInterface(__uuidof(IAccessible), body.PutVoid());
        found->Release();

        const auto [walked, counted] = both_ways(*body.Get());
        EXPECT_EQ(walked.size(), 3u);
        EXPECT_EQ(walked, counted);
        std::vector<std::wstring> back;
        VARIANT at{};
        for (HRESULT step = body->accNavigate(NAVDIR_LASTCHILD, child(CHILDID_SELF), &at); step == S_OK;) {
            Ref<IAccessible> current;
            at.pdispVal->QueryInterface(__uuidof(IAccessible), current.PutVoid());
            back.insert(back.begin(), name_of(at.pdispVal));
            step = current->accNavigate(NAVDIR_PREVIOUS, child(CHILDID_SELF), &at);
        }
        EXPECT_EQ(back, counted);
    }
    CoUninitialize();
}

/// What a client learns of one object: role, name, child count and box on the screen.
struct seen_object {
    long role = 0;
    std::wstring name;
    long children = 0;
    std::array<long, 4> box{};

    auto operator<=>(const seen_object&) const = default;
};

std::wostream& operator<<(std::wostream& out, const seen_object& object) {
    return out << object.role << L" '" << object.name << L"' " << object.children << L" at " << object.box[0] << L','
               << object.box[1];
}

void PrintTo(const seen_object& object, std::ostream* out) {
    std::wostringstream text;
    text << object;
    for (const wchar_t unit : text.str())
        *out << (unit < 128 ? static_cast<char>(unit) : '?');
}

Ref<IAccessible> adopt(IDispatch* object) {
    Ref<IAccessible> accessible;
    if (object) {
        object->QueryInterface(__uuidof(IAccessible), accessible.PutVoid());
        object->Release();
    }
    return accessible;
}

seen_object look_at(IAccessible& object) {
    seen_object seen;
    VARIANT role{};
    object.get_accRole(child(CHILDID_SELF), &role);
    seen.role = role.lVal;
    BSTR name = nullptr;
    if (object.get_accName(child(CHILDID_SELF), &name) == S_OK && name)
        seen.name = name;
    SysFreeString(name);
    object.get_accChildCount(&seen.children);
    auto& [left, top, width, height] = seen.box;
    object.accLocation(&left, &top, &width, &height, child(CHILDID_SELF));
    return seen;
}

/// Every object below `object`, depth first, as the child ids reach them; each object's parent is checked on the way.
void by_child_ids(IAccessible& object, std::vector<seen_object>& found) {
    const seen_object self = look_at(object);
    found.push_back(self);
    for (long id = 1; id <= self.children && found.size() < 2'000; ++id) {
        IDispatch* reached = nullptr;
        if (object.get_accChild(child(id), &reached) != S_OK || !reached)
            continue;
        const Ref<IAccessible> next = adopt(reached);
        IDispatch* parent = nullptr;
        EXPECT_EQ(next->get_accParent(&parent), S_OK);
        if (const Ref<IAccessible> outer = adopt(parent)) {
            EXPECT_EQ(look_at(*outer.Get()), self) << "the parent of " << testing::PrintToString(look_at(*next.Get()));
        }
        by_child_ids(*next.Get(), found);
    }
}

/// The same, as navigation to the first child and on to the next reaches them.
void by_navigation(IAccessible& object, std::vector<seen_object>& found) {
    found.push_back(look_at(object));
    VARIANT at{};
    for (HRESULT step = object.accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &at);
         step == S_OK && found.size() < 2'000;) {
        const Ref<IAccessible> current = adopt(at.pdispVal);
        by_navigation(*current.Get(), found);
        at = {};
        step = current->accNavigate(NAVDIR_NEXT, child(CHILDID_SELF), &at);
    }
}

/// What hit tests of `object` answer at points `step` pixels apart over a window's client area. An answer is final:
/// asked again at the same point, it answers itself, and it is what a client that asks for the object at a point of
/// the screen is given.
std::vector<seen_object> by_hit_tests(IAccessible& object, HWND window, int step) {
    std::vector<seen_object> found;
    RECT client{};
    GetClientRect(window, &client);
    for (int y = 0; y < client.bottom; y += step) {
        for (int x = 0; x < client.right; x += step) {
            POINT point{x, y};
            ClientToScreen(window, &point);
            VARIANT answer{};
            if (object.accHitTest(point.x, point.y, &answer) != S_OK || answer.vt != VT_DISPATCH)
                continue;
            const Ref<IAccessible> hit = adopt(answer.pdispVal);
            found.push_back(look_at(*hit.Get()));
            VARIANT again{};
            EXPECT_EQ(hit->accHitTest(point.x, point.y, &again), S_OK);
            EXPECT_EQ(again.vt, VT_I4) << testing::PrintToString(found.back());
            VariantClear(&again);

            // What the system gives for a point takes longer: it is asked at a point in nine.
            if (x % (3 * step) != 0 || y % (3 * step) != 0)
                continue;
            Ref<IAccessible> under;
            VARIANT part{};
            EXPECT_EQ(AccessibleObjectFromPoint(point, under.Put(), &part), S_OK);
            EXPECT_EQ(part.vt, VT_I4);
            if (under) {
                EXPECT_EQ(look_at(*under.Get()), found.back()) << x << "," << y;
            }
        }
    }
    return found;
}

// A screen reader meets one object for one element, whether a hit test under the mouse, a child id, navigation or a
// parent reaches it: the same name, role and children, in a frame, an iframe and a popup too.
TEST(guide, lets_a_screen_reader_meet_the_same_object_by_every_way) {
    const library module;
    const folder files;
    files.write("page.htm",
                "<html><head><style>body { margin: 0; flow: horizontal; } div { width: 150px; } p, ul, menu, table "
                "{ margin: 0; } frame, iframe { width: 140px; height: 24px; }</style></head><body>"
                "<div><p>Hello <b>big</b> wide world</p><ul><li>one</li><li>two <i>it</i></li></ul>"
                "<table><tr><td>cell a</td><td>cell <b>b</b></td></tr></table>"
                "<form><label>Name</label> <input name=who value=Ann style='width:50px'><button>Send</button></form>"
                "</div><div><menu><li>Open</li><li>Save <b>all</b></li></menu>"
                "<select type=select size=2><option>One</option><option>Two</option></select>"
                "<p><a href=#x>go <b>on</b></a> <span role=Option>odd</span></p><select><option>Three</option></select>"
                "<frame src=framed.htm></frame><iframe src=inner.htm></iframe></div>"
                "<popup id=pop style='width:80px'><li>Cut</li><li>Copy <b>it</b></li></popup></body></html>");
    files.write("framed.htm", "<p>in <b>frame</b></p>");
    files.write("inner.htm", "<p id=in>inside <i>this</i></p>");
    const Ref<Page> page(new Page(files.url("page.htm")));
    const host_window window(module, page.Get());
    ASSERT_TRUE(pump_until([&] { return page->inner && find_in(*page->inner.Get(), "#in"); }));
    SetForegroundWindow(window.frame);
    ASSERT_EQ(window.find("#pop")->ShowPopup(window.find("button").Get(), popup_placement::below), S_OK);
    HWND popup = nullptr;
    window.find("#pop")->GetElementHwnd(&popup, FALSE);
    ASSERT_NE(popup, window.handle);
    window->UpdateWindow();

    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    for (const HWND shown : {window.handle, popup}) {
        Ref<IAccessible> root;
        ASSERT_EQ(
            AccessibleObjectFromWindow(shown, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), root.PutVoid()),
            S_OK);
        std::vector<seen_object> counted, walked;
        by_child_ids(*root.Get(), counted);
        by_navigation(*root.Get(), walked);
        EXPECT_EQ(walked, counted);

        // The style sheet in the head is no text that a reader hears, and nothing that a reader may press is
        // nameless (a combo box answers for its own button).
        for (const seen_object& object : counted) {
            EXPECT_EQ(object.name.find(L"margin"), std::wstring::npos) << testing::PrintToString(object);
            if (object.role == ROLE_SYSTEM_PUSHBUTTON || object.role == ROLE_SYSTEM_LINK) {
                EXPECT_FALSE(object.name.empty()) << testing::PrintToString(object);
            }
        }

        const std::set<seen_object> known(counted.begin(), counted.end());
        const std::vector<seen_object> hit = by_hit_tests(*root.Get(), shown, 3);
        for (const seen_object& object : std::set<seen_object>(hit.begin(), hit.end()))
            EXPECT_TRUE(known.contains(object)) << "a hit test answers " << testing::PrintToString(object);

        std::set<std::wstring> named;
        for (const seen_object& object : hit)
            named.insert(object.name);
        const auto expected =
            shown == popup
                ? std::vector<std::wstring>{L"Cut", L"Copy", L"it"}
                : std::vector<std::wstring>{L"Hello",  L"big",      L"wide world", L"one",    L"two", L"it",
                                            L"cell a", L"cell",     L"b",          L"Name",   L"Ann", L"Send",
                                            L"Open",   L"Save all", L"all",        L"One",    L"Two", L"go on",
                                            L"odd",    L"in",       L"frame",      L"inside", L"this"};
        for (const std::wstring& name : expected)
            EXPECT_TRUE(named.contains(name)) << "no hit test answers " << std::string(name.begin(), name.end());
        // A role is read whatever its case, as the master sheet and the option code read it.
        const auto is_odd_option = [](const seen_object& object) {
            return object.name == L"odd" && object.role == ROLE_SYSTEM_LISTITEM;
        };
        EXPECT_EQ(std::ranges::any_of(hit, is_odd_option), shown == window.handle);
    }
    CoUninitialize();
    EXPECT_EQ(window.find("#pop")->HidePopup(), S_OK);
}

} // namespace
} // namespace test
