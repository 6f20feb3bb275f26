/*
 * Enters the two editor classes in the behaviour registry, each under its class's own
 * behavior_name constant.
 */
#include "richtext/behaviors/registration.h"

#include "dom/behavior/registry.h"
#include "richtext/behaviors/plaintext_behavior.h"

namespace richtext {

void register_behaviors() {
    behavior::register_behavior<plaintext_behavior>(plaintext_behavior::behavior_name);
    behavior::register_behavior<richtext_behavior>(richtext_behavior::behavior_name);
}

} // namespace richtext
