/*
 * Draws the shell's icon for a file name in the middle of the element's content area. It acts in
 * the content layer alone, and returns false without drawing if the name, the permission or the
 * icon list is lacking.
 */
#include "api/acting_origin.h"
#include "product_behaviors/element.h"
#include "product_behaviors/small_behaviors.h"

#include <commctrl.h>
#include <shellapi.h>

namespace product {

bool behavior_shell_icon::on_draw(element_handle handle, std::uint32_t layer, HDC dc, const RECT& area) {
    constexpr int fallback_size = 16;
    const element self(handle);
    const wchar_t* file_name = self.attribute("filename");
    // The shell is asked about a path that the page names: a page of a server may not.
    if (layer != api::draw_layer::content || !file_name || !api::may_use(api::capability::files))
        return false;
    SHFILEINFOW info{};
    const UINT size_flag = self.has_attribute("large") ? 0 : SHGFI_SMALLICON;
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name, so the file need not exist. The
    // returned list belongs to the system and must not be destroyed.
    const auto icons = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(file_name, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size_flag));
    if (!icons)
        return false;
    int width = fallback_size, height = fallback_size;
    if (!ImageList_GetIconSize(icons, &width, &height))
        width = height = fallback_size;
    // A 16-pixel icon in an area 48 wide starts 16 from the left; one larger than the area
    // overhangs it.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ImageList_Draw(icons, info.iIcon, dc, x, y, ILD_TRANSPARENT);
    return true;
}

} // namespace product
