#pragma once

// How a virtual grid asks its data source for rows. The request travels as the token in the reason of event 148, which
// finds it only while the grid's call is in flight on the same thread.

#include <cstdint>

namespace product {

struct row_request {
    int row_count;   ///< In: the grid's count; out: the source's.
    int first_row;   ///< In: the grid's first data row; out: the data row put into the first body row.
    int first_index; ///< The table index of the first body row.
    int last_index;  ///< The table index of the last body row.
};

/// Makes a request findable by its token for the scope's life.
class row_request_scope {
public:
    explicit row_request_scope(row_request& request);
    row_request_scope(const row_request_scope&) = delete;
    row_request_scope& operator=(const row_request_scope&) = delete;
    ~row_request_scope();

    std::uint32_t token() const { return token_; }

private:
    std::uint32_t token_;
};

/// The request in flight on this thread with this token, or null.
row_request* find_row_request(std::uint32_t token);

} // namespace product
