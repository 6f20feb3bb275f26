#include "tool/eval/budget.h"

#include "platform/thread_slot.h"

namespace tool::eval {
namespace {

tool::thread_slot<script_pass*> open_pass;

} // namespace

script_pass::script_pass() noexcept {
    if (open_pass)
        return;
    owner_ = true;
    open_pass = this;
}

script_pass::~script_pass() {
    if (owner_)
        open_pass = nullptr;
}

std::int64_t script_pass::steps_taken() noexcept {
    const script_pass* pass = open_pass;
    return pass ? pass->steps_ : 0;
}

suspended_pass::suspended_pass() noexcept : outer_(open_pass) {
    open_pass = nullptr;
}

suspended_pass::~suspended_pass() {
    open_pass = outer_;
}

bool take_pass_steps(std::int64_t count) noexcept {
    script_pass* pass = open_pass;
    return !pass || (pass->steps_ += count) <= max_pass_steps;
}

} // namespace tool::eval
