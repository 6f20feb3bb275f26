#include "options.h"

#include "failure.h"

#include <cwchar>

namespace {

constexpr long largest_extent = 16384;

Failure BadUsage(const std::wstring& problem) {
    return {problem + L"\nusage: viewer FILE-or-URL [--size WxH] [--screenshot OUT.png] [--boxes SELECTOR]"};
}

void ParseSize(const std::wstring& text, Options& options) {
    wchar_t* rest = nullptr;
    const long width = std::wcstol(text.c_str(), &rest, 10);
    const long height = *rest == L'x' ? std::wcstol(rest + 1, &rest, 10) : 0;
    if (*rest || width < 1 || width > largest_extent || height < 1 || height > largest_extent)
        throw BadUsage(L"--size takes WxH, each from 1 to " + std::to_wstring(largest_extent) + L", not " + text);
    options.width = width;
    options.height = height;
}

} // namespace

Options ParseOptions(const std::vector<std::wstring>& arguments) {
    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::wstring& argument = *next++;
        const auto value = [&] {
            if (next == arguments.end() || next->empty())
                throw BadUsage(argument + L" needs a value");
            return *next++;
        };
        if (argument == L"--size")
            ParseSize(value(), options);
        else if (argument == L"--screenshot")
            options.screenshot = value();
        else if (argument == L"--boxes")
            options.boxes = value();
        else if (argument[0] == L'-')
            throw BadUsage(L"unknown option " + argument);
        else if (options.document.empty())
            options.document = argument;
        else
            throw BadUsage(L"more than one document: " + argument);
    }
    if (options.document.empty())
        throw BadUsage(L"no document");
    return options;
}
