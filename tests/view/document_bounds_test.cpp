#include "runner/http_server.h"
#include "runner/scratch_folder.h"
#include "support/live_window.h"
#include "view/html/parser.h"

#include <gmock/gmock.h>

namespace {

using test::pump_until;
using view::document_budget;

constexpr int bound = document_budget::default_documents;
constexpr std::size_t byte_bound = document_budget::default_bytes;

std::string file_url(const std::filesystem::path& path) {
    return "file:///" + path.generic_string();
}

int count_of(const std::vector<std::string>& requests, std::string_view path) {
    const std::string line = "GET " + std::string(path);
    return static_cast<int>(
        std::ranges::count_if(requests, [&](const std::string& request) { return request.starts_with(line); }));
}

/// The frames and documents that a window shows, and what its budget of documents has left.
struct census {
    int frames = 0;
    int documents = 0;
    int paragraphs = 0;
    int fallbacks = 0;
};

census census_of(test::live_window& window) {
    census found;
    window.view().root_element()->visit([&](dom::element& element) {
        found.frames += element.tag == html::tag::frame;
        found.documents += element.is_document() && element.parent;
        found.paragraphs += element.tag == html::tag::p;
        found.fallbacks += element.tag == html::tag::b;
        return false;
    });
    return found;
}

/// The window still takes a new document, and its frames and includes have given back all their room.
void expect_answering(test::live_window& window, std::size_t bytes = byte_bound) {
    window.load_body("", "<p id=after>after</p>");
    EXPECT_EQ(window["#after"].inner_text(), L"after");
    EXPECT_EQ(window.view().documents->left(), bound);
    EXPECT_EQ(window.view().documents->bytes_left(), bytes);
}

TEST(document_bounds, stop_frames_that_load_their_own_page_under_other_queries) {
    // Each page of seven frames shows itself under the six queries that its own address lacks: 13,699 documents
    // without a bound.
    std::string frames;
    for (const char letter : std::string_view("abcdefg"))
        frames += "<frame src='?" + std::string(1, letter) + "'></frame>";
    const test::scratch_folder folder;
    const std::string page = file_url(folder.write("page.htm", "<p>page</p>" + frames));

    test::live_window window;
    window.load_body("", "<frame src='" + page + "?a'></frame>");
    ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    const census shown = census_of(window);
    EXPECT_EQ(shown.documents, bound);
    EXPECT_EQ(shown.paragraphs, bound);
    EXPECT_GT(shown.frames, bound);
    EXPECT_EQ(window.view().documents->left(), 0);
    expect_answering(window);
}

TEST(document_bounds, stop_a_server_whose_frames_fan_out_before_it_is_asked_too_often) {
    test::http_server server;
    server.serve_by_query("/nest", "text/html", [](std::string_view query) {
        const long long n = std::strtoll(std::string(query).c_str(), nullptr, 10);
        return "<p>" + std::to_string(n) + "</p><frame src='/nest?" + std::to_string(2 * n) +
               "'></frame><frame src='/nest?" + std::to_string(2 * n + 1) + "'></frame>";
    });
    test::live_window window;
    window.load_body("", "<frame src='" + server.url("/nest?1") + "'></frame>");
    ASSERT_TRUE(pump_until(
        [&] { return count_of(server.requests(), "/nest") >= bound && !window.view().has_queued_requests(); }));
    window.settle();
    EXPECT_EQ(count_of(server.requests(), "/nest"), bound);
    EXPECT_EQ(census_of(window).documents, bound);

    // A frame made later, by markup that a script or the host sets, asks for nothing either and stays empty, until
    // the room comes back.
    server.serve("/plain", "text/html", "<p>plain</p>");
    const auto add_late_frame = [&] {
        window.view().set_element_html(*window.view().root_element()->body(),
                                       "<frame id=late src='" + server.url("/plain") + "'></frame>",
                                       view::html_placement::append);
        window.settle();
        return pump_until([&] { return !window.view().has_queued_requests(); });
    };
    ASSERT_TRUE(add_late_frame());
    EXPECT_EQ(window["#late"].child_count(), 0);
    EXPECT_EQ(count_of(server.requests(), "/plain"), 0);
    expect_answering(window);
    EXPECT_EQ(count_of(server.requests(), "/nest"), bound);
    ASSERT_TRUE(add_late_frame());
    EXPECT_EQ(window["#late"].child_count(), 1);
    EXPECT_EQ(count_of(server.requests(), "/plain"), 1);
}

/// Markup that includes the page at `address` under the seven queries, each standing in with its own content.
std::string seven_includes(std::string_view address) {
    std::string includes;
    for (const char letter : std::string_view("abcdefg"))
        includes += "<include src='" + std::string(address) + "?" + std::string(1, letter) + "'><b>own</b></include>";
    return includes;
}

TEST(document_bounds, stop_includes_of_one_document_and_of_all_frames_together) {
    // An include is read against the address of the document being built, so each included page includes the others
    // again: 13,699 includes for one document without a bound.
    const test::scratch_folder folder;
    const std::string page = file_url(folder.path() / "page.htm");
    folder.write("page.htm", "<p>page</p>" + seven_includes(page));

    test::live_window window;
    window.load_body("", seven_includes(page));
    census shown = census_of(window);
    EXPECT_EQ(shown.paragraphs, html::parser::max_includes);
    EXPECT_GT(shown.fallbacks, 0);
    EXPECT_EQ(window.view().root_element()->held_documents(), html::parser::max_includes);

    // Eight frames of such pages would hold eight times as many documents as one: all of them hold no more than the
    // view's bound, frames and includes together.
    const std::string frame = "<frame src='" + file_url(folder.write("frame.htm", seven_includes(page))) + "'>";
    std::string frames;
    for (int i = 0; i < 8; ++i)
        frames += frame + "</frame>";
    window.load_body("", frames);
    ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    shown = census_of(window);
    EXPECT_EQ(shown.documents + shown.paragraphs, bound);
    EXPECT_EQ(window.view().documents->left(), 0);
    expect_answering(window);
}

TEST(document_bounds, stop_a_server_whose_includes_fan_out) {
    test::http_server server;
    const std::string address = server.url("/part");
    server.serve_by_query("/part", "text/html", [&](std::string_view query) {
        const long long n = std::strtoll(std::string(query).c_str(), nullptr, 10);
        return "<p>" + std::to_string(n) + "</p><include src='" + address + "?" + std::to_string(2 * n) +
               "'><b>own</b></include><include src='" + address + "?" + std::to_string(2 * n + 1) +
               "'><b>own</b></include>";
    });
    test::live_window window;
    window.load_body("", "<include src='" + address + "?1'><b>own</b></include>");
    EXPECT_EQ(count_of(server.requests(), "/part"), html::parser::max_includes);
    EXPECT_EQ(census_of(window).paragraphs, html::parser::max_includes);
    EXPECT_GT(census_of(window).fallbacks, 0);
    expect_answering(window);
}

/// At least `size` bytes of paragraphs.
std::string paragraphs(std::size_t size) {
    constexpr std::string_view one = "<p>Some words of a paragraph, as a long page has them by the thousand.</p>";
    std::string text;
    text.reserve(size + one.size());
    while (text.size() < size)
        text += one;
    return text;
}

/// A budget of markup small enough that the pages below fill it with a few documents.
constexpr std::size_t small_budget = std::size_t{1} << 20;

/// The markup that a window's frames and includes hold: within the budget, and so near its end that the next document
/// of at most `largest` bytes did not fit.
void expect_budget_spent(test::live_window& window, std::size_t largest) {
    const std::size_t taken = small_budget - window.view().documents->bytes_left();
    EXPECT_LE(taken, small_budget);
    EXPECT_GT(taken + largest, small_budget);
}

TEST(document_bounds, stop_frames_and_includes_of_large_pages_at_the_budget_of_markup) {
    for (const std::size_t size : {std::size_t{10} << 10, std::size_t{300} << 10}) {
        SCOPED_TRACE(size);
        const std::string body = paragraphs(size);
        // The largest page that the server answers, frames or includes and all.
        const std::size_t largest = body.size() + 256;
        test::http_server server;
        const std::string part = server.url("/part");
        server.serve_by_query("/nest", "text/html", [&](std::string_view query) {
            const long long n = std::strtoll(std::string(query).c_str(), nullptr, 10);
            return body + "<frame src='/nest?" + std::to_string(2 * n) + "'></frame><frame src='/nest?" +
                   std::to_string(2 * n + 1) + "'></frame>";
        });
        server.serve_by_query("/part", "text/html", [&](std::string_view query) {
            const long long n = std::strtoll(std::string(query).c_str(), nullptr, 10);
            return body + "<include src='" + part + "?" + std::to_string(2 * n) +
                   "'><b>own</b></include><include src='" + part + "?" + std::to_string(2 * n + 1) +
                   "'><b>own</b></include>";
        });

        // Frames that fan out stop where their markup fills the budget, far below the bound on documents; the frames
        // beyond stay empty.
        test::live_window window;
        window.view().documents = tool::make_handle<document_budget>(bound, small_budget);
        window.load_body("", "<frame src='" + server.url("/nest?1") + "'></frame>");
        ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
        window.settle();
        const census framed = census_of(window);
        EXPECT_LT(framed.documents, bound);
        EXPECT_GT(framed.frames, framed.documents);
        expect_budget_spent(window, largest);
        expect_answering(window, small_budget);

        // Includes stop the same way, each beyond showing its own content. The window's own document, as large as
        // any of them, takes nothing of the budget.
        window.load_body("", body + "<include src='" + part + "?1'><b>own</b></include>");
        EXPECT_GT(census_of(window).fallbacks, 0);
        // Small pages reach the bound on includes first.
        if (largest * html::parser::max_includes > small_budget)
            expect_budget_spent(window, largest);
        else
            EXPECT_EQ(window.view().root_element()->held_documents(), html::parser::max_includes);
        expect_answering(window, small_budget);
    }
}

TEST(document_bounds, read_no_body_of_a_frame_or_include_far_past_what_the_budget_of_markup_has_left) {
    // The bodies never end: without the stop, each would be read to the cut of 32 MB. What the sockets hold on the way
    // comes to far less than that.
    test::http_server server;
    server.serve_raw("/endless", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + paragraphs(64 << 10),
                     test::http_server::ending::endless);
    test::live_window window;
    window.view().documents = tool::make_handle<document_budget>(bound, small_budget);
    window.load_body("", "<frame src='" + server.url("/endless") + "'></frame><include src='" + server.url("/endless") +
                             "'><b>own</b></include>");
    ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    window.settle();
    const census found = census_of(window);
    EXPECT_EQ(found.documents, 0);
    EXPECT_EQ(found.fallbacks, 1);
    EXPECT_LT(server.streamed_bytes(), std::size_t{16} << 20);
    expect_answering(window, small_budget);
}

/// The page that a frame shows, by the number in its heading.
int shown_page(test::live_window& window) {
    const dom::element* const frame = &window["#pages"];
    dom::element* heading = nullptr;
    window.view().root_element()->visit([&](dom::element& element) {
        if (element.tag == html::tag::h1 && element.document()->parent == frame)
            heading = &element;
        return heading != nullptr;
    });
    return heading ? std::stoi(std::wstring(heading->inner_text())) : -1;
}

TEST(document_bounds, let_a_history_give_up_its_oldest_documents_so_that_browsing_never_stops) {
    // Each page includes a part of its own, so each document that the history keeps holds room for two.
    test::http_server server;
    server.serve_by_query("/page", "text/html", [](std::string_view query) {
        return "<h1>" + std::string(query) + "</h1><include src='/part?" + std::string(query) + "'></include>";
    });
    server.serve_by_query("/part", "text/html",
                          [](std::string_view query) { return "<p>" + std::string(query) + "</p>"; });
    test::live_window window;
    window.load_body("", "<frame id=pages history src='" + server.url("/page?0") + "'></frame>");
    ASSERT_TRUE(pump_until([&] { return shown_page(window) == 0; }));

    constexpr int pages = 2 * bound;
    for (int n = 1; n <= pages; ++n) {
        const auto request =
            tool::make_handle<view::data_request>(server.url("/page?" + std::to_string(n)), view::data_kind::html);
        request->requesting_element = &window["#pages"];
        window.view().request_and_deliver(*request);
        ASSERT_TRUE(pump_until([&] { return shown_page(window) == n; })) << n;
    }
    EXPECT_EQ(census_of(window).paragraphs, 1);

    // The newest pages are still kept, and come back in turn; the history gave up only its oldest.
    const auto go = [&](behavior::event_code code) {
        window.view().post_element_event(window["#pages"], code);
        window.settle();
    };
    for (int n = pages - 1; n > pages - 20; --n) {
        go(behavior::event_code::go_back);
        EXPECT_EQ(shown_page(window), n);
    }
    go(behavior::event_code::go_forward);
    EXPECT_EQ(shown_page(window), pages - 18);
    expect_answering(window);
}

} // namespace
