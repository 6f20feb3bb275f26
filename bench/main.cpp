// The benchmark host: it loads pelorid.dll as any host does and prints what it measures, one figure a line.
//
// Usage: bench.exe page|startup|keystroke|trace|plain-bar|busy DOCUMENT NAME

#include "busy_metrics.h"
#include "editor_metrics.h"
#include "engine.h"
#include "load_trace.h"
#include "page_metrics.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

using measure_function = void (*)(const std::wstring& path, const std::string& name);

const std::map<std::wstring_view, measure_function> measures{
    {L"page", measure_page},   {L"startup", measure_startup},     {L"keystroke", measure_keystroke},
    {L"trace", measure_trace}, {L"plain-bar", measure_plain_bar}, {L"busy", measure_busy},
};

std::string narrow(std::wstring_view text) {
    std::string bytes(text.size(), '\0');
    for (size_t at = 0; at < text.size(); ++at)
        bytes[at] = text[at] < 0x80 ? static_cast<char>(text[at]) : '?';
    return bytes;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    // Lines end with LF alone, for the script that reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    const auto measure = count == 4 ? measures.find(arguments[1]) : measures.end();
    if (measure == measures.end()) {
        std::fprintf(stderr, "usage: bench.exe page|startup|keystroke|trace|plain-bar|busy DOCUMENT NAME\n");
        return EXIT_FAILURE;
    }
    // The pointer stays out of the window, which would otherwise hover over whatever lies under it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    try {
        measure->second(arguments[2], narrow(arguments[3]));
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench: %s: %s\n", narrow(arguments[3]).c_str(), failure.what());
        return EXIT_FAILURE;
    }
}
