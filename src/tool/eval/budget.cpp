#include "tool/eval/budget.h"

#include "platform/thread_slot.h"

namespace tool::eval {
namespace {

tool::thread_slot<script_pass*> open_pass;
tool::thread_slot<charged_account*> open_account;
tool::thread_slot<std::uint64_t> last_pass;

} // namespace

script_pass::script_pass() noexcept {
    if (open_pass)
        return;
    owner_ = true;
    serial_ = last_pass + 1;
    last_pass = serial_;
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

charged_account::charged_account(script_account& account, bool shares_pass) noexcept
    : account_(account), shares_pass_(shares_pass), outer_(open_account) {
    open_account = this;
}

charged_account::~charged_account() {
    open_account = outer_;
}

suspended_pass::suspended_pass(bool suspends) noexcept
    : outer_(open_pass), outer_account_(open_account), suspends_(suspends) {
    if (!suspends_)
        return;
    open_pass = nullptr;
    open_account = nullptr;
}

suspended_pass::~suspended_pass() {
    if (!suspends_)
        return;
    open_pass = outer_;
    open_account = outer_account_;
}

bool take_pass_steps(std::int64_t count) noexcept {
    script_pass* pass = open_pass;
    if (!pass)
        return true;
    pass->steps_ += count;
    const charged_account* charged = open_account;
    if (!charged)
        return (pass->shared_steps_ += count) <= max_pass_steps;
    script_account& account = charged->account_;
    if (account.pass_ != pass->serial_) {
        account.pass_ = pass->serial_;
        account.steps_ = 0;
    }
    const bool within = (account.steps_ += count) <= max_document_steps;
    return charged->shares_pass_ ? (pass->shared_steps_ += count) <= max_pass_steps && within : within;
}

} // namespace tool::eval
