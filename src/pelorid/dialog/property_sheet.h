#pragma once

#include "pelorid/dialog/html_client.h"
#include "pelorid/object_base.h"

#include <string>
#include <vector>

namespace pelorid {

/// Shows a host's pages, one at a time, in the "iframe" of its own document, and moves between them as that document's
/// buttons are clicked.
class CPropertySheetImpl final : public CCounted<IPropertySheet, IPropertySheetSite, CDialogClient> {
public:
    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryChecked<IPropertySheet, IPropertySheetSite, IDialogCallback, IWindowClient, IBehaviorEventSink>(
            this, id, out);
    }

    // IPropertySheet
    HRESULT Activate(HWND parent, UINT_PTR reserved) override;
    HRESULT AddPage(IWindowClient* page) override;
    HRESULT GetActiveIndex(UINT* out) override;
    HRESULT GetActivePage(IWindowClient** out) override;
    HRESULT GetPage(IWindowClient** out, UINT index) override;
    HRESULT GetPageCount(UINT* out) override;
    HRESULT GetPageIndex(IWindowClient* page, UINT* out) override;
    HRESULT InsertPage(IWindowClient* page, UINT index) override;
    HRESULT Reserved12() override { return S_OK; }
    HRESULT RemovePage(UINT index) override;
    HRESULT Reset() override;
    HRESULT SetActivePage(UINT index) override;
    HRESULT SetActivePageObject(IWindowClient* page) override;
    HRESULT SetTitle(const wchar_t* title) override;
    HRESULT Reserved18() override { return Reset(); }
    HRESULT Reserved4() override { return E_NOTIMPL; }

    // IPropertySheetSite
    HRESULT OnGetPropertySheet(IPropertySheet** out) override;
    HRESULT SiteReserved4() override { return S_OK; }
    HRESULT SiteReserved5() override { return Reset(); }
    HRESULT SiteReserved6() override { return Reset(); }

    // IWindowClient
    HRESULT GetUrl(const wchar_t** out) override;
    HRESULT OnDocumentParsed() override;
    HRESULT OnControlReady(IElement* element, IWindow* window) override;
    HRESULT DispatchEvent(IElement* element, IElement* heir, const wchar_t* id, UINT command,
                          IBehaviorEventInfo* info) override;

    // IDialogCallback
    HRESULT OnReady(IWindow* window) override;
    HRESULT OnDestroy() override;

private:
    HRESULT OnHelp(IPropertyPage& page);
    HRESULT OnNext(IPropertyPage& page);
    HRESULT OnBack(IPropertyPage& page);
    HRESULT OnFinish(IPropertyPage& page);
    HRESULT Move(HRESULT page_answer, int target, int step);
    void UpdateButtons();
    Ref<IWindow> PageWindow();

    /// Guards the rest. It is never held while the dialog's thread is waited for, since that thread takes it too.
    CLock lock_;
    std::vector<Ref<IWindowClient>> pages_;
    UINT active_index_ = 0;
    std::wstring title_;
    Ref<IWindow> page_window_;
};

} // namespace pelorid
