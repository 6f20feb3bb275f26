#pragma once

// The objects of the shared runtime, tmL80U.dll, that hosts meet.

#include "pelorid/object.h"

namespace pelorid {

/// An immutable UTF-16 text.
struct IString : IObject {
    static constexpr GUID iid{0x7B0E6C52, 0x19D4, 0x4E37, {0xA1, 0xC8, 0x5F, 0x02, 0xD9, 0xB6, 0xE3, 0x41}};

    /// The zero-terminated text, valid while the object lives.
    virtual const wchar_t* GetText() = 0;
    /// The number of 16-bit units before the terminator.
    virtual UINT GetLength() = 0;
};

/// A list of objects. It holds a reference on each.
struct ICollection : IObject {
    static constexpr GUID iid{0x2D91F4A7, 0x63BE, 0x4C05, {0x8E, 0x7A, 0xC4, 0x1B, 0x0F, 0x58, 0xD2, 0xE9}};

    /// Adds `item` at the end; FALSE for null or when memory runs out.
    virtual BOOL Append(IObject* item) = 0;
    /// The number of items.
    virtual UINT GetCount() = 0;
    /// Asks the item at `index` for the interface `id`; `object_result::bad_argument` past the end.
    virtual HRESULT GetItem(UINT index, const GUID& id, void** out) = 0;
};

/// Keeps account of the modules whose objects are alive. Hosts may supply their own to `CreateInstanceEx`.
struct IModuleTracker : IObject {
    static constexpr GUID iid{0xC6A3085D, 0xF21B, 0x4A96, {0xB7, 0xD4, 0x38, 0xE5, 0x91, 0x7C, 0x0A, 0xF2}};

    /// Makes a tracked object through the "GetFactory" export of `module`.
    virtual HRESULT CreateObject(HMODULE module, const GUID& class_id, const GUID& id, void** out) = 0;
    virtual HRESULT Reserved4() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved5() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved6() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved7() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved8() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved9() = 0; ///< E_NOTIMPL.
    /// An object of `module` is about to keep this tracker. A negative answer refuses.
    virtual HRESULT LockModule(HMODULE module) = 0;
    /// That object is gone. This runs inside the module's own code, so it must not unload the module.
    virtual HRESULT UnlockModule(HMODULE module) = 0;
};

/// The storage of a resource object.
struct IByteBuffer : IObject {
    static constexpr GUID iid{0x31324564, 0x3B13, 0x4533, {0x89, 0x99, 0x33, 0x99, 0x06, 0x88, 0xF5, 0xA9}};

    /// Drops the contents.
    virtual void Clear() = 0;
    /// Makes the size `size`, keeping the bytes that fit, and answers the data pointer; null when memory runs out.
    virtual BYTE* MakeRoom(UINT size) = 0;
    /// The number of bytes.
    virtual UINT GetSize() = 0;
    /// The bytes, valid until the contents change.
    virtual BYTE* GetData() = 0;
    /// Adds bytes at the end; FALSE when they cannot be taken.
    virtual BOOL Append(const void* bytes, UINT size) = 0;
};

/// A second face of that storage, whose operations are reserved.
struct IByteSource : IObject {
    static constexpr GUID iid{0xBA592838, 0xA334, 0x47FD, {0xA8, 0x94, 0xB0, 0xF4, 0x69, 0x1B, 0xB3, 0x8C}};

    virtual HRESULT Reserved3() = 0; ///< E_NOTIMPL.
    virtual HRESULT Reserved4() = 0; ///< E_NOTIMPL.
};

/// That storage as something to write to.
struct IByteSink : IObject {
    static constexpr GUID iid{0xE53AF6AF, 0xD199, 0x4FB5, {0xBD, 0x18, 0x4D, 0x07, 0x2C, 0xD3, 0x56, 0x94}};

    virtual HRESULT Reserved3() = 0; ///< E_NOTIMPL.
    /// Adds bytes at the end; FALSE when they cannot be taken.
    virtual BOOL Append(const void* bytes, UINT size) = 0;
};

} // namespace pelorid
