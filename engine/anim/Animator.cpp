/*
 * Runs a state machine per controller layer: it moves state times, fires state events, takes
 * transitions and informs the state behaviours. Enabled animators sit in one shared list that a
 * single frame hook advances after the Update phase. The controller holds the constant data, while
 * the layers and parameter values here are its runtime side and are rebuilt whenever a controller
 * is set. Enter calls are held back until the first Advance, so Play and CrossFade before it only
 * choose the starting states. Callbacks may destroy the animator or swap its controller, which is
 * why the steps keep checking before they go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Animator)

void Animator::Reflect(TypeBuilder<Animator>& b) {
    b.FieldSetter("controller", [](Animator& a, const nlohmann::json& j) {
        if (j.is_string()) a.SetController(j.get<std::string>());
    });
    b.Field("speed", &Animator::mSpeed);
    // A copy runs the same controller from its start, with the parameter values.
    b.CopyWith([](Animator& dst, const Animator& src) {
        // The controller must come first: setting it resets the parameters to their defaults,
        // which would wipe values copied earlier.
        dst.SetController(src.mController);
        dst.mParameters = src.mParameters;
    });
}

namespace {
// Holds plain pointers, so an animator has to leave the list before it dies; disable, destroy and
// the destructor each see to that.
std::vector<Animator*>& Listed() {
    static std::vector<Animator*> s_list;
    return s_list;
}

// Installed by the first animator that is enabled, and then shared by all.
void EnsureHook() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    Player::AddHook(
        FramePhase::AfterUpdate, [] { Animator::UpdateAll(Time::DeltaTime()); }, 0);
}

// A state without length counts as fully played, so an exit time of 1 is met at once if the state
// does not loop.
float Normalized(float time, float length) { return length > 0.0f ? time / length : 1.0f; }
}  // namespace

Animator::~Animator() { Unlist(); }

// Fills the gap with the last entry instead of shifting the rest, so the update order is not
// fixed. The flag makes repeated calls harmless.
void Animator::Unlist() {
    if (!mListed) return;
    auto& list = Listed();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    mListed = false;
}

void Animator::OnEnable() {
    EnsureHook();
    if (!mListed) {
        Listed().push_back(this);
        mListed = true;
    }
}

void Animator::OnDisable() { Unlist(); }
void Animator::OnDestroy() { Unlist(); }

// Works on a copy of the list, because a handler may enable, disable or destroy animators and so
// change the list during the loop.
void Animator::UpdateAll(float dt) {
    static std::vector<Ref<Animator>> s_scratch;  // reused: no allocation per frame
    s_scratch.clear();
    for (Animator* a : Listed()) s_scratch.emplace_back(a);
    // Skips an animator that an earlier one has destroyed or disabled in this round. One enabled
    // during the round is first advanced in the next.
    for (const Ref<Animator>& r : s_scratch)
        if (Animator* a = r.Get())
            if (a->mListed) a->Advance(dt);
    s_scratch.clear();
}

// When the path does not load, the current controller and its state stay as they are.
bool Animator::SetController(const std::string& path) {
    AnimatorControllerPtr c = AnimatorController::Load(path);
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

void Animator::SetController(AnimatorControllerPtr controller) {
    mController = std::move(controller);
    Build();
}

// Parameter values and layers line up by index with the controller's lists, and behaviours with
// the states of their layer. Each animator creates its own behaviour objects, so they can hold
// data per animator.
void Animator::Build() {
    mLayers.clear();
    mParameters.clear();
    if (!mController) return;
    for (const auto& p : mController->parameters) mParameters.push_back(p.defaultValue);
    mLayers.resize(mController->layers.size());
    for (size_t l = 0; l < mLayers.size(); ++l) {
        const auto& data = mController->layers[l];
        LayerRuntime& rt = mLayers[l];
        // The first layer has full weight whatever its data says.
        rt.weight = l == 0 ? 1.0f : data.weight;
        rt.behaviours.resize(data.states.size());
        for (size_t s = 0; s < data.states.size(); ++s)
            for (const std::string& type : data.states[s].behaviours) {
                if (auto b = StateMachineBehaviour::Create(type)) {
                    rt.behaviours[s].push_back(std::move(b));
                } else {
                    Debug::LogWarning("Animator: unknown state behaviour '" + type + "'");
                }
            }
        // The default state is current from the start; its enter is told on
        // the first advance.
        rt.current = data.states.empty() ? -1 : data.defaultState;
        rt.time = 0.0f;
        rt.next = -1;
    }
    // Nothing is told here; Advance reports the entered states when it first runs.
    mPendingEnter = true;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < GetLayerCount() ? mLayers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < GetLayerCount()) mLayers[layer].weight = weight;
}

// Any index out of range, including -1 for no state, gives a default info. The normalized time is
// not wrapped: 3 s into a 2 s state reads 1.5.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!mController || layer < 0 || layer >= GetLayerCount()) return info;
    const auto& states = mController->layers[layer].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return info;
    const auto& s = states[state];
    info.nameHash = s.nameHash;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    info.normalizedTime = Normalized(time, s.length);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return InfoOf(layer, mLayers[layer].current, mLayers[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return InfoOf(layer, mLayers[layer].next, mLayers[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < GetLayerCount() && mLayers[layer].next >= 0;
}

bool Animator::HasState(int layer, int32_t nameHash) const {
    if (!mController || layer < 0 || layer >= GetLayerCount()) return false;
    return mController->layers[layer].FindState(nameHash) >= 0;
}

// A negative layer means search: the lowest layer that has the state wins. A given layer is not
// replaced by another one when it lacks the state.
int Animator::FindLayerOf(int32_t hash, int requestedLayer) const {
    if (requestedLayer >= 0) return HasState(requestedLayer, hash) ? requestedLayer : -1;
    for (int l = 0; l < GetLayerCount(); ++l)
        if (HasState(l, hash)) return l;
    return -1;
}

// The info is taken once at time 0, so each behaviour of the state is told the same values.
void Animator::Enter(int layer, int state) {
    if (state < 0) return;
    Ref<Animator> self(this);
    const AnimatorStateInfo info = InfoOf(layer, state, 0.0f);
    auto& list = mLayers[layer].behaviours[state];
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateEnter(this, info, layer);
        if (!self.Get()) return;
    }
}

// The caller passes the info because the layer has already moved on by now, and the leaving
// state's time could no longer be read from it.
void Animator::Exit(int layer, int state, const AnimatorStateInfo& info) {
    if (state < 0) return;
    Ref<Animator> self(this);
    auto& list = mLayers[layer].behaviours[state];
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateExit(this, info, layer);
        if (!self.Get()) return;
    }
}

void Animator::UpdateBehaviours(int layer, int state) {
    if (state < 0) return;
    Ref<Animator> self(this);
    const LayerRuntime& rt = mLayers[layer];
    const AnimatorStateInfo info = InfoOf(layer, state, state == rt.next ? rt.nextTime : rt.time);
    auto& list = mLayers[layer].behaviours[state];
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateUpdate(this, info, layer);
        if (!self.Get()) return;
    }
}

// Switches at once and drops a running transition. Replaying the current state only moves its
// time, without exit or enter calls.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    const int32_t hash = AnimatorStateInfo::StringToHash(stateName);
    const int l = FindLayerOf(hash, layer);
    if (l < 0) {
        Debug::LogWarning("Animator: no state '" + stateName + "'");
        return;
    }
    LayerRuntime& rt = mLayers[l];
    const int s = mController->layers[l].FindState(hash);
    const int old = rt.current;
    const int oldNext = rt.next;
    // Both infos are read before the layer is overwritten, since the exit calls below report the
    // times at which the old states were left.
    const AnimatorStateInfo oldInfo = GetCurrentAnimatorStateInfo(l);
    const AnimatorStateInfo oldNextInfo = GetNextAnimatorStateInfo(l);
    rt.current = s;
    // The start is a fraction of the target state: 0.5 in a 2 s state begins at 1 s.
    rt.time = normalizedTime * mController->layers[l].states[s].length;
    rt.next = -1;
    rt.transitionElapsed = rt.transitionLength = 0.0f;
    if (mPendingEnter) return;  // the first advance tells the enter
    Ref<Animator> self(this);
    if (oldNext >= 0 && oldNext != s) Exit(l, oldNext, oldNextInfo);
    if (!self.Get()) return;
    if (old != s) {
        Exit(l, old, oldInfo);
        if (!self.Get()) return;
        Enter(l, s);
    }
}

// The duration is a fraction of the current state's length, not seconds: 0.25 while in a 2 s state
// fades for 0.5 s. Without a current state it comes to 0 and the switch is immediate.
void Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer) {
    const int32_t hash = AnimatorStateInfo::StringToHash(stateName);
    const int l = FindLayerOf(hash, layer);
    if (l < 0) {
        Debug::LogWarning("Animator: no state '" + stateName + "'");
        return;
    }
    LayerRuntime& rt = mLayers[l];
    const int s = mController->layers[l].FindState(hash);
    const float curLength = rt.current >= 0 ? mController->layers[l].states[rt.current].length : 0.0f;
    const float seconds = normalizedDuration > 0.0f ? normalizedDuration * curLength : 0.0f;
    if (rt.next >= 0) {
        // A running transition gives way: its destination is left unfinished.
        const int oldNext = rt.next;
        const AnimatorStateInfo info = GetNextAnimatorStateInfo(l);
        // Cleared before the exit call, so a handler that asks no longer sees the abandoned
        // transition.
        rt.next = -1;
        if (oldNext != s && !mPendingEnter) {
            Ref<Animator> self(this);
            Exit(l, oldNext, info);
            if (!self.Get()) return;
        }
    }
    BeginTransition(l, s, seconds);
}

// An immediate switch tells the exit and then the enter. A timed one tells the enter now and the
// exit only in FinishTransition, so both states are active and updated in between.
void Animator::BeginTransition(int layer, int to, float seconds) {
    LayerRuntime& rt = mLayers[layer];
    if (seconds <= 0.0f || rt.current < 0) {
        const int old = rt.current;
        const AnimatorStateInfo oldInfo = GetCurrentAnimatorStateInfo(layer);
        rt.current = to;
        rt.time = 0.0f;
        rt.next = -1;
        // Before the first advance nobody has been told about the old state, so it needs no exit
        // call, and the enter comes from Advance.
        if (mPendingEnter) return;
        Ref<Animator> self(this);
        Exit(layer, old, oldInfo);
        if (!self.Get()) return;
        Enter(layer, to);
        return;
    }
    rt.next = to;
    rt.nextTime = 0.0f;
    rt.transitionLength = seconds;
    rt.transitionElapsed = 0.0f;
    if (!mPendingEnter) Enter(layer, to);
}

// The target keeps the time it gathered during the fade instead of restarting: after a 0.5 s fade
// at speed 1 it goes on from about 0.5 s. Its enter was told when the fade began, so only the exit
// is left.
void Animator::FinishTransition(int layer) {
    LayerRuntime& rt = mLayers[layer];
    const int old = rt.current;
    const AnimatorStateInfo oldInfo = GetCurrentAnimatorStateInfo(layer);
    rt.current = rt.next;
    rt.time = rt.nextTime;
    rt.next = -1;
    rt.transitionElapsed = rt.transitionLength = 0.0f;
    // Also for a fade into the same state: its earlier run has ended.
    Exit(layer, old, oldInfo);
}

// Every condition must hold, and an empty list holds, which lets a transition with only an exit
// time pass. A condition on an unknown parameter fails.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using M = AnimatorController::Condition::Mode;
    for (const auto& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(mParameters.size())) return false;
        const float v = mParameters[c.parameter];
        bool ok = false;
        // All parameter types are stored as floats, so bools and triggers are tested against zero.
        switch (c.mode) {
            case M::If: ok = v != 0.0f; break;
            case M::IfNot: ok = v == 0.0f; break;
            case M::Greater: ok = v > c.threshold; break;
            case M::Less: ok = v < c.threshold; break;
            case M::Equals: ok = v == c.threshold; break;
            case M::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Only triggers are reset. Layers share the parameters, so a trigger used by one layer is already
// off for the layers after it in the same step.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (c.parameter >= 0 && c.parameter < static_cast<int>(mParameters.size()) &&
            mController->parameters[c.parameter].type == AnimatorController::ParameterType::Trigger)
            mParameters[c.parameter] = 0.0f;
}

// Order within a step: current state's time and events, then the running transition or the search
// for a new one, then the behaviours. False tells Advance to leave the remaining layers alone.
bool Animator::AdvanceLayer(int l, float dt) {
    Ref<Animator> self(this);
    LayerRuntime& rt = mLayers[l];
    if (rt.current < 0) return true;
    const auto& layer = mController->layers[l];
    GameObject* go = GetGameObject();
    const AnimatorController* ctl = mController.get();
    // Handlers may destroy this animator or give it another controller.
    auto gone = [&] { return !self.Get() || mController.get() != ctl || l >= GetLayerCount(); };

    {
        const auto& st = layer.states[rt.current];
        const float from = rt.time;
        // The step already includes the animator's speed; the state's own speed is applied on top.
        rt.time += dt * st.speed;
        if (!AnimationEvent::FireBetween(st.events, from, rt.time, st.length, st.loop, go) || gone()) return false;
    }
    if (rt.next >= 0) {
        const auto& nx = layer.states[rt.next];
        const float from = rt.nextTime;
        rt.nextTime += dt * nx.speed;
        if (!AnimationEvent::FireBetween(nx.events, from, rt.nextTime, nx.length, nx.loop, go) || gone()) return false;
        // The fade runs on the animator's step without either state's speed, so a slow state does
        // not stretch it.
        rt.transitionElapsed += dt;
        // The tolerance keeps rounding in the summed steps from delaying the end by a frame.
        if (rt.transitionElapsed + static_cast<float>(kTimeEpsilon) >= rt.transitionLength) {
            FinishTransition(l);
            if (gone()) return false;
        }
    } else {
        // Reached only when no transition is running, so one that has begun cannot be interrupted
        // from here, only by Play or CrossFade.
        const auto& st = layer.states[rt.current];
        const float norm = Normalized(rt.time, st.length);
        // Winds the time back by this step to learn where it started, which the loop crossing test
        // below needs.
        const float prevNorm = Normalized(rt.time - dt * st.speed, st.length);
        for (const auto& t : layer.transitions) {
            // A negative source means from any state, but not into the state that is already
            // current.
            if (t.from != rt.current && !(t.from < 0 && t.to != rt.current)) continue;
            if (t.hasExitTime) {
                bool reached;
                // With exit time 0.75, a step from 1.7 to 1.8 takes the floor from 0 to 1, so the
                // point was crossed. If the conditions fail at that moment, the transition waits
                // for the next pass. Without looping, or from exit time 1 on, the point stays
                // reached once passed.
                if (st.loop && t.exitTime < 1.0f) {
                    // Looping: the exit point recurs on every pass.
                    reached = std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime) ||
                              (prevNorm <= 0.0f && norm >= t.exitTime && t.exitTime <= 0.0f);
                } else {
                    reached = norm + static_cast<float>(kTimeEpsilon) >= t.exitTime;
                }
                if (!reached) continue;
            } else if (t.conditions.empty()) {
                continue;  // neither an exit time nor a condition: never taken
            }
            if (!ConditionsHold(t)) continue;
            // Triggers are cleared before the transition starts, so a trigger set again by an
            // enter or exit handler is kept for a later transition.
            ConsumeTriggers(t);
            // The duration is a fraction of the state being left. The first transition in the list
            // that passes is taken and the rest are not looked at.
            BeginTransition(l, t.to, t.duration * st.length);
            if (gone()) return false;
            break;
        }
    }
    // Runs after the transition step, so a state entered in this step also gets its first update
    // in it.
    UpdateBehaviours(l, mLayers[l].current);
    if (gone()) return false;
    if (mLayers[l].next >= 0) UpdateBehaviours(l, mLayers[l].next);
    if (gone()) return false;
    return true;
}

void Animator::Advance(float dt) {
    if (!mController) return;
    Ref<Animator> self(this);
    if (mPendingEnter) {
        // Cleared before the calls, so a handler that calls Play or CrossFade gets its exit and
        // enter calls at once.
        mPendingEnter = false;
        for (int l = 0; l < GetLayerCount(); ++l) {
            Enter(l, mLayers[l].current);
            // A fade begun before the first advance has two active states, and both are told.
            if (mLayers[l].next >= 0) Enter(l, mLayers[l].next);
            if (!self.Get()) return;
        }
    }
    float step = dt * mSpeed;
    // Written as a negation so that NaN also becomes 0. A negative animator speed therefore holds
    // the states still rather than running them backwards.
    if (!(step >= 0.0f)) step = 0.0f;
    for (int l = 0; l < GetLayerCount(); ++l)
        if (!AdvanceLayer(l, step)) return;
}

namespace {
// Gives -1 without a controller, so the setters do nothing and the getters return zero or false.
int ParamIndex(const AnimatorControllerPtr& c, const std::string& name) { return c ? c->FindParameter(name) : -1; }
}  // namespace

// The common setter behind all types: a name the controller lacks is ignored without a warning,
// and the parameter's declared type is not checked.
void Animator::SetFloat(const std::string& name, float value) {
    const int i = ParamIndex(mController, name);
    if (i >= 0 && i < static_cast<int>(mParameters.size())) mParameters[i] = value;
}
// A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
// Stays set until a transition that tests it is taken or ResetTrigger is called, so it may be set
// before the state that waits for it is reached.
void Animator::SetTrigger(const std::string& name) { SetFloat(name, 1.0f); }
void Animator::ResetTrigger(const std::string& name) { SetFloat(name, 0.0f); }

float Animator::GetFloat(const std::string& name) const {
    const int i = ParamIndex(mController, name);
    return i >= 0 && i < static_cast<int>(mParameters.size()) ? mParameters[i] : 0.0f;
}
// Rounds to the nearest whole number instead of cutting off: a stored 2.6 reads as 3, and -2.5 as
// -3.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }

}  // namespace engine
