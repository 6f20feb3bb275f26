/*
 * Supplies the gallery's pages, the files they ask for and some input to work them with. Page
 * names come from a folder of the checkout, and each becomes a URL under one fixed base. A load
 * strips that base again, reads the named file from the folder and keeps its bytes for later
 * requests; a URL outside the base is declined.
 */
#include "endurance/gallery_client.h"

#include "runner/paths.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {
namespace {

constexpr std::wstring_view gallery_base = L"file://C:/gallery/";

std::filesystem::path gallery_folder() {
    return source_folder() / "examples" / "gallery";
}

} // namespace

std::vector<std::string> gallery_pages() {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(gallery_folder()))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path().filename().string());
    // A directory iterator yields its entries in no specified order, so the sort is what fixes the
    // order of the pages.
    std::ranges::sort(pages);
    return pages;
}

std::wstring gallery_url(const std::string& page) {
    return std::wstring(gallery_base) + std::filesystem::path(page).wstring();
}

gallery_client::gallery_client(const std::string& page) : url_(gallery_url(page)) {}

HRESULT gallery_client::GetUrl(const wchar_t** out) {
    *out = url_.c_str();
    return S_OK;
}

HRESULT gallery_files::load(const wchar_t* url, IResource* resource) {
    const std::wstring_view address(url);
    if (!address.starts_with(gallery_base))
        return S_FALSE;
    const std::wstring name(address.substr(gallery_base.size()));
    // Only a successful read is kept: a name that does not open is tried on the disk again at the
    // next request.
    auto file = files_.find(name);
    if (file == files_.end()) {
        const std::ifstream stream(gallery_folder() / name, std::ios::binary);
        if (!stream)
            return S_FALSE;
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        file = files_.emplace(name, bytes.str()).first;
    }
    return resource->AssignData(file->second.data(), UINT(file->second.size()));
}

void use_a_little(const host_window& window) {
    for (const POINT at : {POINT{40, 30}, POINT{150, 60}, POINT{250, 120}, POINT{60, 170}})
        window.click(at.x, at.y);
    for (const WPARAM key : {WPARAM(VK_TAB), WPARAM('A'), WPARAM(VK_DOWN), WPARAM(VK_RIGHT), WPARAM(VK_BACK)}) {
        SendMessageW(window.handle, WM_KEYDOWN, key, 1);
        // A key message that is sent, not posted, skips the message loop and its TranslateMessage,
        // so the character has to be sent by hand.
        if (key == 'A')
            SendMessageW(window.handle, WM_CHAR, 'a', 1);
        SendMessageW(window.handle, WM_KEYUP, key, 0xC0000001);
    }
    SendMessageW(window.handle, WM_KEYDOWN, VK_ESCAPE, 1);
    window->UpdateWindow();
}

} // namespace test
