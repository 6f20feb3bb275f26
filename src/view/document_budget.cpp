#include "view/document_budget.h"

#include <utility>

namespace view {

bool document_budget::take() {
    int left = left_.load(std::memory_order_relaxed);
    do {
        if (left <= 0)
            return false;
    } while (!left_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed));
    return true;
}

document_claim::document_claim(document_claim&& other) noexcept
    : budget_(std::move(other.budget_)), documents_(std::exchange(other.documents_, 0)) {}

document_claim& document_claim::operator=(document_claim&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = std::move(other.budget_);
        documents_ = std::exchange(other.documents_, 0);
    }
    return *this;
}

document_claim document_claim::take(document_budget& budget) {
    document_claim claim;
    if (budget.take()) {
        claim.budget_ = &budget;
        claim.documents_ = 1;
    }
    return claim;
}

void document_claim::add(document_claim other) {
    if (!other)
        return;
    if (!*this)
        *this = std::move(other);
    else if (budget_ == other.budget_)
        documents_ += std::exchange(other.documents_, 0);
}

void document_claim::release() {
    if (budget_ && documents_ > 0)
        budget_->give_back(documents_);
    documents_ = 0;
    budget_ = nullptr;
}

} // namespace view
