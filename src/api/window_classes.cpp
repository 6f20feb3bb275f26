// The six window classes: a host window, a popup and a layered popup, each narrow and wide.

#include "api/engine.h"

#include "platform/module.h"
#include "platform/os_version.h"
#include "platform/slim_lock.h"
#include "view/host/window_messages.h"
#include "view/host/window_proc.h"
#include "view/popup/popup_window.h"

#include <mutex>

namespace api {
namespace {

template <typename Char>
struct window_class {
    const Char* name;
    UINT style;
    WNDPROC procedure;
    int background; ///< A stock brush.
    int first_version = os_version::unknown;
};

constexpr UINT host_style = CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS;
constexpr UINT saving_style = CS_SAVEBITS | CS_OWNDC;

constexpr window_class<char> narrow_classes[] = {
    {view::host_window_class.narrow, host_style, view::ansi_window_proc, WHITE_BRUSH},
    {view::popup_window_class.narrow, CS_OWNDC | CS_DROPSHADOW, view::popup_proc_ansi, WHITE_BRUSH},
    {view::layered_popup_class.narrow, saving_style, view::layered_popup_proc_ansi, NULL_BRUSH,
     os_version::windows_2000},
};

constexpr window_class<wchar_t> wide_classes[] = {
    {view::host_window_class.wide, host_style, view::wide_window_proc, NULL_BRUSH},
    {view::popup_window_class.wide, saving_style | CS_DROPSHADOW, view::popup_proc_wide, WHITE_BRUSH},
    {view::layered_popup_class.wide, saving_style, view::layered_popup_proc_wide, NULL_BRUSH, os_version::windows_2000},
};

template <typename Record, typename Char>
Record record_of(const window_class<Char>& described) {
    Record record{};
    record.cbSize = sizeof record;
    record.style = os_version_code() >= os_version::windows_xp ? described.style : described.style & ~CS_DROPSHADOW;
    record.lpfnWndProc = described.procedure;
    record.hInstance = module_handle();
    record.hCursor = LoadCursor(nullptr, IDC_ARROW);
    record.hbrBackground = static_cast<HBRUSH>(GetStockObject(described.background));
    record.lpszClassName = described.name;
    return record;
}

ATOM add_class(const window_class<char>& described) {
    const auto record = record_of<WNDCLASSEXA>(described);
    return RegisterClassExA(&record);
}

ATOM add_class(const window_class<wchar_t>& described) {
    const auto record = record_of<WNDCLASSEXW>(described);
    return RegisterClassExW(&record);
}

void remove_class(const char* name) {
    UnregisterClassA(name, module_handle());
}

void remove_class(const wchar_t* name) {
    UnregisterClassW(name, module_handle());
}

/// The three classes of one width. Windows of several threads may be the first to ask for them.
template <typename Char>
class class_family {
public:
    explicit class_family(std::span<const window_class<Char>> classes) : classes_(classes) {}

    /// Answers the name of the host window class. Until the host class is registered, each call tries again.
    const Char* register_once() {
        const std::lock_guard guard(lock_);
        if (host_atom_ == 0) {
            for (const auto& described : classes_) {
                const ATOM atom = os_version_code() >= described.first_version ? add_class(described) : 0;
                if (&described == &classes_.front())
                    host_atom_ = atom;
            }
        }
        return classes_.front().name;
    }

    /// Takes no lock: when the process ends, its holder may be gone.
    void unregister() {
        if (std::exchange(host_atom_, 0) == 0)
            return;
        for (const auto& described : classes_)
            remove_class(described.name);
    }

private:
    std::span<const window_class<Char>> classes_;
    tool::slim_lock lock_;
    ATOM host_atom_ = 0;
};

class_family<char> narrow_family{narrow_classes};
class_family<wchar_t> wide_family{wide_classes};

} // namespace

const char* register_classes() {
    return narrow_family.register_once();
}

const wchar_t* register_wide_classes() {
    return wide_family.register_once();
}

void unregister_classes() {
    narrow_family.unregister();
}

void unregister_wide_classes() {
    wide_family.unregister();
}

} // namespace api
