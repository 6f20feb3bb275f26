#pragma once

#include <pelorid/pelorid.h>

#include <string>

/// The host's side of the one document that the viewer shows.
class Document final : public pelorid::Counted<pelorid::WindowClientDefaults> {
public:
    explicit Document(std::wstring url) : url_(std::move(url)) {}

    /// The document is parsed, and everything that it asked for has arrived.
    bool IsComplete() const { return complete_; }

    /// A client that wants events lists their sinks here too, such as `pelorid::IBehaviorEventSink`.
    HRESULT QueryInterface(const GUID& id, void** out) override {
        return pelorid::QueryAmong<pelorid::IWindowClient>(this, id, out);
    }

    HRESULT GetUrl(const wchar_t** out) override;
    HRESULT LoadData(const wchar_t* url, pelorid::IResource* resource) override;
    HRESULT OnDocumentParsed() override;
    HRESULT OnDocumentComplete() override;

private:
    const std::wstring url_;
    bool fetched_ = false;
    bool parsed_ = false;
    bool complete_ = false;
};
