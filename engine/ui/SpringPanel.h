#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Moves a panel's object to a target local position: each frame it covers
// the fraction 1 - e^(-strength * dt) of the remaining way (real time), and
// shifts the panel's clip offset back by the same step so that the content
// scrolls under a window that stays put. It stops on arrival (within 0.1
// units), calls onFinished (with SpringPanel::current set) and disables itself.
class SpringPanel : public Script {
    ENGINE_TYPE(SpringPanel, Script)
public:
    SpringPanel() = default;

    static inline Ref<SpringPanel> current;

    // Starts (or retargets) the spring on `go`, adding the component when
    // missing; onFinished is cleared. Null for a null object.
    static SpringPanel* Begin(GameObject* go, const Vector3& targetLocalPosition, float strength);

    Vector3 GetTarget() const { return mTarget; }
    void SetTarget(const Vector3& t) { mTarget = t; }
    float GetStrength() const { return mStrength; }
    void SetStrength(float s) { mStrength = s; }

    std::function<void()> onFinished;

    // One step of dt seconds (Update does it with the real frame time).
    void Advance(float dt);

protected:
    void Update() override;

private:
    Vector3 mTarget;
    float mStrength = 10.0f;
};

}  // namespace engine
