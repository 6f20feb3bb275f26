#include "api/host_notifier.h"

#include "api/acting_origin.h"
#include "api/callback_bridge.h"
#include "api/engine.h"
#include "api/function_tables.h"
#include "api/notifications.h"
#include "tool/narrow_url.h"
#include "view/host/host_view.h"
#include "view/host/window_messages.h"

namespace api {
namespace {

using view::host_view;

static_assert(pelorid::identification_answer == view::identification_answer);
static_assert(pelorid::function_table_message == view::function_table_message);

/// The host's code acts for the host, also when a behaviour's call led to the notice.
bool notify(host_view& view, UINT code, NMHDR& record) {
    const acting_scope host = acting_scope::host();
    return view.notify_host(code, record);
}

bool notify(host_view& view, UINT code) {
    NMHDR record{};
    return notify(view, code, record);
}

HWND send_control_notification(host_view& view, UINT code, dom::element& element, HWND control) {
    control_notification record{};
    record.element = &element;
    record.parent = view.window_handle();
    record.control = control;
    notify(view, code, record.header);
    return record.control;
}

class notifier final : public view::host_channel {
public:
    bool offer_request(host_view& view, view::data_request& request) override {
        const tool::ustring url = tool::wide_url(request.url);
        load_data_notification record{};
        record.url = url.c_str();
        record.type = static_cast<std::uint32_t>(request.kind);
        record.requester = request.requesting_element;
        record.initiator = request.initiating_element;
        const bool taken = notify(view, nc_load_data, record.header);
        if (record.data && record.size != 0)
            request.data = tool::byte_array(record.data, record.data + record.size);
        return taken;
    }

    void data_loaded(host_view& view, view::data_request& request) override {
        static constexpr BYTE no_data = 0;
        const tool::ustring url = tool::wide_url(request.url);
        data_loaded_notification record{};
        record.url = url.c_str();
        record.data = request.data.empty() ? &no_data : request.data.data();
        record.size = static_cast<std::uint32_t>(request.data.size());
        record.type = static_cast<std::uint32_t>(request.kind);
        record.status = request.status;
        notify(view, nc_data_loaded, record.header);
    }

    void document_parsed(host_view& view) override { notify(view, nc_document_parsed); }
    void document_complete(host_view& view) override { notify(view, nc_document_complete); }

    tool::handle<behavior::event_handler> create_behavior(host_view& view, dom::element& element,
                                                          std::string_view name) override {
        const tool::string terminated(name);
        attach_behavior_notification record{};
        record.element = &element;
        record.name = terminated.c_str();
        notify(view, nc_attach_behavior, record.header);
        if (!record.procedure)
            return {};
        return tool::make_handle<callback_bridge>(terminated, record.procedure, record.tag, record.subscription,
                                                  record.built_in != 0);
    }

    void behaviors_changed(host_view& view, dom::element& element, const tool::string& previous,
                           const tool::string& current) override {
        behaviors_changed_notification record{{}, to_public(&element), previous.c_str(), current.c_str()};
        notify(view, nc_behaviors_changed, record.header);
    }

    std::optional<HWND> create_control(host_view& view, dom::element& element) override {
        const HWND control = send_control_notification(view, nc_create_control, element, nullptr);
        return control == no_control_wanted ? std::nullopt : std::optional(control);
    }

    void control_created(host_view& view, dom::element& element, HWND control) override {
        send_control_notification(view, nc_control_created, element, control);
    }

    bool keeps_control(host_view& view, HWND control) override {
        destroy_control_notification record{};
        record.control = control;
        notify(view, nc_destroy_control, record.header);
        return record.control != control;
    }

    LRESULT function_table(WPARAM wparam, LPARAM lparam) override {
        const auto is = [&](const pelorid::FunctionTableKey& key) {
            return wparam == key.wparam && lparam == key.lparam;
        };
        if (is(pelorid::image_table_key))
            return reinterpret_cast<LRESULT>(image_functions());
        return is(pelorid::print_table_key) ? reinterpret_cast<LRESULT>(print_functions()) : 0;
    }

    void register_wide_classes() override { api::register_wide_classes(); }
};

constinit notifier the_notifier;

} // namespace

view::host_channel& host_notifier() {
    return the_notifier;
}

} // namespace api
