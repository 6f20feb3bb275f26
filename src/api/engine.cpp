#include "api/engine.h"

#include "api/host_notifier.h"
#include "builtin_behaviors/dragging/drag_driver.h"
#include "builtin_behaviors/registration.h"
#include "css/cascade/master_sheet.h"
#include "dom/dictionary.h"
#include "platform/module.h"
#include "script/script_runs.h"
#include "view/host/window_messages.h"
#include "view/popup/tooltip.h"

namespace api {

void engine_attach_detach(HINSTANCE module, bool attach) {
    if (attach) {
        engine_attach(module);
        return;
    }
    library_stop();
    unregister_classes();
    unregister_wide_classes();
}

bool engine_attach(HINSTANCE module) {
    set_module_handle(module);
    library_start();
    view::whois_message();
    view::transfer_focus_message();
    register_classes();
    return true;
}

// The master sheet is left to the first document: it names theme images, and loading their library is not allowed under
// the loader's lock.
void library_start() {
    html::init_dictionaries();
    behavior::register_builtin_behaviors();
    css::install_script_runner();
    view::set_drag_session_factory(behavior::start_drag_driver);
    view::set_host_channel(&host_notifier());
}

void library_stop() {
    view::release_tooltip();
    css::shutdown();
}

} // namespace api
