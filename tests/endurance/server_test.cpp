#include "endurance/process_census.h"
#include "host/host.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"

#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
        offered.emplace_back(url);
        return url_ == url ? resource->AssignData(html_.data(), UINT(html_.size())) : S_FALSE;
    }
    HRESULT OnDocumentComplete() override {
        ++completions;
        return S_OK;
    }

    int completions = 0;
    /// The URLs that the engine offered the client, in order.
    std::vector<std::wstring> offered;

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

/// The connection time-out that a window is held by when a server falls silent.
constexpr int held_timeout_ms = 1000;

/// The longest that a window may take with servers that misbehave: the connection time-out, with a margin for a busy
/// machine that still stays well short of the engine's default time-out and of the half minute that a server stalls.
constexpr std::chrono::milliseconds unheld{held_timeout_ms + 9000};

/// The most memory that the process has held so far, in megabytes.
std::size_t peak_megabytes() {
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage) >> 20;
}

int requests_for(const http_server& server, std::string_view path) {
    const std::string line = "GET " + std::string(path) + " ";
    return static_cast<int>(std::ranges::count_if(
        server.requests(), [&](const std::string& request) { return request.starts_with(line); }));
}

/// Each time-out of a request, with the connection time-out set to this.
constexpr int short_timeout_ms = 300;

/// Serves a picture that drips, and a frame whose timer of `interval_ms` gives its picture another source of it at
/// each tick; `also` is more script for the tick.
void serve_dripping_frame(http_server& server, int interval_ms, const std::string& also = "") {
    server.serve_raw("/slow.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n",
                     ending::drip);
    server.serve("/frame.htm", "text/html",
                 "<html><head><style>b { assigned!: self.start-timer(" + std::to_string(interval_ms) +
                     "); timer!: self.n = self.n ? int(self.n) + 1 # 1, $1(img).src = \"/slow.png?\" + self.n" + also +
                     "; }</style></head><body><b></b><img></body></html>");
}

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
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, held_timeout_ms),
              S_OK);
    for (int round = 0; round < 2; ++round) {
        const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
        std::optional<host_window> window;
        EXPECT_LT(time_of([&] { window.emplace(module, document.Get()); }), unheld);
        EXPECT_TRUE(pump_until([&] { return server.requests().size() >= 8u * (round + 1); }));
        EXPECT_LT(time_of([&] {
                      EXPECT_EQ(text_of(*window->find("#ok")), L"here");
                      window->click(5, 5);
                      const auto box = box_of(*window->find("#ok"));
                      EXPECT_EQ(box[3] - box[1], 20);
                      EXPECT_EQ((*window)->RenderToBitmap(canvas(300, 200).bitmap, nullptr), S_OK);
                  }),
                  unheld);
        EXPECT_LT(time_of([&] { (*window)->DestroyWindow(); }), unheld);
    }
}

/// An include is fetched while the document is parsed. One whose server holds it back shows its own content instead.
TEST(servers, that_hold_back_an_include_let_the_document_load_with_its_fallback) {
    http_server server;
    server.serve_raw("/silent.htm", "", ending::stall);
    server.serve_raw("/drip.htm", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p id=dripped>", ending::drip);
    server.serve_raw("/slow.htm", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>", ending::stall);
    for (const char* more : {"2", "3"}) {
        server.serve_raw("/silent" + std::string(more) + ".htm", "", ending::stall);
        server.serve_raw("/drip" + std::string(more) + ".htm", "HTTP/1.0 200 OK\r\n\r\n<p>", ending::drip);
    }
    const std::string html = "<html><body>"
                             "<include src='/silent.htm'><p id=a>first</p></include>"
                             "<include src='/drip.htm'><p id=b>second</p></include>"
                             "<include src='/slow.htm'><p id=c>third</p></include>"
                             "<include src='/silent2.htm'></include><include src='/drip2.htm'></include>"
                             "<include src='/silent3.htm'></include><include src='/drip3.htm'></include>"
                             "<p id=d>after</p></body></html>";

    const library module;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, short_timeout_ms),
              S_OK);
    const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
    std::optional<host_window> window;
    // Together they may take as long as one of them: the connection, the first byte and the whole body, five
    // time-outs in all.
    EXPECT_LT(time_of([&] { window.emplace(module, document.Get()); }),
              std::chrono::milliseconds(5 * short_timeout_ms + 2000));
    for (const auto& [id, text] : {std::pair{"#a", L"first"}, {"#b", L"second"}, {"#c", L"third"}, {"#d", L"after"}})
        EXPECT_EQ(text_of(*window->find(id)), text) << id;
    EXPECT_TRUE(pump_until([&] { return document->completions > 0; }));
}

/// What an element of a frame's document, found by `selector`, shows; empty while it has none.
std::wstring text_in_frame(const host_window& window, const char* frame, const char* selector) {
    Ref<IElement> document, found;
    return window.find(frame)->GetNthChild(0, document.Put()) == S_OK &&
                   document->FindFirstElement(selector, found.Put()) == S_OK
               ? text_of(*found)
               : std::wstring();
}

std::string ids_of_children(IElement& body);

/// The ids of the children of the BODY of a frame's document, in order.
std::string ids_in_frame(const host_window& window, const char* frame) {
    Ref<IElement> document, body;
    if (window.find(frame)->GetNthChild(0, document.Put()) != S_OK ||
        document->FindFirstElement("body", body.Put()) != S_OK)
        return {};
    return ids_of_children(*body);
}

/// The ids of an element's children, in order.
std::string ids_of_children(IElement& body) {
    std::string ids;
    int count = 0;
    body.GetChildrenCount(&count);
    for (int index = 0; index < count; ++index) {
        Ref<IElement> child;
        const wchar_t* id = nullptr;
        if (body.GetNthChild(index, child.Put()) == S_OK && SUCCEEDED(child->GetAttribute("id", &id)) && id)
            ids += (ids.empty() ? "" : " ") + std::string(id, id + wcslen(id));
    }
    return ids;
}

