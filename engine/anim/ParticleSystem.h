#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A headless particle emitter: it plays for `duration` seconds (or on and on
// when looping), emitting `rateOverTime` particles a second while emission is
// on; each particle lives `startLifetime` seconds. No particles are drawn:
// only their count is kept. Enabled systems advance once per frame after the
// scripts' Update.
class ParticleSystem : public Behaviour {
    ENGINE_TYPE(ParticleSystem, Behaviour)
public:
    ParticleSystem() = default;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    ~ParticleSystem() override;

    // Starts playing (from time 0 unless already playing), with the
    // systems of the children too when asked.
    void Play(bool withChildren = true);
    // Stops emitting; living particles run out their lifetime.
    void Stop(bool withChildren = true);
    // Removes every living particle.
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return mPlaying; }
    bool IsEmitting() const { return mPlaying && mEmissionEnabled; }
    // Playing or with living particles.
    bool IsAlive() const { return mPlaying || !mLives.empty(); }
    int GetParticleCount() const { return static_cast<int>(mLives.size()); }
    float GetTime() const { return mTime; }

    float GetDuration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds > 0.05f ? seconds : 0.05f; }
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool GetPlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool play) { mPlayOnAwake = play; }
    bool GetEmissionEnabled() const { return mEmissionEnabled; }
    void SetEmissionEnabled(bool on) { mEmissionEnabled = on; }
    float GetRateOverTime() const { return mRateOverTime; }
    void SetRateOverTime(float rate) { mRateOverTime = rate > 0.0f ? rate : 0.0f; }
    float GetStartLifetime() const { return mStartLifetime; }
    void SetStartLifetime(float seconds) { mStartLifetime = seconds > 0.0f ? seconds : 0.0f; }
    int GetMaxParticles() const { return mMaxParticles; }
    void SetMaxParticles(int count);
    const Color& GetStartColor() const { return mStartColor; }
    void SetStartColor(const Color& c) { mStartColor = c; }

    void Advance(float dt);
    static void UpdateAll(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    template <typename Fn>
    void ForSubtree(bool withChildren, Fn fn);
    void Unlist();

    float mDuration = 5.0f;
    bool mLoop = true;
    bool mPlayOnAwake = true;
    bool mEmissionEnabled = true;
    float mRateOverTime = 10.0f;
    float mStartLifetime = 5.0f;
    int mMaxParticles = 1000;
    Color mStartColor = Color::White();

    bool mPlaying = false;
    float mTime = 0.0f;
    float mEmitCarry = 0.0f;
    std::vector<float> mLives;  // seconds left of each living particle
    bool mListed = false;
};

}  // namespace engine
