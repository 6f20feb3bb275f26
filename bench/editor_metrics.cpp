/*
 * Times how long a typed character takes to reach the screen in a rich-text editor that holds a
 * whole document. The document is escaped into the editor's value attribute and loaded, and a
 * click puts the caret in the middle of the text. The timed step then sends the key messages and
 * paints. Reading the value back afterwards proves that the characters went into the text.
 */
#include "editor_metrics.h"

#include "engine.h"
#include "page_metrics.h"
#include "report.h"
#include "stopwatch.h"

using namespace pelorid;

namespace {

constexpr int keystroke_runs = 15;
constexpr wchar_t typed = L'x';

/// The document as the value of an editor that fills the window.
std::string editor_page(const std::string& content) {
    std::string value;
    value.reserve(content.size() + content.size() / 8);
    for (const char c : content) {
        // An unescaped quote would end the value attribute early; `a"b` becomes `a&quot;b`.
        switch (c) {
        case '&': value += "&amp;"; break;
        case '"': value += "&quot;"; break;
        case '<': value += "&lt;"; break;
        case '>': value += "&gt;"; break;
        default: value += c;
        }
    }
    return "<html><head><style>body{margin:0} richtext{width:780px;height:570px;margin:0}</style></head><body>"
           "<richtext value=\"" +
           value + "\"></richtext></body></html>";
}

// Calls the window procedure without the message queue and returns once the message is answered,
// so a paint that follows sees its effect.
void send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    SendMessageW(window, message, wparam, lparam);
}

/// Scrolls the editor to the middle of its text and puts the caret there with a click.
void place_caret_in_middle(bench_window& window, IElement& editor) {
    POINT position{};
    RECT view{};
    SIZE content{};
    editor.GetScrollInfo(&position, &view, &content);
    const LONG visible = view.bottom - view.top;
    // With content 2570 high and 570 visible this scrolls to 1000; content that fits stays at 0.
    editor.SetScrollPos({0, content.cy > visible ? (content.cy - visible) / 2 : 0}, FALSE);
    window.paint();

    // A short text ends above the middle of the editor.
    RECT box{};
    editor.GetElementLocation(&box, location_area::content_box | location_origin::window);
    const LPARAM middle = MAKELPARAM((box.left + box.right) / 2, box.top + std::min(content.cy, visible) / 2);
    window.view().SetFocus();
    send(window.handle(), WM_MOUSEMOVE, 0, middle);
    send(window.handle(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
    send(window.handle(), WM_LBUTTONUP, 0, middle);
    window.paint();
}

/// The number of characters typed in a row that the editor's value holds.
size_t typed_run(IElement& editor) {
    const Ref<IEditBox> edit = Query<IEditBox>(&editor);
    Ref<IString> value;
    if (!edit || FAILED(edit->GetValue(value.Put())) || !value)
        throw bench_failure("the editor has no value");
    const std::wstring text = value->GetText();
    size_t longest = 0;
    // The run restarts at 0 on any other character: "axxbx" gives 0, 1, 2, 0, 1, so the answer is
    // 2.
    for (size_t at = 0, run = 0; at < text.size(); ++at)
        longest = std::max(longest, run = text[at] == typed ? run + 1 : 0);
    return longest;
}

} // namespace

void measure_keystroke(const std::wstring& path, const std::string& name) {
    const engine module;
    bench_window window(module, bench_width, bench_height);
    window.load(url_of(path), editor_page(read_file(path)));
    Ref<IElement> editor;
    if (window.root()->FindFirstElement("richtext", editor.Put()) != S_OK)
        throw bench_failure("the editor is missing");
    place_caret_in_middle(window, *editor);
    const size_t run_before = typed_run(*editor);

    const HWND handle = window.handle();
    report(name, "keystroke",
           median_time(
               keystroke_runs, [] {},
               [&] {
                   send(handle, WM_KEYDOWN, 'X', 1);
                   // Sent messages skip TranslateMessage, so the character has to be sent by hand.
                   send(handle, WM_CHAR, typed, 1);
                   send(handle, WM_KEYUP, 'X', 0xC0000001);
                   window.paint();
               }));
    // The document may hold such a run already: from a run of 3, at least 3 + 15 + 1 = 19 is
    // required.
    if (typed_run(*editor) < run_before + keystroke_runs + 1)
        throw bench_failure("the editor did not take the typed characters");
}