/// A served frame's includes come as its other loads do, while the local page around it goes on: its timer ticks and
/// a click is answered while one waits. Each then stands where the markup names it, in its own frame: one that the
/// server answers late, one that comes after two seconds and the includes that it names, and the content of one that
/// never comes; a frame that leaves meanwhile is given nothing.
TEST(servers, that_hold_includes_of_frames_leave_the_page_around_them_live) {
    http_server server;
    std::atomic<bool> release = false;
    server.serve_by_query("/held.htm", "text/html", [&](std::string_view) {
        for (int waited = 0; !release && waited < 20'000; waited += 10)
            Sleep(10);
        return std::string("<p id=held>in place</p>");
    });
    server.serve_by_query("/slow.htm", "text/html", [](std::string_view) {
        Sleep(2000);
        return std::string("<p id=slow>slow</p><include src='/inner.htm'></include>");
    });
    server.serve("/inner.htm", "text/html", "<p id=inner>inner</p>");
    server.serve("/fine.htm", "text/html", "<p id=fine>answered</p>");
    server.serve_raw("/silent.htm", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>", ending::stall);
    server.serve("/held-frame.htm", "text/html",
                 "<html><body><p id=before>before</p><include src='/held.htm'><p id=fallback>held back</p></include>"
                 "<p id=after>after</p></body></html>");
    server.serve("/slow-frame.htm", "text/html",
                 "<html><body><include src='/slow.htm'></include><include src='/fine.htm'></include></body></html>");
    server.serve("/silent-frame.htm", "text/html",
                 "<html><body><include src='/silent.htm'><p id=fallback>held back</p></include></body></html>");
    const library module;
    // A server that falls silent is given up after four seconds.
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, 4000), S_OK);

    const scratch_folder folder;
    std::string html = "<html><head><style>#b { click!: self.hits = int(self.hits) + 1; }"
                       "#t { assigned!: self.start-timer(50); timer!: self.ticks = int(self.ticks) + 1; }</style>"
                       "</head><body style='margin:0'><button id=b style='display:block;width:100px;height:30px'>b"
                       "</button><b id=t></b>";
    int index = 0;
    for (const char* frame : {"/held-frame.htm", "/slow-frame.htm", "/silent-frame.htm", "/held-frame.htm"}) {
        const std::string id = "f" + std::to_string(index++);
        html += "<frame id=" + id + " style='display:block;height:40px' src='" + server.url(frame) + "'></frame>";
    }
    html += "</body></html>";
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    const auto attribute = [&](const char* selector, const char* name) {
        const wchar_t* value = nullptr;
        return SUCCEEDED(window.find(selector)->GetAttribute(name, &value)) && value ? _wtoi(value) : 0;
    };

    // Both held includes are asked for; the page ticks and answers a click meanwhile.
    ASSERT_TRUE(pump_until([&] { return requests_for(server, "/held.htm") == 2; }));
    const int ticks = attribute("#t", "ticks");
    EXPECT_TRUE(pump_until([&] { return attribute("#t", "ticks") >= ticks + 3; }));
    window.click(20, 10);
    EXPECT_EQ(attribute("#b", "hits"), 1);
    EXPECT_EQ(ids_in_frame(window, "#f0"), "");
    // The last frame leaves while its include is held, and its document with it.
    EXPECT_EQ(window.find("#f3")->DeleteElement(), S_OK);
    release = true;
    EXPECT_TRUE(pump_until([&] { return text_in_frame(window, "#f1", "#fine") == L"answered"; }));

    EXPECT_TRUE(pump_until([&] { return text_in_frame(window, "#f0", "#held") == L"in place"; }));
    EXPECT_EQ(ids_in_frame(window, "#f0"), "before held after");
    EXPECT_EQ(ids_in_frame(window, "#f1"), "slow inner fine");
    EXPECT_TRUE(pump_until([&] { return text_in_frame(window, "#f2", "#fallback") == L"held back"; }));
    EXPECT_ANY_THROW(window.find("#f3"));
    EXPECT_TRUE(pump_until([&] { return attribute("#t", "ticks") >= ticks + 6; }));
}

/// The includes of a frame's document share one deadline, as those of the window's own document do: however many
/// servers drip theirs, the frame shows what stands in for them once one exchange would have run out of time.
TEST(servers, that_drip_the_includes_of_a_frame_hold_it_as_long_as_one_of_them) {
    http_server server;
    std::string frame = "<html><body>";
    for (const char* name : {"a", "b", "c", "d"}) {
        const std::string path = "/drip-" + std::string(name) + ".htm";
        server.serve_raw(path, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>", ending::drip);
        frame += "<include src='" + path + "'><p id=" + name + ">" + name + "</p></include>";
    }
    server.serve("/frame.htm", "text/html", frame + "</body></html>");
    const library module;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, short_timeout_ms),
              S_OK);
    const scratch_folder folder;
    const std::string html = "<html><body><frame id=f src='" + server.url("/frame.htm") + "'></frame></body></html>";
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    ASSERT_TRUE(pump_until([&] { return requests_for(server, "/drip-a.htm") == 1; }));
    // One exchange may take five time-outs; each of the four would take as long without the deadline.
    EXPECT_LT(time_of([&] { EXPECT_TRUE(pump_until([&] { return ids_in_frame(window, "#f") == "a b c d"; })); }),
              std::chrono::milliseconds(5 * short_timeout_ms + 2000));
}

