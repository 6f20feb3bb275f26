// The host's ways of loading a document, and the sources of data that only a window's view has.

#include "platform/module.h"
#include "tool/narrow_url.h"
#include "tool/scoped_value.h"
#include "view/host/cursors.h"
#include "view/host/host_channel.h"
#include "view/host/host_view.h"
#include "view/popup/menu_loop.h"

namespace view {
namespace {

/// A resource of the engine's module. Documents and sheets are of the HTML type, pictures of one named as their kind.
std::optional<tool::byte_range> module_resource(const tool::url& url) {
    const tool::string name = url.name_without_extension();
    const tool::string extension = url.extension().lower_cased();
    if (extension == "htm" || extension == "css")
        return api::load_html_resource(name.c_str());
    if (extension == "png" || extension == "gif" || extension == "jpg")
        return api::load_resource(name.c_str(), extension.c_str());
    return {};
}

} // namespace

bool view::load_url(std::wstring_view url_or_path) {
    const tool::handle<view> self = this;
    close_all_popups();
    if (url_or_path.empty()) {
        load_blank();
        return false;
    }
    const tool::string text = tool::narrow_url(url_or_path);
    const tool::url url(text);
    if (url.scheme.empty() || url.scheme == "file")
        return load_file(url.file_path());
    return load_url_request(text) || has_queued_requests();
}

bool view::load_html(tool::byte_range bytes, std::string_view base_url) {
    const tool::handle<view> self = this;
    close_all_popups();
    if (!bytes.empty())
        return load_buffer(bytes, base_url);
    load_blank();
    return false;
}

bool host_view::serve_request(data_request& request, bool synchronous) {
    // The host fills the place that holds the body of a POST, which is needed again if the host leaves it alone.
    tool::byte_array body = std::exchange(request.data, {});
    {
        const tool::scoped_value offered(served_request, &request.data);
        const bool taken = current_host_channel().offer_request(*this, request);
        if (taken || !request.data.empty())
            return !request.data.empty();
    }

    const tool::url url(request.url);
    if (url.scheme == "res") {
        const std::optional<tool::byte_range> bytes = module_resource(url);
        request.data.append(bytes.value_or(tool::byte_range()));
        return bytes.has_value();
    }
    if (request.method == request_method::post && !url.host.empty())
        request.data = std::move(body);
    return view::serve_request(request, synchronous);
}

int host_view::cursor_for_url(std::string_view url) {
    const data_cursor cursor = find_or_add_cursor(url);
    if (cursor.is_new) {
        const auto request = tool::make_handle<data_request>(url, data_kind::cursor);
        if (request_data(*request, false))
            cursor_arrived(url, request->data);
    }
    return cursor.id;
}

void host_view::cursor_arrived(std::string_view url, tool::byte_range bytes) {
    load_cursor(url, bytes);
}

} // namespace view
