// Exception reports go to the debugger. Nothing here allocates: the exception may be that memory ran out.

#include "runtime/exports.h"

#include <shlwapi.h>

#include <iterator>

namespace runtime {
namespace {

SRWLOCK key_lock = SRWLOCK_INIT;
PathBuffer isolation_key;

} // namespace

void tmSetIsolationKey(const wchar_t* key) {
    AcquireSRWLockExclusive(&key_lock);
    lstrcpynW(isolation_key, key, std::size(isolation_key));
    ReleaseSRWLockExclusive(&key_lock);
}

void tmReportException(const ExceptionReport* report) {
    wchar_t text[1024];
    AcquireSRWLockShared(&key_lock);
    wnsprintfW(text, std::size(text), L"%hs(%d): exception %d, %hs: %hs (0x%08X) %s\n", report->source, report->line,
               static_cast<int>(report->kind), report->class_name, report->message, report->result, isolation_key);
    ReleaseSRWLockShared(&key_lock);
    text[std::size(text) - 1] = 0;
    OutputDebugStringW(text);
}

} // namespace runtime
