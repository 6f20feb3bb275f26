// What accessibility clients, on-screen keyboards and automation meet.

#include "host/host.h"
#include "runner/paths.h"

#include <oleacc.h>

#include <fstream>
#include <sstream>

namespace test {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;

std::string gallery_page(const char* name) {
    std::ifstream file(source_folder() / "examples" / "gallery" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

VARIANT self() {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    return id;
}

std::wstring accessible_text(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    const std::wstring copy = (object.*get)(self(), &text) == S_OK && text ? text : L"";
    SysFreeString(text);
    return copy;
}

/// The role and the name of each object that a client finds by walking down from `object`, and every value on the way.
void walk_down(IAccessible& object, std::vector<std::pair<long, std::wstring>>& found,
               std::vector<std::wstring>& values) {
    VARIANT role{};
    object.get_accRole(self(), &role);
    found.emplace_back(role.lVal, accessible_text(object, &IAccessible::get_accName));
    values.push_back(accessible_text(object, &IAccessible::get_accValue));

    long count = 0;
    object.get_accChildCount(&count);
    for (long id = 1; id <= count && found.size() < 5'000; ++id) {
        VARIANT child_id{};
        child_id.vt = VT_I4;
        child_id.lVal = id;
        IDispatch* child = nullptr;
        if (object.get_accChild(child_id, &child) != S_OK || !child)
            continue;
        Ref<IAccessible> accessible;
        if (child->QueryInterface(__uuidof(IAccessible), accessible.PutVoid()) == S_OK)
            walk_down(*accessible.Get(), found, values);
        child->Release();
    }
}

TEST(accessibility_client, walks_down_to_the_fields_of_a_form) {
    const library module;
    const host_window window(module, gallery_page("forms.htm"));
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        const LRESULT answer = SendMessageW(window.handle, WM_GETOBJECT, 0, static_cast<DWORD>(OBJID_CLIENT));
        Ref<IAccessible> root;
        ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, root.PutVoid()), S_OK);

        std::vector<std::pair<long, std::wstring>> found;
        std::vector<std::wstring> values;
        walk_down(*root.Get(), found, values);
        EXPECT_THAT(found, IsSupersetOf({Pair(ROLE_SYSTEM_TEXT, L"Ada Winter"), Pair(ROLE_SYSTEM_TEXT, L"secret"),
                                         Pair(ROLE_SYSTEM_CHECKBUTTON, L"news"), Pair(ROLE_SYSTEM_RADIOBUTTON, L"Team"),
                                         Pair(ROLE_SYSTEM_LINK, L"terms of use")}));
        EXPECT_THAT(values, Contains(L"Ada Winter"));
        // A password is given to no client, whichever way it walks.
        EXPECT_THAT(found, Not(Contains(Pair(testing::_, L"sesame"))));
        EXPECT_THAT(values, Not(Contains(L"sesame")));
    }
    CoUninitialize();
}

/// Sends the strokes of `keys` at once, each key down and up again within one chord of `modifier`.
void send_chords(WORD modifier, std::initializer_list<WORD> keys) {
    std::vector<INPUT> batch;
    const auto stroke = [&](WORD key, DWORD change) {
        INPUT& input = batch.emplace_back();
        input.type = INPUT_KEYBOARD;
        input.ki = {.wVk = key, .dwFlags = change};
    };
    for (const WORD key : keys) {
        stroke(modifier, 0);
        stroke(key, 0);
        stroke(key, KEYEVENTF_KEYUP);
        stroke(modifier, KEYEVENTF_KEYUP);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(batch.size()), batch.data(), sizeof(INPUT)), batch.size());
}

std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (const HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

TEST(keyboard, takes_the_modifiers_of_keys_that_come_in_one_batch) {
    const library module;
    const host_window window(module, "<body style='margin:0'><input id=field value='copy me' style='width:200px'>");
    SetForegroundWindow(window.frame);
    window.click(20, 10);
    ASSERT_EQ(GetFocus(), window.handle);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    send_chords(VK_CONTROL, {'A', 'C'});
    EXPECT_TRUE(pump_until([] { return !clipboard_text().empty(); }));
    EXPECT_EQ(clipboard_text(), L"copy me");

    // All is selected with the caret at the end: Shift+Left twice leaves "copy " selected, which a capital replaces.
    send_chords(VK_SHIFT, {VK_LEFT, VK_LEFT, 'X'});
    EXPECT_TRUE(pump_until([&] { return text_of(*window.find("#field")) != L"copy me"; }));
    EXPECT_EQ(text_of(*window.find("#field")), L"Xme");
}

TEST(keyboard, triggers_access_keys_written_in_capitals_or_not) {
    const library module;
    const host_window window(module, "<html><head><style>button { click!: self.hits = int(self.hits) + 1; }</style>"
                                     "</head><body style='margin:0'><input id=field style='width:200px'>"
                                     "<button id=save accesskey='S'>Save</button><button id=find accesskey='^f'>"
                                     "Find</button><button id=next accesskey='!f6'>Next</button></body></html>");
    SetForegroundWindow(window.frame);
    window.click(20, 10);
    ASSERT_EQ(GetFocus(), window.handle);
    const auto hits = [&](const char* selector) {
        const wchar_t* count = nullptr;
        return SUCCEEDED(window.find(selector)->GetAttribute("hits", &count)) && count ? std::wstring(count) : L"";
    };
    send_chords(VK_MENU, {'S'});
    EXPECT_TRUE(pump_until([&] { return hits("#save") == L"1"; }));
    send_chords(VK_CONTROL, {'F'});
    EXPECT_TRUE(pump_until([&] { return hits("#find") == L"1"; }));
    INPUT strokes[2] = {};
    for (INPUT& stroke : strokes) {
        stroke.type = INPUT_KEYBOARD;
        stroke.ki.wVk = VK_F6;
    }
    strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, strokes, sizeof(INPUT)), 2u);
    EXPECT_TRUE(pump_until([&] { return hits("#next") == L"1"; }));
}

} // namespace
} // namespace test
