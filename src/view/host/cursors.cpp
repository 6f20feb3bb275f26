/*
 * Maps small integer ids to cursor handles: low ids index a fixed table of system cursors, and ids
 * from first_data_cursor on index a table keyed by URL. A URL can get its id before its bytes
 * arrive, and loading fills the entry in later. One lock guards the URL table.
 */
#include "view/host/cursors.h"

#include "platform/slim_lock.h"
#include "tool/hash_map.h"

#include <mutex>

namespace view {
namespace {

/// By id.
const LPCWSTR system_cursors[] = {
    IDC_ARROW,
    IDC_IBEAM,
    IDC_WAIT,
    IDC_CROSS,
    IDC_UPARROW,
    IDC_SIZENWSE,
    IDC_SIZENESW,
    IDC_SIZEWE,
    IDC_SIZENS,
    IDC_SIZEALL,
    IDC_NO,
    IDC_APPSTARTING,
    IDC_HELP,
    IDC_HAND,
    // Dragging to copy and to move, and their two variants.
    IDC_UPARROW,
    IDC_SIZEALL,
    IDC_UPARROW,
    IDC_SIZEALL,
};

struct cursor_table {
    tool::slim_lock lock;
    tool::hash_map<HCURSOR> by_url;
};

cursor_table& data_cursors() {
    static cursor_table table;
    return table;
}

// OPEN_EXISTING suffices because GetTempFileNameW has already created the file. A partial write
// counts as failure.
bool write_file(const wchar_t* path, tool::byte_range bytes) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return written == bytes.size();
}

/// Windows reads cursor files, the animated ones too, only from the disk.
HCURSOR cursor_from_file_bytes(tool::byte_range bytes) {
    wchar_t folder[MAX_PATH + 1], path[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (bytes.empty() || length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"cur", 0, path))
        return nullptr;
    const HCURSOR cursor = write_file(path, bytes) ? LoadCursorFromFileW(path) : nullptr;
    // The temporary file goes whether or not the load succeeded.
    DeleteFileW(path);
    return cursor;
}

} // namespace

HCURSOR cursor_by_id(int id) {
    // Ids 0 to 17 have a system cursor; negative ones and 18 to 31 give null. From 32 on the id is
    // an offset, so 34 is entry 2 of the URL table.
    if (id < first_data_cursor)
        return id >= 0 && id < std::ssize(system_cursors) ? LoadCursorW(nullptr, system_cursors[id]) : nullptr;
    cursor_table& table = data_cursors();
    const std::lock_guard locked(table.lock);
    const int index = id - first_data_cursor;
    return index < table.by_url.size() ? table.by_url.item(index) : nullptr;
}

data_cursor find_or_add_cursor(std::string_view url) {
    cursor_table& table = data_cursors();
    const std::lock_guard locked(table.lock);
    // This must be asked before find_or_add, which makes the URL known. Under the one lock, only
    // one of several threads sees a URL as new.
    const bool is_new = !table.by_url.contains(url);
    return {first_data_cursor + table.by_url.find_or_add(url, true), is_new};
}

void load_cursor(std::string_view url, tool::byte_range bytes) {
    // The disk work is done before the lock is taken, so lookups do not wait for it.
    const HCURSOR cursor = cursor_from_file_bytes(bytes);
    if (!cursor)
        return;
    cursor_table& table = data_cursors();
    const std::lock_guard locked(table.lock);
    // The URL keeps its id, but a handle that cursor_by_id gave out earlier ends here.
    if (const HCURSOR replaced = std::exchange(table.by_url[url], cursor))
        DestroyCursor(replaced);
}

} // namespace view
