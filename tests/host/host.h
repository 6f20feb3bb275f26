#pragma once

#include "pelorid/pelorid.h"
#include "runner/message_pump.h"

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using namespace pelorid;

/// Where the DLLs and the viewer are built.
std::filesystem::path binary_folder();

/// pelorid.dll, loaded while this lives. No object may be left by then.
class library {
public:
    explicit library(const std::filesystem::path& folder = binary_folder());
    library(const library&) = delete;
    library& operator=(const library&) = delete;
    ~library();

    HMODULE handle() const { return module_; }
    LONG object_count() const { return find<GetObjectCountFunction>("GetObjectCount")(); }

    Ref<pelorid::IClassFactory> factory(const GUID& class_id) const {
        Ref<pelorid::IClassFactory> made;
        EXPECT_EQ(find<GetFactoryFunction>("GetFactory")(class_id, made.Put()), 0x00010000);
        return made;
    }

    template <class Interface>
    Ref<Interface> make(const GUID& class_id) const {
        Ref<Interface> object;
        EXPECT_EQ(factory(class_id)->CreateInstance(Interface::iid, object.PutVoid()), 0x00010000);
        return object;
    }

private:
    template <class Function>
    Function find(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    const HMODULE module_;
};

/// A window client that serves its document, and other files by the last part of their URLs, from memory.
template <class... Interfaces>
class basic_client : public Counted<WindowClientDefaults, Interfaces...> {
public:
    explicit basic_client(std::string html) : files{{L"page.htm", std::move(html)}} {}

    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryAmong<IWindowClient, Interfaces...>(this, id, out);
    }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = L"file://C:/served/page.htm";
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        ++requests;
        const auto file = files.find(std::filesystem::path(url).filename());
        return file == files.end() ? S_FALSE : resource->AssignData(file->second.data(), file->second.size());
    }
    HRESULT QueryUnload(const wchar_t* url) override {
        unload_queries.push_back(url);
        return unload_answer;
    }

    std::map<std::wstring, std::string> files;
    int requests = 0;
    std::vector<std::wstring> unload_queries;
    HRESULT unload_answer = S_OK;
};

using client = basic_client<>;

/// A visible window of 300 by 200 pixels that shows a client's document.
class host_window {
public:
    host_window(const library& module, IWindowClient* document);
    host_window(const library& module, const std::string& html) : host_window(module, Ref(new client(html)).Get()) {}
    host_window(const host_window&) = delete;
    host_window& operator=(const host_window&) = delete;
    ~host_window() { DestroyWindow(frame); }

    IWindow* operator->() const { return object.Get(); }
    Ref<IElement> find(const char* selector) const;
    void click(int x, int y) const;
    /// As 0xAARRGGBB, premultiplied by opacity / 256: each channel of an opaque pixel comes out one lower.
    std::uint32_t pixel(int x, int y) const;

    const HWND frame;
    const Ref<IWindow> object;
    HWND handle = nullptr;
};

/// A DIB section.
class canvas {
public:
    canvas(int width, int height, WORD bits_per_pixel = 32);
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;
    ~canvas();

    /// A memory device context that holds the bitmap from now on.
    HDC dc();
    std::uint32_t pixel(int x, int y) const;

    HBITMAP bitmap;

private:
    const int width_, height_;
    HDC dc_ = nullptr;
    void* bits_ = nullptr;
};

Ref<IElement> find_in(IWindow& window, const char* selector);
/// Left, top, right and bottom of the border box in the window.
std::array<LONG, 4> box_of(IElement& element);
std::wstring text_of(IElement& element);

/// A PNG file of 8 by 8 pixels of one colour, 0xRRGGBB, opaque, with or without an alpha channel.
std::string plain_png(std::uint32_t color, bool with_alpha = true);

/// Runs `action` on another thread while this one dispatches messages.
template <class Action>
auto from_other_thread(Action action) {
    auto result = std::async(std::launch::async, action);
    EXPECT_TRUE(pump_until([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return result.get();
}

/// A client that supplies the one page at its URL, and leaves every other resource to the engine.
class one_page_client : public Counted<WindowClientDefaults> {
public:
    one_page_client(std::string url, std::string page) : url_(url.begin(), url.end()), page_(std::move(page)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        return std::wstring_view(url) == url_ ? resource->AssignData(page_.data(), UINT(page_.size())) : S_FALSE;
    }
    HRESULT OnDocumentParsed() override {
        ++parsed;
        return S_OK;
    }

    /// The documents parsed in the window: the page and those of its frames.
    int parsed = 0;

private:
    const std::wstring url_;
    const std::string page_;
};

} // namespace test