/// The includes of a served page and of a served frame's document are asked for by one rule, and so take or refuse
/// the same answers: a body of any type, no error page, no redirect to a file, nothing past the budget of markup
/// whether or not its length is told, a redirect to another server, no local file named directly or by an include,
/// and an include of itself once.
TEST(servers, give_a_served_page_and_a_served_frame_the_same_answers_to_their_includes) {
    const scratch_folder folder;
    const std::filesystem::path secret = folder.path() / "secret.htm";
    std::ofstream(secret) << "<p id=secret>secret</p>";
    http_server server, other;
    other.serve("/moved.htm", "text/html", "<p id=moved>moved</p>");
    server.serve("/typed.htm", "image/png", "<p id=typed>typed</p>");
    server.serve("/error.htm", "text/html", "<p id=error>error</p>", 404);
    server.serve_raw("/to-file.htm",
                     "HTTP/1.0 302 Found\r\nLocation: " + file_url(secret) + "\r\nContent-Length: 0\r\n\r\n",
                     ending::close);
    server.serve_raw("/to-other.htm",
                     "HTTP/1.0 302 Found\r\nLocation: " + other.url("/moved.htm") + "\r\nContent-Length: 0\r\n\r\n",
                     ending::close);
    server.serve("/huge.htm", "text/html", "<p id=huge>huge</p>" + std::string(5 * 1024 * 1024, ' '));
    server.serve_raw("/endless.htm", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p id=endless>endless</p>",
                     ending::endless);
    server.serve("/nest.htm", "text/html",
                 "<p id=nest>nest</p><include src='" + file_url(secret) + "'><p id=nested-fallback>n</p></include>");
    server.serve("/self.htm", "text/html", "<p id=self>self</p><include src='/self.htm'></include>");

    std::string html = "<html><body>";
    for (const char* name : {"typed", "error", "to-file", "huge", "endless", "to-other", "nest", "self"})
        html += "<include src='/" + std::string(name) + ".htm'><p id=" + name + "-fallback>f</p></include>";
    html += "<include src='" + file_url(secret) + "'><p id=file-fallback>f</p></include></body></html>";
    server.serve("/frame.htm", "text/html", html);
    const std::string expected =
        "typed error-fallback to-file-fallback huge-fallback endless-fallback moved nest nested-fallback self "
        "file-fallback";

    const library module;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, 2000), S_OK);
    {
        const host_window window(module, Ref(new remote_client(server.url("/page.htm"), html)).Get());
        EXPECT_EQ(ids_of_children(*window.find("body")), expected);
    }
    const std::string page = "<html><body><frame id=f src='" + server.url("/frame.htm") + "'></frame></body></html>";
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), page)).Get());
    EXPECT_TRUE(pump_until([&] { return !ids_in_frame(window, "#f").empty(); }));
    EXPECT_EQ(ids_in_frame(window, "#f"), expected);
}

/// A local page's served include names no local file, by its whole URL or by a name relative to the page, whether the
/// page is the window's or a frame's, and the client is not offered what it names; the page's own include of the same
/// file shows it.
TEST(servers, let_the_include_of_a_local_page_or_frame_name_no_local_file) {
    const scratch_folder folder;
    std::ofstream(folder.path() / "secret.htm") << "<p id=secret>secret</p>";
    http_server server;
    server.serve(
        "/names.htm", "text/html",
        "<p id=names>names</p><include src='secret.htm'><p id=relative-fallback>r</p></include><include src='" +
            file_url(folder.path() / "secret.htm") + "'><p id=whole-fallback>w</p></include>");
    const std::string html = "<html><body><include src='" + server.url("/names.htm") +
                             "'></include><include src='secret.htm'></include></body></html>";
    std::ofstream(folder.path() / "inner.htm") << html;
    const std::string expected = "names relative-fallback whole-fallback secret";

    const auto secret_offers = [](const remote_client& client) {
        return std::ranges::count_if(client.offered,
                                     [](const std::wstring& url) { return url.ends_with(L"/secret.htm"); });
    };

    const library module;
    {
        const Ref<remote_client> client(new remote_client(file_url(folder.path() / "page.htm"), html));
        const host_window window(module, client.Get());
        EXPECT_EQ(ids_of_children(*window.find("body")), expected);
        EXPECT_EQ(secret_offers(*client.Get()), 1);
    }
    const std::string page = "<html><body><frame id=f src='inner.htm'></frame></body></html>";
    const Ref<remote_client> client(new remote_client(file_url(folder.path() / "page.htm"), page));
    const host_window window(module, client.Get());
    EXPECT_TRUE(pump_until([&] { return !ids_in_frame(window, "#f").empty(); }));
    EXPECT_EQ(ids_in_frame(window, "#f"), expected);
    EXPECT_EQ(secret_offers(*client.Get()), 1);
}

/// A link of the local page that names a served frame as its target loads there, whether the frame is named by its
/// name or its id.
TEST(servers, that_show_a_frame_of_a_local_page_take_the_page_s_link_that_targets_it) {
    http_server server;
    server.serve("/frame.htm", "text/html", "<html><body><p id=first>first</p></body></html>");
    server.serve("/next.htm", "text/html", "<html><body><p id=next>next</p></body></html>");
    const library module;
    const scratch_folder folder;
    for (const bool named_by_id : {false, true}) {
        const std::string html = "<html><body style='margin:0'><a href='" + server.url("/next.htm") +
                                 "' target=f style='display:block;width:100px;height:30px'>go</a><frame id=g " +
                                 (named_by_id ? "id=f" : "name=f") + " src='" + server.url("/frame.htm") +
                                 "'></frame></body></html>";
        const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
        ASSERT_TRUE(pump_until([&] { return text_in_frame(window, "frame", "#first") == L"first"; }));
        window.click(20, 10);
        EXPECT_TRUE(pump_until([&] { return text_in_frame(window, "frame", "#next") == L"next"; })) << named_by_id;
    }
}

