#include "pelorid/shared_runtime.h"
#include "pelorid/startup/isolation.h"

namespace pelorid {
namespace {

/// The path is absolute, so that the current folder and PATH have no say in which library is loaded.
HMODULE LoadRuntimeFrom(std::wstring folder) {
    if (folder.empty())
        return nullptr;
    if (folder.back() != L'\\')
        folder += L'\\';
    return LoadLibraryExW((folder + runtime::file_name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <class Function>
bool Bind(HMODULE library, WORD ordinal, Function& out) {
    out = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
    return out != nullptr;
}

bool BindAll(HMODULE library) {
    RuntimeFunctions functions;
    bool complete = true;
#define PELORID_BIND(ordinal, name) complete &= Bind(library, ordinal, functions.name);
    RUNTIME_EXPORTS(PELORID_BIND)
#undef PELORID_BIND
    if (complete)
        shared_runtime = functions;
    return complete;
}

} // namespace

bool BindSharedRuntime(HMODULE module) {
    const std::optional<Isolation> isolation = ReadIsolation(module);
    HMODULE library = isolation ? LoadRuntimeFrom(isolation->runtime_folder) : nullptr;
    const bool isolated = library != nullptr;
    if (!isolated)
        library = LoadRuntimeFrom(ModuleFolder(module));
    if (!library || !BindAll(library))
        return false;
    if (isolated)
        shared_runtime.tmSetIsolationKey(isolation->key.c_str());
    return true;
}

} // namespace pelorid
