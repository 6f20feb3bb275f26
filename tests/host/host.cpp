/*
 * Gives the tests their footing: it loads pelorid.dll, shows a document in a real window, plays
 * mouse input into it and reads back pixels, boxes and text. A library has to outlive the windows
 * and objects made from it, as its end unloads their code. Lookups by selector go through find_in,
 * which throws on no match, and pixel reads go through a canvas, whose memory GDI and the test
 * share.
 */
#include "host/host.h"

#include <png.h>

namespace test {

std::filesystem::path binary_folder() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path();
}

library::library(const std::filesystem::path& folder) : module_(LoadLibraryW((folder / "pelorid.dll").c_str())) {
    // Throwing here keeps the destructor from running, so a failed load is not freed.
    if (!module_)
        throw std::runtime_error("cannot load pelorid.dll");
}

library::~library() {
    // Asked before FreeLibrary, since the counting function lives in the module.
    EXPECT_EQ(object_count(), 0);
    FreeLibrary(module_);
}

host_window::host_window(const library& module, IWindowClient* document)
    : frame(
          CreateWindow(L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr)),
      object(module.make<IWindow>(class_id::window)) {
    const RECT bounds{0, 0, 300, 200};
    EXPECT_EQ(object->CreateWindow(frame, &bounds), S_OK);
    object->GetHwnd(&handle);
    EXPECT_EQ(object->LoadHtml(document), S_OK);
}

Ref<IElement> host_window::find(const char* selector) const {
    return find_in(*object, selector);
}

void host_window::click(int x, int y) const {
    // SendMessageW returns once the window has handled the message, so the three steps are over,
    // in order, before the update.
    SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    object->UpdateWindow();
}

std::uint32_t host_window::pixel(int x, int y) const {
    const canvas picture(300, 200);
    EXPECT_EQ(object->RenderToBitmap(picture.bitmap, nullptr), S_OK);
    return picture.pixel(x, y);
}

canvas::canvas(int width, int height, WORD bits_per_pixel) : width_(width), height_(height) {
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, height, 1, bits_per_pixel, BI_RGB}};
    bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits_, nullptr, 0);
}

canvas::~canvas() {
    // The device context goes first: GDI does not delete a bitmap that is still selected into one.
    DeleteDC(dc_);
    DeleteObject(bitmap);
}

HDC canvas::dc() {
    if (!dc_)
        SelectObject(dc_ = CreateCompatibleDC(nullptr), bitmap);
    return dc_;
}

std::uint32_t canvas::pixel(int x, int y) const {
    GdiFlush();
    // A positive height stores rows bottom up, so y is turned over: in a 20 by 20 canvas, (12, 12)
    // is at 7 * 20 + 12 = 152.
    return static_cast<const std::uint32_t*>(bits_)[(height_ - 1 - y) * width_ + x];
}

Ref<IElement> find_in(IWindow& window, const char* selector) {
    Ref<IElement> root, found;
    // Success codes other than S_OK count as no match too.
    if (FAILED(window.GetRootElement(root.Put())) || root->FindFirstElement(selector, found.Put()) != S_OK)
        throw std::runtime_error(std::string("nothing matches ") + selector);
    return found;
}

std::array<LONG, 4> box_of(IElement& element) {
    RECT box{};
    EXPECT_EQ(element.GetElementLocation(&box, 0x24), S_OK);
    return {box.left, box.top, box.right, box.bottom};
}

std::wstring text_of(IElement& element) {
    Ref<IString> text;
    // The characters are copied into the result before `text` lets go of its string.
    return SUCCEEDED(element.GetElementInnerText(text.Put())) ? text->GetText() : L"(failed)";
}

std::string plain_png(std::uint32_t color, bool with_alpha) {
    const int channels = with_alpha ? 4 : 3;
    // The filler stays in each fourth byte as full alpha.
    std::vector<std::uint8_t> pixels(8 * 8 * channels, 0xFF);
    for (std::size_t at = 0; at < pixels.size(); at += channels) {
        pixels[at] = static_cast<std::uint8_t>(color);
        pixels[at + 1] = static_cast<std::uint8_t>(color >> 8);
        pixels[at + 2] = static_cast<std::uint8_t>(color >> 16);
    }
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = 8,
                    .height = 8,
                    .format = png_uint_32(with_alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR)};
    std::string file(1024, '\0');
    // Capacity going in, length of the file coming out.
    png_alloc_size_t size = file.size();
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    return file.substr(0, size);
}

} // namespace test
