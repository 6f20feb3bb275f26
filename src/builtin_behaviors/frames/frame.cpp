#include "builtin_behaviors/frames/frame.h"

#include "css/values/url_attribute.h"
#include "dom/child_walks.h"
#include "tool/narrow_url.h"
#include "tool/url.h"
#include "view/element_search.h"
#include "view/html/include_fetch.h"
#include "view/view.h"

namespace behavior {
namespace {

using document_handle = tool::handle<view::document>;

constexpr int max_nested_documents = 32;

view::document* nested_document(dom::element& frame) {
    dom::element* const child = frame.child_at(0);
    return child && child->is_document() ? child->document() : nullptr;
}

dom::element* focus_inside(view::view& view, const dom::element* container) {
    dom::element* const focus = view.focus_element();
    return focus && container && focus->is_descendant_of(container, true) ? focus : nullptr;
}

/// Files load at once, so a frame that led back to a document around it would never end.
bool would_nest_endlessly(dom::element& frame, const tool::string& url) {
    int depth = 0;
    for (dom::element* node = &frame; node; node = node->parent) {
        if (node->is_document() &&
            (++depth > max_nested_documents || node->document()->location.to_string() == tool::url(url).to_string()))
            return true;
    }
    return false;
}

/// `asker` is the link or the frame whose page wants the document shown, which decides where it may go.
void request_document(view::view& view, dom::element& frame, const tool::string& url, dom::element& asker,
                      dom::element* initiator = nullptr, const tool::string& referrer = {}) {
    const auto request = tool::make_handle<view::data_request>(url, view::data_kind::html);
    request->requesting_element = &frame;
    request->initiating_element = initiator;
    request->asker = &asker;
    request->referrer = referrer;
    view.request_and_deliver(*request);
}

bool tell_history(view::view& view, dom::element& source, dom::element& frame, event_code code, history_reason reason) {
    dom::behavior_event event(&source, &frame, code, static_cast<int>(reason));
    return view.send_behavior_event(event);
}

void fit_document(view::view& view, dom::element& frame, view::document& document) {
    document.size = frame.size;
    document.fit_to_view(view);
}

/// Takes the frame's content out of the view, but for a document that a history keeps. No input tells that one that
/// the mouse and the focus have left it, so it loses their states here.
void empty_frame(view::view& view, dom::element& frame, dom::element* kept) {
    using enum dom::element_state;
    constexpr dom::element_state input_states = hover | active | pressed | focus | tab_focus;
    dom::for_each_child_backwards(frame, [&](dom::element& child) {
        if (&child != kept)
            child.detach_from_view(view);
    });
    if (kept) {
        kept->visit([](dom::element& node) {
            if (node.has_state(input_states)) {
                node.erase_state(input_states);
                node.forget_style();
            }
            return false;
        });
    }
    frame.drop_content();
    frame.request_update(true);
}

/// The URL of the sheet that the frame's setting names, and who named it.
std::pair<tool::string, tool::string> content_style_of(dom::element& frame) {
    const tool::ustring setting = style_attribute(frame, "-content-style").value_or(tool::ustring());
    if (setting.empty())
        return {};
    return {frame.document()->resolve_url(tool::narrow_url(setting)), frame.style_attribute_source("-content-style")};
}

/// Parses the markup into the frame's new document, once the answers to its includes are in, and makes it ready.
/// Whoever is told anything on the way may remove the frame, or load yet another document into it.
bool fill_document(view::view& view, dom::element& frame, view::document& document, std::string_view bytes,
                   html::included_documents& includes, const tool::string& content_style,
                   const tool::string& content_style_source) {
    const auto is_shown = [&] { return document.view() == &view && document.parent == &frame; };
    if (!is_shown())
        return true;
    {
        const view::layout_guard no_layout(view);
        document.parse(bytes, view.media(), content_style, content_style_source, &includes);
    }
    if (is_shown() && document.children.empty())
        return false;

    if (is_shown()) {
        document.size = frame.size;
        document.init_states_from_attributes(view);
        view.notify_document_parsed(document);
    }
    if (is_shown()) {
        if (!frame.size.empty())
            fit_document(view, frame, document);
        frame.request_update(true);
        if (document.pending_requests == 0)
            view.post_element_event(document, event_code::document_complete);
    }
    return true;
}

/// `room` is what the request took in the view's budget of documents, if it took any.
bool load_document(view::view& view, dom::element& frame, const tool::string& url, std::string_view bytes,
                   view::document_claim room) {
    const document_handle previous = nested_document(frame);
    const bool had_focus = focus_inside(view, &frame);
    const bool is_kept =
        previous && tell_history(view, *previous, frame, event_code::history_push, history_reason::new_document);
    empty_frame(view, frame, is_kept ? previous : nullptr);

    // Whoever is told anything on the way may remove the frame, or load yet another document into it. A document that
    // came by a way that took no room takes it now, after the one that it replaces gave its own back; without room the
    // frame stays empty, as without bytes.
    // The markup is counted before it is parsed: beyond the view's budget of markup the frame stays empty as well.
    if (!room)
        room = view::document_claim::take(*view.documents);
    if (bytes.empty() || !room || frame.view() != &view || frame.depth() >= dom::max_tree_depth ||
        !room.take_bytes(bytes.size()))
        return true;
    const auto document = tool::make_handle<view::document>(url);
    document->hold(std::move(room));
    // A sheet holds scripts, which run with the origin of the document that they style; so a served page styles only
    // the frames that show a page of its own origin.
    const view::document* const owner = frame.document();
    const bool may_style =
        owner && (owner->page_origin().is_local() || owner->page_origin() == document->page_origin());
    auto [content_style, content_style_source] =
        may_style ? content_style_of(frame) : std::pair<tool::string, tool::string>();
    if (const tool::ustring direction = frame.attributes.get(html::attr::dir); !direction.empty())
        document->attributes.set(html::attr::dir, direction);
    frame.child_list_append(*document);
    if (had_focus)
        view.set_focus(document);
    if (document->view() != &view)
        return true;

    // The page around the frame goes on while its includes come: the document stays empty until they are in, and is
    // then parsed as a whole, from the delivery of the last of them.
    const tool::handle<dom::element> held = &frame;
    return html::include_fetch::run(
               view, *document, bytes,
               [held, document, style = std::move(content_style), style_source = std::move(content_style_source)](
                   view::view& to, std::string_view markup, html::included_documents& includes) {
                   return fill_document(to, *held, *document, markup, includes, style, style_source);
               })
        .value_or(true);
}

/// False when the address is no bare fragment that the document has an element for.
bool scroll_to_anchor(view::view& view, view::document& document, const tool::string& href) {
    const tool::url address(href);
    if (address.fragment.empty() || !address.host.empty() || !address.path.empty() || address.port != 0)
        return false;
    const tool::handle<dom::element> anchor = view::find_named_element(document, tool::wide_url(address.fragment));
    const tool::handle<dom::element> frame = document.parent;
    if (!anchor || !frame)
        return false;

    tell_history(view, document, *frame, event_code::history_push, history_reason::anchor);
    const gfx::point before = anchor->position_in_view();
    view.scroll_to_element(*anchor, true, dom::scroll_mode::smooth);
    if (anchor->position_in_view() == before)
        tell_history(view, *anchor, *frame, event_code::history_drop, history_reason::anchor);
    return true;
}

/// Names reach as far as the nearest history does.
dom::element* find_target_frame(dom::element& frame, const tool::ustring& target) {
    dom::element* scope = &frame;
    while (scope->parent && !scope->find_behavior("history"))
        scope = scope->parent;
    return view::find_named_element(*scope, target, html::tag::frame);
}

bool follow_link(view::view& view, dom::element& frame, dom::element& link) {
    const document_handle document = link.document();
    if (!document)
        return false;
    const tool::string base = document->location.text;
    const tool::string href = css::resolve_url_attribute(link.attributes, base, html::attr::href);
    if (href.empty())
        return false;
    if (href == "#" || scroll_to_anchor(view, *document, href))
        return true;

    const tool::ustring target = link.attributes.get(html::attr::target);
    if (target.starts_with(L"_"))
        return false;
    if (dom::element* const named = find_target_frame(frame, target))
        request_document(view, *named, href, link, &link, base);
    else if (frame.parent)
        request_document(view, frame, href, link, nullptr, base);
    else
        return false;
    return true;
}

void swap_document(view::view& view, dom::element& frame, const frame_state_block& state) {
    const document_handle leaving = nested_document(frame);
    if (leaving)
        leaving->on_visibility_change(view, false);
    empty_frame(view, frame, leaving);
    if (const document_handle coming =
            state.document && !state.document->parent ? state.document->document() : nullptr) {
        frame.child_list_append(*coming);
        if (frame.size != state.size)
            fit_document(view, frame, *coming);
        coming->scroll_to(state.scroll);
        coming->on_visibility_change(view, true);
    }
}

void exchange_state(view::view& view, dom::element& frame, frame_state_block& state) {
    frame_state_block left;
    left.document = nested_document(frame);
    left.focus = focus_inside(view, left.document);
    left.scroll = left.document ? left.document->scroll_position() : gfx::point();
    left.size = frame.size;

    if (state.document != left.document)
        swap_document(view, frame, state);
    else if (state.document)
        state.document->scroll_to(state.scroll);
    view.refresh_element_area(frame);

    if (state.focus && state.focus->view())
        view.set_focus(state.focus);
    else
        view.set_focus(state.document ? state.document.get() : &frame);

    // The focus was scrolled into view, where it need not have been.
    if (state.document && state.document->parent)
        view.scroll_element_to(state.scroll, *state.document, dom::scroll_mode::refresh, false);
    state = left;
}

} // namespace

bool can_hold_frames(const dom::element& element) {
    using enum dom::content_kind;
    const dom::content_kind kind = element.content_kind();
    return kind == block || kind == cell || kind == table_section || kind == control;
}

void frame::on_element_ready(view::view& view, dom::element& element) {
    if (!can_hold_frames(element) || !element.document() || !element.children.empty())
        return;
    const tool::string url =
        css::resolve_url_attribute(element.attributes, element.document()->location.text, html::attr::src);
    if (!url.empty() && !would_nest_endlessly(element, url))
        request_document(view, element, url, element);
}

/// The outermost frame around a link takes it, on the way down.
bool frame::on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) {
    return event.is_sinking(event_code::hyperlink_click) && event.source && event.heir() && nested_document(element) &&
           follow_link(view, element, *event.heir());
}

bool frame::on_data_arrived(view::view& view, dom::element& element, view::data_request& request) {
    return request.kind == view::data_kind::html &&
           load_document(view, element, request.document_url(), request.data_text(), std::move(request.document_room));
}

bool frame::on_method_call(view::view& view, dom::element& element, method_call& call) {
    if (call.kind != method_kind::exchange_frame_state)
        return false;
    exchange_state(view, element, static_cast<frame_state_block&>(call));
    return true;
}

void frame::on_size(view::view& view, dom::element& element) {
    if (const document_handle document = nested_document(element))
        fit_document(view, element, *document);
}

} // namespace behavior
