#include "runtime/exports.h"

#include <shlwapi.h>

#include <cwchar>

namespace runtime {

BOOL tmPathBaseFolder(PathBuffer out) {
    const DWORD length = GetModuleFileNameW(nullptr, out, MAX_PATH);
    return length > 0 && length < MAX_PATH && PathRemoveFileSpecW(out);
}

BOOL tmPathCompose(const wchar_t* base, const wchar_t* component, PathBuffer out) {
    return std::wcslen(base) + 1 + std::wcslen(component) < MAX_PATH && PathCombineW(out, base, component);
}

BOOL tmPathResolveRoot(const wchar_t* root, PathBuffer out) {
    PathBuffer base;
    return tmPathBaseFolder(base) && tmPathCompose(base, root, out) && PathFileExistsW(out);
}

BOOL tmPathFindLanguageFile(const wchar_t* location, const wchar_t* module, PathBuffer out) {
    wchar_t language[LOCALE_NAME_MAX_LENGTH];
    if (!LCIDToLocaleName(GetUserDefaultUILanguage(), language, LOCALE_NAME_MAX_LENGTH, 0))
        return FALSE;
    for (;;) {
        PathBuffer folder;
        if (tmPathCompose(location, language, folder) && tmPathCompose(folder, module, out) && PathFileExistsW(out))
            return TRUE;
        wchar_t* const last_subtag = std::wcsrchr(language, L'-');
        if (!last_subtag)
            return FALSE;
        *last_subtag = 0;
    }
}

} // namespace runtime
