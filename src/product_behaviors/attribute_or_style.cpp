#include "product_behaviors/attribute_or_style.h"

namespace product {

std::wstring attribute_or_style(const element& target, const char* style_name, std::wstring_view fallback) {
    const char* attribute_name = *style_name == '-' ? style_name + 1 : style_name;
    if (const wchar_t* attribute = target.attribute(attribute_name))
        return attribute;
    const wchar_t* style = nullptr;
    api::element_get_style_attribute(target.handle(), style_name, &style);
    return style ? std::wstring(style) : std::wstring(fallback);
}

} // namespace product
