#include "product_behaviors/element.h"
#include "product_behaviors/small_behaviors.h"

#include <cwctype>

namespace product {
namespace {

constexpr wchar_t default_special_character = 0x25A1; ///< White square.
constexpr UINT base_flags = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;

/// The title with its blanks shown: all of them, or only the runs at its ends.
std::wstring shown_title(std::wstring title, wchar_t special, bool fill_all) {
    const auto is_blank = [](wchar_t unit) { return std::iswspace(unit) != 0; };
    if (fill_all) {
        for (wchar_t& unit : title)
            if (is_blank(unit))
                unit = special;
        return title;
    }
    for (auto unit = title.begin(); unit != title.end() && is_blank(*unit); ++unit)
        *unit = special;
    for (auto unit = title.rbegin(); unit != title.rend() && is_blank(*unit); ++unit)
        *unit = special;
    return title;
}

UINT alignment_flags(const element& self) {
    const std::wstring align = self.style_attribute("text-align");
    return align == L"center" ? DT_CENTER : align == L"right" ? DT_RIGHT : 0;
}

} // namespace

bool behavior_mocktext::unpack_draw(element_handle handle, api::draw_params& params) {
    if (params.layer != api::draw_layer::content)
        return false;
    const element self(handle);
    const wchar_t* title = self.attribute("title");
    if (!title)
        return true;
    const wchar_t* special = self.attribute("specialcharacter");
    const std::wstring shown = shown_title(title, special && *special ? *special : default_special_character,
                                           self.int_attribute("fillAll") != 0);
    const UINT previous_alignment = GetTextAlign(params.dc);
    SetBkMode(params.dc, TRANSPARENT);
    SetTextAlign(params.dc, 0);
    RECT area = params.area;
    DrawTextW(params.dc, shown.c_str(), -1, &area, base_flags | alignment_flags(self));
    SetTextAlign(params.dc, previous_alignment);
    return true;
}

} // namespace product
