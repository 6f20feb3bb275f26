// What the engine remembers of the code that changed an element keeps no page alive once the window shows another.

#include "endurance/process_census.h"
#include "host/host.h"
#include "runner/http_server.h"

#include <iostream>

namespace test {
namespace {

/// A client that supplies one page at a server's URL; what it names comes from the server.
class served_client : public Counted<WindowClientDefaults> {
public:
    served_client(const std::string& url, std::string page) : url_(url.begin(), url.end()), page_(std::move(page)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IWindowClient>(this, id, out); }
    HRESULT GetUrl(const wchar_t** out) override {
        *out = url_.c_str();
        return S_OK;
    }
    HRESULT LoadData(const wchar_t* url, IResource* resource) override {
        return std::wstring_view(url) == url_ ? resource->AssignData(page_.data(), UINT(page_.size())) : S_FALSE;
    }

private:
    const std::wstring url_;
    const std::string page_;
};

void pump_for(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    pump_until([&] { return GetTickCount64() > end; });
}

/// A page whose own code changes elements by each route that records its cause: a timer, an event that a change
/// posts, an animation step, and a size that a class gives. The elements changed are hidden, so that no later pass
/// forgets what changed them; many paragraphs make a page that stays behind plain to see. Once all has run, it asks
/// the server for `done`, followed by `round`. The window's page holds a frame whose page does the same.
std::string changing_page(std::string_view done, std::string_view round, bool framed) {
    std::string page =
        "<html><head><style>"
        "#timer { assigned!: self.start-timer(10); timer!: $1(#hidden .t).class = \"on\", self.class = \"fired\", "
        "cancel; }"
        "#timer.fired { assigned!: $1(#hidden .p).class = \"on\"; }"
        "#anim { assigned!: self.start-animation(); animation-step!: $1(#hidden .a).class = \"on\", 0; }"
        "#grow { width: 10px; height: 10px; } #grow.wide { width: 50px; size-changed!: $1(#hidden .r).class = "
        "\"on\"; }"
        "#done { assigned!: self.start-timer(150); timer!: $1(#grow).class = \"wide\", $1(#again).start-timer(100), "
        "cancel; }"
        "#again { timer!: $1(#ping).src = \"" +
        std::string(done) + std::string(round) +
        "\", cancel; }"
        ".on { color: red; }"
        "</style></head><body><div id=timer></div><div id=anim></div><div id=grow></div><div id=done></div>"
        "<div id=again></div><img id=ping>" +
        (framed ? "<frame src='/frame.htm?" + std::string(round) + "' style='width: 100px; height: 50px'></frame>"
                : std::string()) +
        "<div id=hidden style='display: none'><p class=t>t</p><p class=p>p</p><p class=a>a</p><p class=r>r</p></div>";
    for (int paragraph = 0; paragraph < (framed ? 1000 : 300); ++paragraph)
        page += "<p>A paragraph of the page, with <b>a word</b> in it.</p>";
    return page + "</body></html>";
}

TEST(cause_records, keep_no_page_that_served_code_changed_alive) {
    const library module;
    http_server server;
    server.serve_by_query("/frame.htm", "text/html",
                          [](std::string_view round) { return changing_page("/frame-done?", round, false); });
    const auto client = [&](int round) {
        const std::string query = std::to_string(round);
        return Ref(new served_client(server.url("/page.htm?" + query), changing_page("/done?", query, true)));
    };
    const auto done_requests = [&] {
        return std::ranges::count_if(server.requests(), [](const std::string& request) {
            return request.find("/done?") != request.npos || request.find("/frame-done?") != request.npos;
        });
    };
    const host_window window(module, client(0).Get());
    int loads = 1;
    const auto load_next = [&] {
        ASSERT_TRUE(pump_until([&] { return done_requests() >= 2 * loads; })) << "load " << loads;
        EXPECT_EQ(window->LoadHtml(client(loads).Get()), S_OK);
        ++loads;
    };
    for (int warming = 0; warming < 3; ++warming)
        load_next();
    pump_for(100);
    const process_census before = process_census::take();
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round)
        load_next();
    ASSERT_TRUE(pump_until([&] { return done_requests() >= 2 * loads; }));
    pump_for(100);
    const process_census after = process_census::take();
    // A page that stayed would keep megabytes of the engine's pools and hundreds of blocks; what the engine keeps for
    // the next page is far less.
    EXPECT_LE(after.committed_kb, before.committed_kb + 1024) << before << " before, " << after << " after";
    EXPECT_LE(after.heap_blocks, before.heap_blocks + 200) << before << " before, " << after << " after";
    std::cout << rounds << " loads: " << before << " before, " << after << " after\n";
}

} // namespace
} // namespace test
