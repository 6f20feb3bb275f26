#pragma once

#include "pelorid/element/element_binding.h"

#include <optional>

namespace pelorid {

/// One element, as hosts see it.
///
/// element_object.cpp holds its identity and binding, element_methods.cpp the methods that forward to the engine, and
/// element_searches.cpp those that find other elements or call back into the host.
class CElementImpl : public CCounted<CElementBinding, IElement, ICloneable> {
public:
    explicit CElementImpl(api::element_handle element = nullptr, IWindow* window = nullptr);

    /// A counted object; E_INVALIDARG for a null element.
    static HRESULT CreateObject(IElement** out, api::element_handle element, IWindow* window);

    HRESULT QueryInterface(const GUID& id, void** out) override;

    // IWindowBound
    HRESULT AttachHost(ElementHandle element) override;
    HRESULT GetWindow(IWindow** out) override;

    // ICloneable
    HRESULT AssignFrom(IObject* other) override;
    HRESULT Clone(IElement** out) override;

    // IElement
    HRESULT AppendHtml(const char* html, UINT size) override;
    HRESULT CallBehaviorMethod(UINT method) override;
    HRESULT ClearAttributes() override;
    HRESULT CloneElement(IElement** out) override;
    HRESULT CombineUrl(wchar_t* buffer, UINT capacity) override;
    HRESULT ConReserved01(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved02(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved03(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved04(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved05(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved06(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved07(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved08(UINT) override { return Unimplemented(); }
    HRESULT ConReserved09(double) override { return Unimplemented(); }
    HRESULT ConReserved10(UINT_PTR) override { return Unimplemented(); }
    HRESULT ConReserved11(bool) override { return Unimplemented(); }
    HRESULT CreateElement(const char* tag, const wchar_t* text, IElement** out) override;
    HRESULT DeleteElement() override;
    HRESULT DetachElement() override;
    HRESULT EnumStyleRules(IStyleSourceVisitor* visitor, void* parameter) override;
    HRESULT Find(const char* selector, ICollection** out) override;
    HRESULT FindFirstElement(const char* selector, IElement** out) override;
    HRESULT GetAttribute(const char* name, const wchar_t** out) override;
    HRESULT GetAttributeCount(int* out) override;
    HRESULT GetChildrenCount(int* out) override;
    HRESULT GetElementByID(const char* id, IElement** out) override;
    HRESULT GetElementBytes(const char** out, BOOL outer) override;
    HRESULT GetElementHtml(IString** out, BOOL outer) override;
    HRESULT GetElementHwnd(HWND* out, BOOL root) override;
    HRESULT GetElementIndex(int* out) override;
    HRESULT GetElementInnerBytes(const char** out) override;
    HRESULT GetElementInnerText(IString** out) override;
    HRESULT GetElementLocation(RECT* out, UINT flags) override;
    HRESULT GetElementState(UINT* out) override;
    HRESULT GetElementText(wchar_t* buffer, int* count) override;
    HRESULT GetElementType(const char** out) override;
    HRESULT GetElementUID(UINT* out) override;
    HRESULT GetFocusElement(IElement** out) override;
    HRESULT GetNthAttribute(int index, const char** name, const wchar_t** value) override;
    HRESULT GetNthChild(int index, IElement** out) override;
    HRESULT GetParentElement(IElement** out) override;
    HRESULT GetScrollInfo(POINT* position, RECT* view, SIZE* content) override;
    HRESULT GetStyleAttribute(const char* name, const wchar_t** out) override;
    HRESULT GetWidgetByName(const wchar_t* name, int index, HWND* out) override;
    HRESULT GetWidgetItemElement(HWND window, IElement** out) override;
    HRESULT GetWidgetName(HWND window, const wchar_t** out) override;
    HRESULT HidePopup() override;
    HRESULT InsertElement(IElement* child, int index) override;
    HRESULT IsElementEnabled() override;
    HRESULT IsElementValid() override;
    HRESULT IsElementVisible() override;
    HRESULT IsSameElement(IObject* other) override;
    HRESULT NeedsMarshaling() override;
    HRESULT PostEvent(UINT command, IElement* heir, UINT reason) override;
    HRESULT PrependHtml(const char* html, UINT size) override;
    HRESULT ReplaceHtml(const char* html, UINT size) override;
    HRESULT RequestData(const wchar_t* url, UINT type, IElement* initiator) override;
    HRESULT ScrollToView(UINT flags) override;
    HRESULT SelectParent(const char* selector, UINT depth, IElement** out) override;
    HRESULT SendEvent(UINT command, IElement* heir, UINT reason, BOOL* handled) override;
    HRESULT SetAttributeCleared(const char* name) override;
    HRESULT SetAttributeInt(const char* name, int value) override;
    HRESULT SetAttributeUInt(const char* name, UINT value) override;
    HRESULT SetAttributeValue(const char* name, const wchar_t* value) override;
    HRESULT SetElementCapture() override;
    HRESULT SetElementInnerText(const wchar_t* text, int length) override;
    HRESULT SetElementInnerTextUtf8(const char* text, int size) override;
    HRESULT SetElementState(UINT set, UINT clear, BOOL update) override;
    HRESULT SetScrollPos(POINT position, BOOL smooth) override;
    HRESULT SetStyleAttribute(const char* name, const wchar_t* value) override;
    HRESULT SetTimer(UINT milliseconds) override;
    HRESULT SetTimerEx(UINT milliseconds, UINT_PTR id) override;
    HRESULT ShowPopup(IElement* anchor, UINT placement) override;
    HRESULT ShowPopupAt(const POINT* point, BOOL animate) override;
    HRESULT SortChildren(UINT first, UINT end, IElementComparator* comparator) override;
    HRESULT SwapElements(IElement* other) override;
    HRESULT UnuseElement() override;
    HRESULT UpdateElement(BOOL remeasure) override;
    HRESULT UpdateElementEx(UINT flags) override;
    HRESULT UseElement() override;
    HRESULT VisitElements(const char* tags, const char* name, const wchar_t* value, IElementVisitor* visitor,
                          void* parameter, UINT reserved) override;
    HRESULT FindElement(const POINT* point, IElement** out) override;

private:
    /// The element of another object; nothing when that is null or stands for no element.
    static std::optional<api::element_handle> ElementOf(IObject* object);
    /// The same for an argument that may be left out: null in place of nothing.
    static api::element_ref OptionalElementOf(IObject* object);

    template <class Action>
    HRESULT OnWindowThread(Action&& action, SourcePoint point = std::source_location::current()) {
        // The action may call the host, which may release the object or, through it, the element.
        const Ref<IElement> self(this);
        const auto holding_element = [&] {
            const api::element_ref held = element_;
            return action();
        };
        return RunWhereNeeded(NeedsMarshaling(), window_.Get(), holding_element, point);
    }

    /// Calls a flat function with the element and `arguments`, and maps its result.
    template <class Function, class... Arguments>
    HRESULT Forward(Function function, Arguments... arguments) {
        return OnWindowThread([&] { return EngineResultToHresult(function(element_, arguments...)); });
    }

    /// A method that hands out an object: the out pointer is checked on the caller's thread.
    template <class Interface, class Action>
    HRESULT Produce(Interface** out, const wchar_t* prefix, Action&& action) {
        const HRESULT result = CheckOutPointer(out, prefix);
        return FAILED(result) ? result : OnWindowThread(action);
    }

    /// Hands out an object for another element of the same window.
    HRESULT Wrap(api::element_handle element, IElement** out) { return CreateObject(out, element, window_.Get()); }

    HRESULT Unimplemented();
    HRESULT Ask(api::result (*question)(api::element_handle, bool*));
    HRESULT SetAttributeNumber(const char* name, std::int64_t value, SourcePoint point);
    HRESULT SetWindowTimer(UINT milliseconds, UINT_PTR timer_id);
};

using CTemporaryElement = CTemporary<CElementImpl>;

} // namespace pelorid
