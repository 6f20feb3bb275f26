#pragma once

#include "pelorid/resource.h"

#include <string>
#include <string_view>

namespace pelorid {

/// Turns the URL forms of `IResource::ResolveUrl` into one load of a resource object.
class CUrlResolver {
public:
    /// `locator` may be null.
    CUrlResolver(IResource& target, const wchar_t* type, IResourceLocator* locator)
        : target_(target), type_(type), locator_(locator) {}

    /// `url` is a text or an integer id.
    HRESULT Load(const wchar_t* url);

private:
    HRESULT LoadId(const wchar_t* id);
    HRESULT LoadFound(const wchar_t* key, const wchar_t* name);
    HRESULT LoadLocated(const std::wstring& name);
    HRESULT LoadResUrl(std::wstring_view rest);
    HRESULT LoadFromRoot(std::wstring_view rest, bool localised);

    IResource& target_;
    const wchar_t* const type_;
    IResourceLocator* const locator_;
};

} // namespace pelorid