/// A frame that an include brings is a frame of the page that includes it, and shows its own source: in a local page
/// whose include a server sends, in a served page, and in a served frame's document, whose include is had before it is
/// parsed. The user's link in the page that it shows then loads in its place. A source that the served markup names
/// relative to a local page is a local file, which it may not name: that frame stays empty.
TEST(servers, that_send_an_include_with_a_frame_have_the_frame_show_its_source) {
    http_server server;
    const std::string box = " style='display:block; margin:0; width:200px; height:100px'";
    server.serve("/inner.htm", "text/html",
                 "<html><body style='margin:0'><a href='next.htm' style='display:block;width:100px;height:30px'>go</a>"
                 "<p id=shown>served</p></body></html>");
    server.serve("/next.htm", "text/html", "<html><body><p id=next>next</p></body></html>");
    server.serve("/whole.htm", "text/html", "<frame id=g src='" + server.url("/inner.htm") + "'" + box + "></frame>");
    server.serve("/relative.htm", "text/html", "<frame id=g src='inner.htm'" + box + "></frame>");
    server.serve("/framed.htm", "text/html",
                 "<html><body style='margin:0'><include src='/relative.htm'></include></body></html>");
    const library module;
    const scratch_folder folder;
    std::ofstream(folder.path() / "inner.htm") << "<html><body><p id=shown>local</p></body></html>";
    const std::string local = file_url(folder.path() / "page.htm");
    const auto including = [&](const std::string& part) {
        return "<html><body style='margin:0'><include src='" + server.url(part) + "'></include></body></html>";
    };
    const struct {
        const char* what;
        std::string url, html;
        bool in_frame, shows;
    } cases[] = {
        {"a local page", local, including("/whole.htm"), false, true},
        {"a local page, by a relative source", local, including("/relative.htm"), false, false},
        {"a served page", server.url("/page.htm"), including("/relative.htm"), false, true},
        {"a served frame's document", local,
         "<html><body style='margin:0'><frame id=f src='" + server.url("/framed.htm") + "'" + box +
             "></frame></body></html>",
         true, true},
    };
    for (const auto& [what, url, html, in_frame, shows] : cases) {
        const host_window window(module, Ref(new remote_client(url, html)).Get());
        // The frame that the include brings, in the window's document or in that of the frame #f.
        const auto included_frame = [&, in_frame = in_frame] {
            Ref<IElement> document, frame;
            const HRESULT found =
                in_frame ? window.find("#f")->GetNthChild(0, document.Put()) : window->GetRootElement(document.Put());
            if (found == S_OK)
                document->FindFirstElement("#g", frame.Put());
            return frame;
        };
        const auto shown_in_frame = [&](const char* selector) {
            Ref<IElement> document, found;
            const Ref<IElement> frame = included_frame();
            return frame && frame->GetNthChild(0, document.Put()) == S_OK &&
                           document->FindFirstElement(selector, found.Put()) == S_OK
                       ? text_of(*found)
                       : std::wstring();
        };
        ASSERT_TRUE(pump_until([&] { return bool(included_frame()); })) << what;
        if (!shows) {
            pump_for(300);
            EXPECT_EQ(shown_in_frame("#shown"), L"") << what;
            continue;
        }
        ASSERT_TRUE(pump_until([&] { return shown_in_frame("#shown") == L"served"; })) << what;
        window->UpdateWindow();
        window.click(20, 10);
        EXPECT_TRUE(pump_until([&] { return shown_in_frame("#next") == L"next"; })) << what;
    }
    EXPECT_TRUE(pump_until([&] { return module.object_count() == 0; })) << module.object_count();
}

/// A frame of a local page's own markup is the page's: a served include whose rule writes its source loads nothing into
/// it, even when the host moves the frame and it asks for its source again; a frame that the include itself brings
/// shows its own.
TEST(servers, that_write_the_source_of_a_local_frame_load_nothing_into_it) {
    http_server server;
    const std::string box = " style='display:block; width:200px; height:60px'";
    server.serve("/inner.htm", "text/html", "<html><body><p id=shown>served</p></body></html>");
    server.serve("/part.htm", "text/html",
                 "<style>#local { assigned!: self.src = \"" + server.url("/inner.htm") +
                     "\"; }</style><frame id=own src='" + server.url("/inner.htm") + "'" + box + "></frame>");
    const library module;
    const scratch_folder folder;
    const std::string html = "<html><body><div id=holder><frame id=local" + box + "></frame></div><include src='" +
                             server.url("/part.htm") + "'></include></body></html>";
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    const auto shown_in = [&](const char* frame) {
        Ref<IElement> document, found;
        const Ref<IElement> element = window.find(frame);
        return element && element->GetNthChild(0, document.Put()) == S_OK &&
                       document->FindFirstElement("#shown", found.Put()) == S_OK
                   ? text_of(*found)
                   : std::wstring();
    };
    ASSERT_TRUE(pump_until([&] { return shown_in("#own") == L"served"; }));
    const Ref<IElement> local = window.find("#local"), holder = window.find("#holder");
    ASSERT_TRUE(local && holder);
    ASSERT_EQ(local->DetachElement(), S_OK);
    ASSERT_EQ(holder->InsertElement(local.Get(), 0), S_OK);
    pump_for(1000);
    EXPECT_EQ(shown_in("#local"), L"");
}

