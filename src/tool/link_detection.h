#pragma once

#include "tool/string.h"

namespace tool {

/// Whether the path of a complete address may hold percent escapes.
enum class path_escapes { refused, accepted };

/// What a typed address links to: a complete ftp, http or https address, a mail address, or a host name that begins
/// with "www." or "ftp.". The scheme is added where it is missing. Empty for any other text.
string detect_link(range text, path_escapes escapes);

} // namespace tool
