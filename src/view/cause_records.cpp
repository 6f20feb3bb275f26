#include "view/cause_records.h"

namespace view {

actor& cause_records::slot(cause which) {
    switch (which) {
    case cause::resize: return resized_for_;
    case cause::pointer_move: return pointer_moved_for_;
    case cause::hover_place: break;
    }
    return hover_placed_for_;
}

const actor& cause_records::of(cause which) const {
    return const_cast<cause_records&>(*this).slot(which);
}

void cause_records::note(cause which, const actor& acting) {
    merge(slot(which), acting);
}

actor cause_records::take(cause which) {
    return std::exchange(slot(which), actor());
}

void cause_records::reset(cause which, actor acting) {
    slot(which) = std::move(acting);
}

void cause_records::merge(actor& record, const actor& acting) {
    record = actor::least(record, acting);
}

void cause_records::merge(std::shared_ptr<const actor>& record, const std::shared_ptr<const actor>& acting) {
    if (!acting || record == acting)
        return;
    if (!record) {
        record = acting;
        return;
    }
    actor both = actor::least(*record, *acting);
    if (both == *acting)
        record = acting;
    else if (!(both == *record))
        record = std::make_shared<const actor>(std::move(both));
}

void cause_records::remember(const dom::element& element, element_record& found) {
    recent_[1] = recent_[0];
    recent_[0] = {&element, &found};
}

cause_records::element_record* cause_records::find_kept(const dom::element& element) {
    const auto found = elements_.find(&element);
    if (found == elements_.end())
        return nullptr;
    remember(element, found->second);
    return &found->second;
}

cause_records::element_record& cause_records::at(const dom::element& element) {
    forget_answers();
    if (element_record* found = remembered(element))
        return *found;
    const auto [placed, added] = elements_.try_emplace(&element);
    made_ += added ? 1 : 0;
    remember(element, placed->second);
    return placed->second;
}

void cause_records::drop_if_empty(const dom::element& element) {
    if (const element_record* record = find(element); record && record->empty())
        drop(element);
}

void cause_records::drop(const dom::element& element) {
    forget_answers();
    for (auto& [key, found] : recent_) {
        if (key == &element)
            key = nullptr, found = nullptr;
    }
    elements_.erase(&element);
}

void cause_records::clear() {
    elements_.clear();
    recent_ = {};
    forget_answers();
    resized_for_ = pointer_moved_for_ = hover_placed_for_ = actor();
}

} // namespace view