/// A served frame whose includes are redirected, refused, missing or held, and that the user sends elsewhere and back
/// while one is held: each include stands where it should once it is in, and the window leaves nothing behind.
TEST(servers, that_redirect_refuse_or_hold_the_includes_of_a_frame_sent_away_and_back_leave_nothing_behind) {
    http_server server;
    std::atomic<bool> release = false;
    server.serve_by_query("/held.htm", "text/html", [&](std::string_view) {
        for (int waited = 0; !release && waited < 20'000; waited += 10)
            Sleep(10);
        return std::string("<p id=held>held</p>");
    });
    server.serve_raw("/moved.htm", "HTTP/1.0 302 Found\r\nLocation: /target.htm\r\nContent-Length: 0\r\n\r\n",
                     ending::close);
    server.serve("/target.htm", "text/html", "<p id=moved>moved</p>");
    server.serve("/broken.htm", "text/html", "<p id=error>error page</p>", 500);
    server.serve("/frame.htm", "text/html",
                 "<html><body><include src='/moved.htm'></include>"
                 "<include src='/broken.htm'><p id=broken>b</p></include>"
                 "<include src='/missing.htm'><p id=missing>m</p></include>"
                 "<include src='/held.htm'><p id=unheld>u</p></include></body></html>");
    server.serve("/other.htm", "text/html", "<html><body><p id=other>other</p></body></html>");
    const library module;
    {
        const scratch_folder folder;
        const std::string link = "style='display:block;width:100px;height:30px' target=f href='";
        const std::string html = "<html><body style='margin:0'><a id=away " + link + server.url("/other.htm") +
                                 "'>away</a><a id=back " + link + server.url("/frame.htm") +
                                 "'>back</a><frame name=f src='" + server.url("/frame.htm") +
                                 "'></frame></body></html>";
        const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
        ASSERT_TRUE(pump_until([&] { return requests_for(server, "/held.htm") == 1; }));
        // The two links stand side by side.
        window.click(20, 10);
        EXPECT_TRUE(pump_until([&] { return text_in_frame(window, "frame", "#other") == L"other"; }));
        window.click(150, 10);
        ASSERT_TRUE(pump_until([&] { return requests_for(server, "/held.htm") == 2; }));
        EXPECT_EQ(ids_in_frame(window, "frame"), "");
        release = true;
        EXPECT_TRUE(pump_until([&] { return ids_in_frame(window, "frame") == "moved broken missing held"; }))
            << ids_in_frame(window, "frame");
    }
    EXPECT_TRUE(pump_until([&] { return module.object_count() == 0; })) << module.object_count();
}

/// A view that closes, or a frame that goes elsewhere, while an include of its document is on its way lets go of
/// everything at once: nothing waits for the server, and the module unloads.
TEST(servers, that_hold_an_include_of_a_frame_hold_nothing_once_the_window_closes) {
    http_server server;
    server.serve_raw("/silent.htm", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>", ending::stall);
    server.serve("/frame.htm", "text/html",
                 "<html><body><include src='/silent.htm'><p id=fallback>held back</p></include></body></html>");
    const library module;
    for (int round = 0; round < 3; ++round) {
        const scratch_folder folder;
        const std::string html = "<html><body><frame src='" + server.url("/frame.htm") + "'></frame></body></html>";
        std::optional<host_window> window;
        EXPECT_LT(time_of([&] {
                      window.emplace(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
                      ASSERT_TRUE(pump_until([&] { return requests_for(server, "/silent.htm") == round + 1; }));
                      window.reset();
                  }),
                  std::chrono::milliseconds(3000));
    }
}

/// Sheets whose servers never finish or that redirect for ever: each request ends, and the document completes with
/// the sheets that it could have.
TEST(servers, that_never_finish_a_sheet_still_let_the_document_complete) {
    http_server server;
    const std::string css_head = "HTTP/1.0 200 OK\r\nContent-Type: text/css\r\n\r\n";
    server.serve_raw("/silent.css", "", ending::stall);
    server.serve_raw("/drip.css", css_head + "#a { width: 10px }", ending::drip);
    server.serve_raw("/loop.css", "HTTP/1.0 302 Found\r\nLocation: /loop.css\r\nContent-Length: 0\r\n\r\n",
                     ending::close);
    server.serve_raw("/hop.css", "HTTP/1.0 302 Found\r\nLocation: " + server.url("/hop2.css") + "\r\n\r\n",
                     ending::close);
    server.serve_raw("/hop2.css", "HTTP/1.0 301 Moved\r\nLocation: /good.css\r\n\r\n", ending::close);
    server.serve("/good.css", "text/css", "#b { width: 20px }");

    std::string html = "<html><head>";
    for (const char* sheet : {"/silent.css", "/drip.css", "/loop.css", "/hop.css"})
        html += "<link rel=stylesheet href='" + server.url(sheet) + "'>";
    html += "</head><body style='margin:0'>";
    for (const char* id : {"a", "b"})
        html += "<div id=" + std::string(id) + " style='height:5px'></div>";
    html += "</body></html>";

    const library module;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, short_timeout_ms),
              S_OK);
    const std::size_t peak_before = peak_megabytes();
    const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
    const auto start = steady_clock::now();
    std::optional<host_window> window(std::in_place, module, document.Get());
    EXPECT_TRUE(pump_until([&] { return document->completions > 0; }));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
    EXPECT_LT(took, std::chrono::milliseconds(5 * short_timeout_ms + 3000));
    std::printf("sheets that never finish: complete after %lld ms, peak %zu MB before and %zu MB after\n",
                static_cast<long long>(took.count()), peak_before, peak_megabytes());

    EXPECT_LE(requests_for(server, "/loop.css"), 11);
    EXPECT_EQ(requests_for(server, "/good.css"), 1);
    const auto width = [&](const char* id) {
        const auto box = box_of(*window->find(id));
        return box[2] - box[0];
    };
    EXPECT_EQ(width("#a"), 300);
    EXPECT_EQ(width("#b"), 20);
    EXPECT_LT(peak_megabytes(), peak_before + 1024);
}

/// A sheet that never ends is cut where the body's cap is reached, and a long one where a sheet's text is; the
/// document uses what came before either cut. The limits of time are long here, so that on a busy machine the cap
/// and not the clock ends the endless body.
TEST(servers, that_send_sheets_without_end_have_them_cut) {
    http_server server;
    server.serve_raw("/endless.css", "HTTP/1.0 200 OK\r\nContent-Type: text/css\r\n\r\n#c { width: 30px } ",
                     ending::endless);
    server.serve("/long.css", "text/css",
                 "#d { width: 40px }" + std::string(5 * 1024 * 1024, ' ') + "#e { width: 40px }");
    std::string html = "<html><head>";
    for (const char* sheet : {"/endless.css", "/long.css"})
        html += "<link rel=stylesheet href='" + server.url(sheet) + "'>";
    html += "</head><body style='margin:0'>";
    for (const char* id : {"c", "d", "e"})
        html += "<div id=" + std::string(id) + " style='height:5px'></div>";
    html += "</body></html>";

    const library module;
    constexpr int patient_timeout_ms = 10000;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, patient_timeout_ms),
              S_OK);
    const std::size_t peak_before = peak_megabytes();
    const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
    std::optional<host_window> window(std::in_place, module, document.Get());
    EXPECT_TRUE(pump_until([&] { return document->completions > 0; }));
    std::printf("sheets without end: peak %zu MB before and %zu MB after\n", peak_before, peak_megabytes());

    const auto width = [&](const char* id) {
        const auto box = box_of(*window->find(id));
        return box[2] - box[0];
    };
    EXPECT_EQ(width("#c"), 30);
    EXPECT_EQ(width("#d"), 40);
    EXPECT_EQ(width("#e"), 300);
    EXPECT_LT(peak_megabytes(), peak_before + 1024);
}

