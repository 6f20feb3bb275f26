#pragma once

#include "dom/behavior/event_handler.h"
#include "platform/win32.h"

namespace view {

class host_view;

/// What a window's view needs of the layer above it, which knows the records and tables that hosts see. That layer
/// builds each record and sends it with `host_view::notify_host`. This base is the host that never answers.
class host_channel {
public:
    /// Offers a request before the engine loads it, and answers whether the host took it. Bytes that the host hands
    /// back replace `request.data`.
    virtual bool offer_request(host_view&, data_request&) { return false; }
    virtual void data_loaded(host_view&, data_request&) {}
    virtual void document_parsed(host_view&) {}
    virtual void document_complete(host_view&) {}

    virtual tool::handle<behavior::event_handler> create_behavior(host_view&, dom::element&, std::string_view) {
        return {};
    }
    virtual void behaviors_changed(host_view&, dom::element&, const tool::string& /*previous*/,
                                   const tool::string& /*current*/) {}

    /// Asks for the element's control: null for none, which may also be a handle that is no window. Nothing when the
    /// host has dealt with the element and wants no more done.
    virtual std::optional<HWND> create_control(host_view&, dom::element&) { return HWND{}; }
    virtual void control_created(host_view&, dom::element&, HWND /*control*/) {}

    /// Tells that a control is no longer needed, and answers whether the host keeps it.
    virtual bool keeps_control(host_view&, HWND /*control*/) { return false; }

    /// The answer to `function_table_message`.
    virtual LRESULT function_table(WPARAM, LPARAM) { return 0; }

    /// Comes before a popup is made for a Unicode window.
    virtual void register_wide_classes() {}

protected:
    ~host_channel() = default;
};

/// Start-up plugs the channel in here; null unplugs it. It must outlive every view.
void set_host_channel(host_channel* channel);
host_channel& current_host_channel();

} // namespace view
