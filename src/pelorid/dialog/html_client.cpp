#include "pelorid/dialog/html_client.h"

#include "pelorid/failures.h"
#include "platform/module.h"

#include "pelorid/codes.h"

namespace pelorid {

HRESULT CHtmlClient::GetRootElement(IElement** out) {
    if (!out || *out)
        return E_INVALIDARG;
    const CLockGuard guard(lock_);
    *out = Ref(root_).Detach();
    return *out ? S_OK : E_FAIL;
}

HRESULT CHtmlClient::SetRootElement(IElement* root) {
    Ref<IElement> other(root);
    const CLockGuard guard(lock_);
    std::swap(root_, other);
    return S_OK;
}

HRESULT CHtmlClient::LoadData(const wchar_t* url, IResource* resource) {
    return resource ? resource->ResolveUrl(url, RT_HTML, this) : E_INVALIDARG;
}

HRESULT CHtmlClient::OnBehaviorEvent(IElement* element, IElement* heir, const wchar_t* id, IBehaviorEventInfo* info) {
    return !info || info->IsSinking() ? S_FALSE : DispatchEvent(element, heir, id, info->GetCommand(), info);
}

HRESULT CHtmlClient::FindModule(const wchar_t* name, const wchar_t* type, HMODULE* out) {
    if (!out)
        return E_INVALIDARG;
    // Icons and cursors are known by the names of their groups; strings have no resource of their own.
    const wchar_t* const stored_type = type == RT_ICON ? RT_GROUP_ICON : type == RT_CURSOR ? RT_GROUP_CURSOR : type;
    const HMODULE module = api::module_handle();
    *out = type != RT_STRING && FindResourceExW(module, stored_type, name, LANG_NEUTRAL) ? module : nullptr;
    return OkIf(*out != nullptr);
}

HRESULT CHtmlClient::EnableElement(const char* id, bool enable) {
    Ref<IElement> root, element;
    UINT state = 0;
    HRESULT result = GetRootElement(root.Put());
    if (SUCCEEDED(result))
        result = root->GetElementByID(id, element.Put());
    if (SUCCEEDED(result))
        result = element->GetElementState(&state);
    constexpr UINT disabled = element_state::disabled;
    if (FAILED(result) || enable == !(state & disabled))
        return result;
    return element->SetElementState(enable ? 0 : disabled, enable ? disabled : 0, TRUE);
}

HRESULT CDialogClient::SetWindowControl(IWindowControl* control) {
    Ref<IWindowControl> other(control);
    const CLockGuard guard(control_lock_);
    std::swap(control_, other);
    return S_OK;
}

Ref<IWindowControl> CDialogClient::WindowControl() {
    const CLockGuard guard(control_lock_);
    return control_;
}

} // namespace pelorid
