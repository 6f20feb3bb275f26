#pragma once

#include "platform/critical_section.h"
#include "product_behaviors/custom_behavior.h"

#include <map>

namespace product {

/// A two-bar chart of processor load in the content layer: the overall load on the left, the product's own ("kovd")
/// on the right, each a stack of one-pixel lines three pixels apart, with captions and percentages. The host sets the
/// attributes; each paint reads them again. An element keeps the last pair of values that it was given whole.
class behavior_performance final : public custom_behavior {
public:
    behavior_performance() : custom_behavior(api::event_group::draw) {}

    void detached(element_handle element) override;
    bool on_draw(element_handle element, std::uint32_t layer, HDC dc, const RECT& area) override;

private:
    struct values {
        int overall = 0, kovd = 0;
        bool known = false; ///< Whether both have been given.
    };

    /// Updates the element's kept values from its attributes and answers them.
    values read_values(element_handle element);

    tool::critical_section lock_;
    std::map<element_handle, values> values_;
};

} // namespace product
