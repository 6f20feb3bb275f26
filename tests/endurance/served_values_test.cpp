#include "host/host.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"

#include <fstream>
#include <ranges>

namespace test {
namespace {

/// A client that supplies its one page, and leaves every other resource to the engine.
class page_client : public Counted<WindowClientDefaults> {
public:
    page_client(std::string url, std::string html)
        : url_(url.begin(), url.end()), page_url_(std::move(url)), html_(std::move(html)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        asked.emplace_back(url, url + wcslen(url));
        return asked.back() == page_url_ ? resource->AssignData(html_.data(), UINT(html_.size())) : S_FALSE;
    }

    /// Every URL that the engine offered, in order.
    std::vector<std::string> asked;

private:
    const std::wstring url_;
    const std::string page_url_, html_;
};

std::string file_url(const std::filesystem::path& path) {
    std::string text = path.string();
    std::ranges::replace(text, '\\', '/');
    return "file:///" + text;
}

bool has_request(const http_server& server, std::string_view text) {
    return std::ranges::any_of(server.requests(),
                               [&](const std::string& request) { return request.find(text) != request.npos; });
}

/// A local page that links one sheet, from the server or from a local file, with `rules` in it. The sheet marks that
/// it is in by asking the server for "/sheet-in.png".
class page_with_sheet {
public:
    page_with_sheet(const library& module, http_server& server, const scratch_folder& files, bool served,
                    const std::string& rules, const std::string& more_body = {})
        : server_(server) {
        const std::string sheet = rules + "\n#probe { background-image: url(" + server.url("/sheet-in.png") + ") }";
        std::string sheet_url;
        if (served) {
            server.serve("/values.css", "text/css", sheet);
            sheet_url = server.url("/values.css");
        } else {
            std::ofstream(files.path() / "values.css") << sheet;
            sheet_url = file_url(files.path() / "values.css");
        }
        const std::string page = "<html><head><link rel=stylesheet href='" + sheet_url +
                                 "'></head><body style='margin:0'><div id=target style='width:300px; height:100px'>"
                                 "target</div><div id=probe style='width:10px; height:10px'></div>" +
                                 more_body + "</body></html>";
        const Ref<page_client> client(new page_client("res:served-values.htm", page));
        client_ = client.Get();
        window_.emplace(module, client.Get());
        EXPECT_TRUE(pump_until([&] { return has_request(server_, "/sheet-in.png"); }));
        (*window_)->UpdateWindow();
        pump_for(100);
    }

    host_window& window() { return *window_; }
    /// Whether the engine asked the client for a URL that ends so.
    bool asked_for(std::string_view ending) const {
        return std::ranges::any_of(client_->asked, [&](const std::string& url) { return url.ends_with(ending); });
    }

