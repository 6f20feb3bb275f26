#pragma once

#include "product_behaviors/element.h"

namespace product {

/// Orders the rows of a table by one column.
class row_comparator {
public:
    explicit row_comparator(int column) : column(column) {}

    /// Negative, zero or positive.
    virtual int compare(const element& first, const element& second) = 0;

    const int column;

protected:
    ~row_comparator() = default;
};

/// Sorts the children in [first, end) of `parent`, holding each pair of rows while they are compared.
void sort_children(const element& parent, int first, int end, row_comparator& comparator);

} // namespace product
