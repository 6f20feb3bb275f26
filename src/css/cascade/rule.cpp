#include "css/cascade/rule.h"

#include <tuple>

namespace css {

bool rule::precedes(const rule& other) const {
    const auto rank = [](const rule& ranked) {
        return std::tuple(ranked.specificity, ranked.order_key.view(), ranked.sequence);
    };
    return rank(*this) < rank(other);
}

} // namespace css
