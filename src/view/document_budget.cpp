/*
 * Takes room for documents and markup out of a view's shared counters, and ties what was taken to
 * claims that give it back. A request repeats one lock-free attempt and, between attempts, has a
 * keeper drop a document, whose own claim then returns its room to the same counters. A claim
 * holds a handle on its budget, so the counters are still there when it is released.
 */
#include "view/document_budget.h"

#include <algorithm>
#include <utility>

namespace view {

bool document_budget::take_room(int documents, std::size_t bytes) {
    while (!take_once(documents, bytes)) {
        if (!reclaim())
            return false;
    }
    return true;
}

// Reserves nothing: add_stored does the counting. A sum equal to the limit still fits.
bool document_budget::make_stored_room(std::int64_t bytes) {
    while (stored_bytes() + bytes > stored_limit_) {
        if (!reclaim())
            return false;
    }
    return true;
}

bool document_budget::reclaim() {
    // Letting a document go may take others out of the view, and with them keepers of their own.
    if (is_reclaiming_)
        return false;
    is_reclaiming_ = true;
    // A copy is walked because let_one_go may add or remove keepers, which would invalidate
    // iterators over keepers_. The search in the lambda passes over a keeper that has been removed
    // meanwhile.
    const std::vector<document_keeper*> keepers = keepers_;
    const auto lets_go = [&](document_keeper* keeper) {
        return std::ranges::find(keepers_, keeper) != keepers_.end() && keeper->let_one_go();
    };
    const bool let_go = std::ranges::any_of(keepers, lets_go);
    is_reclaiming_ = false;
    return let_go;
}

void document_budget::add_keeper(document_keeper& keeper) {
    if (std::ranges::find(keepers_, &keeper) == keepers_.end())
        keepers_.push_back(&keeper);
}

void document_budget::remove_keeper(document_keeper& keeper) {
    std::erase(keepers_, &keeper);
}

// Takes both amounts or neither. With 3 documents and 100 bytes left, a call for 1 and 200 lowers
// the documents to 2, fails on the bytes and restores 3.
bool document_budget::take_once(int documents, std::size_t bytes) {
    int left = left_.load(std::memory_order_relaxed);
    do {
        if (left < documents)
            return false;
    } while (!left_.compare_exchange_weak(left, left - documents, std::memory_order_relaxed));
    std::size_t bytes_left = bytes_left_.load(std::memory_order_relaxed);
    do {
        if (bytes_left < bytes) {
            left_.fetch_add(documents, std::memory_order_relaxed);
            return false;
        }
    } while (!bytes_left_.compare_exchange_weak(bytes_left, bytes_left - bytes, std::memory_order_relaxed));
    return true;
}

document_claim::document_claim(document_claim&& other) noexcept
    : budget_(std::move(other.budget_)), documents_(std::exchange(other.documents_, 0)),
      bytes_(std::exchange(other.bytes_, 0)) {}

document_claim& document_claim::operator=(document_claim&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = std::move(other.budget_);
        documents_ = std::exchange(other.documents_, 0);
        bytes_ = std::exchange(other.bytes_, 0);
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
    else if (budget_ == other.budget_) {
        // Zeroing the counts of `other` keeps its destructor from giving back room that this claim
        // now holds.
        documents_ += std::exchange(other.documents_, 0);
        bytes_ += std::exchange(other.bytes_, 0);
    }
}

bool document_claim::take_bytes(std::size_t bytes) {
    if (!*this || !budget_->take_bytes(bytes))
        return false;
    bytes_ += bytes;
    return true;
}

// Testing documents_ is enough, since take_bytes refuses a claim without documents. A second call
// gives nothing back.
void document_claim::release() {
    if (budget_ && documents_ > 0)
        budget_->give_back(documents_, bytes_);
    documents_ = 0;
    bytes_ = 0;
    budget_ = nullptr;
}

} // namespace view
