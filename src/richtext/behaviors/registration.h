#pragma once

namespace richtext {

/// Makes "plaintext" and "richtext" known to the behaviour registry.
void register_behaviors();

} // namespace richtext
