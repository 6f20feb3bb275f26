// Who changed an element, until its style follows the change.

#include "dom/child_walks.h"
#include "dom/element.h"
#include "view/actor.h"

namespace dom {

void element::note_changer() {
    if (!view::actor::is_narrowed_now())
        return;
    const view::actor acting = view::actor::now();
    std::shared_ptr<const view::actor>& record = own_extras().changed_by;
    view::actor both = record ? view::actor::least(*record, acting) : acting;
    if (!record || !(both == *record))
        record = std::make_shared<const view::actor>(std::move(both));
}

void element::hand_down_changer() {
    const std::shared_ptr<const view::actor> record = std::exchange(own_extras().changed_by, nullptr);
    for_each_child(*this, [&](element& child) {
        if (!child.is_style_unresolved())
            return;
        std::shared_ptr<const view::actor>& held = child.own_extras().changed_by;
        held = held ? std::make_shared<const view::actor>(view::actor::least(*held, *record)) : record;
    });
}

} // namespace dom
