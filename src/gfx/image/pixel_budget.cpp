/*
 * Takes bytes from an atomic count, refusing what exceeds the rest, so concurrent takers cannot
 * overdraw it. Each thread has its own charged budget, which a `charging` object swaps in and its
 * destructor puts back.
 */
#include "gfx/image/pixel_budget.h"

#include "platform/thread_slot.h"

namespace gfx {
namespace {

tool::thread_slot<pixel_budget*> charged_budget;

} // namespace

bool pixel_budget::take(std::int64_t bytes) {
    std::int64_t left = left_.load(std::memory_order_relaxed);
    do {
        if (left < bytes)
            return false;
    } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
    return true;
}

pixel_budget* pixel_budget::charged() {
    return charged_budget.get();
}

pixel_budget::charging::charging(pixel_budget* budget) : before_(charged_budget.exchange(budget)) {}

pixel_budget::charging::~charging() {
    charged_budget.set(before_);
}

} // namespace gfx
