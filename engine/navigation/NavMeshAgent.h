#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// Walks its object over the ground to a destination: straight along the x-z
// plane at `speed` units per second (its height is kept), never leaving the
// scene's walkable areas (NavMeshArea), and turning about the vertical axis
// toward where it walks at `angularSpeed` degrees per second. It halts once
// within `stoppingDistance` of the destination. A destination off the
// walkable ground is moved to the nearest walkable point.
//
// Stop() halts the walk and keeps the destination; Resume() goes on. Setting
// a destination resumes a stopped agent. A disabled agent does not move.
// Agents advance once per frame after the scripts' Update, routines and
// scheduled calls, before tweens.
class NavMeshAgent : public Behaviour {
    ENGINE_TYPE(NavMeshAgent, Behaviour)
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float speed);
    float GetAngularSpeed() const { return mAngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float GetStoppingDistance() const { return mStoppingDistance; }
    void SetStoppingDistance(float distance);

    // False (and nothing changes) for a non-finite point.
    bool SetDestination(const Vector3& target);
    // The destination as walked to (on the walkable ground); the object's
    // position before any was set.
    Vector3 GetDestination() const;
    bool HasPath() const { return mHasPath; }
    // The x-z distance left to the destination; 0 without one.
    float GetRemainingDistance() const;
    // Clears the destination; the agent stands.
    void ResetPath();

    void Stop();
    void Resume();
    bool IsStopped() const { return mStopped; }
    // World velocity of the last step (zero while standing).
    Vector3 GetVelocity() const { return mVelocity; }

    // One step of `dt` seconds. Called for every enabled agent each frame.
    void Advance(float dt);
    static void UpdateAll(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    // Its place in the list of enabled members (-1 while not listed).
    static int32_t& Place(NavMeshAgent& self) { return self.mListIndex; }

private:
    void Unlist();

    float mSpeed = 3.5f;
    float mAngularSpeed = 120.0f;
    float mStoppingDistance = 0.0f;
    bool mHasPath = false;
    bool mStopped = false;
    Vector3 mDestination;
    Vector3 mVelocity;
    int32_t mListIndex = -1;
};

}  // namespace engine
