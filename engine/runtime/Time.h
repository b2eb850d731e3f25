#pragma once
#include <cstdint>

namespace engine {

// Time comparisons allow this much (seconds), so that float frame steps that
// add up to a due time reach it instead of missing it by rounding.
inline constexpr double kTimeEpsilon = 1e-5;

// Frame time of the loop: all virtual, advanced by Player::Step.
class Time {
public:
    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    // Scaled seconds since start-up (inside a fixed step: the fixed time).
    static float GetTime() { return static_cast<float>(s_time); }
    static double TimeAsDouble() { return s_time; }
    static float UnscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float FixedTime() { return static_cast<float>(s_fixedTime); }
    static float RealtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static double RealtimeAsDouble() { return s_realtime; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float s) { s_timeScale = s < 0.0f ? 0.0f : s; }
    static float MaximumDeltaTime() { return s_maximumDeltaTime; }
    static void SetMaximumDeltaTime(float s) { s_maximumDeltaTime = s; }
    static uint64_t FrameCount() { return s_frameCount; }
    static bool InFixedTimeStep() { return s_inFixedStep; }

    // Back to the start-up state (between tests).
    static void Reset();

private:
    friend class Player;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline float s_timeScale = 1.0f;
    static inline float s_maximumDeltaTime = 0.3333333f;
    static inline uint64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
