// The element functions that act through the view: events, requests, scrolling, updates, popups, capture and timers.

#include "api/element.h"

#include "api/guards.h"
#include "api/temp_buffers.h"
#include "api/window.h"
#include "css/properties/properties.h"
#include "dom/behavior/method_call.h"
#include "tool/narrow_url.h"
#include "view/origin.h"

namespace api {
namespace {

constexpr int host_timer_id = 0;

dom::behavior_event make_event(element_handle source, std::uint32_t command, element_handle heir,
                               std::uint32_t reason) {
    return {source, heir, behavior::event_code{command}, static_cast<int>(reason)};
}

/// Whether an element that a call names besides its first, which may be null, is one that the caller reaches.
bool may_name(element_handle other) {
    return !other || may_reach(*other);
}

tool::handle<view::data_request> make_request(element_handle requester, const wchar_t* url, std::uint32_t type) {
    const auto request =
        tool::make_handle<view::data_request>(tool::narrow_url(url), static_cast<view::data_kind>(type));
    request->requesting_element = requester;
    return request;
}

/// `named_by` is the URL of what chose `url` where that is of another origin than the element's document, else empty;
/// without it the request is made as named by the caller.
result request_data(element_handle element, const wchar_t* url, std::uint32_t type, element_handle initiator,
                    bool by_host, std::string_view named_by = {}) {
    if (element && !url)
        return invalid_parameter;
    if (!may_name(initiator))
        return invalid_handle;
    return with_view(element, [&](view::view& view) {
        element->computed_style(view);
        const auto request = make_request(element, url, type);
        request->initiating_element = initiator;
        // Only the host chooses a URL for a page. A request is judged as named by the least of what chose the URL and
        // the code that acts now (a behaviour: what named it, and every run that led to its call), else as the page's.
        request->by_host = by_host && is_host_calling();
        request->referrer = view::least_source(named_by, acting_source(*element).view());
        view.request_and_deliver(*request);
    });
}

} // namespace

// ---- Events and requests ----

result element_send_event(element_handle element, std::uint32_t command, element_handle heir, std::uint32_t reason,
                          bool* handled) {
    if (!may_name(heir))
        return invalid_handle;
    return with_view(element, [&](view::view& view) {
        dom::behavior_event event = make_event(element, command, heir, reason);
        const bool was_handled = view.send_behavior_event(event);
        if (handled)
            *handled = was_handled;
    });
}

result element_post_event(element_handle element, std::uint32_t command, element_handle heir, std::uint32_t reason) {
    if (!may_name(heir))
        return invalid_handle;
    return with_view(element,
                     [&](view::view& view) { view.post_behavior_event(make_event(element, command, heir, reason)); });
}

result element_call_behavior_method(element_handle element, method_params* params) {
    if (element && !params)
        return invalid_parameter;
    return with_view(element, [&](view::view& view) {
        return element->on_method_call(view, *reinterpret_cast<behavior::method_call*>(params)) ? ok : not_handled;
    });
}

result element_get_input_attribute(element_handle element, const char* name, element_handle from, const wchar_t** out) {
    if (!name || !out || !may_name(from))
        return invalid_parameter;
    return with_element(element, [&] {
        *out = nullptr;
        const html::attr atom = html::find_attribute_atom(name);
        if (atom == html::attr::unknown)
            return;
        dom::element::input_setting given = element->input_attribute(atom);
        const tool::handle<view::view> view = element->view();
        dom::element* const sender = from ? from : view ? view->key_receiver() : nullptr;
        if (given.text && view::view::may_send_input(*element, given.giver, sender, element))
            *out = (next_temp_wbuffer() = std::move(*given.text)).c_str();
    });
}

result element_request_data(element_handle element, const wchar_t* url, std::uint32_t type, element_handle initiator) {
    return request_data(element, url, type, initiator, false);
}

result element_request_host_data(element_handle element, const wchar_t* url, std::uint32_t type,
                                 element_handle initiator) {
    return request_data(element, url, type, initiator, true);
}

result element_request_setting_data(element_handle element, const char* name, std::uint32_t type,
                                    element_handle initiator) {
    if (element && (!name || name[0] != '-'))
        return invalid_parameter;
    tool::ustring url;
    tool::string declared_by;
    const result read = with_view(element, [&](view::view& view) {
        const dom::style& computed = element->computed_style(view);
        url = css::property_to_text(computed, name);
        if (const tool::ustring* const source = computed.attribute_sources.find(dom::attribute_name_atom(name)))
            declared_by = tool::narrow_url(*source);
    });
    if (read != ok || url.empty())
        return read;
    return request_data(element, url.c_str(), type, initiator, false, declared_by);
}

result element_request_http(element_handle element, const wchar_t* url, std::uint32_t type, http_method method,
                            const request_parameter* parameters, std::uint32_t count, element_handle asker) {
    if (element && !url)
        return invalid_parameter;
    if (!may_name(asker))
        return invalid_handle;
    return with_view(element, [&](view::view& view) {
        if (method != http_method::get && method != http_method::post)
            return invalid_parameter;
        const auto request = make_request(element, url, type);
        request->method = method == http_method::get ? view::request_method::get : view::request_method::post;
        for (const auto& [name, value] : std::span(parameters, parameters ? count : 0))
            request->parameters.push_back({name, value});
        request->asker = asker;
        view.request_and_deliver(*request);
        return ok;
    });
}

result element_show_document(element_handle asker, const BYTE* bytes, std::uint32_t size, const wchar_t* base_url) {
    if (asker && !base_url)
        return invalid_parameter;
    return with_view(asker, [&](view::view& view) {
        const std::optional<dom::element*> place = view::load_destination(*asker, nullptr);
        if (place && !*place)
            return window_load_html_with_base(view.window_handle(), bytes, size, base_url) ? ok : operation_failed;
        if (place) {
            const tool::handle<dom::element> frame = *place;
            const auto request =
                tool::make_handle<view::data_request>(tool::narrow_url(base_url), view::data_kind::html);
            if (bytes)
                request->data.append(bytes, static_cast<int>(size));
            frame->on_data_arrived(view, *request);
        }
        return not_handled;
    });
}

// ---- Scrolling ----

result element_get_scroll_info(element_handle element, POINT* position, RECT* client_box, SIZE* content) {
    if (element && (!position || !client_box || !content))
        return invalid_parameter;
    return with_view(element, [&](view::view& view) {
        const dom::scroll_info info = element->scroll_info(view);
        *position = gfx::to_win32(info.position);
        *client_box = gfx::to_win32(element->scroll_area_rect());
        *content = gfx::to_win32(info.extent.size());
    });
}

result element_set_scroll_pos(element_handle element, POINT position, bool smooth) {
    return with_view(element,
                     [&](view::view& view) { element->scroll_to_position(view, gfx::from_win32(position), smooth); });
}

result element_scroll_into_view(element_handle element, std::uint32_t flags) {
    const auto scroll = [&](view::view& view) {
        view.scroll_to_element(*element, (flags & scroll_flag::to_top) != 0,
                               flags & scroll_flag::smooth ? dom::scroll_mode::smooth : dom::scroll_mode::plain);
    };
    return with_document_view(element, scroll, ok);
}

// ---- Updates ----

result element_update(element_handle element, bool remeasure) {
    return element_update_ex(element, remeasure ? update_flag::remeasure : update_flag::repaint);
}

result element_update_ex(element_handle element, std::uint32_t flags) {
    return with_document_view(element, [&](view::view& view) {
        const tool::handle<view::document> document = element->document();
        view.updates.schedule(view, element, (flags & update_flag::mode_mask) == update_flag::remeasure);
        if (!(flags & update_flag::now))
            return;
        view.updates.flush(view);
        if (const HWND window = document->host_window(false))
            UpdateWindow(window);
    });
}

// ---- Popups, capture and timers ----

result element_show_popup(element_handle element, element_handle anchor, std::uint32_t placement) {
    return with_element(anchor, [&] {
        return with_document_view(element, [&](view::view& view) {
            view.show_popup(*element, *anchor, placement, view::popup_options::animate);
        });
    });
}

result element_show_popup_at(element_handle element, POINT point, bool animate) {
    return with_document_view(element, [&](view::view& view) {
        view.show_popup_at(*element, element->parent, gfx::from_win32(point),
                           animate ? view::popup_options::animate : view::popup_options::none);
    });
}

result element_hide_popup(element_handle element) {
    return with_view(element, [&](view::view& view) {
        // The climb ends, as at the root, where the caller may reach no further.
        tool::handle<dom::element> popup = element;
        while (popup && !popup->has_state(dom::element_state::popup))
            popup = reachable(popup->parent);
        if (popup)
            view.hide_popup(*popup);

        // A menu loop that is waiting for a message has to see the change.
        PostMessageA(nullptr, WM_NULL, 0, 0);
    });
}

result element_capture_mouse(element_handle element) {
    return with_document_view(element, [&](view::view& view) { view.set_capture_element(element); });
}

result element_set_timer(element_handle element, std::uint32_t milliseconds) {
    return with_view(element, [&](view::view& view) {
        if (milliseconds == 0)
            view.stop_element_timer(*element, host_timer_id);
        else
            view.start_element_timer(*element, milliseconds, host_timer_id);
    });
}

} // namespace api
