#include "pelorid/dialog/property_sheet.h"

#include "pelorid/failures.h"

#include "pelorid/codes.h"

#include <algorithm>

namespace pelorid {

// The pages.

HRESULT CPropertySheetImpl::AddPage(IWindowClient* page) {
    const Ref<IPropertyPage> property_page = Query<IPropertyPage>(page);
    if (!property_page)
        return Fail(E_FAIL);
    const auto add = [&] {
        const CLockGuard guard(lock_);
        pages_.emplace_back(page);
        const HRESULT result = property_page->SetSite(this);
        return FAILED(result) ? Fail(result) : S_OK;
    };
    return Guarded(add, known_point::add_page);
}

HRESULT CPropertySheetImpl::InsertPage(IWindowClient* page, UINT index) {
    const Ref<IPropertyPage> property_page = Query<IPropertyPage>(page);
    const CLockGuard guard(lock_);
    if (!property_page || index >= pages_.size())
        return Fail(E_FAIL);
    return Guarded([&] {
        if (const HRESULT result = property_page->SetSite(this); FAILED(result))
            return Fail(result);
        // The page may have changed the list meanwhile.
        pages_.emplace(pages_.begin() + std::min<std::size_t>(index + 1, pages_.size()), page);
        return S_OK;
    });
}

HRESULT CPropertySheetImpl::RemovePage(UINT index) {
    Ref<IWindowClient> page;
    {
        const CLockGuard guard(lock_);
        if (index >= pages_.size())
            return E_FAIL;
        page = pages_[index];
        pages_.erase(pages_.begin() + index);
    }
    if (const Ref<IPropertyPage> property_page = Query<IPropertyPage>(page.Get()))
        Traced(property_page->SetSite(nullptr));
    return S_OK;
}

HRESULT CPropertySheetImpl::GetPage(IWindowClient** out, UINT index) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CPropertySheetImpl::GetPage(146) : "); FAILED(result))
        return result;
    const CLockGuard guard(lock_);
    return index < pages_.size() ? HandOut(pages_[index], out) : Fail(E_FAIL);
}

HRESULT CPropertySheetImpl::GetPageCount(UINT* out) {
    if (!out)
        return E_INVALIDARG;
    const CLockGuard guard(lock_);
    *out = static_cast<UINT>(pages_.size());
    return S_OK;
}

HRESULT CPropertySheetImpl::GetPageIndex(IWindowClient* page, UINT* out) {
    if (!out)
        return E_INVALIDARG;
    const CLockGuard guard(lock_);
    const auto found = std::ranges::find(pages_, page, &Ref<IWindowClient>::Get);
    if (found == pages_.end()) {
        TraceWarning();
        return S_FALSE;
    }
    *out = static_cast<UINT>(found - pages_.begin());
    return S_OK;
}

HRESULT CPropertySheetImpl::Reset() {
    const CLockGuard guard(lock_);
    return S_OK;
}

HRESULT CPropertySheetImpl::OnGetPropertySheet(IPropertySheet** out) {
    const HRESULT result = CheckOutPointer(out, L"pelorid::CPropertySheetImpl::OnGetPropertySheet(587) : ");
    return FAILED(result) ? result : HandOut(this, out);
}

// The active page.

Ref<IWindow> CPropertySheetImpl::PageWindow() {
    const CLockGuard guard(lock_);
    return page_window_;
}

HRESULT CPropertySheetImpl::GetActiveIndex(UINT* out) {
    if (!out)
        return E_INVALIDARG;
    const CLockGuard guard(lock_);
    *out = active_index_;
    return S_OK;
}

HRESULT CPropertySheetImpl::GetActivePage(IWindowClient** out) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CPropertySheetImpl::GetActivePage(118) : ");
        FAILED(result))
        return result;
    const Ref<IWindow> window = PageWindow();
    return window ? window->GetDocument(out) : Fail(E_FAIL);
}

HRESULT CPropertySheetImpl::SetActivePage(UINT index) {
    const Ref<IWindow> window = PageWindow();
    Ref<IWindowClient> page, shown;
    if (!window || FAILED(GetPage(page.Put(), index)))
        return Fail(E_FAIL);
    if (const HRESULT result = window->LoadHtml(page.Get()); result != S_OK)
        return Fail(result);
    // A load that the current page refuses answers S_OK too.
    window->GetDocument(shown.Put());
    if (shown.Get() != page.Get())
        return S_FALSE;
    {
        const CLockGuard guard(lock_);
        active_index_ = index;
    }
    UpdateButtons();
    return S_OK;
}

HRESULT CPropertySheetImpl::SetActivePageObject(IWindowClient* page) {
    UINT index = 0;
    return GetPageIndex(page, &index) == S_OK ? SetActivePage(index) : Fail(E_FAIL);
}

