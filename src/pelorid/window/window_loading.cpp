// The window object: documents and the resources that they ask for.

#include "pelorid/window/window_object.h"

#include "api/window.h"
#include "pelorid/resource/resource_object.h"

namespace pelorid {

HRESULT CPeloridWindowImpl::LoadHtml(IWindowClient* client) {
    // The temporary reference lasts until Load returns, so the client stays alive even if the
    // caller's own reference goes in the meantime.
    return OnWindowThread([&] { return client ? Load(*Ref(client)) : Fail(E_FAIL); }, known_point::load_html);
}

// Everything that can be refused comes first: the address, the consent of the current client and
// the bytes. Until ReplaceClient runs, a failure leaves the old client connected and its document
// showing.
HRESULT CPeloridWindowImpl::Load(IWindowClient& client) {
    const wchar_t* url = nullptr;
    if (const HRESULT result = client.GetUrl(&url); FAILED(result))
        return Fail(result);
    TraceInfo(url);

    if (const Ref<IWindowClient> current = Client()) {
        const wchar_t* asked_again = nullptr;
        if (const HRESULT result = client.GetUrl(&asked_again); FAILED(result))
            return Fail(result);
        // A refusal by the current client is not an error: the caller gets S_OK although nothing
        // new was loaded.
        if (current->QueryUnload(url) == S_FALSE) {
            TraceInfo(std::pair(url, asked_again));
            return S_OK;
        }
    }

    Ref<IResource> resource;
    if (const HRESULT result = CResourceImpl::CreateObject(resource.Put()); FAILED(result))
        return Fail(result);
    // Only S_OK says that the bytes are there: any other answer, a success code among them, loads nothing.
    if (const HRESULT result = client.LoadData(url, resource.Get()); result != S_OK)
        return Fail(FAILED(result) ? result : E_FAIL);
    const BYTE* bytes = nullptr;
    UINT size = 0;
    if (FAILED(resource->ViewData(&bytes, &size)))
        return Fail(E_UNEXPECTED);
    client.OnBeforeLoad(url);
    // The new client has to be in place before the engine parses, because the notifications raised
    // by the load find their client through Client().
    ReplaceClient(client);
    return api::window_load_html_with_base(window_, bytes, size, url) ? S_OK : Fail(E_FAIL);
}

/// Clients are called, and released, outside the lock: they may wait for threads that need it.
void CPeloridWindowImpl::ReplaceClient(IWindowClient& client) {
    calls_.Cancel();
    // This reference outlives the locked block below, so overwriting client_ there cannot release
    // the last one while the lock is held.
    const Ref<IWindowClient> previous = Client();
    if (previous) {
        TraceInfo();
        previous->SetRootElement(nullptr);
    }
    {
        const CLockGuard guard(client_lock_);
        client_ = &client;
    }
    events_.Connect(client);
}

// Client() returns a counted copy taken under the lock. Detach passes that count to the caller,
// who must release it.
HRESULT CPeloridWindowImpl::GetDocument(IWindowClient** out) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CPeloridWindowImpl::GetDocument(698) : ");
        FAILED(result))
        return result;
    *out = Client().Detach();
    return OkIf(*out != nullptr);
}

LRESULT CPeloridWindowImpl::OnLoadData(const api::load_data_notification& request) {
    constexpr LRESULT let_engine_go_on = 0;
    constexpr LRESULT bytes_refused = 1;

    const Ref<IWindowClient> client = Client();
    if (!client)
        return Fail(E_INVALIDARG);
    Ref<IResource> resource;
    if (const HRESULT result = CResourceImpl::CreateObject(resource.Put()); FAILED(result)) {
        TraceWarning(result);
        return result;
    }

    TraceInfo(request.url);
    const HRESULT answer = client->LoadData(request.url, resource.Get());
    if (answer == S_OK)
        return SUCCEEDED(DataReady(request.url, resource.Get())) ? let_engine_go_on : bytes_refused;
    // Neither answer is an error. A client that is still fetching can return E_PENDING and hand
    // over the bytes later through DataReady.
    if (answer == S_FALSE || answer == E_PENDING)
        return let_engine_go_on;
    TraceWarning(request.url);
    return ERROR_RESOURCE_DATA_NOT_FOUND;
}

HRESULT CPeloridWindowImpl::DataReady(const wchar_t* url, IResource* resource) {
    if (!resource)
        return Fail(E_INVALIDARG);
    const BYTE* bytes = nullptr;
    UINT size = 0;
    if (const HRESULT result = resource->ViewData(&bytes, &size); FAILED(result))
        return Fail(result);
    return Guarded([&] { return api::window_data_ready(window_, url, bytes, size) ? S_OK : Fail(E_FAIL); });
}

HRESULT CPeloridWindowImpl::AppendMasterCss(const char* css, UINT size) {
    // The engine call takes no window handle; the window only decides which thread makes the call.
    return OnWindowThread([&] { return api::append_master_css(css, size) ? S_OK : E_FAIL; });
}

} // namespace pelorid
