#include "pelorid/resource/url_resolver.h"

#include "pelorid/shared_runtime.h"
#include "pelorid/tracing.h"
#include "tool/chars.h"

#include <shlwapi.h>

#include <algorithm>
#include <optional>

namespace pelorid {
namespace {

constexpr std::wstring_view scheme_end = L"://";
constexpr std::wstring_view name_prefix = L"res:";

std::wstring_view WithoutTrailingSlashes(std::wstring_view text) {
    return text.substr(0, text.find_last_not_of(L'/') + 1);
}

/// Cuts what follows the last slash, and that slash, off `path`.
std::optional<std::wstring> TakeLastSegment(std::wstring_view& path) {
    const std::size_t slash = path.rfind(L'/');
    if (slash == path.npos)
        return std::nullopt;
    std::wstring segment(path.substr(slash + 1));
    path = path.substr(0, slash);
    return segment;
}

/// The file that what follows "file://" names: without the query and the fragment, which a Windows path cannot hold
/// or does not mean, and with "//" before a server's name.
std::wstring FileOfUrl(std::wstring_view rest) {
    rest = rest.substr(0, rest.find_first_of(L"?#"));
    const bool names_server = !rest.empty() && rest.front() != L'/' && rest.front() != L'\\' &&
                              !(rest.size() >= 2 && tool::is_alpha(rest[0]) && rest[1] == L':');
    return names_server ? L"//" + std::wstring(rest) : std::wstring(rest);
}

bool NamesDocument(const std::wstring& path) {
    const tool::wrange extension = PathFindExtensionW(path.c_str());
    return tool::equals_ignore_case(extension, ".html") || tool::equals_ignore_case(extension, ".htm");
}

} // namespace

HRESULT CUrlResolver::Load(const wchar_t* url) {
    if (IS_INTRESOURCE(url))
        return LoadId(url);

    const std::wstring_view text = url;
    const std::size_t scheme_length = text.find(scheme_end);
    if (scheme_length == text.npos) {
        const wchar_t* const name = url + (text.starts_with(name_prefix) ? name_prefix.size() : 0);
        return locator_ ? LoadFound(name, name) : E_FAIL;
    }

    const std::wstring_view scheme = text.substr(0, scheme_length);
    const wchar_t* const rest = url + scheme_length + scheme_end.size();
    if (tool::equals_ignore_case(scheme, "res"))
        return locator_ ? LoadResUrl(rest) : S_FALSE;
    if (tool::equals_ignore_case(scheme, "mui"))
        return LoadFromRoot(rest, true);
    if (tool::equals_ignore_case(scheme, "pelres"))
        return LoadFromRoot(rest, false);
    if (tool::equals_ignore_case(scheme, "file"))
        return target_.LoadFile(FileOfUrl(rest).c_str());
    return locator_ && !scheme.empty() ? LoadFound(url, rest) : S_FALSE;
}

HRESULT CUrlResolver::LoadId(const wchar_t* id) {
    if (!locator_)
        return E_FAIL;
    HMODULE module = nullptr;
    const HRESULT result = locator_->FindModule(id, type_, &module);
    return result != S_OK ? result : target_.LoadResource(module, id, type_);
}

/// Loads `name` from the module that the locator finds for `key`; the locator's failures only mean "not found".
HRESULT CUrlResolver::LoadFound(const wchar_t* key, const wchar_t* name) {
    HMODULE module = nullptr;
    if (locator_->FindModule(key, type_, &module) != S_OK || !module)
        return S_FALSE;
    return target_.LoadResource(module, name, type_);
}

/// Like `LoadFound`, but passes the locator's failures on.
HRESULT CUrlResolver::LoadLocated(const std::wstring& name) {
    HMODULE module = nullptr;
    if (const HRESULT result = locator_->FindModule(name.c_str(), type_, &module); result != S_OK)
        return result;
    return module ? target_.LoadResource(module, name.c_str(), type_) : S_FALSE;
}

HRESULT CUrlResolver::LoadResUrl(std::wstring_view rest) {
    rest = WithoutTrailingSlashes(rest);
    const std::optional<std::wstring> name = TakeLastSegment(rest);
    if (!name)
        return LoadLocated(std::wstring(rest));

    std::wstring module(WithoutTrailingSlashes(rest));
    if (!PathIsFileSpecW(module.c_str()))
        return target_.LoadModule(module.c_str(), name->c_str(), type_);

    std::ranges::replace(module, L'/', L'\\');
    // A relative URL that was joined to its document's "res://page.html".
    if (NamesDocument(module))
        return LoadLocated(*name);

    runtime::PathBuffer folder, path;
    if (!shared_runtime.tmPathBaseFolder(folder)) {
        TraceError();
        *folder = 0;
    }
    if (!shared_runtime.tmPathCompose(folder, module.c_str(), path))
        return S_FALSE;
    return target_.LoadModule(path, name->c_str(), type_);
}

HRESULT CUrlResolver::LoadFromRoot(std::wstring_view rest, bool localised) {
    const std::optional<std::wstring> name = TakeLastSegment(rest);
    const std::optional<std::wstring> module = TakeLastSegment(rest);
    runtime::PathBuffer location, path;
    if (!module || !shared_runtime.tmPathResolveRoot(std::wstring(rest).c_str(), location))
        return S_FALSE;
    if (!localised)
        return target_.LoadModule(location, name->c_str(), type_);

    if (!shared_runtime.tmPathFindLanguageFile(location, module->c_str(), path)) {
        TraceWarning(module->c_str());
        if (!shared_runtime.tmPathCompose(location, module->c_str(), path))
            return S_FALSE;
    }
    return target_.LoadModule(path, name->c_str(), type_);
}

} // namespace pelorid
