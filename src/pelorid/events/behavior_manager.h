#pragma once

#include "pelorid/object_base.h"

namespace pelorid {

/// Puts hosts' behaviours on the process's behaviour list. All manager objects share the one set of registrations.
class CBehaviorManagerImpl final : public CObject<IBehaviorManager> {
public:
    HRESULT RegisterBehavior(IClientBehavior* behavior) override;
    HRESULT UnregisterBehavior(IClientBehavior* behavior) override;
};

} // namespace pelorid
