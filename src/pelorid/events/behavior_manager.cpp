#include "pelorid/events/behavior_manager.h"

#include "pelorid/element/element_object.h"
#include "pelorid/events/sink_behavior.h"
#include "product_behaviors/custom_behavior_list.h"

#include <algorithm>

namespace pelorid {
namespace {

/// A client behaviour on one element. It has sinks of its own, so other elements come and go without touching them,
/// and it holds the client, so the registration may end before it does.
class CClientAttachment final : public CSinkBehavior, CLiveObject {
public:
    explicit CClientAttachment(Ref<IClientBehavior> client) : client_(std::move(client)) {}

    void attached(api::element_handle element) override {
        CTemporaryElement object(element);
        if (SUCCEEDED(client_->OnAttached(&object)))
            Connect(*client_);
    }

    void detached(api::element_handle element) override {
        CTemporaryElement object(element);
        client_->OnDetached(&object);
        Disconnect();
    }

private:
    const Ref<IClientBehavior> client_;
};

/// One registration: the entry of the behaviour list.
class CExternalBehavior final : public product::custom_behavior, CLiveObject {
public:
    explicit CExternalBehavior(IClientBehavior* client) : custom_behavior(api::event_group::all), client_(client) {}

    const IClientBehavior* Client() const { return client_.Get(); }

    std::shared_ptr<custom_behavior> instance_for(api::element_handle) override {
        return std::make_shared<CClientAttachment>(client_);
    }

private:
    const Ref<IClientBehavior> client_;
};

class CRegistrations {
public:
    static CRegistrations& Instance() {
        static CRegistrations registrations;
        return registrations;
    }

    void Add(const char* name, IClientBehavior* client) {
        const auto entry = std::make_shared<CExternalBehavior>(client);
        const tool::critical_section_guard guard(lock_);
        entries_.reserve(entries_.size() + 1);
        product::custom_behavior_list::instance().push(name, entry);
        entries_.push_back(entry);
    }

    /// Answers the entry, so that the client is released outside the lock.
    std::shared_ptr<CExternalBehavior> RemoveOldest(const IClientBehavior* client) {
        const tool::critical_section_guard guard(lock_);
        const auto found = std::ranges::find(entries_, client, &CExternalBehavior::Client);
        if (found == entries_.end())
            return nullptr;
        const std::shared_ptr<CExternalBehavior> entry = *found;
        entries_.erase(found);
        product::custom_behavior_list::instance().remove(*entry);
        return entry;
    }

private:
    tool::critical_section lock_;
    std::vector<std::shared_ptr<CExternalBehavior>> entries_; ///< Oldest first.
};

} // namespace

HRESULT CBehaviorManagerImpl::RegisterBehavior(IClientBehavior* behavior) {
    if (!behavior)
        return E_INVALIDARG;
    const auto add = [&] {
        const char* name = nullptr;
        // A behaviour without a name could never be asked for: nothing is kept of it.
        if (behavior->GetName(&name) == S_OK && name)
            CRegistrations::Instance().Add(name, behavior);
        else
            TraceError();
        return S_OK;
    };
    return Guarded(add, known_point::register_behavior);
}

HRESULT CBehaviorManagerImpl::UnregisterBehavior(IClientBehavior* behavior) {
    if (!behavior)
        return E_INVALIDARG;
    CRegistrations::Instance().RemoveOldest(behavior);
    return S_OK;
}

} // namespace pelorid
