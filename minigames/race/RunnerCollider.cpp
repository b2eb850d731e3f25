/*
 * Turns trigger contacts into race events and runs three timed power-up states, reporting both
 * through one callback. OnTriggerEnter folds the model's several colliders into one touch per
 * object and hands a new touch to HandleContact, which picks the event by name prefix and makes
 * the object disappear. A listener switches the timed states on through the setters, and Update
 * ages them and raises their finish events. Pausing holds the timers but does not stop contacts
 * from being reported.
 */
#include "minigames/race/RunnerCollider.h"

#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "minigames/race/RaceCoin.h"
#include "minigames/race/RaceObstacle.h"
#include "minigames/race/RaceProp.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RunnerCollider)

void RunnerCollider::Reflect(engine::TypeBuilder<RunnerCollider>& b) {
    b.Field("quickDuration", &RunnerCollider::quickDuration);
    b.Field("shieldDuration", &RunnerCollider::shieldDuration);
    b.Field("devilDuration", &RunnerCollider::devilDuration);
    b.Method("Pause", &RunnerCollider::Pause);
    b.Method("Resume", &RunnerCollider::Resume);
}

// The passed time is cleared whichever way the flag goes, so switching on an already running
// shield starts its duration anew. A second pickup 6 s into a 10 s shield gives 16 s in all.
void RunnerCollider::SetShieldEnable(bool enable) {
    mShieldEnable = enable;
    mShieldPassedTime = 0.0f;
}

void RunnerCollider::SetQuickEnable(bool enable) {
    mQuickEnable = enable;
    mQuickPassedTime = 0.0f;
}

void RunnerCollider::SetDevilEnable(bool enable) {
    mDevilEnable = enable;
    mDevilPassedTime = 0.0f;
}

namespace {
// Searching backwards from position 0 can match only at the very start, so the rest of a long name
// is not scanned.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

enum class Kind { Coin, Prop, Obstacle };
struct Rule {
    std::string_view prefix;
    E_RunnerColliderEvent event;
    Kind kind;
};
// Tested in this order; the first matching prefix decides.
constexpr Rule kRules[] = {
    {"Coin", E_RunnerColliderEvent::eCoin, Kind::Coin},
    {"Power", E_RunnerColliderEvent::ePower, Kind::Prop},
    {"SurfaceObstacle", E_RunnerColliderEvent::eSurfaceObstacle, Kind::Obstacle},
    {"JumpObstacle", E_RunnerColliderEvent::eJumpObstacle, Kind::Obstacle},
    {"HighObstacle", E_RunnerColliderEvent::eHighObstacle, Kind::Obstacle},
    {"QuickProp", E_RunnerColliderEvent::eQuickProp, Kind::Prop},
    {"MagnetProp", E_RunnerColliderEvent::eMagnetProp, Kind::Prop},
    {"ShieldProp", E_RunnerColliderEvent::eShieldProp, Kind::Prop},
    {"DevilProp", E_RunnerColliderEvent::eDevilProp, Kind::Prop},
};

// std::to_string writes six decimals, so 2.5 becomes "2.500000" and is trimmed to "2.5". Zeros are
// cut only when there is a dot, which keeps those of a whole number such as 100.
std::string FloatText(float v) {
    std::string s = std::to_string(v);
    // "10.000000" -> "10"
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}
}  // namespace

void RunnerCollider::HandleContact(engine::GameObject* other) {
    // Without a listener the contact is dropped whole: the object does not disappear either.
    if (!other || onRunnerColliderCallback.Empty()) return;
    const std::string& name = other->GetName();
    for (const Rule& rule : kRules) {
        if (!StartsWith(name, rule.prefix)) continue;
        // A listener may destroy the object during the event, so it is held by reference and
        // looked up again before Disappear.
        engine::Ref<engine::GameObject> otherRef(other);
        switch (rule.kind) {
            case Kind::Coin: {
                RaceCoin* coin = other->GetComponent<RaceCoin>();
                onRunnerColliderCallback.Invoke(rule.event, coin ? FloatText(coin->coinValue) : std::string());
                if (engine::GameObject* go = otherRef.Get())
                    if (RaceCoin* c = go->GetComponent<RaceCoin>()) c->Disappear();
                break;
            }
            case Kind::Prop: {
                onRunnerColliderCallback.Invoke(rule.event, std::string());
                if (engine::GameObject* go = otherRef.Get())
                    if (RaceProp* p = go->GetComponent<RaceProp>()) p->Disappear();
                break;
            }
            case Kind::Obstacle: {
                std::string value;
                // Obstacles go the other way round from coins and props: the particle path and
                // sound are read, the obstacle disappears, and then the event carries the saved
                // text.
                if (RaceObstacle* o = other->GetComponent<RaceObstacle>()) {
                    value = o->disappearParticlePath + "|" + o->disappearSound;
                    o->Disappear();
                }
                onRunnerColliderCallback.Invoke(rule.event, value);
                break;
            }
        }
        return;
    }
}

void RunnerCollider::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other ? other->GetGameObject() : nullptr;
    if (!go) return;
    // An object already collected this frame (destroyed at its end) is not
    // collected again by another of the model's colliders.
    if (go->IsDestroyRequested()) return;
    // The search also drops entries whose object is gone. The last entry is moved into the gap, so
    // i stays put to examine it next.
    for (size_t i = 0; i < mTouches.size();) {
        if (!mTouches[i].object) {
            mTouches[i] = mTouches.back();
            mTouches.pop_back();
            continue;
        }
        if (mTouches[i].object.Get() == go) {
            ++mTouches[i].pairs;
            return;
        }
        ++i;
    }
    // The touch is recorded before the listeners run, so it is already known while they do.
    mTouches.push_back({go, 1});
    HandleContact(go);
}

void RunnerCollider::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* go = other ? other->GetGameObject() : nullptr;
    for (size_t i = 0; i < mTouches.size(); ++i) {
        if (mTouches[i].object.Get() != go) continue;
        // With body and foot both inside an object pairs is 2: the first exit leaves 1, the second
        // removes the entry and lets the object count as new again.
        if (--mTouches[i].pairs <= 0) {
            mTouches[i] = mTouches.back();
            mTouches.pop_back();
        }
        return;
    }
}

void RunnerCollider::Update() {
    if (mIsPaused) return;
    const float dt = engine::Time::DeltaTime();
    struct Timer {
        // References to the members, so the loop below writes straight into the component's own
        // state.
        bool& enable;
        float& passed;
        float duration;
        E_RunnerColliderEvent finish;
    };
    Timer timers[] = {
        {mShieldEnable, mShieldPassedTime, shieldDuration, E_RunnerColliderEvent::eShieldFinish},
        {mQuickEnable, mQuickPassedTime, quickDuration, E_RunnerColliderEvent::eQuickFinish},
        {mDevilEnable, mDevilPassedTime, devilDuration, E_RunnerColliderEvent::eDevilFinish},
    };
    for (Timer& t : timers) {
        if (!t.enable) continue;
        t.passed += dt;
        // The state is cleared before the event, so a listener already sees it as off and may
        // switch it on again. A duration of 0 ends on the first unpaused update.
        if (t.duration <= t.passed) {
            t.enable = false;
            t.passed = 0.0f;
            onRunnerColliderCallback.Invoke(t.finish, std::string());
        }
    }
}

}  // namespace NORVA
