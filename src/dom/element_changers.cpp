// Who changed an element, until its style follows the change.

#include "dom/child_walks.h"
#include "dom/element.h"
#include "view/actor.h"
#include "view/view.h"

namespace view {

const actor* change_records::find(const dom::element& changed) const {
    const auto found = records_.find(&changed);
    return found != records_.end() ? found->second.get() : nullptr;
}

void change_records::add(const dom::element& changed, const std::shared_ptr<const actor>& changer, bool fresh) {
    std::shared_ptr<const actor>& record = records_[&changed];
    if (fresh || !record) {
        record = changer;
    } else if (record != changer) {
        actor both = actor::least(*record, *changer);
        if (!(both == *record))
            record = std::make_shared<const actor>(std::move(both));
    }
}

std::shared_ptr<const actor> change_records::take(const dom::element& changed) {
    const auto found = records_.find(&changed);
    if (found == records_.end())
        return nullptr;
    std::shared_ptr<const actor> record = std::move(found->second);
    records_.erase(found);
    return record;
}

} // namespace view

namespace dom {

const view::actor* element::changed_by() {
    if (!has_flag(element_flags::changed_by_code))
        return nullptr;
    const view::view* const shown = view();
    return shown ? shown->changers.find(*this) : nullptr;
}

void element::note_changer() {
    if (!view::actor::is_narrowed_now())
        return;
    view::view* const shown = view();
    if (!shown)
        return;
    shown->changers.add(*this, view::actor::shared_now(), !has_flag(element_flags::changed_by_code));
    set_flag(element_flags::changed_by_code);
}

void element::hand_down_changer() {
    set_flag(element_flags::changed_by_code, false);
    view::view* const shown = view();
    const std::shared_ptr<const view::actor> record = shown ? shown->changers.take(*this) : nullptr;
    if (!record)
        return;
    for_each_child(*this, [&](element& child) {
        if (!child.is_style_unresolved())
            return;
        shown->changers.add(child, record, !child.has_flag(element_flags::changed_by_code));
        child.set_flag(element_flags::changed_by_code);
    });
}

void element::drop_changer(view::view& view) {
    if (!has_flag(element_flags::changed_by_code))
        return;
    set_flag(element_flags::changed_by_code, false);
    view.changers.take(*this);
}

} // namespace dom
