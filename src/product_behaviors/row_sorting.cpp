#include "product_behaviors/row_sorting.h"

namespace product {
namespace {

int sort_compare_adapter(element_handle first, element_handle second, void* comparator) {
    const element held_first(first), held_second(second);
    return static_cast<row_comparator*>(comparator)->compare(held_first, held_second);
}

} // namespace

void sort_children(const element& parent, int first, int end, row_comparator& comparator) {
    if (first < end)
        api::element_sort_children(parent.handle(), static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end),
                                   sort_compare_adapter, &comparator);
}

} // namespace product
