#pragma once
#include <functional>

namespace engine {

// Places in a frame where engine modules run their per-frame work.
enum class FramePhase {
    FrameStart,   // after input: scene loads that became ready
    FixedStep,    // after each FixedUpdate: physics and contacts
    AfterUpdate,  // after Update, scheduled calls and routines: tweens, then animators
    Render,       // after LateUpdate: cameras draw
    FrameEnd,     // after end-of-frame routines and destruction
};

// The frame loop. One Step(dt) runs, in order: input; ready scene loads;
// starts; as many fixed steps as the accumulated scaled time needs (each:
// FixedUpdate, physics, fixed-step routines); Update; scheduled calls;
// routines; tweens and animators; LateUpdate; rendering; end-of-frame
// routines; deferred destruction.
class Player {
public:
    static void Step(float dt);
    static void StepFrames(int frames, float dt);
    // Steps until `seconds` of unscaled time have passed.
    static void StepSeconds(float seconds, float dt);

    // Hooks run in their phase by ascending order, then by registration.
    static int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(int token);

    // Application pause and resume, sent to every running script.
    static void SetPaused(bool paused);
    // Quit: scripts hear it, preferences are saved.
    static void Shutdown();

    // Everything back to the start-up state: objects, schedules, time, input,
    // log capture. For tests and restarts; hooks of engine modules stay.
    static void ResetAll();
    static void AddResetHandler(std::function<void()> fn);
};

}  // namespace engine