/// Sheets that import the next level two or three times: each is fetched once, and the fan-out ends at the cap of
/// imported sheets, as does a sheet that imports more distinct ones.
TEST(servers, serve_each_imported_sheet_once_and_a_bounded_number_of_times) {
    http_server server;
    constexpr int levels = 16;
    for (const int fan_out : {2, 3}) {
        for (int level = 0; level < levels; ++level) {
            std::string text;
            for (int copy = 0; copy < fan_out; ++copy)
                text += "@import url(/f" + std::to_string(fan_out) + "-" + std::to_string(level + 1) + ".css);\n";
            text += "#l" + std::to_string(level) + " { width: 10px }";
            server.serve("/f" + std::to_string(fan_out) + "-" + std::to_string(level) + ".css", "text/css", text);
        }
        server.serve("/f" + std::to_string(fan_out) + "-" + std::to_string(levels) + ".css", "text/css",
                     "#deep { width: 30px }");
    }
    std::string many;
    for (int index = 0; index < 300; ++index) {
        many += "@import url(/m" + std::to_string(index) + ".css);";
        server.serve("/m" + std::to_string(index) + ".css", "text/css",
                     "#m" + std::to_string(index) + " { width: 10px }");
    }
    server.serve("/many.css", "text/css", many);

    const library module;
    const struct {
        const char* sheet;
        const char* id;
        int width;
    } cases[] = {{"/f2-0.css", "#l1", 10},
                 {"/f3-0.css", "#l2", 10},
                 {"/many.css", "#m0", 10},
                 {"/many.css", "#m255", 10},
                 {"/many.css", "#m256", 300}};
    for (const auto& [sheet, id, width] : cases) {
        const std::string html = "<html><head><link rel=stylesheet href='" + server.url(sheet) +
                                 "'></head><body style='margin:0'><div id=" + std::string(id + 1) +
                                 " style='height:5px'></div></body></html>";
        const int before = static_cast<int>(server.requests().size());
        const Ref<remote_client> document(new remote_client(server.url("/page.htm"), html));
        const auto start = steady_clock::now();
        const host_window window(module, document.Get());
        EXPECT_TRUE(pump_until([&] { return document->completions > 0; })) << sheet;
        std::printf("%s: complete after %lld ms\n", sheet,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count()));
        window->UpdateWindow();
        const auto box = box_of(*window.find(id));
        EXPECT_EQ(box[2] - box[0], width) << sheet << ' ' << id;
        const int fetched = static_cast<int>(server.requests().size()) - before;
        EXPECT_LE(fetched, std::string_view(sheet) == "/many.css" ? 257 : levels + 1) << sheet;
    }
}

