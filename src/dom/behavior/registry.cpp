#include "dom/behavior/registry.h"

#include "platform/thread_slot.h"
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

namespace {

/// A behaviour being made, innermost first: a behaviour may restyle elements, and so make others, as it is made.
struct naming {
    const dom::element* element;
    std::string_view named_by;
    const naming* outer;
};

constinit tool::thread_slot<const naming*> innermost_naming;

/// Leaves the thread's last error as it was, which the host may be about to read.
void set_innermost_naming(const naming* made) {
    const DWORD error = GetLastError();
    innermost_naming.set(made);
    SetLastError(error);
}

/// Makes `made` the innermost behaviour being made while it lasts.
class naming_scope {
public:
    explicit naming_scope(naming& made) : made_(made) {
        made_.outer = innermost_naming.get();
        set_innermost_naming(&made_);
    }
    naming_scope(const naming_scope&) = delete;
    naming_scope& operator=(const naming_scope&) = delete;
    ~naming_scope() { set_innermost_naming(made_.outer); }

private:
    naming& made_;
};

} // namespace

std::string_view naming_source(const dom::element& element) {
    for (const naming* made = innermost_naming.get(); made; made = made->outer) {
        if (made->element == &element)
            return made->named_by;
    }
    return {};
}

tool::handle<behavior::event_handler> create_behavior(view& view, dom::element& element, std::string_view name,
                                                      std::string_view named_by) {
    naming made{&element, named_by, nullptr};
    const naming_scope making(made);
    if (name == "hyperlink") {
        const auto hosts = view.create_host_behavior(element, name);
        return hosts ? hosts : behavior::create_by_name(name);
    }
    const auto built_in = behavior::create_by_name(name);
    return built_in ? built_in : view.create_host_behavior(element, name);
}

} // namespace view
