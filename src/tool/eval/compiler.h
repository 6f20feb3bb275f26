#pragma once

#include "tool/eval/errors.h"
#include "tool/eval/program.h"

namespace tool::eval {

/// Compiles the script at the start of `source`, which runs to the first ';' or to the end. `end`, if given, is set
/// to just after it. Throws `parse_error` at the first error.
handle<program> compile(wrange source, const wchar_t** end = nullptr);

} // namespace tool::eval
