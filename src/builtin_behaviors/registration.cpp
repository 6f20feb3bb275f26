#include "builtin_behaviors/registration.h"

#include "builtin_behaviors/dragging/column_resizer.h"
#include "builtin_behaviors/dragging/magnifier.h"
#include "builtin_behaviors/selection/htmlarea.h"
#include "dom/behavior/registry.h"

namespace behavior {
namespace {

struct builtin {
    std::string_view name;
    void (*register_as)(std::string_view name);
};

/// Registers a `Behavior` that is constructed from `Arguments`.
template <typename Behavior, auto... Arguments>
void make(std::string_view name) {
    register_behavior<Behavior>(name, Arguments...);
}

constexpr builtin builtins[] = {
    {"htmlarea", make<htmlarea>},
    {"magnifier", make<magnifier>},
    {"column-resizer", make<column_resizer>},
};

} // namespace

void register_builtin_behaviors() {
    for (const auto& [name, register_as] : builtins)
        register_as(name);
}

} // namespace behavior
