#pragma once

// The layer's provider for Event Tracing for Windows. A trace point is known by its source file, from whose name the
// message GUID is derived, and by its line, which is the message number.

#include "platform/win32.h"

#include <evntrace.h>

#include <array>
#include <atomic>
#include <source_location>
#include <utility>
#include <variant>

namespace pelorid {

/// Where a trace or an exception report comes from.
struct SourcePoint {
    constexpr SourcePoint(const char* file, int line) : file(file), line(line) {}
    constexpr SourcePoint(std::source_location location) : file(location.file_name()), line(location.line()) {}

    const char* file;
    int line;
};

enum class TraceLevel : UCHAR { error = 2, warning = 3, information = 4 };

/// What the enabling controller asked for.
struct TraceControlBlock {
    void Enable(TRACEHANDLE new_logger, UCHAR level, ULONG flags);

    bool IsEnabled(TraceLevel level) const {
        return effective_level.load(std::memory_order_relaxed) >= static_cast<UCHAR>(level);
    }

    TRACEHANDLE registration = 0;
    std::atomic<TRACEHANDLE> logger = 0;
    std::atomic<UCHAR> effective_level = 0; ///< The enable level, or 0 when the flags leave the layer's points out.
};

inline constinit TraceControlBlock trace_control;

void RegisterTracing();
void UnregisterTracing();
ULONG WINAPI TraceControlCallback(WMIDPREQUESTCODE request, void* control_block, ULONG* buffer_size, void* buffer);

/// Narrow text is written as 16-bit text.
using TraceArguments = std::variant<std::monostate, LONG, const wchar_t*, const char*, std::array<LONG, 3>,
                                    std::pair<const wchar_t*, const wchar_t*>>;

void WriteTrace(const TraceArguments& arguments, SourcePoint point) noexcept;

inline void Trace(TraceLevel level, const TraceArguments& arguments, SourcePoint point) {
    if (trace_control.IsEnabled(level)) [[unlikely]]
        WriteTrace(arguments, point);
}

inline void TraceError(const TraceArguments& arguments = {}, SourcePoint point = std::source_location::current()) {
    Trace(TraceLevel::error, arguments, point);
}

inline void TraceWarning(const TraceArguments& arguments = {}, SourcePoint point = std::source_location::current()) {
    Trace(TraceLevel::warning, arguments, point);
}

inline void TraceInfo(const TraceArguments& arguments = {}, SourcePoint point = std::source_location::current()) {
    Trace(TraceLevel::information, arguments, point);
}

} // namespace pelorid
