#include "pelorid/resource/file.h"

#include "pelorid/failures.h"
#include "platform/kernel_handle.h"
#include "tool/chars.h"

namespace pelorid {
namespace {

tool::kernel_handle Open(const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition) {
    const HANDLE file = CreateFileW(path, access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return tool::kernel_handle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

} // namespace

const wchar_t* WithoutSlashBeforeDrive(const wchar_t* path) {
    const bool is_drive = path && (path[0] == L'/' || path[0] == L'\\') && tool::is_alpha(path[1]) && path[2] == L':';
    return is_drive ? path + 1 : path;
}

HRESULT ReadWholeFile(const wchar_t* path, const std::function<void*(UINT size)>& make_room) {
    const tool::kernel_handle file = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size))
        return FailWithLastError();
    if (size.HighPart != 0)
        return Fail(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
    void* const room = make_room(size.LowPart);
    if (!room)
        return Fail(E_OUTOFMEMORY);
    DWORD read = 0;
    if (!ReadFile(file.get(), room, size.LowPart, &read, nullptr))
        return FailWithLastError();
    return read == size.LowPart ? S_OK : Fail(E_FAIL);
}

HRESULT WriteWholeFile(const wchar_t* path, bool overwrite, const void* bytes, UINT size) {
    const tool::kernel_handle file =
        Open(path, GENERIC_WRITE, FILE_SHARE_WRITE, overwrite ? CREATE_ALWAYS : CREATE_NEW);
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes, size, &written, nullptr))
        return FailWithLastError();
    return written == size ? S_OK : Fail(E_FAIL);
}

} // namespace pelorid
