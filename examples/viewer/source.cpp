#include "source.h"

#include <shlwapi.h>
#include <wininet.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>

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

int HexValue(wchar_t c) {
    return c >= L'0' && c <= L'9'   ? c - L'0'
           : c >= L'a' && c <= L'f' ? c - L'a' + 10
           : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                    : -1;
}

/// The path that a file URL names, in either spelling of a drive ("file://C:/a", "file:///C:/a") or of a server
/// ("file://server/a", "file:////server/a"). The query and the fragment name no file; an escaped character stands for
/// itself.
std::wstring PathOf(std::wstring_view url) {
    std::wstring_view rest = url.substr(url.find(L':') + 1);
    rest = rest.substr(0, rest.find_first_of(L"?#"));
    std::wstring path;
    if (rest.substr(0, 2) == L"//") {
        rest.remove_prefix(2);
        if (rest.size() >= 3 && rest[0] == L'/' && rest[2] == L':')
            rest.remove_prefix(1);
        else if (!rest.empty() && rest[0] != L'/' && !(rest.size() >= 2 && rest[1] == L':'))
            path = L"//";
    }
    for (std::size_t at = 0; at < rest.size(); ++at) {
        const int high = at + 2 < rest.size() && rest[at] == L'%' ? HexValue(rest[at + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[at + 2]) : -1;
        const int code = low >= 0 ? high * 16 + low : 0;
        // Only a character of one byte is decoded: the others are written as themselves.
        if (code > 0 && code < 0x80) {
            path += static_cast<wchar_t>(code);
            at += 2;
        } else {
            path += rest[at];
        }
    }
    return path;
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
    return resource.LoadFile(PathOf(url).c_str());
}
