#pragma once

// Bases of the layer's own clients. The most derived class supplies the counting and `QueryInterface`.

#include "pelorid/shared_runtime.h"

#include "pelorid/helpers.h"

namespace pelorid {

/// A window client whose document and resources lie in this module. It keeps the root element, and turns the bubbling
/// behaviour events into calls of `DispatchEvent`.
class CHtmlClient : public WindowClientDefaults, public IBehaviorEventSink, public IResourceLocator {
public:
    HRESULT OnDocumentParsed() override { return S_OK; }
    HRESULT OnDocumentComplete() override { return S_OK; }
    HRESULT GetRootElement(IElement** out) override;
    HRESULT SetRootElement(IElement* root) override;
    HRESULT LoadData(const wchar_t* url, IResource* resource) override;

    HRESULT OnBehaviorEvent(IElement* element, IElement* heir, const wchar_t* id, IBehaviorEventInfo* info) override;

    HRESULT FindModule(const wchar_t* name, const wchar_t* type, HMODULE* out) override;

protected:
    ~CHtmlClient() = default;

    HRESULT EnableElement(const char* id, bool enable);

private:
    CLock lock_;
    Ref<IElement> root_;
};

/// Such a client for a dialog; it keeps the dialog's window control.
class CDialogClient : public CHtmlClient, public DialogCallbackDefaults {
public:
    HRESULT SetWindowControl(IWindowControl* control) override;
    HRESULT AdjustTemplate(DialogTemplate*) override { return S_OK; }

protected:
    ~CDialogClient() = default;

    Ref<IWindowControl> WindowControl();

private:
    CLock control_lock_;
    Ref<IWindowControl> control_;
};

} // namespace pelorid
