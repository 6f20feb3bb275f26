#pragma once

#include "host/host.h"

namespace test {

/// The gallery's pages, in the order of their names.
std::vector<std::string> gallery_pages();

/// A window client that shows a page of the gallery, and serves the files beside it from the checkout.
class gallery_client : public Counted<WindowClientDefaults> {
public:
    explicit gallery_client(const std::string& page);

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override;
    HRESULT LoadData(const wchar_t* url, IResource* resource) override;

private:
    std::wstring url_;
    std::map<std::wstring, std::string> files_;
};

/// A few clicks over the window and a few keys to whatever has the focus.
void use_a_little(const host_window& window);

} // namespace test