void CPropertySheetImpl::UpdateButtons() {
    UINT index = 0, count = 0;
    GetActiveIndex(&index);
    GetPageCount(&count);
    EnableElement("back", index > 0);
    EnableElement("next", index + 1 < count);
}

// The dialog.

HRESULT CPropertySheetImpl::Activate(HWND parent, UINT_PTR) {
    Ref<IDialog> dialog;
    if (FAILED(CreateTracked(class_id::dialog, IDialog::iid, dialog.PutVoid())))
        return E_FAIL;
    INT_PTR end_code = 0;
    return dialog->CreateModal(parent, this, &end_code);
}

HRESULT CPropertySheetImpl::SetTitle(const wchar_t* title) {
    const wchar_t* const text = title ? title : L"";
    const Ref<IWindowControl> control = WindowControl();
    if (control && control->IsWindow() == S_OK && FAILED(control->SetWindowText(text)))
        return Fail(E_FAIL);
    return Guarded([&] {
        const CLockGuard guard(lock_);
        title_ = text;
        return S_OK;
    });
}

HRESULT CPropertySheetImpl::GetUrl(const wchar_t** out) {
    if (!out)
        return E_INVALIDARG;
    *out = L"res://property_sheet.html";
    return S_OK;
}

HRESULT CPropertySheetImpl::OnDocumentParsed() {
    UpdateButtons();
    return S_OK;
}

HRESULT CPropertySheetImpl::OnControlReady(IElement*, IWindow* window) {
    UINT index = 0;
    {
        // The notice is repeated whenever the document completes again.
        const CLockGuard guard(lock_);
        if (page_window_.Get() == window)
            return S_OK;
        page_window_ = window;
        index = active_index_ < pages_.size() ? active_index_ : 0;
    }
    return SetActivePage(index);
}

HRESULT CPropertySheetImpl::OnReady(IWindow*) {
    const Ref<IWindowControl> control = WindowControl();
    if (!control)
        return E_NOINTERFACE;
    const CLockGuard guard(lock_);
    return title_.empty() ? S_OK : control->SetWindowText(title_.c_str());
}

HRESULT CPropertySheetImpl::OnDestroy() {
    SetWindowControl(nullptr);
    const CLockGuard guard(lock_);
    page_window_ = nullptr;
    return S_OK;
}

// The buttons.

HRESULT CPropertySheetImpl::DispatchEvent(IElement*, IElement*, const wchar_t* id, UINT command, IBehaviorEventInfo*) {
    struct Button {
        std::wstring_view id;
        HRESULT (CPropertySheetImpl::*handler)(IPropertyPage&);
    };
    static constexpr Button buttons[] = {
        {L"help", &CPropertySheetImpl::OnHelp},
        {L"next", &CPropertySheetImpl::OnNext},
        {L"back", &CPropertySheetImpl::OnBack},
        {L"finish", &CPropertySheetImpl::OnFinish},
    };
    const auto button = std::ranges::find(buttons, id ? id : L"", &Button::id);
    if (command != behavior_code::button_click || button == std::end(buttons))
        return S_FALSE;

    Ref<IWindowClient> shown;
    GetActivePage(shown.Put());
    const Ref<IPropertyPage> page = Query<IPropertyPage>(shown.Get());
    return page ? (this->*button->handler)(*page) : Fail(E_FAIL);
}

HRESULT CPropertySheetImpl::OnHelp(IPropertyPage& page) {
    return page.OnHelp();
}

HRESULT CPropertySheetImpl::OnNext(IPropertyPage& page) {
    int target = 0;
    const HRESULT answer = page.OnNext(&target);
    return Move(answer, target, +1);
}

HRESULT CPropertySheetImpl::OnBack(IPropertyPage& page) {
    int target = 0;
    const HRESULT answer = page.OnBack(&target);
    return Move(answer, target, -1);
}

HRESULT CPropertySheetImpl::OnFinish(IPropertyPage& page) {
    page.OnFinish();
    return S_OK;
}

/// A `target` of 0 means one `step` from the active page. A click that the page refuses still counts as handled.
HRESULT CPropertySheetImpl::Move(HRESULT page_answer, int target, int step) {
    if (page_answer != S_OK || target < 0) {
        TraceInfo(page_answer);
        return S_OK;
    }
    UINT active = 0;
    GetActiveIndex(&active);
    EnableElement("next", false);
    const HRESULT result = SetActivePage(target != 0 ? target : active + step);
    UpdateButtons();
    return FAILED(result) ? E_FAIL : S_OK;
}

} // namespace pelorid
