#pragma once

// <windows.h> appends A or W to DispatchMessage, PostMessage, SendMessage, SetWindowLong and SetWindowText. It does so
// alike in these declarations and in a host's calls, and methods are found by their slots, so no harm comes of it.

#include "pelorid/window.h"

namespace pelorid {

/// The template from which a dialog is created. The title, font size and font name follow the terminator of the class
/// name, inside `class_name`; they start empty.
struct alignas(DWORD) DialogTemplate {
    DLGTEMPLATE header;
    WORD menu;
    wchar_t class_name[256];
};
static_assert(offsetof(DialogTemplate, menu) == 18 && offsetof(DialogTemplate, class_name) == 20);
static_assert(sizeof(DialogTemplate) == 532);

/// Which icons `IWindowControl::SetIconById` sets.
namespace icon_kind {
inline constexpr UINT small_icon = ICON_SMALL;
inline constexpr UINT big_icon = ICON_BIG;
inline constexpr UINT both = 2;
} // namespace icon_kind

/// Sees a dialog's messages before the dialog does. Implemented by hosts; not counted.
struct IMessageHandler {
    /// Answers non-zero, and stores `result`, when it handled the message. `map_id` is 0.
    virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result,
                                      DWORD map_id) = 0;
};

/// A dialog's window, for its client. A method named after a system function calls it on that window and, unless it
/// says otherwise, answers S_OK whatever the system did.
struct IWindowControl : IObject {
    static constexpr GUID iid{0x95821263, 0x2362, 0x4500, {0x85, 0xDF, 0x19, 0x23, 0xE0, 0xD8, 0xEE, 0xAE}};

    /// Sets the one message handler, which the caller keeps alive until the window is destroyed.
    virtual HRESULT AddHandler(IMessageHandler* handler) = 0;
    /// Grows a client rectangle by the window's frame.
    virtual HRESULT AdjustWindowRect(RECT* rect) = 0;
    /// Shows or hides the window with an effect; answers the system's error.
    virtual HRESULT AnimateWindow(DWORD milliseconds, DWORD flags) = 0;
    /// Centres the window over its parent, inside the work area.
    virtual HRESULT CenterWindow() = 0;
    /// Destroys a modeless dialog; E_FAIL for a modal one.
    virtual HRESULT DestroyWindow() = 0;
    /// Greys or enables the Close command.
    virtual HRESULT DisableCloseItem(bool disable) = 0;
    /// Ends a modal dialog with `code`, without waiting; E_FAIL for a modeless one.
    virtual HRESULT EndDialogNow(INT_PTR code) = 0;
    /// Flashes the caption once.
    virtual HRESULT FlashWindow(BOOL invert) = 0;
    /// The client area.
    virtual HRESULT GetClientRect(RECT* out) = 0;
    /// The window handle, or null.
    virtual HRESULT GetHwnd(HWND* out) = 0;
    /// `IWindow::GetMinHeight` of the document's window; S_FALSE when there is none.
    virtual HRESULT GetMinHeight(int* out) = 0;
    /// `IWindow::GetMinWidth` of the document's window; S_FALSE when there is none.
    virtual HRESULT GetMinWidth(int* out) = 0;
    /// The window's rectangle on the screen.
    virtual HRESULT GetWindowRect(RECT* out) = 0;
    /// S_OK while the window exists, else S_FALSE.
    virtual HRESULT IsWindow() = 0;
    /// Removes and adds WS_ bits; after a change, non-zero `position_flags` (SWP_) are applied.
    virtual HRESULT ModifyStyle(DWORD remove, DWORD add, UINT position_flags) = 0;
    /// The same for WS_EX_ bits.
    virtual HRESULT ModifyStyleEx(DWORD remove, DWORD add, UINT position_flags) = 0;
    /// Sets the icons of an `icon_kind` from the module that `locator` finds; answers the locator's refusal.
    virtual HRESULT SetIconById(const wchar_t* name, UINT kind, IResourceLocator* locator) = 0;
    /// Sets the ICON_SMALL or ICON_BIG icon, which stays the caller's.
    virtual HRESULT SetIconHandle(HICON icon, UINT kind) = 0;
    /// Starts a timer that reports to `IDialogCallback::OnTimer`.
    virtual HRESULT SetTimer(UINT_PTR id, UINT milliseconds) = 0;
    /// Stores a GWL_ value.
    virtual HRESULT SetWindowLong(int index, LONG value) = 0;
    /// Moves and sizes the window. Called while the document loads, it keeps the dialog from sizing itself.
    virtual HRESULT SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) = 0;
    /// Sets the caption.
    virtual HRESULT SetWindowText(const wchar_t* text) = 0;
    /// Shows or hides the window; it cannot be shown before `IDialogCallback::OnReady`.
    virtual HRESULT ShowWindow(int command) = 0;
    /// Sends a message. Its result is not handed back; a result of 0 answers the system's error, if there is one.
    virtual HRESULT SendMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    /// Posts a message; answers the system's error.
    virtual HRESULT PostMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

