#pragma once

namespace css {

/// From now on elements run the event scripts and calc() lengths of their styles.
void install_script_runner();

} // namespace css
