#pragma once

// How the layer's methods fail: result codes, their traces, and the catching of exceptions.

#include "api/types.h"
#include "pelorid/tracing.h"

namespace pelorid {

/// The points whose names and numbers support tools know. They stay as they are when the code moves.
namespace known_point {
inline constexpr char window_source[] = ".\\PeloridWindowImpl";
inline constexpr char element_source[] = ".\\PeloridElementImpl";
inline constexpr char call_source[] = ".\\PeloridWindowCall";

// Exception reports.
inline constexpr SourcePoint window_creation{window_source, 169};
inline constexpr SourcePoint load_html{window_source, 464};
inline constexpr SourcePoint nested_window{window_source, 880};
inline constexpr SourcePoint async_command{window_source, 1233};
inline constexpr SourcePoint queue_call{window_source, 1492};
inline constexpr SourcePoint thread_item{window_source, 1828};
inline constexpr SourcePoint element_creation{element_source, 211};
inline constexpr SourcePoint set_attribute_uint{element_source, 572};
inline constexpr SourcePoint set_attribute_int{element_source, 595};
inline constexpr SourcePoint register_behavior{".\\PeloridBehaviorManagerImpl", 73};
inline constexpr SourcePoint modal_dialog{".\\PeloridDialogImpl", 380};
inline constexpr SourcePoint add_page{".\\PeloridPropertySheetImpl", 105};
inline constexpr SourcePoint resource_creation{".\\PeloridResourceImpl", 55};
inline constexpr SourcePoint grid_sort{".\\Behaviors\\behavior_grid_ex", 467};
inline constexpr SourcePoint carousel_layout{".\\Behaviors\\behavior_carousel", 164};
inline constexpr SourcePoint region_scale{".\\Behaviors\\behavior_region_window", 42};

// Traces.
inline constexpr SourcePoint queue_without_window{window_source, 66};
inline constexpr SourcePoint queue_without_job{window_source, 67};
inline constexpr SourcePoint call_without_window{window_source, 75};
inline constexpr SourcePoint call_without_executor{call_source, 10};
inline constexpr SourcePoint call_for_old_document{call_source, 11};
inline constexpr SourcePoint call_not_signalled{call_source, 13};
} // namespace known_point

/// Traces `result` as an error and answers it.
inline HRESULT Fail(HRESULT result, SourcePoint point = std::source_location::current()) {
    TraceError(result, point);
    return result;
}

/// Answers `result`, tracing it when it is a failure.
inline HRESULT Traced(HRESULT result, SourcePoint point = std::source_location::current()) {
    return FAILED(result) ? Fail(result, point) : result;
}

/// Traces and answers the failure of the last system call; E_FAIL when the system names no error.
inline HRESULT FailWithLastError(SourcePoint point = std::source_location::current()) {
    const DWORD error = GetLastError();
    return Fail(error ? HRESULT_FROM_WIN32(error) : E_FAIL, point);
}

inline HRESULT OkIf(bool condition) {
    return condition ? S_OK : S_FALSE;
}

HRESULT EngineResultToHresult(api::result result);

/// The first step of a method that hands out an object. `prefix` names the method in the trace.
template <class T>
HRESULT CheckOutPointer(T** out, const wchar_t* prefix, SourcePoint point = std::source_location::current()) {
    if (out && !*out)
        return S_OK;
    TraceError(prefix, point);
    return out ? E_POINTER : E_INVALIDARG;
}

/// Reports the exception that is being handled to the shared runtime.
void ReportCurrentException(SourcePoint point) noexcept;

/// The answer of `action`; after an exception, which is reported, `fallback`.
template <class Result, class Action>
Result GuardedOr(Result fallback, Action&& action, SourcePoint point = std::source_location::current()) noexcept {
    try {
        return action();
    } catch (...) {
        ReportCurrentException(point);
        return fallback;
    }
}

/// The answer of `action`, or E_OUTOFMEMORY after an exception.
template <class Action>
HRESULT Guarded(Action&& action, SourcePoint point = std::source_location::current()) noexcept {
    return GuardedOr(E_OUTOFMEMORY, action, point);
}

} // namespace pelorid