/// What a dialog's client answers besides `IWindowClient`. E_NOTIMPL is a fine answer to every method.
struct IDialogCallback : IObject {
    static constexpr GUID iid{0xD35E609E, 0x9523, 0x49E8, {0xB8, 0x20, 0x61, 0xAF, 0xD0, 0x54, 0xAF, 0x5D}};

    /// The first call of a creation, before the window exists. Add a reference to keep `control`.
    virtual HRESULT SetWindowControl(IWindowControl* control) = 0;
    /// WM_QUERYENDSESSION; S_FALSE refuses.
    virtual HRESULT OnQueryEndSession(WPARAM wparam, LPARAM lparam) = 0;
    /// WM_ACTIVATE; S_FALSE keeps the dialog from moving the focus into the document.
    virtual HRESULT OnActivate(WPARAM wparam, LPARAM lparam) = 0;
    /// A tick of `IWindowControl::SetTimer`.
    virtual HRESULT OnTimer(UINT_PTR id) = 0;
    /// May change the template. A failure other than E_NOTIMPL stops the creation.
    virtual HRESULT AdjustTemplate(DialogTemplate* dialog_template) = 0;
    /// The user closes the dialog. Unless the answer is S_FALSE, a modal one ends with `code`, at first IDCLOSE.
    virtual HRESULT OnClose(int* code) = 0;
    /// The window is being destroyed.
    virtual HRESULT OnDestroy() = 0;
    virtual HRESULT Reserved10() = 0; ///< Never called.
    /// The document is loaded into `window`, and the dialog, sized and centred, is about to be shown.
    virtual HRESULT OnReady(IWindow* window) = 0;
    /// WM_SETFOCUS; the focus then goes to the document.
    virtual HRESULT OnSetFocus(WPARAM wparam, LPARAM lparam) = 0;
    /// WM_KILLFOCUS.
    virtual HRESULT OnKillFocus(WPARAM wparam, LPARAM lparam) = 0;
};

/// A dialog box filled by one document. It also answers `IWindowControl` and, while it is open, the document's
/// `IWindow`. Its client must answer `IDialogCallback`, else E_NOINTERFACE.
struct IDialog : IObject {
    static constexpr GUID iid{0x1C3878D0, 0xCA66, 0x40AD, {0xBE, 0x57, 0x09, 0x53, 0xF8, 0x20, 0x5F, 0x3E}};

    /// Creates a modeless dialog. Without a `parent` the active window owns it.
    virtual HRESULT Create(HWND parent, IWindowClient* client, HWND* out) = 0;
    /// Runs a modal dialog on this thread and stores its end code; S_FALSE while another run is under way.
    virtual HRESULT CreateModal(HWND parent, IWindowClient* client, INT_PTR* end_code) = 0;
    /// `IWindow::HandleMessage` of the document's window; E_POINTER when there is none.
    virtual HRESULT DispatchMessage(const MSG* message) = 0;
    /// Ends the modal run; S_FALSE when there is none. Any thread: other threads wait until the run has returned.
    virtual HRESULT EndDialog(INT_PTR code) = 0;
    /// Destroys the window; S_FALSE when there is none. Any thread.
    virtual HRESULT EndWindow() = 0;
};

struct IPropertySheet;

/// What a page knows of its sheet.
struct IPropertySheetSite : IObject {
    static constexpr GUID iid{0x836E6583, 0x6DC3, 0x414C, {0x91, 0x85, 0xED, 0x7A, 0x69, 0x37, 0x8F, 0x6A}};

