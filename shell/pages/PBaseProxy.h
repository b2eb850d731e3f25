#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class PBase;

// A plug-in component of a page: created by the page's AddProxy on a child
// object of the page, and told about the page's awake, start and loaded steps,
// each once per page life, in the page's order.
class PBaseProxy : public engine::Script {
    ENGINE_TYPE(PBaseProxy, engine::Script)
public:
    ~PBaseProxy() override = default;

    // The page that created it (null once the page is gone).
    PBase* GetHost() const { return mHost.Get(); }
    void SetHost(PBase* host) { mHost = host; }

    virtual void OnNotifySuperAwake() {}
    virtual void OnNotifySuperStart() {}
    virtual void OnNotifyLoaded() {}

protected:
    PBaseProxy() = default;

private:
    engine::Ref<PBase> mHost;
};

}  // namespace NORVA
