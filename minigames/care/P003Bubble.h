#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// One foam blob on the bath horse. At its first collision contact with the
// shower's "WaterCollider" it switches its collider off, shrinks to nothing
// in 0.5 s and is destroyed.
class P003Bubble : public engine::Script {
    ENGINE_TYPE(P003Bubble, engine::Script)
public:
    static inline const std::string kWaterColliderName = "WaterCollider";
    static constexpr float kShrinkTime = 0.5f;

    P003Bubble() = default;

    // Made on the flank shown while the horse's yaw was below 180 degrees.
    bool IsLeft = false;
    bool IsWashing() const { return mWashing; }

protected:
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    bool mWashing = false;
};

}  // namespace NORVA