    /// The sheet.
    virtual HRESULT OnGetPropertySheet(IPropertySheet** out) = 0;
    virtual HRESULT SiteReserved4() = 0; ///< Does nothing; S_OK.
    virtual HRESULT SiteReserved5() = 0; ///< Does nothing; S_OK.
    virtual HRESULT SiteReserved6() = 0; ///< Does nothing; S_OK.
};

/// What a page answers besides `IWindowClient`.
struct IPropertyPage : IObject {
    static constexpr GUID iid{0x5EAD9821, 0x8BBC, 0x45F5, {0xB2, 0xC2, 0x0A, 0x7C, 0xE5, 0x13, 0x81, 0x20}};

    /// The page joins a sheet, or with null leaves it. The sheet holds its pages, so a page that adds a reference to
    /// the site keeps the sheet alive until the page is removed.
    virtual HRESULT SetSite(IPropertySheetSite* site) = 0;
    virtual HRESULT Reserved4() = 0; ///< Never called.
    virtual HRESULT Reserved5() = 0; ///< Never called.
    virtual HRESULT Reserved6() = 0; ///< Never called.
    /// Help was clicked.
    virtual HRESULT OnHelp() = 0;
    virtual HRESULT Reserved8() = 0;  ///< Never called.
    virtual HRESULT Reserved9() = 0;  ///< Never called.
    virtual HRESULT Reserved10() = 0; ///< Never called.
    virtual HRESULT Reserved11() = 0; ///< Never called.
    /// Back was clicked. S_OK moves to the page `target`, or while that stays 0 to the previous one.
    virtual HRESULT OnBack(int* target) = 0;
    /// Finish was clicked. The sheet stays open.
    virtual HRESULT OnFinish() = 0;
    /// Next was clicked. S_OK moves to the page `target`, or while that stays 0 to the following one.
    virtual HRESULT OnNext(int* target) = 0;
};

/// A modal dialog that shows pages one at a time, with Help, Back, Next and Finish buttons. Pages are counted from 0;
/// an index that names no page gives E_FAIL. Methods may be called on any thread.
struct IPropertySheet : IObject {
    static constexpr GUID iid{0x3535F3A7, 0xCDC5, 0x4ED4, {0xAD, 0x60, 0x98, 0x8C, 0xB2, 0xA6, 0xC2, 0x48}};

    /// Runs the dialog, showing the active page, until it is closed. `reserved` is ignored.
    virtual HRESULT Activate(HWND parent, UINT_PTR reserved) = 0;
    virtual HRESULT Reserved4() = 0; ///< E_NOTIMPL.
    /// Appends and holds a page, which must answer `IPropertyPage`; answers the failure of its `SetSite`.
    virtual HRESULT AddPage(IWindowClient* page) = 0;
    /// The index that was shown last, at first 0.
    virtual HRESULT GetActiveIndex(UINT* out) = 0;
    /// The page being shown; E_FAIL while the dialog is not open.
    virtual HRESULT GetActivePage(IWindowClient** out) = 0;
    /// The page at `index`.
    virtual HRESULT GetPage(IWindowClient** out, UINT index) = 0;
    /// The number of pages.
    virtual HRESULT GetPageCount(UINT* out) = 0;
    /// The index of `page`; S_FALSE when it is not in the sheet.
    virtual HRESULT GetPageIndex(IWindowClient* page, UINT* out) = 0;
    /// Inserts a page after the one at `index`, unless its `SetSite` fails.
    virtual HRESULT InsertPage(IWindowClient* page, UINT index) = 0;
    virtual HRESULT Reserved12() = 0; ///< Does nothing; S_OK.
    /// Takes a page out and lets it go.
    virtual HRESULT RemovePage(UINT index) = 0;
    /// Waits for other threads' calls on the sheet and changes nothing.
    virtual HRESULT Reset() = 0;
    /// Shows a page; E_FAIL while the dialog is not open, S_FALSE when the current page refuses to unload.
    virtual HRESULT SetActivePage(UINT index) = 0;
    /// The same by the page itself.
    virtual HRESULT SetActivePageObject(IWindowClient* page) = 0;
    /// Sets the caption; null means empty.
    virtual HRESULT SetTitle(const wchar_t* title) = 0;
    virtual HRESULT Reserved18() = 0; ///< The same as `Reset`.
};

} // namespace pelorid
