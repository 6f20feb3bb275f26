#include "pelorid/failures.h"

#include "pelorid/shared_runtime.h"

#include <new>
#include <typeinfo>

namespace pelorid {

HRESULT EngineResultToHresult(api::result result) {
    switch (result) {
    case api::ok: return S_OK;
    case api::invalid_window: return E_NOINTERFACE;
    case api::invalid_handle: return E_HANDLE;
    case api::passive_handle:
    case api::operation_failed: return E_FAIL;
    case api::invalid_parameter: return E_INVALIDARG;
    default: TraceWarning(static_cast<LONG>(result)); return E_FAIL;
    }
}

void ReportCurrentException(SourcePoint point) noexcept {
    using runtime::ExceptionKind;
    const auto report = [&](ExceptionKind kind, const char* class_name, const char* message, HRESULT result) {
        const runtime::ExceptionReport record{kind, class_name, message, result, point.file, point.line};
        shared_runtime.tmReportException(&record);
        TraceError(result, point);
    };
    try {
        throw;
    } catch (const std::bad_alloc& exception) {
        report(ExceptionKind::out_of_memory, "std::bad_alloc", exception.what(), E_OUTOFMEMORY);
    } catch (const std::exception& exception) {
        report(ExceptionKind::class_library, typeid(exception).name(), exception.what(), E_FAIL);
    } catch (...) {
        report(ExceptionKind::class_library, "unknown", "", E_FAIL);
    }
}

} // namespace pelorid
