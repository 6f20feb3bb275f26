#pragma once

#include "pelorid/object.h"

namespace pelorid {

/// Tells which module holds a resource. Implemented by hosts; not counted.
struct IResourceLocator {
    /// Stores the module that has the resource `name` of `type` (texts or integer ids) and answers S_OK.
    virtual HRESULT FindModule(const wchar_t* name, const wchar_t* type, HMODULE* out) = 0;
};

/// A byte buffer with loaders. Every load replaces the contents. One thread at a time may use it.
struct IResource : IObject {
    static constexpr GUID iid{0xE295918D, 0x499F, 0x4351, {0xA7, 0x43, 0x05, 0x7E, 0x6E, 0xD4, 0xBD, 0x72}};

    /// Adds a copy of the bytes at the end.
    virtual HRESULT AppendData(const void* bytes, UINT size) = 0;
    /// Replaces the contents by a copy of the bytes.
    virtual HRESULT AssignData(const void* bytes, UINT size) = 0;
    /// Reads a file of less than 4 GiB.
    virtual HRESULT LoadFile(const wchar_t* path) = 0;
    /// Opens a module file as data and reads one of its resources; S_FALSE when it has no such resource.
    virtual HRESULT LoadModule(const wchar_t* path, const wchar_t* name, const wchar_t* type) = 0;
    /// Reads a resource of a loaded module; S_FALSE, with the contents kept, when it has no such resource.
    virtual HRESULT LoadResource(HMODULE module, const wchar_t* name, const wchar_t* type) = 0;
    /// Loads what `url` names; S_FALSE when it names nothing. The forms:
    /// - an integer id, `name`, `res:name`, `res://name`, `res://page.html/name`: from the module that `locator` finds;
    /// - `res://module.dll/name`: from a module in the program's folder, or at a path written with backslashes;
    /// - `mui://root/module.dll/name`: from the user's language's copy of a module in the folder `root`;
    /// - `pelres://root/any/name`: from the module `root`; both roots are relative to the program's folder;
    /// - `file://path`: a file;
    /// - `scheme://name`: from the module that `locator` finds for the whole URL.
    virtual HRESULT ResolveUrl(const wchar_t* url, const wchar_t* type, IResourceLocator* locator) = 0;
    /// Writes the contents to a file, which must not exist unless `overwrite` is set.
    virtual HRESULT SaveFile(const wchar_t* path, bool overwrite) = 0;
    /// The contents, borrowed until they change.
    virtual HRESULT ViewData(const BYTE** bytes, UINT* size) = 0;
};

} // namespace pelorid