/// Sheets that the host serves at once are fetched once in a load as well.
TEST(servers, leave_the_host_asked_once_for_each_imported_sheet) {
    constexpr int levels = 12;
    const Ref<client> document(new client("<html><head><link rel=stylesheet href='s0.css'></head>"
                                          "<body style='margin:0'><div id=s1 style='height:5px'></div></body></html>"));
    for (int level = 0; level < levels; ++level) {
        const std::string next = "@import url(s" + std::to_string(level + 1) + ".css);\n";
        document->files[L"s" + std::to_wstring(level) + L".css"] =
            next + next + "#s" + std::to_string(level) + " { width: 10px }";
    }
    document->files[L"s" + std::to_wstring(levels) + L".css"] = "";
    const library module;
    const host_window window(module, document.Get());
    const auto box = box_of(*window.find("#s1"));
    EXPECT_EQ(box[2] - box[0], 10);
    EXPECT_LE(document->requests, levels + 2); // The page and each sheet.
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

namespace test {
namespace {

/// A served frame whose code gives its picture another source every 50 ms, on a server that sends a byte a fifth of a
/// second, keeps an exchange going for each source that it gave up, as long as the server keeps sending. A local page
/// beside one such frame, or beside two of two servers, that then shows a picture from another server still gets it:
/// no origin, and no set of origins together, holds every worker while another's request waits.
TEST(servers, that_drip_pictures_into_a_frame_leave_the_page_beside_it_a_worker) {
    for (const int servers : {1, 2}) {
        SCOPED_TRACE(std::to_string(servers) + " dripping servers");
        std::vector<std::unique_ptr<http_server>> slow;
        std::string frames;
        for (int index = 0; index < servers; ++index) {
            http_server& server = *slow.emplace_back(std::make_unique<http_server>());
            serve_dripping_frame(server, 50);
            frames += "<frame src='" + server.url("/frame.htm") + "' style='display: block; height: 50px'></frame>";
        }
        http_server fast;
        fast.serve("/late.png", "image/png", "not a picture");
        const auto dripping = [](const http_server& server) {
            return std::ranges::count_if(
                server.requests(), [](const std::string& request) { return request.starts_with("GET /slow.png?"); });
        };
        const auto all_dripping = [&] {
            long total = 0;
            for (const auto& server : slow)
                total += dripping(*server);
            return total;
        };
        const scratch_folder folder;
        const std::string html = "<html><head><style>#late { assigned!: self.start-timer(1500); timer!: self.src = \"" +
                                 fast.url("/late.png") + "\", cancel; }</style></head><body>" + frames +
                                 "<img id=late></body></html>";
        const library module;
        const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
        ASSERT_TRUE(pump_until([&] {
            return std::ranges::all_of(slow, [&](const auto& server) { return dripping(*server) >= 1; }) &&
                   all_dripping() >= 4;
        }));
        EXPECT_TRUE(pump_until([&] { return requests_for(fast, "/late.png") > 0; }))
            << all_dripping() << " pictures asked for in the frames";
    }
}

/// Served pages that the host replaces while their pictures drip from ever other servers leave as many exchanges given
/// up as the process keeps. A local page that the host shows next still has its include from another server at once,
/// on the window's thread, and without waiting for them.
TEST(servers, that_keep_many_exchanges_given_up_hold_no_local_page_s_include) {
    const library module;
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, 4000), S_OK);
    const long threads_before = count_threads();
    {
        constexpr int servers = 9, pictures = 7;
        std::vector<std::unique_ptr<http_server>> dripping;
        for (int index = 0; index < servers; ++index) {
            dripping.push_back(std::make_unique<http_server>());
            dripping.back()->serve_raw("/head.png", "HTTP/1.0 200 OK\r\nX-Padding: ", ending::drip);
        }
        const auto asked = [&] {
            std::size_t all = 0;
            for (const auto& server : dripping)
                all += server->requests().size();
            return all;
        };
        http_server pages;
        pages.serve("/part.htm", "text/html", "<p id=part>part</p>");
        const host_window window(module, "<p>first</p>");
        const auto show_served_page = [&](int round) {
            std::string html = "<html><body>";
            for (int picture = 0; picture < pictures; ++picture) {
                const int server = (round * pictures + picture) % servers;
                html += "<img src='" + dripping[server]->url("/head.png?" + std::to_string(round)) + "'>";
            }
            const std::size_t before = asked();
            ASSERT_EQ(window->LoadHtml(Ref(new remote_client(pages.url("/page.htm?" + std::to_string(round)),
                                                             html + "</body></html>"))
                                           .Get()),
                      S_OK);
            // Until the workers have sent what they may; past the process's bound they wait.
            const auto given = steady_clock::now() + std::chrono::milliseconds(500);
            pump_until([&] { return asked() >= before + 5 || steady_clock::now() > given; });
        };
        int round = 0;
        for (; asked() < 64 && round < 40; ++round)
            show_served_page(round);
        ASSERT_GE(asked(), 64u);
        // The next served page waits for what was given up.
        show_served_page(round);
        const std::size_t held = asked();
        pump_for(500);
        ASSERT_EQ(asked(), held);

        const scratch_folder folder;
        const std::string local =
            "<html><body><include src='" + pages.url("/part.htm") + "'><p id=part>missing</p></include></body></html>";
        EXPECT_LT(time_of([&] {
                      ASSERT_EQ(
                          window->LoadHtml(Ref(new remote_client(file_url(folder.path() / "page.htm"), local)).Get()),
                          S_OK);
                  }),
                  std::chrono::milliseconds(3000));
        const Ref<IElement> part = window.find("#part");
        EXPECT_EQ(part ? text_of(*part) : L"", L"part");
    }
    // The servers are gone, and so are the threads of what was given up.
    EXPECT_TRUE(pump_until([&] { return count_threads() <= threads_before + 1; })) << count_threads();
}

/// Frames of more servers than the view gives workers to, each of whose timers keeps asking for another dripping
/// picture: every server is asked in its turn, as the exchanges of the others are given up.
TEST(servers, that_drip_pictures_into_more_frames_than_there_are_workers_each_get_their_turn) {
    constexpr int servers = 9;
    std::vector<std::unique_ptr<http_server>> slow;
    std::string frames;
    for (int index = 0; index < servers; ++index) {
        http_server& server = *slow.emplace_back(std::make_unique<http_server>());
        serve_dripping_frame(server, 200);
        frames += "<frame src='" + server.url("/frame.htm") + "' style='display: block; height: 20px'></frame>";
    }
    const auto asked = [&] {
        return std::ranges::count_if(slow, [](const auto& server) {
            return std::ranges::any_of(
                server->requests(), [](const std::string& request) { return request.starts_with("GET /slow.png?"); });
        });
    };
    const scratch_folder folder;
    const library module;
    // Each exchange is given up a short while after its first byte, whatever its server still drips.
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, short_timeout_ms),
              S_OK);
    const host_window window(
        module,
        Ref(new remote_client(file_url(folder.path() / "page.htm"), "<html><body>" + frames + "</body></html>")).Get());
    EXPECT_TRUE(pump_until([&] { return asked() == servers; })) << asked() << " of " << servers << " servers asked";
}

} // namespace
} // namespace test

