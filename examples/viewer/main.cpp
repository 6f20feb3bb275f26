// A small host: it loads pelorid.dll, makes a window object and gives it a document.

#include "document.h"
#include "failure.h"
#include "frame.h"
#include "options.h"
#include "output.h"
#include "source.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

using namespace pelorid;

namespace {

constexpr ULONGLONG longest_load_milliseconds = 60'000;

Ref<IWindow> MakeWindowObject() {
    const HMODULE library =
        LoadLibraryExW(L"pelorid.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        throw Failure{L"cannot load pelorid.dll: it and tmL80U.dll belong beside this program"};
    const auto get_factory =
        reinterpret_cast<GetFactoryFunction>(reinterpret_cast<void*>(GetProcAddress(library, "GetFactory")));

    Ref<pelorid::IClassFactory> factory;
    Ref<IWindow> view;
    if (!get_factory || FAILED(get_factory(class_id::window, factory.Put())) ||
        FAILED(factory->CreateInstance(IWindow::iid, view.PutVoid())))
        throw Failure{L"cannot make a window object"};
    return view;
}

/// Images and other resources from a server arrive through the thread's messages.
void WaitUntilComplete(const Document& document) {
    const ULONGLONG deadline = GetTickCount64() + longest_load_milliseconds;
    while (!document.IsComplete()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            throw Failure{L"the document did not finish loading"};
        if (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else if (!document.IsComplete())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

void View(const Options& options) {
    const Ref<IWindow> view = MakeWindowObject();
    Frame frame(*view, options.document, options.width, options.height);
    const Ref<Document> document(new Document(UrlOf(options.document)));
    if (view->LoadHtml(document.Get()) != S_OK)
        throw Failure{L"cannot load " + options.document};
    if (!options.IsBatch())
        return frame.Run();

    WaitUntilComplete(*document);
    view->UpdateWindow();
    if (!options.screenshot.empty())
        WriteScreenshot(*view, options.width, options.height, options.screenshot);
    if (!options.boxes.empty())
        PrintBoxes(*view, options.boxes);
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    // Lines end with LF alone, for the scripts that read them.
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        View(ParseOptions({arguments + 1, arguments + count}));
        return EXIT_SUCCESS;
    } catch (const Failure& failure) {
        PrintError(failure.message);
        return EXIT_FAILURE;
    }
}
