/*
 * Simulates emitters as plain lists of remaining lifetimes, one float per particle. Enabling a
 * system puts it on a shared list and makes sure a single after-update hook exists, which passes
 * the frame time to Advance for each listed system. Advance ages the particles first and emits
 * afterwards; Play and Stop merely switch the state it reads. Disabling or destroying a system
 * takes it off the list.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
    b.Field("duration", &ParticleSystem::mDuration);
    b.Field("loop", &ParticleSystem::mLoop);
    b.Field("playOnAwake", &ParticleSystem::mPlayOnAwake);
    b.Field("emission", &ParticleSystem::mEmissionEnabled);
    b.Field("rateOverTime", &ParticleSystem::mRateOverTime);
    b.Field("startLifetime", &ParticleSystem::mStartLifetime);
    // Reading goes through the setter so that the loaded value is clamped; anything but a JSON
    // integer is ignored.
    b.Field("maxParticles", &ParticleSystem::mMaxParticles, [](ParticleSystem& p, const nlohmann::json& j) {
        if (j.is_number_integer()) p.SetMaxParticles(j.get<int>());
    });
    b.Field("startColor", &ParticleSystem::mStartColor);
    b.Method("Play", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Play));
    b.Method("Stop", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop));
}

namespace {
std::vector<ParticleSystem*>& Listed() {
    static std::vector<ParticleSystem*> s_list;
    return s_list;
}
// Without the flag each enable would add another hook, and systems would advance several times a
// frame.
void EnsureHook() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    Player::AddHook(
        FramePhase::AfterUpdate, [] { ParticleSystem::UpdateAll(Time::DeltaTime()); }, 0);
}
}  // namespace

ParticleSystem::~ParticleSystem() { Unlist(); }

void ParticleSystem::SetMaxParticles(int count) {
    mMaxParticles = std::clamp(count, 0, 100000);
    // Cuts from the end, where Advance appends, so the newest particles go first.
    if (static_cast<int>(mLives.size()) > mMaxParticles) mLives.resize(mMaxParticles);
}

void ParticleSystem::Awake() {
    if (mPlayOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    EnsureHook();
    if (!mListed) {
        Listed().push_back(this);
        mListed = true;
    }
}
void ParticleSystem::OnDisable() { Unlist(); }
void ParticleSystem::OnDestroy() { Unlist(); }

void ParticleSystem::Unlist() {
    if (!mListed) return;
    auto& list = Listed();
    auto it = std::find(list.begin(), list.end(), this);
    // The last entry fills the gap, so removal does not keep the list's order.
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    mListed = false;
}

template <typename Fn>
void ParticleSystem::ForSubtree(bool withChildren, Fn fn) {
    if (!withChildren || !GetTransform()) {
        fn(*this);
        return;
    }
    // The object's own list, not a gathered copy: fn changes no components.
    GetTransform()->VisitSubtree([&](Transform* t) {
        for (Component* c : t->GetGameObject()->GetAllComponents())
            if (auto* p = dynamic_cast<ParticleSystem*>(c)) fn(*p);
        return true;
    });
}

void ParticleSystem::Play(bool withChildren) {
    ForSubtree(withChildren, [](ParticleSystem& p) {
        // A playing system keeps its time and carry. After a Stop, playing restarts from 0 but
        // leaves the living particles alone.
        if (p.mPlaying) return;
        p.mPlaying = true;
        p.mTime = 0.0f;
        p.mEmitCarry = 0.0f;
        p.mLives.reserve(static_cast<size_t>(p.mMaxParticles));
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSubtree(withChildren, [](ParticleSystem& p) { p.mPlaying = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSubtree(withChildren, [](ParticleSystem& p) { p.mLives.clear(); });
}

void ParticleSystem::Advance(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and drop the particles that ran out.
    size_t keep = 0;
    // Compacts in place, which works because the write index never passes the read position. With
    // dt 0.5, lives of 0.3, 2.0 and 0.5 become just 1.5.
    for (float life : mLives)
        if (life - dt > 0.0f) mLives[keep++] = life - dt;
    mLives.resize(keep);
    if (!mPlaying) return;
    mTime += dt;
    if (mEmissionEnabled && mStartLifetime > 0.0f) {
        // Whole particles due this frame, emitted at once and never more than the
        // system can still hold, so that any rate ends its frame.
        const double due = static_cast<double>(mEmitCarry) + static_cast<double>(mRateOverTime) * dt;
        if (!(due >= 1.0)) {
            mEmitCarry = due > 0.0 ? static_cast<float>(due) : 0.0f;
        } else {
            // An infinite due skips the subtraction, which would give NaN; the minimum below then
            // picks the free room.
            const double whole = std::isfinite(due) ? std::floor(due) : due;
            mEmitCarry = std::isfinite(due) ? static_cast<float>(due - whole) : 0.0f;
            // Particles that do not fit are lost, not postponed: with 998 of 1000 alive and 5 due,
            // 2 are added and 3 dropped.
            const double room = static_cast<double>(mMaxParticles) - static_cast<double>(mLives.size());
            if (room > 0.0) mLives.insert(mLives.end(), static_cast<size_t>(std::min(whole, room)), mStartLifetime);
        }
    }
    // The tolerance absorbs rounding in the summed time. The check follows emission, so the last
    // frame still emits for its whole step.
    if (!mLoop && mTime + static_cast<float>(kTimeEpsilon) >= mDuration) mPlaying = false;
}

void ParticleSystem::UpdateAll(float dt) {
    // Advancing never runs game code, so the list cannot change meanwhile.
    for (ParticleSystem* p : Listed()) p->Advance(dt);
}

}  // namespace engine
