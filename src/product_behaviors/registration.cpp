// The product behaviours, in the order in which they are pushed.

#include "product_behaviors/custom_behavior_list.h"

namespace product {

void register_product_behaviors(custom_behavior_list&) {}

} // namespace product
