#include "pelorid/events/attach_behavior.h"

#include "api/acting_origin.h"
#include "pelorid/events/sink_behavior.h"
#include "pelorid/failures.h"
#include "product_behaviors/custom_behavior_list.h"

#include <map>

namespace pelorid {
namespace {

using BehaviorPtr = std::shared_ptr<product::custom_behavior>;

/// Holds each attached behaviour until its element lets it go. Tags are numbers that are never reused, so an event
/// that was already on its way when the behaviour was detached finds nothing.
class CAttachments {
public:
    void* Add(BehaviorPtr behavior) {
        const tool::critical_section_guard guard(lock_);
        void* const tag = reinterpret_cast<void*>(++last_tag_);
        behaviors_.emplace(tag, std::move(behavior));
        return tag;
    }

    BehaviorPtr Find(void* tag) {
        const tool::critical_section_guard guard(lock_);
        const auto found = behaviors_.find(tag);
        return found != behaviors_.end() ? found->second : nullptr;
    }

    BehaviorPtr Take(void* tag) {
        const tool::critical_section_guard guard(lock_);
        auto node = behaviors_.extract(tag);
        return node ? std::move(node.mapped()) : nullptr;
    }

    /// Whatever is still attached at process exit holds elements of an engine that has stopped: it is abandoned.
    ~CAttachments() {
        if (!behaviors_.empty())
            new (std::nothrow) auto(std::move(behaviors_));
    }

private:
    tool::critical_section lock_;
    std::map<void*, BehaviorPtr> behaviors_;
    UINT_PTR last_tag_ = 0;
};

CAttachments attachments;

bool IsDetach(std::uint32_t group, void* params) {
    return group == api::event_group::initialization &&
           static_cast<api::init_params*>(params)->code == api::init_params::detached;
}

} // namespace

void AttachBehaviorByName(api::attach_behavior_notification& request) {
    const BehaviorPtr listed = request.name ? product::custom_behavior_list::instance().find(request.name) : nullptr;
    BehaviorPtr instance;
    if (listed) {
        // A behaviour that looks for its parts acts for its element's document already, as what named it there.
        const api::acting_scope acting = api::acting_scope::making_behavior(request.element);
        instance = listed->instance_for(request.element);
    }
    if (!instance)
        return;
    request.tag = attachments.Add(instance);
    request.procedure = ElementProcedure;
    request.subscription = instance->mask();
    // A behaviour that the client registered hands its calls to the client's sinks.
    request.built_in = dynamic_cast<CSinkBehavior*>(instance.get()) == nullptr;
}

BOOL ElementProcedure(void* tag, api::element_handle element, std::uint32_t group, void* params) noexcept {
    // This reference keeps a behaviour that is detached from inside its own handler until the handler has returned.
    const BehaviorPtr behavior = IsDetach(group, params) ? attachments.Take(tag) : attachments.Find(tag);
    return behavior && GuardedOr(false, [&] { return behavior->dispatch(element, group, params); });
}

} // namespace pelorid
