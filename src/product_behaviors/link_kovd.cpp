#include "product_behaviors/element_search.h"
#include "product_behaviors/small_behaviors.h"

namespace product {

void behavior_link_kovd::attached(element_handle handle) {
    const element self(handle);
    const wchar_t* source_name = self.attribute("fillfrom");
    if (!source_name)
        return;
    struct linked_visitor final : CFindCallback {
        explicit linked_visitor(std::wstring_view name) : name(name) {}
        bool visit(element_handle candidate) override {
            if (has_attribute_value(candidate, "linkto", name))
                found = candidate;
            return bool(found);
        }
        std::wstring_view name;
        element found;
    } source(source_name);
    select_elements_fmt(root_of(self), source, "[linkto]");
    if (!source.found)
        return;
    if (const std::wstring text = source.found.inner_text(); !text.empty())
        self.set_text(text);
}

} // namespace product
