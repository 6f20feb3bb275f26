// Serving data requests, and delivering them when they are done.

#include "view/view.h"

#include "tool/mm_file.h"
#include "tool/narrow_url.h"
#include "view/actor.h"
#include "view/net/request_pool.h"
#include "view/origin.h"

namespace view {
namespace {

constexpr dom::element_state waiting_states = dom::element_state::busy | dom::element_state::incomplete;

void take_least_with_markup(origin& named, dom::element* element) {
    if (const std::optional<origin> markup = element ? markup_origin(*element) : std::nullopt)
        named = origin::least(named, *markup);
}

/// The origin that a request is made as: the least of that of what named its URL (the referrer) and those of the
/// markup of the elements that ask for it (`markup_origin`). None when the host chose the URL.
std::optional<origin> requested_as(const data_request& request, document* shown) {
    if (request.by_host)
        return std::nullopt;
    origin named = origin::of_url(request.referrer);
    if (!request.requesting_element && !request.initiating_element && !request.asker) {
        // Without an element, a resource is the shown document's; a document to show is judged by its referrer.
        if (request.kind != data_kind::html && shown)
            take_least_with_markup(named, shown);
        return named;
    }
    for (dom::element* element :
         {request.requesting_element.get(), request.initiating_element.get(), request.asker.get()})
        take_least_with_markup(named, element);
    return named;
}

void read_file(data_request& request, const tool::string& path) {
    tool::mm_file file;
    // Joining a drive path to a base makes a URL of it, and escapes its blanks.
    if (file.open(tool::wide_url(path).c_str()) ||
        (path.contains("%") && file.open(tool::wide_url(tool::url::unescape(path)).c_str())))
        request.data.append(file.bytes());
    else
        request.status = GetLastError();
}

/// Requests are also made while a document is parsed, styled or laid out, when no restyle may start.
void mark_waiting(view& view, dom::element& element) {
    if (view.layout_passes != 0 || element.is_style_unresolved())
        element.store_state(waiting_states);
    else
        element.set_state(view, waiting_states);
}

} // namespace

bool view::request_data(data_request& request, bool synchronous) {
    // A fragment document is gone before an answer can arrive.
    if (request.requesting_element && request.requesting_element->is_document())
        request.requesting_element = &request.requesting_element->document()->resource_owner();

    // Room for the document that a frame makes of the answer is taken before anything is asked for, so that nothing is
    // requested that the view would not hold; without room the frame keeps what it shows.
    if (request.kind == data_kind::html && request.requesting_element && !request.document_room &&
        request.requesting_element->find_behavior("frame")) {
        request.document_room = document_claim::take(*documents);
        if (!request.document_room)
            return false;
    }
    // A nested document's body need not be read past what the budget could take of it.
    if (request.document_room && documents)
        request.most_bytes = documents->bytes_left();

    const std::optional<origin> asking = requested_as(request, document_);
    request.requested_as = asking.value_or(origin());
    if (asking && !may_request(*asking, request.url)) {
        request.data.clear();
        request.status = ERROR_FILE_NOT_FOUND;
        notify_data_loaded(request);
        return false;
    }
    return serve_request(request, synchronous);
}

bool view::serve_request(data_request& request, bool synchronous) {
    const tool::url url(request.url);
    if (!url.host.empty() && url.port != 0) {
        // Whatever the scheme, this is a page from a server (`net::is_server_url`), and what it names is judged so.
        if (synchronous)
            return net::request_http_sync(request);
        dom::element* const requester = request.requesting_element;
        if (requester)
            mark_waiting(*this, *requester);
        requests_.start(request, requester ? requester->document() : document_.get());
        if (!request.is_read_by_parse)
            request.extra_headers = extra_request_headers;
        request.is_pending = true;
        queue_request(request);
        return false;
    }
    if (url.path.empty() || !net::is_file_url(request.url))
        return false;
    read_file(request, url.file_path());
    notify_data_loaded(request);
    return !request.data.empty();
}

void view::queue_request(data_request& request) {
    if (!pool_)
        pool_ = std::make_unique<net::request_pool>([this](data_request& finished) { request_finished(finished); });
    pool_->queue(request);
}

void view::request_finished(data_request& request) {
    requests_.finish(request);
    wake();
}

void view::stop_request_pool() {
    pool_.reset();
    requests_.clear();
}

void view::cut_requests_of(document& leaving) {
    if (!pool_)
        return;
    pool_->cut_short([&](const data_request& request) {
        if (requests_.counter_of(request) == &leaving || request.waiting_document.get() == &leaving)
            return true;
        dom::element* const requester = request.requesting_element;
        return requester && requester->document() == &leaving;
    });
}

void view::drop_request(const data_request& given_up) {
    if (pool_)
        pool_->drop_waiting([&](const data_request& request) { return &request == &given_up; });
}

bool view::request_and_deliver(data_request& request) {
    const tool::handle<data_request> held = &request;
    if (!request_data(request, false))
        return false;
    data_arrived(request);
    return true;
}

bool view::data_arrived(data_request& request) {
    const tool::handle<view> self = this;
    const tool::handle<data_request> held = &request;
    const arrival_batch batch(*this);

    const tool::handle<view> forward = std::exchange(request.forward_view, nullptr);
    const bool loaded_document = forward ? forward->data_arrived(request) : deliver_request(request);

    const tool::handle<document> complete = requests_.settle(request);
    if (complete && complete->view() == this) {
        complete->clear_state(*this, waiting_states);
        document_complete(*complete);
    }
    return loaded_document;
}

bool view::deliver_request(data_request& request) {
    const tool::handle<dom::element> requester = request.requesting_element;
    const bool is_content = request.kind == data_kind::html || request.kind == data_kind::element_data;
    if (requester && is_content && requester->view() == this)
        requester->clear_state(*this, request.data.empty() ? dom::element_state::busy : waiting_states);

    // A request without an element belongs to the document that was shown when it was made.
    const tool::handle<document> counter = requests_.counter_of(request);
    if (!request.is_read_by_parse)
        notify_data_loaded(request);
    // What the answer brings into the layout comes there for the origin that asked for it.
    if (!request.requested_as.is_local()) {
        document* const asking = requester ? requester->document() : counter.get();
        note_pointer_mover(actor(request.requested_as, asking));
    }

    if (request.on_arrival)
        return std::exchange(request.on_arrival, nullptr)(*this, request);
    if (request.kind == data_kind::html)
        return show_document(request);
    if (requester) {
        if (view* const owner = requester->view())
            requester->on_data_arrived(*owner, request);
    } else if (const tool::handle<document> shown = document_; shown && (!counter || counter == shown)) {
        shown->take_resource(*this, request);
    }
    return false;
}

bool view::show_document(data_request& request) {
    if (request.asker) {
        const std::optional<dom::element*> place = load_destination(*request.asker, request.requesting_element);
        if (!place)
            return false;
        request.requesting_element = *place;
    }
    if (const tool::handle<dom::element> requester = request.requesting_element) {
        if (view* const owner = requester->view())
            requester->on_data_arrived(*owner, request);
        return false;
    }
    const tool::byte_array bytes = std::move(request.data);
    return load_buffer(bytes, request.document_url());
}

void view::deliver_finished_requests() {
    const arrival_batch batch(*this);
    while (const tool::handle<data_request> request = requests_.pop_finished()) {
        ++requests_delivered;
        if (data_arrived(*request)) {
            wake(); // The rest waits for the next drain.
            break;
        }
    }
}

void view::resources_changed(document& changed) {
    const arrival_batch batch(*this);
    if (!changed_documents_.contains(&changed))
        changed_documents_.push(&changed);
}

view::arrival_batch::~arrival_batch() noexcept(false) {
    if (--view_.arrival_batches_ > 0 || std::uncaught_exceptions() > 0)
        return;
    for (const tool::handle<document>& changed : std::exchange(view_.changed_documents_, {}))
        changed->show_arrivals();
}

} // namespace view
