#pragma once

// The object model: counted interfaces, their result codes, and the factories that make them.
//
// Unless a method says otherwise, an interface handed out through an out pointer carries one reference for the caller,
// and the pointer must hold null on entry: a null out pointer gives E_INVALIDARG and one already set gives E_POINTER.
// Interfaces passed as arguments are borrowed for the call.

#include <windows.h>

#include <cstddef>

namespace pelorid {

/// Results of `GetFactory`, `QueryInterface` and the factories. Success is not S_OK: test it with SUCCEEDED.
namespace object_result {
inline constexpr HRESULT ok = 0x00010000;
inline constexpr HRESULT no_interface = static_cast<HRESULT>(0x80010200);
inline constexpr HRESULT out_of_memory = static_cast<HRESULT>(0x80010201);
inline constexpr HRESULT bad_argument = static_cast<HRESULT>(0x80010203); ///< Also: no such class.
inline constexpr HRESULT initialisation_failed = static_cast<HRESULT>(0x80010304);
} // namespace object_result

/// The classes that `GetFactory` knows.
namespace class_id {
inline constexpr GUID dialog{0x42D9DC92, 0x9776, 0x48F7, {0xA2, 0xDB, 0x75, 0x00, 0xE9, 0x87, 0xCE, 0x81}};
inline constexpr GUID window{0x1DACDC65, 0x8FA4, 0x4C4B, {0x9F, 0x92, 0x03, 0xE7, 0x75, 0x27, 0xD8, 0x11}};
inline constexpr GUID element{0x64FFE7AD, 0x4F39, 0x484D, {0xAF, 0xC3, 0x7A, 0xA3, 0x34, 0x5F, 0x77, 0x95}};
inline constexpr GUID edit_box{0x98610B54, 0x3E0D, 0x4C6A, {0x92, 0xA4, 0xE9, 0xB6, 0x4F, 0x4D, 0x1F, 0x7F}};
inline constexpr GUID resource{0xF402D526, 0x1923, 0x4EB8, {0x86, 0x2D, 0xB6, 0x10, 0xA4, 0xF8, 0x04, 0x64}};
inline constexpr GUID property_sheet{0xC4B5F6EE, 0x361F, 0x4E28, {0xAF, 0x3C, 0x1C, 0xF3, 0x1E, 0xE0, 0x41, 0x6F}};
inline constexpr GUID behavior_manager{0x0DD4FDCC, 0x785B, 0x4434, {0xB7, 0x7A, 0xE8, 0x35, 0xEA, 0x19, 0x28, 0x36}};
} // namespace class_id

/// The base of every counted interface.
struct IObject {
    /// The null identifier asks any object for its primary interface.
    static constexpr GUID iid{};

    /// Stores the interface `id` with a new reference, or null with `object_result::no_interface`.
    virtual HRESULT QueryInterface(const GUID& id, void** out) = 0;
    /// Adds a reference and answers the new count.
    virtual std::size_t AddRef() = 0;
    /// Gives a reference back and answers the new count; the object goes at 0.
    virtual std::size_t Release() = 0;
};

struct IModuleTracker;

/// Makes objects of one class. It is independent of the objects that it made.
struct IClassFactory : IObject {
    static constexpr GUID iid{0xAE9A53F3, 0xAF14, 0x4C9D, {0xA2, 0x6E, 0x77, 0xB5, 0xD2, 0x87, 0xA9, 0xCF}};
    /// A second identifier to which factories answer.
    static constexpr GUID generic_iid{1, 0, 0, {}};

    /// Makes an object and stores its interface `id`; on failure stores null.
    virtual HRESULT CreateInstance(const GUID& id, void** out) = 0;
    /// The same; the object keeps the module locked in `tracker` (which may be null) while it lives.
    virtual HRESULT CreateInstanceEx(const GUID& id, void** out, IModuleTracker* tracker) = 0;
};

/// The export "GetFactory": a new factory for one of `class_id`. On failure `out` is left as it was.
using GetFactoryFunction = HRESULT (*)(const GUID& class_id, IClassFactory** out);
/// The export "GetObjectCount": the number of live objects and factories. The module may be unloaded at 0.
using GetObjectCountFunction = LONG (*)();

} // namespace pelorid
