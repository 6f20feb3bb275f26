#pragma once

#include "dom/element.h"
#include "tool/string.h"
#include "tool/url.h"
#include "view/document_budget.h"
#include "view/origin.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace view {

class document;

/// What requested data is for. Hosts see these numbers.
enum class data_kind : int {
    html = 0,
    image = 1,
    style_sheet = 2,
    cursor = 3,
    script = 4,
    element_data = 5, ///< For the requesting element alone.
};

enum class request_method : int { get = 1, post = 2 };

struct request_parameter {
    tool::ustring name, value;
};

/// One resource on its way to a view: served at once by the host, a module or a file, or fetched by a worker thread.
class data_request : public tool::object {
public:
    data_request(tool::string url, data_kind kind);
    ~data_request() override;

    tool::string url;       ///< Resolved already.
    tool::string final_url; ///< The response's Content-Location, if it had one.
    /// The server's URL that gave the answer, when redirects led away from `url`.
    tool::string redirected_url;
    /// Where a document made of the answer comes from: the address that answered.
    const tool::string& document_url() const { return redirected_url.empty() ? url : redirected_url; }
    data_kind kind;
    tool::handle<view> forward_view; ///< When set, the arrival is handed on to this view.
    tool::handle<dom::element> requesting_element;
    tool::handle<dom::element> initiating_element; ///< On whose behalf the request was made.
    /// For a document to show: the element of the page that wants it shown, when a page asks. The document goes only
    /// where that page may load one (`load_destination`), whatever the requesting element.
    tool::handle<dom::element> asker;
    request_method method = request_method::get;
    std::vector<request_parameter> parameters;
    tool::string extra_headers;
    tool::byte_array data; ///< The bytes received. Before a POST: a body to send in place of the parameters.
    tool::string content_type;
    std::atomic<int> done_count = 0; ///< Raised by the worker when the exchange has ended.
    std::uint32_t status = 0;        ///< An HTTP status or a Windows error code; 0 for none.
    tool::string order_key;          ///< A style sheet's place among the sheets of its document.
    tool::string referrer;           ///< The URL of the sheet or markup that names the resource, if no document's own.
    bool by_host = false;            ///< The host chose the URL, so it may name a file whatever the document's origin.
    /// The origin that the request was made as, once it is made: what its answer may be read back by (`may_read`).
    origin requested_as;
    /// When a caller that waits for the exchange stops waiting, if sooner than the exchange's own time limits say.
    std::optional<std::chrono::steady_clock::time_point> wait_until;
    /// Room in the view's budget for the document that the answer makes, taken before the request was made.
    document_claim document_room;
    /// For a nested document: the most bytes of markup that the budget had left for it when it was requested. A reader
    /// stops once the body passes it, and the request ends without data, as the budget would refuse it.
    std::size_t most_bytes = SIZE_MAX;
    /// The bytes of the body that the reader took in, whether or not it kept them.
    std::size_t bytes_read = 0;
    /// Set when the request went to a worker: its answer, or its failure, is delivered later.
    bool is_pending = false;
    /// Asked for by the parse of a document (an include) that is answered later so that the view's thread does not
    /// wait: it goes on the wire as a synchronous request does (its own header lines, a body of any type, nothing
    /// written to the cache), and its arrival is not told to the host, as the parse's own request would not be.
    bool is_read_by_parse = false;
    /// Where a delivered answer goes in place of the requesting element or the shown document, on the view's thread;
    /// it answers whether a document was loaded, which ends the batch of deliveries.
    std::function<bool(view&, data_request&)> on_arrival;
    /// The document that waits for the answer, when no requesting element names one: the request ends when it leaves.
    tool::handle<document> waiting_document;

    std::string_view data_text() const { return tool::as_text(data); }

    /// Keeps the type, and tells whether it suits the kind.
    bool accepts_content_type(std::string_view type);
};

} // namespace view

namespace net {

/// `relative` resolved against `base`, with slashes for backslashes; empty when they do not combine.
tool::string combine_url(std::string_view base, std::string_view relative);

/// Whether the URL is asked of a server: its scheme is "http" or "https", or it names a host and a port, which every
/// scheme with a default port does.
bool is_server_url(const tool::url& url);
bool is_server_url(std::string_view url);

/// Whether the URL names a file: by its scheme, or as a plain, drive or network path.
bool is_file_url(std::string_view url);

} // namespace net
