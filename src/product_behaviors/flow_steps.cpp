#include "product_behaviors/flow_steps.h"

#include <cwchar>

namespace product {

bool flows_vertically(const element& list) {
    return _wcsicmp(list.style_attribute("flow").c_str(), L"vertical") == 0;
}

step_keys step_keys_along(bool vertical) {
    return vertical ? step_keys{VK_UP, VK_DOWN} : step_keys{VK_LEFT, VK_RIGHT};
}

} // namespace product
