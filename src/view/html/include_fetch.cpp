#include "view/html/include_fetch.h"

#include "css/values/url_attribute.h"
#include "view/html/parser.h"
#include "view/net/http_exchange.h"
#include "view/view.h"

#include <wininet.h>

namespace html {
namespace {

/// Whether the markup may hold an INCLUDE start tag, whose name follows its '<' at once in any of the character sets.
bool may_name_an_include(std::string_view markup) {
    constexpr std::string_view name = "include";
    for (std::size_t place = markup.find('<'); place != markup.npos; place = markup.find('<', place + 1)) {
        if (tool::equals_ignore_case(markup.substr(place + 1, name.size()), name))
            return true;
    }
    return false;
}

} // namespace

void included_documents::add(tool::string url, tool::string bytes, view::document_claim room) {
    entries_.push_back({std::move(url), {std::move(bytes), std::move(room)}});
}

included_documents::answer* included_documents::take(const tool::string& url) {
    for (entry& candidate : entries_) {
        if (candidate.is_taken || candidate.url != url)
            continue;
        candidate.is_taken = true;
        return candidate.given.bytes.empty() ? nullptr : &candidate.given;
    }
    return nullptr;
}

include_fetch::include_fetch(view::document& document, std::string_view bytes, parse_callback parse)
    : document_(&document), bytes_(bytes), source_(bytes_.view()),
      scanner_(source_.bytes(), source_.is_utf8(), document.location.text), parse_(std::move(parse)) {}

std::optional<bool> include_fetch::run(view::view& view, view::document& document, std::string_view bytes,
                                       parse_callback parse) {
    const tool::handle<include_fetch> fetch(new include_fetch(document, bytes, std::move(parse)));
    if (may_name_an_include(fetch->source_.bytes()) && !fetch->read_on(view))
        return std::nullopt;
    return fetch->parse_(view, fetch->bytes_.view(), fetch->found_);
}

/// The raw text of these elements is skipped as the parse skips it, so that no INCLUDE is read in a script. In
/// preformatted text the parse drops the tags of scripts, sheets and META and reads what they hold as markup; so does
/// this reading, from a PRE start tag up to the next PRE end tag. Where that would be wrong (a PRE that the parse
/// ignores, or content in it that the parse reads as blocks), an include is asked for that the parse then leaves, but
/// none is missed that the parse would take.
bool include_fetch::read_on(view::view& view) {
    while (scanner_.next_token() != token::end) {
        if (scanner_.kind() == token::end_tag && scanner_.tag() == tag::pre)
            is_in_pre_ = false;
        if (!scanner_.is_start_tag())
            continue;
        switch (const tag id = scanner_.tag()) {
        case tag::pre: is_in_pre_ = is_in_pre_ || scanner_.kind() != token::empty_tag; break;
        case tag::script:
        case tag::style:
            if (!is_in_pre_ && scanner_.kind() != token::empty_tag)
                scanner_.read_raw_text(id);
            break;
        case tag::textarea:
        case tag::plaintext:
        case tag::richtext:
            if (scanner_.kind() != token::empty_tag)
                scanner_.read_raw_text(id);
            break;
        case tag::meta:
            if (!is_in_pre_)
                scanner_.take_meta_charset();
            break;
        case tag::include:
            if (ask_for_include(view))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

tool::handle<view::data_request> include_requests::make(view::view& view, const tool::string& url,
                                                        const tool::string& referrer) {
    if (made_ >= parser::max_includes)
        return nullptr;
    // Includes that name other includes under ever new addresses would otherwise nest without end.
    view::document_claim room = view::document_claim::take(*view.documents);
    if (!room)
        return nullptr;
    ++made_;
    auto request = tool::make_handle<view::data_request>(url, view::data_kind::html);
    request->referrer = referrer;
    if (!deadline_)
        deadline_ = std::chrono::steady_clock::now() + net::time_limits::current().whole();
    request->wait_until = deadline_;
    // The markup is counted before it is parsed, against the view's budget of markup as well; the room goes with the
    // request, so that a body that would not fit is not read to its end.
    request->document_room = std::move(room);
    return request;
}

bool include_fetch::ask_for_include(view::view& view) {
    const tool::string url = css::resolve_url_attribute(scanner_.attributes(), document_->location.text, attr::src);
    const tool::handle<view::data_request> request = url.empty() ? nullptr : requests_.make(view, url, server_origin());
    if (!request)
        return false;
    request->waiting_document = document_;
    request->is_read_by_parse = true;
    request->on_arrival = [self = tool::handle<include_fetch>(this)](view::view& to, view::data_request& answered) {
        return self->arrived(to, answered);
    };
    const bool answered = view.request_data(*request, false);
    if (request->is_pending)
        return true;
    request->on_arrival = nullptr;
    take_answer(*request, answered);
    return false;
}

void include_fetch::take_answer(view::data_request& request, bool answered) {
    view::document_claim room = std::move(request.document_room);
    if (!answered || request.data.empty() || !room.take_bytes(request.data.size())) {
        found_.add(request.url, {}, {});
        return;
    }
    const tool::string bytes(request.data_text());
    found_.add(request.url, bytes, std::move(room));
    if (scanner_.kind() != token::empty_tag)
        scanner_.skip_element(tag::include);
    scanner_.push_include(request.url, bytes);
}

bool include_fetch::arrived(view::view& view, view::data_request& request) {
    // A document that has left its view asks for nothing more, and is not parsed.
    if (document_->view() != &view || !document_->parent)
        return false;
    // As a whole exchange on the window thread would, an error page of the server counts as no answer.
    if (request.status < HTTP_STATUS_OK || request.status >= HTTP_STATUS_AMBIGUOUS)
        request.data.clear();
    take_answer(request, !request.data.empty());
    if (!read_on(view))
        return false;
    parse_(view, bytes_.view(), found_);
    return true;
}

/// As the parse names it: the include being read, else the document, when a server sent it.
tool::string include_fetch::server_origin() const {
    for (const tool::string& url : {scanner_.include_url(), document_->location.text}) {
        if (net::is_server_url(url) || url == view::mixed_source)
            return url;
    }
    return {};
}

} // namespace html
