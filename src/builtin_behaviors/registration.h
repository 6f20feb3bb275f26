#pragma once

namespace behavior {

/// Enters the engine's own behaviours into the registry, under the names that style sheets use.
void register_builtin_behaviors();

} // namespace behavior
