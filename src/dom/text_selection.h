#pragma once

#include "dom/bookmark.h"

namespace dom {

/// A selection as text painting sees it. The behaviour that owns one shows it to the view while its element paints.
class text_selection {
public:
    /// How the selection meets an element.
    enum class overlap { none, starts_in, ends_in, lies_in, covers };

    virtual overlap contains_element(element& element) const = 0;

    /// The two ends, in document order.
    virtual bookmark start() const = 0;
    virtual bookmark end() const = 0;

protected:
    ~text_selection() = default;
};

} // namespace dom
