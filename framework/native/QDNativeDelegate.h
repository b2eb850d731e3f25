#pragma once
#include <string>

#include "engine/core/Component.h"

namespace NORVA {

// The receiver of the native host's messages on the service holder. The host
// calls these three methods by name on the object "_NVLibraryHost_".
class QDNativeDelegate : public engine::Behaviour {
    ENGINE_TYPE(QDNativeDelegate, engine::Behaviour)
public:
    // A reply "tag#$#value#$#action", passed on to QDUtils::Native_Callback.
    void Native_Callback(const std::string& param);
    // Forwarded to the application object when it exists.
    void ApplicationWillEnterForeground();
    void ApplicationDidEnterBackground();
};

}  // namespace NORVA
