#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}

namespace NORVA {

// The turning hint on the bath horse: its sprites spin 1 degree a frame about
// the local y axis and pulse between opaque and clear by `speed` a frame
// (frames, not time: 100 frames each way with the default speed).
class P003tips : public engine::Script {
    ENGINE_TYPE(P003tips, engine::Script)
public:
    P003tips() = default;

    // The property TipsEnable: writing stores the switch and shows or hides
    // the hint's object.
    bool GetTipsEnable() const { return mTipsEnable; }
    void SetTipsEnable(bool enable);

    bool mTipsEnable = true;
    // Fading out.
    bool IsBack = true;
    std::vector<engine::Ref<engine::SpriteRenderer>> renders;
    float spriteAlpha = 1.0f;
    float speed = 0.01f;
    engine::Color col{0.0f, 0.0f, 0.0f, 0.0f};

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace NORVA
