#include "pelorid/tracing.h"

#include "tool/chars.h"

#include <cwchar>
#include <string_view>

namespace pelorid {
namespace {

constexpr GUID control_guid{0x9F4BAE25, 0xE546, 0x4307, {0xAC, 0x98, 0xDB, 0x55, 0x89, 0x7F, 0xE5, 0x97}};
/// Message GUIDs are this one with the hash of a source file's name in the first field.
constexpr GUID message_guid_base{0x00000000, 0x5B1C, 0x4F7E, {0x9A, 0x63, 0xD2, 0x80, 0x7C, 0x41, 0xE6, 0xB5}};

constexpr ULONG layer_flag = 0x1;
constexpr ULONG message_flags =
    TRACE_MESSAGE_SEQUENCE | TRACE_MESSAGE_GUID | TRACE_MESSAGE_TIMESTAMP | TRACE_MESSAGE_SYSTEMINFO;

GUID MessageGuid(std::string_view path) {
    GUID guid = message_guid_base;
    guid.Data1 = tool::elf_hash(path.substr(path.find_last_of("/\\") + 1));
    return guid;
}

/// One argument of a message.
struct Field {
    Field(const LONG& number) : data(&number), size(sizeof number) {}
    Field(const wchar_t* text) {
        const wchar_t* const shown = !text ? L"NULL" : !*text ? L"<NULL>" : text;
        data = shown;
        size = (std::wcslen(shown) + 1) * sizeof(wchar_t);
    }

    const void* data;
    std::size_t size;
};

/// Writes a message in each shape of `TraceArguments`.
class CMessageWriter {
public:
    explicit CMessageWriter(SourcePoint point) : guid_(MessageGuid(point.file)), number_(point.line) {}

    void operator()(std::monostate) { Write(); }
    void operator()(const Field& field) { Write(field.data, field.size); }

    void operator()(const std::array<LONG, 3>& numbers) {
        Write(&numbers[0], sizeof(LONG), &numbers[1], sizeof(LONG), &numbers[2], sizeof(LONG));
    }

    void operator()(const std::pair<const wchar_t*, const wchar_t*>& texts) {
        const Field first(texts.first), second(texts.second);
        Write(first.data, first.size, second.data, second.size);
    }

    void operator()(const char* text) {
        wchar_t wide[1024] = {};
        if (text)
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide, std::size(wide) - 1);
        (*this)(Field(text ? wide : nullptr));
    }

private:
    void Write(auto... pointers_and_sizes) {
        TraceMessage(trace_control.logger, message_flags, &guid_, number_, pointers_and_sizes..., nullptr);
    }

    GUID guid_;
    USHORT number_;
};

} // namespace

void TraceControlBlock::Enable(TRACEHANDLE new_logger, UCHAR level, ULONG flags) {
    logger = new_logger;
    effective_level = flags & layer_flag ? level : 0;
}

ULONG WINAPI TraceControlCallback(WMIDPREQUESTCODE request, void* control_block, ULONG* buffer_size, void* buffer) {
    auto& block = *static_cast<TraceControlBlock*>(control_block);
    *buffer_size = 0;
    if (request == WMI_ENABLE_EVENTS) {
        const TRACEHANDLE logger = GetTraceLoggerHandle(buffer);
        block.Enable(logger, GetTraceEnableLevel(logger), GetTraceEnableFlags(logger));
    } else if (request == WMI_DISABLE_EVENTS) {
        block.Enable(0, 0, 0);
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    return ERROR_SUCCESS;
}

void RegisterTracing() {
    trace_control.Enable(0, 0, 0);
    TRACE_GUID_REGISTRATION event_class{&control_guid, nullptr};
    RegisterTraceGuidsW(TraceControlCallback, &trace_control, &control_guid, 1, &event_class, nullptr, nullptr,
                        &trace_control.registration);
}

void UnregisterTracing() {
    if (trace_control.registration)
        UnregisterTraceGuids(std::exchange(trace_control.registration, 0));
    trace_control.Enable(0, 0, 0);
}

void WriteTrace(const TraceArguments& arguments, SourcePoint point) noexcept {
    // Callers often trace a failure before they read its code.
    const DWORD last_error = GetLastError();
    std::visit(CMessageWriter(point), arguments);
    SetLastError(last_error);
}

} // namespace pelorid
