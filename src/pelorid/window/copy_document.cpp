#include "pelorid/window/copy_document.h"

#include "api/element.h"
#include "pelorid/tracing.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace pelorid {
namespace {

struct GlobalFreer {
    void operator()(HGLOBAL block) const { GlobalFree(block); }
};

bool ReplaceOpenClipboard(std::string_view text) {
    std::unique_ptr<void, GlobalFreer> block(GlobalAlloc(GHND | GMEM_DDESHARE, text.size() + 1));
    void* const bytes = block ? GlobalLock(block.get()) : nullptr;
    if (!bytes)
        return false;
    std::memcpy(bytes, text.data(), text.size());
    GlobalUnlock(block.get());
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, block.get()))
        return false;
    block.release();
    return true;
}

} // namespace

LRESULT CopyMarkupToClipboard(HWND owner, api::element_handle root) {
    const char* markup = nullptr;
    bool copied = false;
    if (api::element_get_html(root, &markup, true) == api::ok && OpenClipboard(owner)) {
        copied = ReplaceOpenClipboard(markup);
        CloseClipboard();
    }
    if (!copied)
        TraceError();
    return copied ? static_cast<LRESULT>(std::strlen(markup)) : 0;
}

} // namespace pelorid
