#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class UISprite;
}  // namespace engine

namespace NORVA {

// The perfume spray's 5-second timer. Switched on, the progress ring
// "TimeProgress" (a direct child) shows and empties from full in 5 s; at the
// end OnPerfumeFinish is raised once. Switched off, the ring is full again
// and hidden. It stays on after the end until it is switched off.
class P003Perfume : public engine::Script {
    ENGINE_TYPE(P003Perfume, engine::Script)
public:
    using PerfumeFinish = engine::Event<void(P003Perfume* perfume)>;
    static inline const std::string kTimeProgressName = "TimeProgress";
    static constexpr float kDuration = 5.0f;

    P003Perfume() = default;

    // Nothing when isEnable equals mIsRuning.
    void SetPerfumeEnable(bool isEnable);
    bool IsRuning() const { return mIsRuning; }
    engine::GameObject* GetTimeProgress() const { return mTimeProgress.Get(); }

    PerfumeFinish OnPerfumeFinish;

    bool mIsRuning = false;
    engine::Ref<engine::GameObject> mTimeProgress;

protected:
    void Awake() override;

private:
    engine::UISprite* Ring() const;
    void SetFill(float amount);
    float GetFill() const { return mFill; }
    void Finished();

    float mFill = 1.0f;
    engine::Tween mTween;
};

}  // namespace NORVA
