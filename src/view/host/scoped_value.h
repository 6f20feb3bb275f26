#pragma once

#include <type_traits>
#include <utility>

namespace view {

/// Gives a variable another value for a scope.
template <typename T>
class [[nodiscard]] scoped_value {
public:
    scoped_value(T& variable, std::type_identity_t<T> value)
        : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    scoped_value(const scoped_value&) = delete;
    scoped_value& operator=(const scoped_value&) = delete;
    ~scoped_value() { variable_ = std::move(previous_); }

private:
    T& variable_;
    T previous_;
};

} // namespace view
