#include "dom/behavior/registry.h"

#include "tool/hash_map.h"
#include "view/view.h"

namespace behavior {
namespace {

tool::hash_map<tool::handle<factory>>& registry() {
    static tool::hash_map<tool::handle<factory>> factories;
    return factories;
}

} // namespace

void register_factory(tool::handle<factory> maker) {
    registry().set(maker->name(), maker);
}

tool::handle<event_handler> create_by_name(std::string_view name) {
    const tool::handle<factory> maker = registry().get(name);
    return maker ? maker->create() : nullptr;
}

} // namespace behavior

namespace view {

tool::handle<behavior::event_handler> create_behavior(view& view, dom::element& element, std::string_view name) {
    if (name == "hyperlink") {
        const auto hosts = view.create_host_behavior(element, name);
        return hosts ? hosts : behavior::create_by_name(name);
    }
    const auto built_in = behavior::create_by_name(name);
    return built_in ? built_in : view.create_host_behavior(element, name);
}

} // namespace view
