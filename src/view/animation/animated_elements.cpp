#include "view/animation/animated_elements.h"

#include "dom/element.h"

#include <algorithm>

namespace view {
namespace {

/// A list this short is closed up at once, however many of its slots are holes.
constexpr std::size_t few_slots = 64;

} // namespace

void animated_elements::push(dom::element& element) {
    if (places_.try_emplace(&element, slots_.size()).second)
        slots_.emplace_back(&element);
}

bool animated_elements::remove(const dom::element& element) {
    const auto found = places_.find(&element);
    if (found == places_.end())
        return false;
    // The element is let go after the list is whole again, so that what its release sets going finds it so.
    const tool::handle<dom::element> leaving = std::move(slots_[found->second]);
    places_.erase(found);
    // A round keeps its places until it ends.
    if (!in_round_)
        close_up_if_sparse();
    return true;
}

dom::element_list animated_elements::snapshot() const {
    dom::element_list elements;
    elements.reserve(static_cast<int>(places_.size()));
    for (const auto& element : slots_) {
        if (element)
            elements.push(element);
    }
    return elements;
}

dom::element_list animated_elements::take() {
    dom::element_list elements = snapshot();
    slots_.clear();
    places_.clear();
    resume_at_ = 0;
    round_slots_ = round_at_ = round_left_ = 0;
    return elements;
}

void animated_elements::begin_round() {
    in_round_ = true;
    round_slots_ = slots_.size();
    round_at_ = resume_at_ > 0 && resume_at_ <= round_slots_ ? resume_at_ : round_slots_;
    round_left_ = round_slots_;
}

tool::handle<dom::element> animated_elements::next_in_round() {
    // What a step took out of the list shortens the round.
    round_slots_ = std::min(round_slots_, slots_.size());
    round_at_ = std::min(round_at_, round_slots_);
    round_left_ = std::min(round_left_, round_slots_);
    while (round_left_ > 0) {
        --round_left_;
        if (round_at_ == 0)
            round_at_ = round_slots_;
        if (tool::handle<dom::element>& element = slots_[--round_at_])
            return element;
    }
    return nullptr;
}

void animated_elements::end_round() {
    in_round_ = false;
    resume_at_ = round_left_ > 0 ? round_at_ : 0;
    round_slots_ = round_at_ = round_left_ = 0;
    close_up_if_sparse();
}

void animated_elements::close_up_if_sparse() {
    if (places_.empty()) {
        slots_.clear();
        resume_at_ = 0;
    } else if (slots_.size() > few_slots && places_.size() * 2 < slots_.size()) {
        close_up();
    }
}

void animated_elements::close_up() {
    std::size_t kept = 0;
    std::size_t resume_at = 0;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slot == resume_at_)
            resume_at = kept;
        tool::handle<dom::element>& element = slots_[slot];
        if (!element)
            continue;
        places_[element.get()] = kept;
        slots_[kept++] = std::move(element);
    }
    resume_at_ = resume_at_ > 0 && resume_at_ < slots_.size() ? resume_at : 0;
    slots_.resize(kept);
}

} // namespace view
