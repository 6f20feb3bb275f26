// The road from a URL, a file or a buffer to a parsed, styled and laid-out document.

#include "view/view.h"

#include "platform/options.h"
#include "tool/mm_file.h"
#include "tool/narrow_url.h"
#include "view/html/parser.h"
#include "view/html/source_text.h"
#include "view/origin.h"

namespace view {
namespace {

constexpr std::string_view blank_url = "resource://blank";
constexpr std::string_view blank_markup = "<HTML><BODY>&nbsp;</BODY></HTML>";

tool::string error_page(std::string_view url) {
    return "<html><body style='color:red'>Error: cannot open " + html::escape_for_markup(url) + "</body></html>";
}

} // namespace

void document::parse(std::string_view bytes, const tool::string& media, const tool::string& last_sheet_url,
                     const tool::string& last_sheet_source, html::included_documents* includes) {
    const html::source_text source(bytes);
    html::tree_builder builder(*this, depth() - 1);
    html::parser parser(source.bytes(), builder, source.is_utf8(), media);
    parser.set_included_documents(includes);
    parser.run();
    if (!last_sheet_url.empty() && !children.empty())
        parser.sheets().load_linked_sheet(last_sheet_url, foreign_source(*this, last_sheet_source));

    // A host that was asked for a resource may have had styles computed before all sheets were in.
    if (!is_style_unresolved())
        reset_style_deep();
}

bool view::load_url_request(std::string_view url, std::string_view referrer, dom::element* asker) {
    const tool::handle<view> self = this;
    const auto request = tool::make_handle<data_request>(url, data_kind::html);
    request->referrer = referrer;
    request->asker = asker;
    stop_request_pool();
    if (!request_data(*request, false) || request->data.empty())
        return false;
    return show_document(*request) || request->requesting_element;
}

bool view::load_blank() {
    stop_request_pool();
    return load_document(blank_url, tool::as_bytes(blank_markup));
}

bool view::load_file(std::string_view path) {
    for (const tool::string& candidate : {tool::string(path), tool::string::concat("\\\\", path)}) {
        tool::mm_file file;
        if (file.open(tool::wide_url(candidate).c_str()))
            return load_document("file://" + candidate, file.bytes());
    }
    return false;
}

bool view::load_document(std::string_view url, tool::byte_range bytes) {
    const tool::handle<view> self = this;
    const tool::eval::script_pass pass;
    const auto fresh = tool::make_handle<document>(url);
    const tool::string failure = bytes.empty() ? error_page(url) : tool::string();
    deliver_posted_events();

    // The old document lives to the end, since the load may have been started by one of its own elements.
    const tool::handle<document> previous = document_;
    if (!build_document(*fresh, bytes.empty() ? tool::as_bytes(failure) : bytes)) {
        load_blank();
        return false;
    }

    // Whoever was told anything on the way may have loaded yet another document, which then waits for its layout.
    set_size(size());
    if (document_ == fresh && fresh->pending_requests == 0) {
        document_complete(*fresh);
        updates.flush(*this);
    }
    refresh_all();
    flush();
    return true;
}

/// Puts `fresh` in the place of the view's document and fills it. False when the markup holds no element.
bool view::build_document(document& fresh, tool::byte_range bytes) {
    const layout_guard no_layout(*this);
    release_input_elements();
    kill_all_timers();
    stop_all_animations();
    release_document();

    document_ = &fresh;
    fresh.set_own_window(window_handle());
    fresh.owner_view = this;
    fresh.store_state(right_to_left_ ? dom::element_state::rtl : dom::element_state::ltr);
    const auto is_replaced = [&] { return document_.get() != &fresh; };

    fresh.parse(tool::as_text(bytes), media_);
    if (is_replaced())
        return true;
    if (fresh.children.empty())
        return false;

    updates.flush(*this);
    if (fresh.pending_requests != 0)
        wait_for_sheets(fresh);
    if (is_replaced())
        return true;

    if (const HWND window = fresh.own_window())
        clear_scroll_bars(window);
    fresh.init_states_from_attributes(*this);
    notify_document_parsed(fresh);
    updates.flush(*this);
    return true;
}

/// No message is pumped meanwhile, so that the document never shows without its styles. A server that falls silent
/// holds the window no longer than the connection time-out; its sheets are applied if they arrive later.
void view::wait_for_sheets(document& fresh) {
    const arrival_batch batch(*this);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::options.connect_timeout.load());
    while (document_.get() == &fresh) {
        if (const tool::handle<data_request> request = requests_.pop_finished())
            data_arrived(*request);
        else if (fresh.pending_sheets <= 0 || !requests_.wait_for_finished(deadline))
            break;
    }
}

} // namespace view
