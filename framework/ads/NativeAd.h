#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class AdCalls;

// Placed on the object that shows a native advertisement's icon (a texture
// widget): before its first frame it points the first AdCalls of the loaded
// scenes at its own object and requests a native advertisement.
class NativeAd : public engine::Script {
    ENGINE_TYPE(NativeAd, engine::Script)
public:
    NativeAd() = default;

    // The AdCalls it uses (found on start).
    engine::Ref<AdCalls> _ads;

protected:
    void Start() override;
};

}  // namespace NORVA
