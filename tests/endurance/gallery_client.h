#pragma once

#include "host/host.h"

namespace test {

/// The gallery's pages, in the order of their names.
std::vector<std::string> gallery_pages();

/// The URL under which a page of the gallery is shown.
std::wstring gallery_url(const std::string& page);

/// The files of the gallery, read from the checkout once and kept, so that later rounds don't count the disk's caches.
class gallery_files {
public:
    /// Fills `resource` with the file at `url`; S_FALSE for what is not in the gallery.
    HRESULT load(const wchar_t* url, IResource* resource);

private:
    std::map<std::wstring, std::string> files_;
};

/// A window client that shows a page of the gallery, and serves the files beside it from the checkout.
class gallery_client : public Counted<WindowClientDefaults> {
public:
    explicit gallery_client(const std::string& page);

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override;
    HRESULT LoadData(const wchar_t* url, IResource* resource) override { return files_.load(url, resource); }

private:
    std::wstring url_;
    gallery_files files_;
};

/// A few clicks over the window and a few keys to whatever has the focus.
void use_a_little(const host_window& window);

} // namespace test
