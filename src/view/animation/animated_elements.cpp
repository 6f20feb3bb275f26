#include "view/animation/animated_elements.h"

#include "dom/element.h"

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
    if (slots_.size() > few_slots && places_.size() * 2 < slots_.size())
        close_up();
    else if (places_.empty())
        slots_.clear();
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
    return elements;
}

void animated_elements::move_to_end(std::span<const tool::handle<dom::element>> elements) {
    for (const auto& element : elements) {
        if (element && remove(*element))
            push(*element);
    }
}

void animated_elements::close_up() {
    std::size_t kept = 0;
    for (auto& element : slots_) {
        if (!element)
            continue;
        places_[element.get()] = kept;
        slots_[kept++] = std::move(element);
    }
    slots_.resize(kept);
}

} // namespace view
