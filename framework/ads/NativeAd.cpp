/*
 * Stores its own object in RawImg before the request goes out, so the AdCalls knows its target by
 * then; with no AdCalls found, an error is logged and nothing is requested.
 */
#include "framework/ads/NativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/runtime/Debug.h"
#include "framework/ads/AdCalls.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(NativeAd)

void NativeAd::Start() {
    _ads = engine::Ref<AdCalls>(engine::GameObject::FindObjectOfType<AdCalls>());
    AdCalls* ads = _ads.Get();
    if (!ads) {
        engine::Debug::LogError("NativeAd: no AdCalls in the loaded scenes");
        return;
    }
    ads->RawImg = engine::Ref<engine::GameObject>(GetGameObject());
    ads->RequestNativeAd();
}

}  // namespace NORVA
