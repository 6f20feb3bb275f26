#include "view/host/input_method.h"

#include "css/cascade/style_font.h"
#include "gfx/font.h"
#include "platform/system_library.h"
#include "view/view.h"

#include <imm.h>

namespace view::input_method {
namespace {

struct imm_functions {
    template <typename Function>
    Function* bind(const char* name) {
        auto* const function = platform::system_function<Function>("imm32.dll", name);
        complete = complete && function;
        return function;
    }

    bool complete = true;
    decltype(&ImmGetContext) get_context = bind<decltype(ImmGetContext)>("ImmGetContext");
    decltype(&ImmReleaseContext) release_context = bind<decltype(ImmReleaseContext)>("ImmReleaseContext");
    decltype(&ImmAssociateContext) associate_context = bind<decltype(ImmAssociateContext)>("ImmAssociateContext");
    decltype(&ImmSetOpenStatus) set_open_status = bind<decltype(ImmSetOpenStatus)>("ImmSetOpenStatus");
    decltype(&ImmGetCompositionStringW) get_text = bind<decltype(ImmGetCompositionStringW)>("ImmGetCompositionStringW");
    decltype(&ImmSetCompositionWindow) set_window = bind<decltype(ImmSetCompositionWindow)>("ImmSetCompositionWindow");
    decltype(&ImmSetCompositionFontA) set_font = bind<decltype(ImmSetCompositionFontA)>("ImmSetCompositionFontA");
};

const imm_functions& imm() {
    static const imm_functions functions;
    return functions;
}

/// A window's input context for a scope; null when it has none.
class borrowed_context : gfx::pinned {
public:
    explicit borrowed_context(HWND window)
        : window_(window), context_(imm().complete && window ? imm().get_context(window) : nullptr) {}
    ~borrowed_context() {
        if (context_)
            imm().release_context(window_, context_);
    }

    HIMC get() const { return context_; }

private:
    HWND window_;
    HIMC context_;
};

std::wstring composition_text(HWND window, DWORD which) {
    const borrowed_context context(window);
    const LONG bytes = context.get() ? imm().get_text(context.get(), which, nullptr, 0) : 0;
    if (bytes <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
    imm().get_text(context.get(), which, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    return text;
}

void start_composition(view& view) {
    const tool::handle<dom::element> focus = view.focus_element();
    const borrowed_context context(view.window_handle());
    if (!focus || !context.get())
        return;
    view.ime_composition(false, {});

    gfx::rect caret;
    if (!focus->behaviors_query(view, caret))
        caret = focus->border_box();
    // The composition window is placed in client coordinates.
    COMPOSITIONFORM form{CFS_POINT, gfx::to_win32(caret.origin() + focus->position_in_view())};
    imm().set_window(context.get(), &form);

    LOGFONTA font{};
    if (GetObjectA(css::style_font(view, focus->computed_style(view))->handle(), sizeof font, &font))
        imm().set_font(context.get(), &font);
}

void update_composition(view& view, LPARAM changes) {
    if (changes & GCS_RESULTSTR)
        view.ime_composition(true, composition_text(view.window_handle(), GCS_RESULTSTR));
    else if (changes & GCS_COMPSTR)
        view.ime_composition(false, composition_text(view.window_handle(), GCS_COMPSTR));
    else
        view.ime_composition(false, {});
}

} // namespace

HIMC take_context(HWND window) {
    const borrowed_context context(window);
    if (context.get())
        imm().associate_context(window, nullptr);
    return context.get();
}

void give_context(HWND window, HIMC context) {
    if (context)
        imm().associate_context(window, context);
}

void set_open(HWND window, bool open) {
    if (const borrowed_context context(window); context.get())
        imm().set_open_status(context.get(), open);
}

void on_message(view& view, UINT message, LPARAM lparam) {
    if (!imm().complete)
        return;
    if (message == WM_IME_STARTCOMPOSITION)
        start_composition(view);
    else
        update_composition(view, message == WM_IME_COMPOSITION ? lparam : 0);
}

} // namespace view::input_method