    /// Asks for the context menu of the point, as the system does for a right click.
    void context_menu_at(int x, int y) {
        SendMessageW(window_->handle, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        POINT point{x, y};
        ClientToScreen(window_->handle, &point);
        SendMessageW(window_->handle, WM_CONTEXTMENU, WPARAM(window_->handle), MAKELPARAM(point.x, point.y));
        (*window_)->UpdateWindow();
    }

private:
    http_server& server_;
    page_client* client_ = nullptr; ///< The window holds it.
    std::optional<host_window> window_;
};

/// A URL that a sheet declares is asked for as that sheet's, on whatever element its rules apply: a served sheet's
/// context menu on a local element loads no local file, a local sheet's does. The menu is asked for while the
/// request is handled; the window goes before the menu that it opens runs.
TEST(served_values, ask_for_a_served_sheets_menu_as_the_servers) {
    const library module;
    for (const bool served : {true, false}) {
        const char* const where = served ? "served" : "local";
        http_server server;
        const scratch_folder files;
        std::ofstream(files.path() / "menu.htm") << "<menu><li>LOCALITEM</li></menu>";
        page_with_sheet page(module, server, files, served,
                             "#target { context-menu: url(" + file_url(files.path() / "menu.htm") + ") }");
        page.context_menu_at(50, 50);
        EXPECT_EQ(page.asked_for("/menu.htm"), !served) << where;
    }
}

/// Every URL in a style is asked for as the declaring resource's: a served sheet, or the style attribute of served
/// markup in a local page, names no local file, while a local one does; also where the behaviour that asks for it was
/// named by the page itself.
TEST(served_values, ask_for_every_url_of_a_served_style_as_the_servers) {
    const library module;
    const struct {
        const char* name;
        std::string rules, included;
        const char* file;
        std::string local = {}; ///< Markup of the local page itself.
    } routes[] = {
        {"image of a sheet", "#target { background-image: url({F}pic.png) }", "", "pic.png"},
        {"list image of a sheet", "#target { display: list-item; list-style-image: url({F}pic.png) }", "", "pic.png"},
        {"cursor of a sheet", "#target { cursor: url({F}pointer.cur) }", "", "pointer.cur"},
        {"image of a style attribute", "", "<div style='background-image: url({F}pic.png)'>x</div>", "pic.png"},
        {"cursor of a style attribute", "", "<div style='cursor: url({F}pointer.cur)'>x</div>", "pointer.cur"},
        {"menu of a style attribute", "", "<div style='context-menu: url({F}menu.htm)'>x</div>", "menu.htm"},
        {"region of a behaviour that a sheet names", "#target { behavior: region-window; -region: \"{F}shape.rgn\" }",
         "", "shape.rgn"},
        {"region that a sheet sets for a behaviour of the page", "#target { -region: \"{F}shape.rgn\" }", "",
         "shape.rgn", "<style>#target { behavior: region-window }</style>"},
    };
    for (const auto& route : routes) {
        for (const bool served : {true, false}) {
            const std::string where = std::string(route.name) + (served ? ", served" : ", local");
            http_server server;
            const scratch_folder files;
            const auto with_files = [&](std::string text) {
                for (std::size_t at; (at = text.find("{F}")) != std::string::npos;)
                    text.replace(at, 3, file_url(files.path()) + "/");
                return text;
            };
            std::string body = route.local;
            if (!route.included.empty()) {
                const std::string included =
                    with_files(route.included) + "<img src='" + server.url("/include-in.png") + "'>";
                std::string url = server.url("/include.htm");
                if (served) {
                    server.serve("/include.htm", "text/html", included);
                } else {
                    std::ofstream(files.path() / "include.htm") << included;
                    url = file_url(files.path() / "include.htm");
                }
                body += "<include src='" + url + "'></include>";
            }
            page_with_sheet page(module, server, files, served, with_files(route.rules), body);
            if (!route.included.empty()) {
                EXPECT_TRUE(pump_until([&] { return has_request(server, "/include-in.png"); })) << where;
            }
            page.window()->UpdateWindow();
            if (std::string_view(route.file) == "menu.htm")
                page.context_menu_at(5, 115); // The included text, below the target and the probe.
            pump_for(50);
            EXPECT_EQ(page.asked_for(std::string("/") + route.file), !served) << where;
        }
    }
}

/// A behaviour that a served sheet names acts with the sheet's origin, also on a local page's root, whether a rule or
/// the sheet's script names it: it layers no window, while a local sheet's does.
TEST(served_values, let_a_served_sheets_behaviour_act_as_the_server) {
    const library module;
    const struct {
        const char *name, *rules;
    } routes[] = {
        {"rule", "html { behavior: transparent-window }"},
        {"script", "html { assigned!: self::behavior = \"transparent-window\"; }"},
    };
    for (const auto& [name, rules] : routes) {
        for (const bool served : {true, false}) {
            const std::string where = std::string(name) + (served ? ", served" : ", local");
            http_server server;
            const scratch_folder files;
            page_with_sheet page(module, server, files, served, rules);
            EXPECT_EQ((GetWindowLongW(page.window().handle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, !served) << where;
        }
    }
}

/// What a served sheet declares in an element's settings names no local file either: its `-content-style` puts no
/// local sheet into a local frame, while a local sheet's does.
TEST(served_values, keep_a_served_sheets_settings_to_the_server) {
    const library module;
    for (const bool served : {true, false}) {
        const char* const where = served ? "served" : "local";
        http_server server;
        const scratch_folder files;
        std::ofstream(files.path() / "content.css")
            << "p { background-image: url(" << server.url("/content-style-in.png") << ") }";
        std::ofstream(files.path() / "inner.htm") << "<html><body><p>inner</p></body></html>";
        const page_with_sheet page(module, server, files, served,
                                   "frame { -content-style: \"" + file_url(files.path() / "content.css") + "\" }",
                                   "<frame style='width:100px; height:50px' src='" +
                                       file_url(files.path() / "inner.htm") + "'></frame>");
        if (served)
            pump_for(300);
        else
            EXPECT_TRUE(pump_until([&] { return has_request(server, "/content-style-in.png"); })) << where;
        EXPECT_EQ(has_request(server, "/content-style-in.png"), !served) << where;
    }
}

} // namespace
} // namespace test
