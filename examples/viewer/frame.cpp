#include "frame.h"

#include "failure.h"

Frame::Frame(pelorid::IWindow& view, const std::wstring& title, int width, int height) : view_(view) {
    WNDCLASSW frame_class{};
    frame_class.lpfnWndProc = Procedure;
    frame_class.hInstance = GetModuleHandleW(nullptr);
    frame_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame_class.lpszClassName = L"PeloridViewer";
    RegisterClassW(&frame_class);

    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const RECT client{0, 0, width, height};
    RECT outer = client;
    AdjustWindowRect(&outer, style, FALSE);
    window_ = CreateWindowExW(0, frame_class.lpszClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              frame_class.hInstance, nullptr);
    if (!window_ || FAILED(view_.CreateWindow(window_, &client)))
        throw Failure{L"cannot create a window"};
}

Frame::~Frame() {
    // This destroys the view's window too, which lets its client go.
    DestroyWindow(window_);
}

void Frame::Run() {
    // Only now does the view follow the frame, which cannot be larger than the screen.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view_));
    ShowWindow(window_, SW_SHOWNORMAL);
    view_.SetFocus();

    const auto input = pelorid::Query<pelorid::IAsyncThreadCallback>(&view_);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && input->PreTranslateMessage(&message) == S_OK)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT Frame::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* const view = reinterpret_cast<pelorid::IWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view && message == WM_SIZE && wparam != SIZE_MINIMIZED)
        view->SetWindowPos(nullptr, 0, 0, LOWORD(lparam), HIWORD(lparam), SWP_NOZORDER);
    else if (view && message == WM_SETFOCUS)
        view->SetFocus();
    else if (message == WM_CLOSE)
        PostQuitMessage(0);
    else
        return DefWindowProcW(window, message, wparam, lparam);
    return 0;
}
