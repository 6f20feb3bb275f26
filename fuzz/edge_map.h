#pragma once

// The edges of the engine's code that inputs reach. In the fuzzer's own build the engine's libraries call a hook at
// each edge they take; the hook marks a cell of a map for the pair of its caller and the caller before. Elsewhere the
// hook is never called, and no input reaches a new edge.

#include <cstddef>

namespace fuzz {

class edge_record {
public:
    /// Clears the cells that the last input marked.
    void start();
    /// Adds what the last input marked to what all inputs before reached; true when that grew.
    bool reached_more();
    /// The cells that any input has marked.
    std::size_t reached() const { return reached_; }

private:
    std::size_t reached_ = 0;
};

} // namespace fuzz
