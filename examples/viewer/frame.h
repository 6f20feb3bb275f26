#pragma once

#include <pelorid/pelorid.h>

#include <string>

/// An ordinary top-level window whose client area a Pelorid window fills. It starts hidden.
class Frame {
public:
    /// Creates both windows. Throws `Failure`.
    Frame(pelorid::IWindow& view, const std::wstring& title, int width, int height);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();

    /// Shows the window until the user closes it.
    void Run();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    pelorid::IWindow& view_;
    HWND window_ = nullptr;
};
