#pragma once

#include "pelorid/pelorid.h"

#include <span>

namespace test {

/// The two exports of the module whose windows are used, or what stands for them in a program that links the engine.
struct window_module {
    pelorid::GetFactoryFunction get_factory;
    pelorid::GetObjectCountFunction object_count;
};

/// The most steps that one run takes, so that a long input stays within the time of one.
constexpr int most_random_steps = 50;

/// Uses windows on the gallery's pages as `choices` say, byte by byte: moves, clicks, drags and turns the wheel, types
/// and presses keys, resizes, calls elements, and has the host's event handlers remove elements, load another page or
/// destroy the window in the middle of an event. A window that is destroyed is followed by another. Throws
/// `std::runtime_error` when a window stops answering, or when objects are left once all are let go.
void use_at_random(const window_module& module, std::span<const unsigned char> choices);

} // namespace test
