#pragma once

#include "pelorid/element/element_binding.h"

namespace pelorid {

/// Typed access to the edit behaviour of an element.
class CEditBoxImpl final : public CCounted<IEditBox, CElementBinding> {
public:
    static HRESULT CreateObject(IEditBox** out, api::element_handle element, IWindow* window);

    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryChecked<IEditBox, IWindowBound>(this, id, out);
    }

    // IWindowBound
    HRESULT AttachHost(ElementHandle element) override;
    HRESULT GetWindow(IWindow** out) override;

    // IEditBox
    HRESULT EditGetSelection(UINT* start, UINT* end) override;
    HRESULT EditSelect(UINT start, UINT end) override;
    HRESULT EditSelectionReplace(const wchar_t* text, int length) override;
    HRESULT EditSetInteger(int value) override;
    HRESULT EditSetText(const wchar_t* text, int length) override;
    HRESULT GetValue(IString** out) override;
    IModuleTracker* HeldObject() override;
    void HoldObject(IModuleTracker* tracker) override;
    HRESULT JoinTracker(IModuleTracker* tracker) override;
    HRESULT NeedsMarshaling() override;

private:
    template <class Action>
    HRESULT OnWindowThread(Action&& action, SourcePoint point = std::source_location::current()) {
        const Ref<IEditBox> self(this);
        return RunWhereNeeded(NeedsMarshaling(), window_.Get(), action, point);
    }

    /// S_OK when a behaviour took the block, else S_FALSE.
    HRESULT Offer(api::method_params& block);
    HRESULT OfferText(std::uint32_t method, const wchar_t* text, int length);
};

} // namespace pelorid
