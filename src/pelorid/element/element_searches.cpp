// The element object: the methods that find other elements or call back into the host.

#include "pelorid/element/element_object.h"

#include "pelorid/element/widgets.h"
#include "tool/string.h"

#include <unordered_map>

namespace pelorid {
namespace {

/// An `api::element_callback` that stores the first element in the handle that its parameter points to.
bool KeepFirst(api::element_handle element, void* found) {
    *static_cast<api::element_handle*>(found) = element;
    return true;
}

/// Traces a search that found nothing, and answers `result`.
HRESULT NotFound(HRESULT result, const TraceArguments& sought, SourcePoint point = std::source_location::current()) {
    TraceWarning(sought, point);
    return result;
}

class CStyleSourceInfo final : public IStyleSourceInfo {
public:
    explicit CStyleSourceInfo(const api::style_rule_record& record) : record_(record) {}

    int GetSourceKind() override { return static_cast<int>(record_.kind); }
    const char* GetSelectorText() override { return record_.source; }
    int GetRuleNumber() override { return record_.line; }
    const wchar_t* GetStyleText() override { return record_.text; }

private:
    const api::style_rule_record& record_;
};

struct StyleVisit {
    static void Report(const api::style_rule_record* record, void* visit) {
        const auto& [visitor, parameter] = *static_cast<StyleVisit*>(visit);
        CStyleSourceInfo source(*record);
        visitor->Visit(&source, parameter);
    }

    IStyleSourceVisitor* visitor;
    void* parameter;
};

/// Lets a host's comparator order elements; each element gets one object for the whole sort.
class CHostOrder {
public:
    CHostOrder(IElementComparator& comparator, IWindow* window) : comparator_(comparator), window_(window) {}

    static int Compare(api::element_handle a, api::element_handle b, void* host_order) {
        auto& self = *static_cast<CHostOrder*>(host_order);
        IElement* const first = self.ObjectFor(a);
        IElement* const second = self.ObjectFor(b);
        int order = 0;
        if (first && second)
            self.comparator_.Compare(first, second, &order);
        return order;
    }

private:
    IElement* ObjectFor(api::element_handle element) {
        Ref<IElement>& object = objects_[element];
        if (!object)
            CElementImpl::CreateObject(object.Put(), element, window_);
        return object.Get();
    }

    IElementComparator& comparator_;
    IWindow* const window_;
    std::unordered_map<api::element_handle, Ref<IElement>> objects_;
};

} // namespace

HRESULT CElementImpl::Find(const char* selector, ICollection** out) {
    return OnWindowThread([&] {
        if (const HRESULT result = CheckOutPointer(out, L"pelorid::CElementImpl::Find(1713) : "); FAILED(result))
            return result;
        Ref<ICollection> matches;
        *matches.Put() = NotNull(shared_runtime.tmMakeCollection());
        auto collect = [&](api::element_handle match) {
            Ref<IElement> object;
            const bool added = SUCCEEDED(Wrap(match, object.Put())) && matches->Append(object.Get());
            if (!added)
                TraceError();
            return !added;
        };
        api::element_select(element_, selector, CallVisitor<decltype(collect)>, &collect);
        TraceInfo(selector);
        TraceInfo(static_cast<LONG>(matches->GetCount()));
        return matches->GetCount() != 0 ? HandOut(matches, out) : S_FALSE;
    });
}

HRESULT CElementImpl::FindFirstElement(const char* selector, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::FindFirstElement(1321) : ", [&] {
        api::element_handle found = nullptr;
        api::element_select(element_, selector, KeepFirst, &found);
        return found ? Wrap(found, out) : NotFound(S_FALSE, selector);
    });
}

HRESULT CElementImpl::GetElementByID(const char* id, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::GetElementByID(1347) : ", [&] {
        if (!id)
            return Fail(E_INVALIDARG);
        api::element_handle found = nullptr;
        const tool::ustring pattern = tool::ustring::from_ansi(id);
        api::element_select_by_attribute(element_, nullptr, "id", pattern.c_str(), KeepFirst, &found);
        return found ? Wrap(found, out) : NotFound(E_FAIL, id);
    });
}

HRESULT CElementImpl::SelectParent(const char* selector, UINT depth, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::SelectParent(1373) : ", [&] {
        api::element_handle found = nullptr;
        api::element_select_parent(element_, selector, depth, &found);
        return found ? Wrap(found, out) : NotFound(E_FAIL, selector);
    });
}

HRESULT CElementImpl::GetFocusElement(IElement** out) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CElementImpl::GetFocusElement(1030) : "); FAILED(result))
        return result;
    return window_ ? window_->GetFocusElement(out) : Fail(E_UNEXPECTED);
}

HRESULT CElementImpl::FindElement(const POINT* point, IElement** out) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CElementImpl::FindElement(1856) : "); FAILED(result))
        return result;
    return window_ ? window_->FindElement(point, out) : S_FALSE;
}

HRESULT CElementImpl::GetWidgetByName(const wchar_t* name, int index, HWND* out) {
    return OnWindowThread([&] {
        if (!out)
            return Fail(E_INVALIDARG);
        *out = FindWidgetWindow(element_, name, index);
        return S_OK;
    });
}

HRESULT CElementImpl::GetWidgetItemElement(HWND window, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::GetWidgetItemElement(892) : ", [&] {
        const api::element_handle widget = FindWidget(element_, window);
        return widget ? Wrap(widget, out) : NotFound(E_FAIL, {});
    });
}

HRESULT CElementImpl::GetWidgetName(HWND window, const wchar_t** out) {
    return OnWindowThread([&] {
        if (!out)
            return Fail(E_INVALIDARG);
        const api::element_handle widget = FindWidget(element_, window);
        if (widget)
            *out = AttributeOf(widget, "name");
        return OkIf(widget != nullptr);
    });
}

HRESULT CElementImpl::VisitElements(const char* tags, const char* name, const wchar_t* value, IElementVisitor* visitor,
                                    void* parameter, UINT) {
    if (!visitor)
        return Fail(E_INVALIDARG);
    auto visit = [&](api::element_handle element) {
        Ref<IElement> object;
        return FAILED(Wrap(element, object.Put())) || visitor->Visit(object.Get(), parameter);
    };
    return Forward(api::element_select_by_attribute, tags, name, value, CallVisitor<decltype(visit)>, &visit);
}

HRESULT CElementImpl::SortChildren(UINT first, UINT end, IElementComparator* comparator) {
    if (!comparator)
        return E_INVALIDARG;
    return OnWindowThread([&] {
        CHostOrder order(*comparator, window_.Get());
        return EngineResultToHresult(api::element_sort_children(element_, first, end, CHostOrder::Compare, &order));
    });
}

HRESULT CElementImpl::EnumStyleRules(IStyleSourceVisitor* visitor, void* parameter) {
    if (!visitor)
        return Fail(E_INVALIDARG);
    StyleVisit visit{visitor, parameter};
    return Forward(api::element_enum_style_rules, StyleVisit::Report, &visit);
}

} // namespace pelorid
