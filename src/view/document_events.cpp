// What the document makes of the clicks, hyperlinks and keys that nothing below it took.

#include "view/document.h"

#include "css/values/url_attribute.h"
#include "tool/narrow_url.h"
#include "view/element_search.h"
#include "view/view.h"

#include <algorithm>

namespace view {
namespace {

// Ties a virtual key to the scroll code that on_key sends for it and to the axis.
struct scroll_key {
    int key;
    scroll_code code;
    bool vertical;
};

constexpr scroll_key scroll_keys[] = {
    {VK_PRIOR, scroll_code::page_back, true},     {VK_NEXT, scroll_code::page_forward, true},
    {VK_END, scroll_code::to_end, true},          {VK_HOME, scroll_code::to_start, true},
    {VK_LEFT, scroll_code::step_back, false},     {VK_UP, scroll_code::step_back, true},
    {VK_RIGHT, scroll_code::step_forward, false}, {VK_DOWN, scroll_code::step_forward, true},
};

void load_into(view& view, dom::element& frame, const tool::string& url, document& linking, dom::element& link) {
    const auto request = tool::make_handle<data_request>(url, data_kind::html);
    request->requesting_element = &frame;
    request->initiating_element = &linking;
    request->asker = &link;
    view.request_and_deliver(*request);
}

/// A frame named `target` as far as the nearest history around `frame` reaches, or the whole tree. Its page may be of
/// another origin, whose own frame then hears nothing of the link; where the document goes is the loader's to judge.
dom::element* find_frame_around(dom::element& frame, const tool::ustring& target) {
    // The scope itself is no candidate, since find_named_element tests only what lies below it.
    dom::element* scope = &frame;
    while (scope->parent && !scope->find_behavior("history"))
        scope = scope->parent;
    return find_named_element(*scope, target, html::tag::frame);
}

} // namespace

bool document::on_control_event(::view::view& view, dom::behavior_event& event) {
    using behavior::event_code;
    if (block::on_control_event(view, event))
        return true;
    // Both helpers below dereference the heir, so an event that lacks it must stop here.
    if (!event.source || !event.heir())
        return false;
    if (event.is(event_code::click) || event.is(event_code::menu_item_click))
        return send_command(view, event);
    return event.is(event_code::hyperlink_click) && follow_hyperlink(view, *event.heir());
}

bool document::send_command(::view::view& view, dom::behavior_event& event) {
    if (event.heir()->attributes.get(html::attr::command).empty())
        return false;
    command_event command(event.heir(), event.source);
    return route_command_capture_first(view, event.source, command);
}

// Tries the places a link may lead to in a fixed order: an anchor in this document, a named frame
// below it, a named frame around its parent, the view itself when this is its root document, and
// last the element that holds this document. A target that names no frame is treated as if there
// were none.
bool document::follow_hyperlink(::view::view& view, dom::element& link) {
    const tool::string href = css::resolve_url_attribute(link.attributes, location.text, html::attr::href);
    if (href.empty() || href == "#")
        return false;

    // Only a bare fragment such as #notes is looked up in this page. When no element has that id
    // or name, the link goes on as an ordinary load.
    const tool::url address(href);
    if (!address.fragment.empty() && address.host.empty() && address.path.empty() && address.port == 0) {
        if (dom::element* anchor = find_named_element(*this, tool::wide_url(address.fragment.view()))) {
            view.scroll_to_element(*anchor, true, dom::scroll_mode::refresh);
            return true;
        }
    }

    const tool::ustring target = link.attributes.get(html::attr::target);
    // Targets such as _blank are left to the caller as not taken. A fragment link whose anchor was
    // found has already returned, whatever its target.
    if (target.starts_with(L"_"))
        return false;
    dom::element* frame = target.empty() ? nullptr : find_named_element(*this, target, html::tag::frame);
    if (!frame && !target.empty() && parent)
        frame = find_frame_around(*parent, target);
    if (!frame && view.root_element() == this)
        return view.load_url_request(href, location.text, &link);
    if (!frame)
        frame = parent;
    if (frame)
        load_into(view, *frame, href, *this, link);
    // Null here means that the document is neither the root of the view nor inside an element, so
    // there is nowhere to load the page.
    return frame != nullptr;
}

bool document::on_key(::view::view& view, key_event& event) {
    // Done before anything else, so that each key event hides the tooltip, even one that a block
    // takes or that scrolls nothing.
    hide_tooltip(view);
    if (block::on_key(view, event))
        return true;

    const scroll_key* const found = std::ranges::find(scroll_keys, event.key, &scroll_key::key);
    // A nonzero key_state leaves the key unhandled. The test against the end of the table must
    // come before `found` is dereferenced.
    if (!event.is(key_code::down) || event.key_state != 0 || found == std::end(scroll_keys))
        return false;
    // With no focused element the document is the target: VK_NEXT then sends it page_forward along
    // the vertical axis.
    scroll_event scroll(found->code, view.focus_element() ? view.focus_element() : this, found->vertical);
    return route_scroll_capture_first(view, scroll.target, scroll);
}

} // namespace view
