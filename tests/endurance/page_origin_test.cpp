#include "host/host.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"

#include <fstream>
#include <ranges>

namespace test {
namespace {

/// A client that supplies the documents listed, by their whole URLs, and leaves every other resource to the engine.
class listed_client : public Counted<WindowClientDefaults> {
public:
    listed_client(std::string url, std::map<std::string, std::string> pages)
        : url_(url.begin(), url.end()), pages_(std::move(pages)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        const auto page = pages_.find(std::string(url, url + wcslen(url)));
        return page == pages_.end() ? S_FALSE : resource->AssignData(page->second.data(), UINT(page->second.size()));
    }

private:
    const std::wstring url_;
    const std::map<std::string, std::string> pages_;
};

std::string forward_slashes(const std::filesystem::path& path) {
    std::string text = path.string();
    std::ranges::replace(text, '\\', '/');
    return text;
}

void put_on_clipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

void pump_for(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    pump_until([&] { return GetTickCount64() > end; });
}

/// A page and a page in its frame, one of which attacks an editor in the other; each reports what it was told to.
class framed_pages {
public:
    /// `attacker_inside`: the page in the frame attacks its owner; otherwise the owner attacks what its frame shows.
    /// In `attack`, t is the editor attacked and "LEAK" stands for an address of the server.
    /// The served page is asked for with `scheme` in place of "http", which names the server all the same.
    framed_pages(const library& module, bool attacker_inside, bool attacker_served, std::string attack,
                 std::string_view scheme = "http")
        : attacker_inside_(attacker_inside) {
        http_server& server = server_;
        for (std::size_t at; (at = attack.find("LEAK")) != std::string::npos;)
            attack.replace(at, 4, server.url("/leak?"));
        const std::string victim_check =
            "#check { position: absolute; left: 0; top: 60px; width: 100px; height: 20px; click!: $1(#report).src = "
            "\"" +
            server.url("/report?") +
            "\" + $1(#target).savePlainText(); } #target { position: absolute; left: 0; top: 0; width: 200px; "
            "height: 40px; }";
        const std::string victim_body = "<richtext id=target><p>mine</p></richtext>";
        const std::string frame_style =
            "frame { position: absolute; left: 0; top: 100px; width: 300px; height: 100px; margin: 0; padding: 0; "
            "border: none; }";
        const std::string go = "#go { position: absolute; left: 0; top: 0; width: 300px; height: 50px; click!: ";
        const std::string ready = "<img id=leak src='" + server.url("/ready.png") + "'>";

        std::map<std::string, std::string> pages;
        std::string outer_url;
        if (attacker_inside) {
            std::string inner_url = attacker_served ? server.url("/inner.htm") : local_url("inner.htm");
            if (attacker_served)
                inner_url.replace(0, 4, scheme);
            const std::string inner = "<html><head><style>" + go +
                                      "t = self.parent().parent().parent().parent().parent().child(1), " + attack +
                                      "; }</style></head><body style='margin:0'><button id=go>go</button>" + ready +
                                      "</body></html>";
            if (attacker_served)
                server.serve("/inner.htm", "text/html", inner);
            else
                pages[inner_url] = inner;
            outer_url = local_url("outer.htm");
            pages[outer_url] = "<html><head><style>" + victim_check + frame_style +
                               "</style></head><body style='margin:0'>" + victim_body + "<frame id=f src='" +
                               inner_url + "'></frame><button id=check>check</button><img id=report></body></html>";
        } else {
            const std::string inner_url = "res:origin-inner.htm";
            pages[inner_url] = "<html><head><style>" + victim_check + "</style></head><body style='margin:0'>" +
                               victim_body + "<button id=check>check</button><img id=report></body></html>";
            outer_url = attacker_served ? server.url("/outer.htm") : local_url("outer.htm");
            pages[outer_url] = "<html><head><style>" + go + "t = $1(#f).child(1).$1(#target), " + attack + "; }" +
                               frame_style + "</style></head><body style='margin:0'><button id=go>go</button>" +
                               "<frame id=f src='" + inner_url + "'></frame>" + ready + "</body></html>";
        }
        window_.emplace(module, Ref(new listed_client(outer_url, pages)).Get());
        EXPECT_TRUE(pump_until([&] { return received("/ready.png"); }));
        (*window_)->UpdateWindow();
        pump_for(100);
    }

