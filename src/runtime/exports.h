#pragma once

// What tmL80U.dll, the shared runtime, exports. Modules bind these functions by ordinal and never link to them.
// None of them throws; a function that makes something answers null when memory runs out.

#include "platform/win32.h"

#include "pelorid/runtime.h"

#include <cstddef>

namespace runtime {

inline constexpr wchar_t file_name[] = L"tmL80U.dll";

/// The storage of a re-entrant lock, inside the object that it guards.
struct Lock {
    CRITICAL_SECTION section;
};

/// The storage of a manual-reset event; zero until it is created.
struct Event {
    HANDLE handle;
};

enum class ExceptionKind : int { out_of_memory = 19, class_library = 21 };

struct ExceptionReport {
    ExceptionKind kind;
    const char* class_name;
    const char* message;
    HRESULT result;
    const char* source;
    int line;
};

/// A growable array of bytes.
class ByteBuffer;

/// A worker thread that starts with the first item posted to it, and the values that go with it.
class ThreadOwner;

/// Work for a worker thread. The runtime destroys it after it has run, or without running it at a stop.
struct WorkItem {
    virtual void Run(void* context) = 0;
    virtual void Destroy() = 0;

protected:
    ~WorkItem() = default;
};

/// Accompanies a worker thread from start to end; all three operations run on that thread.
struct ThreadItem {
    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    virtual void Destroy() = 0;

protected:
    ~ThreadItem() = default;
};

/// Called on the posting thread before a worker thread starts; may answer null.
using ThreadItemMaker = ThreadItem* (*)(void* parameter);

/// Paths are handed out in buffers of this size; a path that does not fit is a failure.
using PathBuffer = wchar_t[MAX_PATH];

extern "C" {

void* tmAllocate(std::size_t size);
void tmFree(void* block);

void tmLockConstruct(Lock* lock);
void tmLockDestroy(Lock* lock);
void tmLockTake(Lock* lock);
void tmLockRelease(Lock* lock);

/// Creates the event unsignalled, or resets the one that exists.
BOOL tmEventPrepare(Event* event);
void tmEventDestroy(Event* event);
BOOL tmEventSet(Event* event);
/// TRUE when the event was signalled in time.
BOOL tmEventWait(Event* event, DWORD milliseconds);

void tmReportException(const ExceptionReport* report);

/// The one tracker of the process, borrowed; it lives as long as the runtime.
pelorid::IModuleTracker* tmGetModuleTracker();

/// These three hand over one reference. A null text is the empty one.
pelorid::IString* tmMakeString(const wchar_t* text);
pelorid::IString* tmMakeStringFromUtf8(const char* text);
pelorid::ICollection* tmMakeCollection();

ByteBuffer* tmBufferCreate();
void tmBufferDestroy(ByteBuffer* buffer);
/// Sets the size, keeping the bytes that fit, and answers the data pointer.
BYTE* tmBufferMakeRoom(ByteBuffer* buffer, UINT size);
UINT tmBufferSize(ByteBuffer* buffer);
/// Never null.
BYTE* tmBufferData(ByteBuffer* buffer);
/// `bytes` may lie in the buffer itself.
BOOL tmBufferAppend(ByteBuffer* buffer, const void* bytes, UINT size);

/// The folder of the process's program.
BOOL tmPathBaseFolder(PathBuffer out);
BOOL tmPathCompose(const wchar_t* base, const wchar_t* component, PathBuffer out);
/// The file or folder `root` in the base folder; FALSE when there is none.
BOOL tmPathResolveRoot(const wchar_t* root, PathBuffer out);
/// `location`\language\`module` for the user's language ("de-AT", then "de"); FALSE when there is no such file.
BOOL tmPathFindLanguageFile(const wchar_t* location, const wchar_t* module, PathBuffer out);

ThreadOwner* tmOwnerCreate(ThreadItemMaker maker, void* parameter);
/// Stops the thread without waiting for it.
void tmOwnerDestroy(ThreadOwner* owner);
/// Takes the item over, also when it answers FALSE: the thread is being stopped or cannot be started.
BOOL tmOwnerPost(ThreadOwner* owner, WorkItem* item);
/// Drops the items that have not begun, and lets the thread end.
void tmOwnerStop(ThreadOwner* owner);
/// Waits for a stopped thread, answering messages that other threads send meanwhile. Afterwards items may be posted
/// again. FALSE on the worker thread itself.
BOOL tmOwnerWait(ThreadOwner* owner);
BOOL tmOwnerIsCurrentThread(ThreadOwner* owner);
/// The context is what work items receive. It cannot be set between a stop and the wait that follows.
void* tmOwnerGetContext(ThreadOwner* owner);
BOOL tmOwnerSetContext(ThreadOwner* owner, void* context);
void* tmOwnerGetAppContext(ThreadOwner* owner);
void tmOwnerSetAppContext(ThreadOwner* owner, void* context);
/// Records the owner's flag in the thread's state, and answers the previous one.
UINT tmOwnerSetFlag(ThreadOwner* owner, UINT flag);

/// Names the installation from which the runtime was loaded; exception reports carry it.
void tmSetIsolationKey(const wchar_t* key);

} // extern "C"

/// Every export with its ordinal, as in runtime.def.
#define RUNTIME_EXPORTS(X)                                                                                             \
    X(1, tmAllocate)                                                                                                   \
    X(2, tmFree)                                                                                                       \
    X(3, tmLockConstruct)                                                                                              \
    X(4, tmLockDestroy)                                                                                                \
    X(5, tmLockTake)                                                                                                   \
    X(6, tmLockRelease)                                                                                                \
    X(7, tmEventPrepare)                                                                                               \
    X(8, tmEventDestroy)                                                                                               \
    X(9, tmEventSet)                                                                                                   \
    X(10, tmEventWait)                                                                                                 \
    X(11, tmReportException)                                                                                           \
    X(12, tmGetModuleTracker)                                                                                          \
    X(13, tmMakeString)                                                                                                \
    X(14, tmMakeStringFromUtf8)                                                                                        \
    X(15, tmMakeCollection)                                                                                            \
    X(16, tmBufferCreate)                                                                                              \
    X(17, tmBufferDestroy)                                                                                             \
    X(18, tmBufferMakeRoom)                                                                                            \
    X(19, tmBufferSize)                                                                                                \
    X(20, tmBufferData)                                                                                                \
    X(21, tmBufferAppend)                                                                                              \
    X(22, tmPathBaseFolder)                                                                                            \
    X(23, tmPathCompose)                                                                                               \
    X(24, tmPathResolveRoot)                                                                                           \
    X(25, tmPathFindLanguageFile)                                                                                      \
    X(26, tmOwnerCreate)                                                                                               \
    X(27, tmOwnerDestroy)                                                                                              \
    X(28, tmOwnerPost)                                                                                                 \
    X(29, tmOwnerStop)                                                                                                 \
    X(30, tmOwnerWait)                                                                                                 \
    X(31, tmOwnerIsCurrentThread)                                                                                      \
    X(32, tmOwnerGetContext)                                                                                           \
    X(33, tmOwnerSetContext)                                                                                           \
    X(34, tmOwnerGetAppContext)                                                                                        \
    X(35, tmOwnerSetAppContext)                                                                                        \
    X(36, tmOwnerSetFlag)                                                                                              \
    X(37, tmSetIsolationKey)

} // namespace runtime
