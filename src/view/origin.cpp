#include "view/origin.h"

#include "tool/url.h"
#include "view/data_request.h"
#include "view/document.h"
#include "view/view.h"

#include <utility>

namespace view {

origin origin::of_url(std::string_view url) {
    origin result;
    if (url == mixed_source) {
        result.scheme_ = "*";
        return result;
    }
    const tool::url parsed(url);
    if (!net::is_server_url(parsed))
        return result;
    result.scheme_ = parsed.scheme;
    result.host_ = parsed.host;
    result.port_ = parsed.port != 0 ? parsed.port : parsed.default_port;
    return result;
}

origin origin::least(const origin& a, const origin& b) {
    if (a.is_local() || a == b)
        return b;
    if (b.is_local())
        return a;
    return of_url(mixed_source);
}

origin source_origin(const document& running, std::string_view source) {
    return source.empty() ? running.page_origin() : origin::of_url(source);
}

std::optional<origin> markup_origin(dom::element& element) {
    const document* const holder = element.document();
    if (!holder)
        return std::nullopt;
    return source_origin(*holder, element.markup_source());
}

std::optional<origin> behavior_origin(dom::element& element, std::string_view named_by) {
    if (named_by.empty() || !element.document())
        return markup_origin(element);
    return origin::of_url(named_by);
}

std::string_view behavior_source(const dom::element& element, std::string_view named_by) {
    return named_by.empty() ? element.markup_source().view() : named_by;
}

tool::string least_source(std::string_view a, std::string_view b) {
    if (b.empty() || a == b)
        return tool::string(a);
    if (a.empty())
        return tool::string(b);
    const origin first = origin::of_url(a), second = origin::of_url(b);
    const origin least = origin::least(first, second);
    if (least == first)
        return tool::string(a);
    if (least == second)
        return tool::string(b);
    return tool::string(mixed_source);
}

tool::string foreign_source(const document& receiving, std::string_view source) {
    if (source.empty() || origin::of_url(source) == receiving.page_origin())
        return {};
    // Markup parsed apart before its elements move into their document is that document's text. A document is never
    // made const.
    document& page = const_cast<document&>(receiving).resource_owner();
    if (!page.holds_foreign_text) {
        page.holds_foreign_text = true;
        // Changes that its own code made without records, and whose styles have not followed, now set going scripts
        // of that text too, which they narrow.
        if (std::exchange(page.holds_unrecorded_changes, false))
            dom::element::record_own_changes(page);
    }
    receiving.holds_foreign_text = true;
    return tool::string(source);
}

bool may_use(const origin* asking, capability) {
    return !asking || asking->is_local();
}

origin referrer_origin(const document& holder, std::string_view named_by) {
    origin named = origin::of_url(named_by);
    return named.is_local() ? holder.page_origin() : named;
}

namespace {

/// Whether a host's resource loader would take the URL for a module file outside the program's folder.
bool names_module_path(tool::range url) {
    for (const tool::range scheme : {"res://", "mui://", "pelres://"}) {
        if (!tool::starts_with_ignore_case(url, scheme))
            continue;
        const tool::range path = url.substr(scheme.size());
        return path.starts_with('/') || path.find_first_of(":\\") != path.npos || path.find("..") != path.npos;
    }
    return false;
}

bool shows_document(dom::element& frame) {
    const dom::element* const shown = frame.child_at(0);
    return shown && shown->is_document();
}

} // namespace

bool may_request(const origin& asking, std::string_view url) {
    return asking.is_local() || !(net::is_file_url(url) || names_module_path(url));
}

bool may_read(const origin* reading, const origin& requested_as, std::string_view url) {
    if (!reading || reading->is_local())
        return true;
    if (!may_request(*reading, url))
        return false;
    return *reading == requested_as || (net::is_server_url(url) && *reading == origin::of_url(url));
}

run_place run_place::of(const document* running) {
    return running ? run_place{running->serial(), running->page_origin()} : run_place();
}

bool may_see(const origin& asking, const run_place& running, const document& holder) {
    return (running.serial != 0 && holder.serial() == running.serial) ||
           (holder.page_origin() == asking && (running.serial == 0 || running.page == asking));
}

bool may_see(const origin& asking, const document* running, const document& holder) {
    return may_see(asking, run_place::of(running), holder);
}

bool may_see(const origin& asking, const document* running, dom::element& target) {
    const document* const holder = target.document();
    return holder && may_see(asking, running, *holder);
}

bool may_load_into(const origin& asking, dom::element& frame) {
    return may_see(asking, frame) || (shows_document(frame) && may_see(asking, *frame.child_at(0)));
}

std::optional<dom::element*> load_destination(dom::element& asker, dom::element* wanted) {
    document* const page = asker.document();
    view* const shown_by = page ? page->view() : nullptr;
    if (!shown_by)
        return std::nullopt;
    document* const window_page = shown_by->root_element();
    const origin asking = source_origin(*page, asker.markup_source());
    // A frame that shows nothing yet is filled with its own source by the markup that made it; code of another origin
    // that wrote that source since fills it no more than it may load into it.
    const bool fills_own_frame =
        wanted == &asker && !shows_document(asker) && source_origin(*page, asker.maker_source()) == asking;
    if (wanted ? may_load_into(asking, *wanted) || fills_own_frame : window_page && may_see(asking, *window_page))
        return wanted;
    // Markup of another origin than the page that holds it (a served include) has no frame of its own to fall back on.
    if (!(asking == page->page_origin()))
        return std::nullopt;
    if (page == window_page)
        return nullptr;
    if (page->parent)
        return page->parent;
    return std::nullopt;
}

} // namespace view
