#include "builtin_behaviors/file_icon.h"

#include "dom/element.h"
#include "gfx/image/icon_image.h"
#include "view/document.h"
#include "view/origin.h"

#include <shellapi.h>

namespace behavior {
namespace {

/// The path that the page names, or nothing when what made the element, or what named the behaviour, may not ask the
/// shell about paths.
tool::ustring file_name_of(dom::element& element, std::string_view named_by) {
    const std::optional<view::origin> asking = view::behavior_origin(element, named_by);
    if (!asking || !view::may_use(&*asking, view::capability::files))
        return {};
    const tool::string setting_source = element.style_attribute_source("-filename");
    if (const view::origin setter = view::origin::of_url(setting_source);
        !setting_source.empty() && !view::may_use(&setter, view::capability::files))
        return {};
    const tool::ustring setting = element.style_attribute("-filename").value_or(tool::ustring());
    return setting.empty() ? element.inner_text().trimmed() : setting;
}

tool::handle<gfx::image> shell_icon(const tool::ustring& file_name, bool large) {
    SHFILEINFOW info{};
    const UINT flags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON);
    const auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(file_name.c_str(), 0, &info, sizeof info, flags));
    if (!list)
        return {};
    gfx::size size{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CXSMICON)};
    ImageList_GetIconSize(list, &size.width, &size.height);
    return tool::make_handle<gfx::icon_image>(list, info.iIcon, size);
}

} // namespace

void file_icon::on_attached(view::view&, dom::element& element) {
    const tool::ustring size = element.style_attribute("-icon-size").value_or(tool::ustring());
    is_large_ = !size.empty() && size != L"small";
}

bool file_icon::draw_foreground(view::view& view, dom::element& element, gfx::graphics& surface,
                                const gfx::rect& area) {
    if (const tool::ustring file_name = file_name_of(element, named_by); file_name != file_name_) {
        file_name_ = file_name;
        icon_ = file_name.empty() ? nullptr : shell_icon(file_name, is_large_);
    }
    if (!icon_)
        return false;
    const dom::style_handle style = &element.computed_style(view);
    element.draw_image_layer(surface, view, style->foreground_layer, area, true, icon_);
    return true;
}

} // namespace behavior
