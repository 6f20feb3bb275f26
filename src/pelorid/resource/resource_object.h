#pragma once

#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"

namespace pelorid {

/// A byte buffer of the shared runtime, with loaders.
class CResourceImpl final : public CObject<IResource, IByteBuffer, IByteSource, IByteSink>, public CRuntimeAllocated {
public:
    static HRESULT CreateObject(IResource** out);

    // IResource
    HRESULT AppendData(const void* bytes, UINT size) override;
    HRESULT AssignData(const void* bytes, UINT size) override;
    HRESULT LoadFile(const wchar_t* path) override;
    HRESULT LoadModule(const wchar_t* path, const wchar_t* name, const wchar_t* type) override;
    HRESULT LoadResource(HMODULE module, const wchar_t* name, const wchar_t* type) override;
    HRESULT ResolveUrl(const wchar_t* url, const wchar_t* type, IResourceLocator* locator) override;
    HRESULT SaveFile(const wchar_t* path, bool overwrite) override;
    HRESULT ViewData(const BYTE** bytes, UINT* size) override;

    // IByteBuffer, IByteSource and IByteSink
    void Clear() override { MakeRoom(0); }
    BYTE* MakeRoom(UINT size) override { return shared_runtime.tmBufferMakeRoom(buffer_.get(), size); }
    UINT GetSize() override { return shared_runtime.tmBufferSize(buffer_.get()); }
    BYTE* GetData() override { return shared_runtime.tmBufferData(buffer_.get()); }
    BOOL Append(const void* bytes, UINT size) override {
        return shared_runtime.tmBufferAppend(buffer_.get(), bytes, size);
    }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }

private:
    const RuntimePtr<runtime::ByteBuffer> buffer_{NotNull(shared_runtime.tmBufferCreate())};
};

} // namespace pelorid
