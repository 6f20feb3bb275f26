#include "pelorid/resource/resource_object.h"

#include "pelorid/failures.h"
#include "pelorid/resource/file.h"
#include "pelorid/resource/url_resolver.h"

#include <cstring>

namespace pelorid {
namespace {

struct ModuleFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

TraceArguments NameOrId(const wchar_t* name) {
    return IS_INTRESOURCE(name) ? TraceArguments(static_cast<LONG>(reinterpret_cast<UINT_PTR>(name))) : name;
}

} // namespace

HRESULT CResourceImpl::CreateObject(IResource** out) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CResourceImpl::CreateObject(44) : "); FAILED(result))
        return result;
    return Guarded([&] { return HandOut(new CResourceImpl, out); }, known_point::resource_creation);
}

HRESULT CResourceImpl::AppendData(const void* bytes, UINT size) {
    return Append(bytes, size) ? S_OK : Fail(E_FAIL);
}

HRESULT CResourceImpl::AssignData(const void* bytes, UINT size) {
    // A source inside the buffer fits into it, so making room does not move it.
    BYTE* const room = bytes || size == 0 ? MakeRoom(size) : nullptr;
    if (!room) {
        Clear();
        return Fail(bytes ? E_OUTOFMEMORY : E_FAIL);
    }
    if (size != 0)
        std::memmove(room, bytes, size);
    return S_OK;
}

HRESULT CResourceImpl::LoadFile(const wchar_t* path) {
    bool replacing = false;
    const HRESULT result = ReadWholeFile(WithoutSlashBeforeDrive(path), [&](UINT size) {
        replacing = true;
        Clear();
        return MakeRoom(size);
    });
    if (FAILED(result) && replacing)
        Clear();
    return result;
}

HRESULT CResourceImpl::LoadModule(const wchar_t* path, const wchar_t* name, const wchar_t* type) {
    const std::unique_ptr<HINSTANCE__, ModuleFreer> module(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) {
        TraceError(path);
        return FailWithLastError();
    }
    return LoadResource(module.get(), name, type);
}

HRESULT CResourceImpl::LoadResource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC found = FindResourceW(module, name, type);
    if (!found) {
        TraceWarning(NameOrId(name));
        return S_FALSE;
    }
    const HGLOBAL loaded = ::LoadResource(module, found);
    if (!loaded)
        return FailWithLastError();
    const void* const bytes = LockResource(loaded);
    return bytes ? AssignData(bytes, SizeofResource(module, found)) : Fail(E_FAIL);
}

HRESULT CResourceImpl::ResolveUrl(const wchar_t* url, const wchar_t* type, IResourceLocator* locator) {
    const HRESULT result = Guarded([&] { return CUrlResolver(*this, type, locator).Load(url); });
    if (result != S_OK)
        Trace(FAILED(result) ? TraceLevel::error : TraceLevel::warning, NameOrId(url), std::source_location::current());
    return result;
}

HRESULT CResourceImpl::SaveFile(const wchar_t* path, bool overwrite) {
    return WriteWholeFile(path, overwrite, GetData(), GetSize());
}

HRESULT CResourceImpl::ViewData(const BYTE** bytes, UINT* size) {
    if (!bytes || !size)
        return Fail(E_INVALIDARG);
    *bytes = GetData();
    *size = GetSize();
    return S_OK;
}

} // namespace pelorid
