#pragma once

#include <string_view>

#include "css/cascade/style_sheet.h"

namespace css {

/// The process-wide sheet whose rules apply before each document's own, and whose !important rules apply last. It is
/// parsed from the module's resource on first use, and is empty when the module has none.
style_sheet& master_style_sheet();

/// Appends UTF-8 text to the master sheet; its rules win ties with the earlier ones. No element is restyled.
void set_master_style_sheet_text(std::string_view utf8);

/// Releases the master sheet and the tags' default styles. No style work may be running.
void shutdown();

} // namespace css
