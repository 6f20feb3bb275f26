// Who changed an element, until its style follows the change.

#include "dom/child_walks.h"
#include "dom/element.h"
#include "view/actor.h"

namespace dom {

namespace {

/// Keeps in `record` the least of what it holds and `other`.
void add_changer(std::shared_ptr<const view::actor>& record, const std::shared_ptr<const view::actor>& other) {
    if (!record) {
        record = other;
    } else if (record != other) {
        view::actor both = view::actor::least(*record, *other);
        if (!(both == *record))
            record = std::make_shared<const view::actor>(std::move(both));
    }
}

} // namespace

void element::note_changer() {
    if (!view::actor::is_narrowed_now())
        return;
    add_changer(own_extras().changed_by, view::actor::shared_now());
}

void element::hand_down_changer() {
    const std::shared_ptr<const view::actor> record = std::exchange(own_extras().changed_by, nullptr);
    for_each_child(*this, [&](element& child) {
        if (!child.is_style_unresolved())
            return;
        add_changer(child.own_extras().changed_by, record);
    });
}

} // namespace dom
