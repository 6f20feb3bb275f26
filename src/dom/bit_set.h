#pragma once

#include <type_traits>

/// Gives a scoped enumeration whose values are bits the set operators, and `any` to test a result.
#define DECLARE_BIT_SET(type)                                                                                          \
    constexpr type operator|(type a, type b) {                                                                         \
        return type(std::underlying_type_t<type>(a) | std::underlying_type_t<type>(b));                                \
    }                                                                                                                  \
    constexpr type operator&(type a, type b) {                                                                         \
        return type(std::underlying_type_t<type>(a) & std::underlying_type_t<type>(b));                                \
    }                                                                                                                  \
    constexpr type operator~(type a) {                                                                                 \
        return type(~std::underlying_type_t<type>(a));                                                                 \
    }                                                                                                                  \
    constexpr type& operator|=(type& a, type b) {                                                                      \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    constexpr type& operator&=(type& a, type b) {                                                                      \
        return a = a & b;                                                                                              \
    }                                                                                                                  \
    constexpr bool any(type a) {                                                                                       \
        return a != type{};                                                                                            \
    }
