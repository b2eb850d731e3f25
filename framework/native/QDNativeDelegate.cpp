/*
 * Passes messages that arrive by method name on to the static reply handler or to the application
 * object.
 */
#include "framework/native/QDNativeDelegate.h"

#include "framework/QDApplication.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDNativeDelegate)

void QDNativeDelegate::Reflect(engine::TypeBuilder<QDNativeDelegate>& b) {
    // These strings are the names callers look up, so they must stay as they are even if a C++
    // method is renamed.
    b.Method("Native_Callback", &QDNativeDelegate::Native_Callback);
    b.Method("ApplicationWillEnterForeground", &QDNativeDelegate::ApplicationWillEnterForeground);
    b.Method("ApplicationDidEnterBackground", &QDNativeDelegate::ApplicationDidEnterBackground);
}

void QDNativeDelegate::Native_Callback(const std::string& param) { QDUtils::Native_Callback(param); }

void QDNativeDelegate::ApplicationWillEnterForeground() {
    // Without an application object the message is dropped, not kept for later.
    if (QDApplication* app = QDApplication::AppInstance()) app->OnApplicationWillEnterForeground();
}

void QDNativeDelegate::ApplicationDidEnterBackground() {
    if (QDApplication* app = QDApplication::AppInstance()) app->OnApplicationDidEnterBackground();
}

}  // namespace NORVA
