#pragma once

#include "pelorid/events/sink_behavior.h"
#include "pelorid/window/worker_thread.h"
#include "product_behaviors/command_notice.h"

#include <optional>

namespace pelorid {

/// The window-level event handler: it passes the events of the whole document to the sinks of the window's client.
class CWindowEvents final : public CSinkBehavior {
public:
    CWindowEvents(IWindow& window, CWorkerThread& worker) : window_(window), worker_(worker) {}

    bool unpack_focus(api::element_handle element, api::focus_params& params) override;
    bool unpack_event(api::element_handle element, api::behavior_event_params& params) override;

    /// The answer to a product behaviour's command notice; nothing when the engine is to see the message too.
    std::optional<LRESULT> OnCommandNotice(api::element_handle root, const product::command_notice* notice);

private:
    HRESULT PostToWorker(const api::behavior_event_params& params);

    IWindow& window_;
    CWorkerThread& worker_;
};

} // namespace pelorid
