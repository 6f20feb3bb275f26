#include "view/origin.h"

#include "tool/url.h"
#include "view/data_request.h"
#include "view/document.h"

namespace view {

origin origin::of_url(std::string_view url) {
    const tool::url parsed(url);
    origin result;
    if (!net::is_server_url(parsed))
        return result;
    result.scheme_ = parsed.scheme;
    result.host_ = parsed.host;
    result.port_ = parsed.port != 0 ? parsed.port : parsed.default_port;
    return result;
}

bool may_use(const origin* asking, capability) {
    return !asking || asking->is_local();
}

bool may_see(const origin& asking, dom::element& target) {
    const document* const holder = target.document();
    return holder && holder->page_origin() == asking;
}

bool may_load_into(const origin& asking, dom::element& frame) {
    if (may_see(asking, frame))
        return true;
    dom::element* const shown = frame.child_at(0);
    return shown && shown->is_document() && may_see(asking, *shown);
}

} // namespace view
