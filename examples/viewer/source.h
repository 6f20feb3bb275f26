#pragma once

#include <pelorid/pelorid.h>

#include <string>

/// The URL of a document that the user named by a path or a URL.
std::wstring UrlOf(const std::wstring& path_or_url);

/// Fills `resource` from a "file:", "http:" or "https:" URL.
HRESULT Fetch(const std::wstring& url, pelorid::IResource& resource);
