#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// A scene-bound reward button's receiver: "ad" asks for a rewarded video,
// "adcall" hands out 500 coins (both bound by name in the scene's data).
class Rewarded : public engine::Script {
    ENGINE_TYPE(Rewarded, engine::Script)
public:
    static constexpr const char* kRewardVideoKey = "rewardvideo";
    static constexpr int kCoins = 500;

    Rewarded() = default;

    // The last one started, or null.
    static Rewarded* instance();

    // Sets "rewardvideo" to "single" and shows a rewarded video through the facade.
    void ad();
    // Adds 500 coins.
    void adcall();

protected:
    void Start() override;

private:
    static inline engine::Ref<Rewarded> s_instance;
};

}  // namespace NORVA