namespace test {
namespace {

/// A served frame of thousands of pictures that a fast server sends at once: each drain that delivers what has
/// arrived lays the frame out again, and workers finish more while it runs. The local page's timer keeps its turn
/// all through, and every picture is delivered.
TEST(servers, that_answer_a_frame_s_pictures_at_once_leave_the_page_its_timer) {
    constexpr int pictures = 2000;
    http_server server;
    server.serve("/p.png", "image/png", plain_png(0x10C010));
    std::string frame =
        "<html><head><style>img { display: inline-block; width: 2px; height: 2px }</style></head><body>";
    for (int index = 0; index < pictures; ++index)
        frame += "<img src='/p.png?" + std::to_string(index) + "'>";
    server.serve("/frame.htm", "text/html", frame + "</body></html>");
    const scratch_folder folder;
    const std::string html = "<html><head><style>#t { assigned!: self.start-timer(200); timer!: self.n = "
                             "int(self.n) + 1; }</style></head><body><b id=t></b><frame src='" +
                             server.url("/frame.htm") +
                             "' style='display: block; height: 100px'></frame></body></html>";
    const library module;
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    const auto ticks = [&] {
        const wchar_t* value = nullptr;
        return window.find("#t")->GetAttribute("n", &value) == S_OK && value ? _wtoi(value) : 0;
    };
    const auto asked = [&] {
        return std::ranges::count_if(server.requests(),
                                     [](const std::string& request) { return request.starts_with("GET /p.png?"); });
    };
    // The longest that the page's timer waits between two ticks while the frame's pictures come. A machine that is
    // busy with other work may take longer than one wait of the pump to serve them all.
    ULONGLONG last_tick = GetTickCount64(), longest_wait = 0;
    int seen = ticks();
    const auto all_asked = [&] {
        const ULONGLONG now = GetTickCount64();
        if (const int now_ticks = ticks(); now_ticks != seen) {
            seen = now_ticks;
            last_tick = now;
        }
        longest_wait = std::max(longest_wait, now - last_tick);
        return asked() == pictures && longest_wait > 0 && now - last_tick < 50;
    };
    bool done = false;
    for (int round = 0; round < 3 && !done; ++round)
        done = pump_until(all_asked);
    ASSERT_TRUE(done) << asked() << " pictures asked for";
    EXPECT_LT(longest_wait, 1000U);
    Ref<IElement> shown;
    ASSERT_EQ(window.find("frame")->GetNthChild(0, shown.Put()), S_OK);
    // Every picture is in, and the frame's document is complete.
    EXPECT_TRUE(pump_until([&] {
        UINT state = 0;
        return shown->GetElementState(&state) == S_OK && (state & pelorid::element_state::incomplete) == 0;
    }));
}

} // namespace
} // namespace test

namespace test {
namespace {

int requests_starting(const http_server& server, std::string_view start) {
    return static_cast<int>(std::ranges::count_if(
        server.requests(), [&](const std::string& request) { return request.starts_with(start); }));
}

/// A served frame whose timer gives its picture thirty sources of a dripping server, one every 20 ms, while the workers
/// are held by the first: the sources that it left while they waited are never asked for, neither then nor once the
/// workers are free again, and the last one is.
TEST(servers, drop_the_requests_of_sources_that_a_picture_left_while_they_waited) {
    http_server server;
    serve_dripping_frame(server, 20, ", self.n == 30 ? self.stop-timer()");
    const scratch_folder folder;
    const std::string html = "<html><body><frame src='" + server.url("/frame.htm") +
                             "' style='display: block; height: 50px'></frame></body></html>";
    const library module;
    // Each exchange is given up a short while after its first byte, whatever its server still drips.
    EXPECT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, short_timeout_ms),
              S_OK);
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    const auto asked = [&] { return requests_starting(server, "GET /slow.png?"); };
    ASSERT_TRUE(pump_until([&] { return requests_starting(server, "GET /slow.png?30 ") == 1; }))
        << asked() << " sources asked for";
    // Long enough for the freed workers to have taken every source left waiting, several times over.
    const ULONGLONG until = GetTickCount64() + 4000;
    pump_until([&] { return GetTickCount64() > until; });
    EXPECT_LE(asked(), 8) << "sources asked for";
}

/// An image that another picture still shows keeps its request when one picture leaves it, and is asked for again
/// once no picture shows it and one names it anew.
TEST(servers, give_up_an_image_only_when_no_picture_shows_it) {
    http_server server;
    server.serve_raw("/slow.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n",
                     ending::drip);
    const std::string shared = server.url("/slow.png?shared");
    const scratch_folder folder;
    const std::string html = "<html><body><img id=a src='" + shared + "'><img id=b src='" + shared + "'></body></html>";
    const library module;
    const host_window window(module, Ref(new remote_client(file_url(folder.path() / "page.htm"), html)).Get());
    const Ref<IElement> a = window.find("#a"), b = window.find("#b");
    const auto asked = [&](std::string_view query) {
        return requests_starting(server, "GET /slow.png?" + std::string(query) + " ");
    };
    const auto set_source = [&](IElement& picture, std::string_view query) {
        const std::string url = server.url("/slow.png?" + std::string(query));
        EXPECT_EQ(picture.SetAttributeValue("src", std::wstring(url.begin(), url.end()).c_str()), S_OK);
    };
    ASSERT_TRUE(pump_until([&] { return asked("shared") == 1; }));

    set_source(*a, "a2");
    ASSERT_TRUE(pump_until([&] { return asked("a2") == 1; }));
    set_source(*a, "shared"); // Still on its way for the other picture.
    const ULONGLONG restyled = GetTickCount64() + 300;
    pump_until([&] { return GetTickCount64() > restyled; });
    set_source(*a, "a3");
    ASSERT_TRUE(pump_until([&] { return asked("a3") == 1; }));
    EXPECT_EQ(asked("shared"), 1);

    set_source(*b, "b3"); // No picture shows it now.
    ASSERT_TRUE(pump_until([&] { return asked("b3") == 1; }));
    set_source(*a, "shared");
    EXPECT_TRUE(pump_until([&] { return asked("shared") == 2; })) << asked("shared") << " requests for it";
}

} // namespace
} // namespace test
