#include "output.h"

#include "failure.h"

#include <png.h>

#include <cstdio>
#include <memory>

using namespace pelorid;

namespace {

std::string Narrow(const std::wstring& text, UINT code_page) {
    const int length = static_cast<int>(text.size());
    std::string bytes(WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

void PrintBox(IElement& element) {
    RECT box{};
    element.GetElementLocation(&box, location_area::content_box | location_origin::document);
    std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right - box.left, box.bottom - box.top);
}

} // namespace

void WriteScreenshot(IWindow& view, int width, int height, const std::wstring& path) {
    BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB}};
    void* pixels = nullptr;
    const std::unique_ptr<HBITMAP__, decltype(&DeleteObject)> bitmap(
        CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0), DeleteObject);
    const RECT area{0, 0, width, height};
    if (bitmap) {
        // The document may leave some of the window unpainted, as where a scroll bar would go; the window shows its
        // own colour there.
        const std::unique_ptr<HDC__, decltype(&DeleteDC)> canvas(CreateCompatibleDC(nullptr), DeleteDC);
        const HGDIOBJ previous = SelectObject(canvas.get(), bitmap.get());
        FillRect(canvas.get(), &area, GetSysColorBrush(COLOR_WINDOW));
        SelectObject(canvas.get(), previous);
    }
    if (!bitmap || view.RenderToBitmap(bitmap.get(), &area) != S_OK)
        throw Failure{L"cannot paint the document into a bitmap"};
    GdiFlush();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGR;
    // Rows are padded to four bytes, and the last one comes first.
    const int row_stride = -((width * 3 + 3) & ~3);
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(_wfopen(path.c_str(), L"wb"), std::fclose);
    if (!file || !png_image_write_to_stdio(&image, file.get(), 0, pixels, row_stride, nullptr) ||
        std::fflush(file.get()))
        throw Failure{L"cannot write " + path};
}

void PrintBoxes(IWindow& view, const std::wstring& selector) {
    const std::string narrow_selector = Narrow(selector, CP_ACP);
    Ref<IElement> root, element;
    if (FAILED(view.GetRootElement(root.Put())))
        throw Failure{L"the window has no document"};

    // A search covers the descendants only.
    if (SUCCEEDED(root->SelectParent(narrow_selector.c_str(), 1, element.Put())))
        PrintBox(*root);
    Ref<ICollection> matches;
    if (root->Find(narrow_selector.c_str(), matches.Put()) != S_OK)
        return;
    for (UINT index = 0; SUCCEEDED(matches->GetItem(index, IElement::iid, element.PutVoid())); ++index)
        PrintBox(*element);
}

void PrintError(const std::wstring& message) {
    std::fprintf(stderr, "viewer: %s\n", Narrow(message, CP_UTF8).c_str());
}
