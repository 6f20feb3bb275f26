#include "document.h"

#include "source.h"

HRESULT Document::GetUrl(const wchar_t** out) {
    *out = url_.c_str();
    return S_OK;
}

HRESULT Document::LoadData(const wchar_t* url, pelorid::IResource* resource) {
    // The first request is for the document, which a client must supply. The engine can load the rest by itself.
    return std::exchange(fetched_, true) ? S_FALSE : Fetch(url, *resource);
}

HRESULT Document::OnDocumentParsed() {
    parsed_ = true;
    return S_OK;
}

HRESULT Document::OnDocumentComplete() {
    // The notice also comes when the style sheets have arrived, before the document is laid out.
    complete_ = parsed_;
    return S_OK;
}
