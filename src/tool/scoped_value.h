#pragma once

#include <utility>

namespace tool {

/// Gives a variable another value for a scope, and then its own again.
template <class T>
class scoped_value {
public:
    template <class U>
    scoped_value(T& variable, U&& value)
        : variable_(variable), saved_(std::exchange(variable, std::forward<U>(value))) {}
    scoped_value(const scoped_value&) = delete;
    scoped_value& operator=(const scoped_value&) = delete;
    ~scoped_value() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

} // namespace tool