    /// Clicks the attacker's button, then has the victim report its editor's text; answers that text.
    std::string attack_and_report() {
        // The frame starts 100 pixels down; in each page, the button that attacks is at its top and the one that
        // reports 60 pixels below.
        window_->click(20, attacker_inside_ ? 120 : 20);
        pump_for(100);
        window_->click(20, attacker_inside_ ? 70 : 170);
        EXPECT_TRUE(pump_until([&] { return received("/report?"); }));
        pump_for(200);
        for (const std::string& request : server_.requests() | std::views::reverse) {
            if (const std::size_t at = request.find("/report?"); at != std::string::npos)
                return request.substr(at, request.find(' ', at) - at);
        }
        return {};
    }

    bool received(std::string_view text) const {
        return std::ranges::any_of(server_.requests(),
                                   [&](const std::string& request) { return request.find(text) != request.npos; });
    }

private:
    std::string local_url(const char* name) const { return "file://" + forward_slashes(folder_.path() / name); }

    http_server server_;
    const bool attacker_inside_;
    const scratch_folder folder_;
    std::optional<host_window> window_;
};

/// A page from a server and a local page, each in the other's frame: the served one reaches no element of the other
/// and nothing that the other may, whichever of them holds the frame. Two local pages may; that shows the attack.
TEST(page_origin, keeps_a_served_page_from_the_files_clipboard_and_editors_of_a_local_page) {
    const library module;
    for (const bool inside : {true, false}) {
        for (const bool served : {true, false}) {
            const std::string where =
                std::string(inside ? "in the frame" : "around the frame") + (served ? ", served" : ", local");
            const scratch_folder files;
            const std::filesystem::path secret = files.path() / "secret.htm", written = files.path() / "written.htm";
            std::ofstream(secret) << "<p>FILESECRET</p>";
            const std::string leak = "$1(#leak).src = \"LEAK\" + t.savePlainText()";

            std::string read_report;
            {
                framed_pages reading(module, inside, served,
                                     "t.loadFile(\"" + forward_slashes(secret) + "\"), " + leak);
                read_report = reading.attack_and_report();
                EXPECT_EQ(reading.received("FILESECRET"), !served) << where << " " << read_report;
            }
            {
                framed_pages writing(module, inside, served, "t.saveFile(\"" + forward_slashes(written) + "\")");
                writing.attack_and_report();
                EXPECT_EQ(std::filesystem::exists(written), !served) << where;
            }
            {
                // The first paste gives the editor the focus, and with it the caret where the second one goes.
                put_on_clipboard(L"CLIPSECRET");
                framed_pages pasting(module, inside, served, "t.paste(true), t.paste(true), " + leak);
                pasting.attack_and_report();
                EXPECT_EQ(pasting.received("CLIPSECRET"), !served) << where;
            }
            {
                framed_pages loading(module, inside, served, "t.loadHTML(\"<p>INJECTED</p>\")");
                const std::string report = loading.attack_and_report();
                EXPECT_EQ(report.find("INJECTED") != std::string::npos, !served) << where << " " << report;
                if (served) {
                    EXPECT_NE(report.find("mine"), std::string::npos) << where << " " << report;
                }
            }
        }
    }
}

/// A URL of another scheme that names a host and a port is asked of that server as well; the page that comes back is
/// served all the same, and reaches no more than one asked for with "http".
TEST(page_origin, takes_a_page_from_a_server_as_served_whatever_scheme_named_it) {
    const library module;
    for (const std::string_view scheme : {"ftp", "svn", "pelorid"}) {
        const scratch_folder files;
        const std::filesystem::path secret = files.path() / "secret.htm";
        std::ofstream(secret) << "<p>FILESECRET</p>";
        framed_pages reading(module, true, true,
                             "t.loadFile(\"" + forward_slashes(secret) +
                                 "\"), $1(#leak).src = \"LEAK\" + "
                                 "t.savePlainText()",
                             scheme);
        const std::string report = reading.attack_and_report();
        EXPECT_FALSE(reading.received("FILESECRET")) << scheme << " " << report;
        EXPECT_NE(report.find("mine"), std::string::npos) << scheme << " " << report;
    }
}

/// The module's behaviours of a page in a frame act for that page: the link-kovd of a served page copies no text of
/// the local page around it, which the page would send out; in a local page it copies as before.
TEST(page_origin, keeps_the_behaviours_of_a_served_page_from_the_local_page_around_it) {
    const library module;
    for (const bool served : {true, false}) {
        http_server server;
        const std::string inner_url = served ? server.url("/inner.htm") : "res:origin-inner.htm";
        const std::string inner =
            "<html><head><style>#copy { behavior: link-kovd } #go { position: absolute; left: 0; top: 0; width: "
            "300px; height: 50px; click!: $1(#leak).src = \"" +
            server.url("/leak?") +
            "\" + $1(#holder):value; }</style></head><body style='margin:0'><button id=go>go</button><div "
            "id=holder><div id=copy fillfrom=secret>mine</div></div><img id=leak src='" +
            server.url("/ready.png") + "'></body></html>";
        std::map<std::string, std::string> pages;
        if (served)
            server.serve("/inner.htm", "text/html", inner);
        else
            pages[inner_url] = inner;
        const std::string outer_url = "res:origin-outer.htm";
        pages[outer_url] = "<html><head><style>frame { position: absolute; left: 0; top: 100px; width: 300px; "
                           "height: 100px; }</style></head><body style='margin:0'><p linkto=secret>LOCALSECRET</p>"
                           "<frame id=f src='" +
                           inner_url + "'></frame></body></html>";
        host_window window(module, Ref(new listed_client(outer_url, pages)).Get());
        const auto received = [&](std::string_view text) {
            return std::ranges::any_of(server.requests(),
                                       [&](const std::string& request) { return request.find(text) != request.npos; });
        };
        EXPECT_TRUE(pump_until([&] { return received("/ready.png"); }));
        window->UpdateWindow();
        pump_for(100);
        window.click(20, 120);
        EXPECT_TRUE(pump_until([&] { return received("/leak?"); }));
        EXPECT_EQ(received("/leak?LOCALSECRET"), !served) << (served ? "served" : "local");
        EXPECT_EQ(received("/leak?mine"), served) << (served ? "served" : "local");
    }
}

/// A page that a server redirects to has the origin of the server that sent it, not that of the one first asked: a
/// page of the first server in the frame's owner does not see it.
TEST(page_origin, gives_a_redirected_page_the_origin_of_the_server_that_sent_it) {
    const library module;
    http_server first, second;
    second.serve("/page.htm", "text/html", "<html><body><p>other</p></body></html>");
    first.serve_raw("/away.htm",
                    "HTTP/1.1 302 Found\r\nLocation: " + second.url("/page.htm") +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                    http_server::ending::close);
    const std::string outer =
        "<html><head><style>#go { position: absolute; left: 0; top: 0; width: 300px; height: 50px; click!: "
        "$1(#leak).src = \"" +
        first.url("/leak?") +
        "\" + ($1(#f).child(1) ? \"seen\" # \"unseen\"); } frame { position: absolute; left: 0; top: 100px; "
        "width: 300px; height: 100px; }</style></head><body style='margin:0'><button id=go>go</button><frame id=f "
        "src='" +
        first.url("/away.htm") + "'></frame><img id=leak src='" + first.url("/ready.png") + "'></body></html>";
    host_window window(module,
                       Ref(new listed_client(first.url("/outer.htm"), {{first.url("/outer.htm"), outer}})).Get());
    const auto received = [&](std::string_view text) {
        return std::ranges::any_of(first.requests(),
                                   [&](const std::string& request) { return request.find(text) != request.npos; });
    };
    EXPECT_TRUE(pump_until([&] { return !second.requests().empty() && received("/ready.png"); }));
    window->UpdateWindow();
    pump_for(300);
    window.click(20, 20);
    EXPECT_TRUE(pump_until([&] { return received("/leak?"); }));
    EXPECT_TRUE(received("/leak?unseen"));
}

} // namespace
} // namespace test
