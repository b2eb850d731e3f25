/*
 * Walks agents in a straight line toward a destination and turns them as they go. Enabling an
 * agent installs one shared frame hook and joins the list of enabled agents; the hook runs
 * UpdateAll, which calls Advance on each listed agent. The setters and SetDestination only store
 * state, which Advance reads to move the transform and record the velocity.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/navigation/NavList.h"

#include <cmath>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshArea.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(NavMeshAgent)

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& b) {
    // Loaded values go through the setter, so data obeys the same limits as code. A value that is
    // not a number leaves the current speed.
    b.Field("speed", &NavMeshAgent::mSpeed, [](NavMeshAgent& a, const nlohmann::json& j) {
        if (j.is_number()) a.SetSpeed(j.get<float>());
    });
    b.Field("angularSpeed", &NavMeshAgent::mAngularSpeed, [](NavMeshAgent& a, const nlohmann::json& j) {
        if (j.is_number()) a.SetAngularSpeed(j.get<float>());
    });
    b.Field("stoppingDistance", &NavMeshAgent::mStoppingDistance, [](NavMeshAgent& a, const nlohmann::json& j) {
        if (j.is_number()) a.SetStoppingDistance(j.get<float>());
    });
}

namespace {
// The flag is never cleared, so however many agents are enabled, UpdateAll is hooked once and they
// advance once per frame.
void EnsureHook() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    // Order -20: agents before tweens (-10) and animators (0) in the same phase.
    Player::AddHook(
        FramePhase::AfterUpdate, [] { NavMeshAgent::UpdateAll(Time::DeltaTime()); }, -20);
}

// Negative, infinite and NaN inputs all become 0, so Advance can use the stored settings without
// checking them.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

// The list holds raw pointers, so a listed agent must leave it before its memory goes.
NavMeshAgent::~NavMeshAgent() { Unlist(); }

void NavMeshAgent::OnEnable() {
    EnsureHook();
    nav::NavList<NavMeshAgent>::Join(this, mListIndex);
}

void NavMeshAgent::OnDisable() {
    Unlist();
    mVelocity = Vector3::Zero();
}

void NavMeshAgent::Unlist() { nav::NavList<NavMeshAgent>::Leave(mListIndex); }

void NavMeshAgent::SetSpeed(float speed) { mSpeed = NonNegative(speed); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) { mAngularSpeed = NonNegative(degreesPerSecond); }
void NavMeshAgent::SetStoppingDistance(float distance) { mStoppingDistance = NonNegative(distance); }

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Checked before any member is written, so a refused target keeps the old path and stop state.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    mDestination = NavMeshArea::Clamp(target);
    mHasPath = true;
    mStopped = false;
    return true;
}

Vector3 NavMeshAgent::GetDestination() const {
    if (mHasPath) return mDestination;
    const Transform* t = GetTransform();
    return t ? t->GetPosition() : Vector3::Zero();
}

float NavMeshAgent::GetRemainingDistance() const {
    const Transform* t = GetTransform();
    if (!mHasPath || !t) return 0.0f;
    const Vector3 p = t->GetPosition();
    const float dx = mDestination.x - p.x, dz = mDestination.z - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

void NavMeshAgent::ResetPath() {
    mHasPath = false;
    mVelocity = Vector3::Zero();
}

void NavMeshAgent::Stop() {
    mStopped = true;
    mVelocity = Vector3::Zero();
}

void NavMeshAgent::Resume() { mStopped = false; }

void NavMeshAgent::Advance(float dt) {
    // Cleared first, so every early return below reports a standing agent.
    mVelocity = Vector3::Zero();
    Transform* t = GetTransform();
    if (!t || !mHasPath || mStopped || !(dt > 0.0f)) return;
    const Vector3 p = t->GetPosition();
    const float dx = mDestination.x - p.x, dz = mDestination.z - p.z;
    const float remaining = std::sqrt(dx * dx + dz * dz);
    // The tiny floor keeps the division by remaining valid when the stopping distance is 0.
    if (remaining <= mStoppingDistance || remaining <= 1e-6f) return;
    // Never steps past the stopping ring: speed 3.5 for 0.1 s allows 0.35, but with 0.5 left and a
    // stopping distance of 0.25 the step is 0.25.
    const float step = std::fmin(mSpeed * dt, remaining - mStoppingDistance);
    if (step <= 0.0f) return;
    const float ux = dx / remaining, uz = dz / remaining;
    // Clamped at each step because a straight line between two walkable points may cross
    // unwalkable ground.
    const Vector3 next = NavMeshArea::Clamp(Vector3(p.x + ux * step, p.y, p.z + uz * step));
    t->SetPosition(next);
    // Taken from the clamped move, so an agent held at a border reports what it really covered.
    mVelocity = (next - p) / dt;

    // Yaw 0 looks along +z, 90 along +x.
    const float targetYaw = Mathf::Atan2(ux, uz) * Mathf::Rad2Deg;
    const float yaw = t->GetEulerAngles().y;
    // At 120 degrees per second a 0.1 s step turns at most 12 degrees. Pitch and roll are set to
    // 0.
    t->SetRotation(Quaternion::Euler(0.0f, Mathf::MoveTowardsAngle(yaw, targetYaw, mAngularSpeed * dt), 0.0f));
}

void NavMeshAgent::UpdateAll(float dt) {
    static std::vector<Ref<NavMeshAgent>> s_scratch;  // reused: no allocation per frame
    s_scratch.clear();
    // Advancing walks a copy, so a change to the list cannot upset the loop. Each entry is then
    // tested again, and one that is gone or unlisted is skipped.
    for (NavMeshAgent* a : nav::NavList<NavMeshAgent>::Items()) s_scratch.emplace_back(a);
    for (const Ref<NavMeshAgent>& r : s_scratch)
        if (NavMeshAgent* a = r.Get())
            if (a->mListIndex >= 0) a->Advance(dt);
    s_scratch.clear();
}

}  // namespace engine
