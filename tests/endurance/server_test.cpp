#include "host/host.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"

#include <chrono>
#include <fstream>

namespace test {
namespace {

using ending = http_server::ending;
using std::chrono::steady_clock;

/// A client whose document comes from a URL of its choice, and which leaves every other resource to the engine.
class remote_client : public Counted<WindowClientDefaults> {
public:
    remote_client(std::string url, std::string html) : url_(url.begin(), url.end()), html_(std::move(html)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        return url_ == url ? resource->AssignData(html_.data(), UINT(html_.size())) : S_FALSE;
    }

private:
    const std::wstring url_;
    const std::string html_;
};

std::string file_url(const std::filesystem::path& path) {
    std::string url = "file:///" + path.string();
    std::ranges::replace(url, '\\', '/');
    return url;
}

template <class Action>
std::chrono::milliseconds time_of(Action action) {
    const auto start = steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
}

constexpr std::chrono::milliseconds quick{3000};

TEST(servers, that_misbehave_leave_the_window_usable_and_closable) {
    http_server server;
    const std::string png_head = "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n";
    const std::string css_head = "HTTP/1.0 200 OK\r\nContent-Type: text/css\r\n";
    server.serve_raw("/stall.png", png_head + "\r\n", ending::stall);
    server.serve_raw("/stall.css", css_head + "\r\n", ending::stall);
    server.serve_raw("/silent.js", "", ending::stall);
    server.serve_raw("/reset.png", png_head + "Content-Length: 4000\r\n\r\n\x89PNG", ending::reset);
    server.serve_raw("/reset.css", "HTTP/1.0 200", ending::reset);
    server.serve_raw("/short.png", png_head + "Content-Length: 4000\r\n\r\n" + plain_png(0xFF0000).substr(0, 40),
                     ending::close);
    server.serve("/wrong.png", "text/html", "<p>not a picture</p>");
    server.serve("/wrong.css", "image/png", plain_png(0xFF0000));
    server.serve("/huge.png", "image/png", std::string(33 * 1024 * 1024, 'x'));

    std::string html = "<html><head>";
    for (const char* sheet : {"/stall.css", "/reset.css", "/wrong.css"})
        html += "<link rel=stylesheet href='" + server.url(sheet) + "'>";
    html += "</head><body style='margin:0'><p id=ok style='height:20px;background-color:#00ff00'>here</p>";
    for (const char* picture : {"/stall.png", "/reset.png", "/short.png", "/wrong.png", "/huge.png"})
        html += "<img width=10 height=10 src='" + server.url(picture) + "'>";
    html += "<div style='width:10px;height:10px;background-image:url(" + server.url("/stall.png") + ")'></div>";
    html += "</body></html>";

    const library module;
    // A document waits for its sheets, so a server that falls silent holds it for the time-out.
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, 1000), S_OK);
    for (int round = 0; round < 2; ++round) {
        const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
        std::optional<host_window> window;
        EXPECT_LT(time_of([&] { window.emplace(module, document.Get()); }), quick);
        EXPECT_TRUE(pump_until([&] { return server.requests().size() >= 8u * (round + 1); }));
        EXPECT_LT(time_of([&] {
                      EXPECT_EQ(text_of(*window->find("#ok")), L"here");
                      window->click(5, 5);
                      const auto box = box_of(*window->find("#ok"));
                      EXPECT_EQ(box[3] - box[1], 20);
                      EXPECT_EQ((*window)->RenderToBitmap(canvas(300, 200).bitmap, nullptr), S_OK);
                  }),
                  quick);
        EXPECT_LT(time_of([&] { (*window)->DestroyWindow(); }), quick);
    }
}

/// The same page from the disk and from a server: only the first may read local files or the clipboard.
TEST(servers, let_their_documents_read_no_local_file_and_no_clipboard) {
    scratch_folder folder;
    const std::filesystem::path picture = folder.path() / "local.png", sheet = folder.path() / "local.css";
    std::ofstream(picture, std::ios::binary) << plain_png(0xFF0000);
    std::ofstream(sheet) << "#box { width: 40px; }";

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const wchar_t secret[] = L"secret";
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(secret));
    std::memcpy(GlobalLock(block), secret, sizeof(secret));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();

    const std::string html = "<html><head><style>#box { width: 20px; height: 20px; }"
                             "#go { click!: $(#in).paste(true); }</style><link rel=stylesheet href='" +
                             file_url(sheet) +
                             "'></head><body style='margin:0'><button id=go>go</button>"
                             "<img id=pic style='display:block' src='" +
                             file_url(picture) +
                             "'><div id=box></div><input id=in style='display:block;width:100px;height:20px'>"
                             "</body></html>";
    http_server server;
    const struct {
        std::string url;
        bool local;
    } cases[] = {{file_url(folder.path() / "page.htm"), true}, {server.url("/page.htm"), false}};
    const library module;
    for (const auto& [url, local] : cases) {
        const host_window window(module, Ref(new remote_client(url, html)).Get());
        window->UpdateWindow();
        EXPECT_EQ(box_of(*window.find("#box"))[2] == 40, local) << url;
        EXPECT_EQ(box_of(*window.find("#pic"))[3] - box_of(*window.find("#pic"))[1] == 8, local) << url;
        const auto button = box_of(*window.find("#go"));
        window.click((button[0] + button[2]) / 2, (button[1] + button[3]) / 2);
        Ref<IString> value;
        Query<IEditBox>(window.find("#in").Get())->GetValue(value.Put());
        EXPECT_EQ(value && std::wstring(value->GetText()) == secret, local) << url;
    }
}

} // namespace
} // namespace test
