#include "source.h"

#include <shlwapi.h>
#include <wininet.h>

#include <filesystem>
#include <iterator>
#include <memory>

namespace {

struct InternetCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

HRESULT Download(const std::wstring& url, pelorid::IResource& resource) {
    const Internet session(InternetOpenW(L"Pelorid viewer", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    const Internet request(InternetOpenUrlW(session.get(), url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0));
    DWORD status = 0, status_size = sizeof status;
    HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &status_size, nullptr);
    if (status != HTTP_STATUS_OK)
        return E_FAIL;

    char block[16384];
    DWORD size = 0;
    while (InternetReadFile(request.get(), block, sizeof block, &size) && SUCCEEDED(resource.AppendData(block, size))) {
        if (size == 0)
            return S_OK;
    }
    return E_FAIL;
}

} // namespace

std::wstring UrlOf(const std::wstring& path_or_url) {
    if (path_or_url.find(L"://") != std::wstring::npos)
        return path_or_url;
    // These are the characters that would mean something else in a URL.
    std::wstring url = L"file://";
    for (const wchar_t c : std::filesystem::absolute(path_or_url).generic_wstring())
        url += c == L'%' ? L"%25" : c == L'#' ? L"%23" : std::wstring(1, c);
    return url;
}

HRESULT Fetch(const std::wstring& url, pelorid::IResource& resource) {
    if (!UrlIsFileUrlW(url.c_str()))
        return Download(url, resource);
    wchar_t path[INTERNET_MAX_URL_LENGTH];
    DWORD capacity = std::size(path);
    const HRESULT result = PathCreateFromUrlW(url.c_str(), path, &capacity, 0);
    return FAILED(result) ? result : resource.LoadFile(path);
}
