/*
 * Creates tweens, advances them each frame and ends them. A creation function builds a node,
 * AddNode puts it in mActive with the engine's settings, and Guard ties it to a target where there
 * is one. Update walks the list, uses up each node's delay and then moves it with GotoTime. Since
 * callbacks can run in the middle of a walk, ended nodes are only marked, and Compact removes them
 * once mBusy is back to 0. Look-ups by target, by id or for all tweens share Match and a few
 * common loops.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/SingleTween.h"
#include "engine/tween/ValueTween.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// See TweenNode: a delay that is within this of its end counts as over.
constexpr double kDelayEps = 1e-6;

// Zero, negative, NaN and infinite durations all become 0, so later arithmetic works on a finite
// length.
double SafeDuration(float d) { return d > 0.0f && std::isfinite(d) ? static_cast<double>(d) : 0.0; }

template <typename V>
std::function<V()> TransformGetter(Ref<Transform> ref, V (*get)(const Transform&)) {
    // A handle and a function pointer: small enough to be kept inside the std::function.
    return [ref, get]() -> V {
        // The handle is resolved on each call, because the transform may be destroyed between
        // updates; a default value is returned then.
        Transform* t = ref.Get();
        return t ? get(*t) : V{};
    };
}

std::function<void(Vector3)> TransformSetter(Ref<Transform> ref, void (*set)(Transform&, const Vector3&)) {
    return [ref, set](Vector3 v) {
        if (Transform* t = ref.Get()) set(*t, v);
    };
}

Vector3 GetPosition(const Transform& t) { return t.GetPosition(); }
Vector3 GetLocalPosition(const Transform& t) { return t.GetLocalPosition(); }
Vector3 GetLocalScale(const Transform& t) { return t.GetLocalScale(); }
void SetPosition(Transform& t, const Vector3& v) { t.SetPosition(v); }
void SetLocalPosition(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
void SetLocalScale(Transform& t, const Vector3& v) { t.SetLocalScale(v); }

}  // namespace

// What a look-up selects: a target object, a string id, an int id, or all.
struct TweenEngine::Match {
    enum class By { All, Target, StringId, IntId } by = By::All;
    const Object* target = nullptr;
    // Borrowed from the caller: the string must stay alive for the whole walk.
    const std::string* sid = nullptr;
    int iid = 0;

    bool operator()(const TweenNode& n) const {
        switch (by) {
            case By::All: return true;
            case By::Target: return n.MatchesTarget(target);
            // Without the flag, a node that was never given an id could match through whatever its
            // field holds.
            case By::StringId: return n.mHasStringId && std::string_view(n.mStringId) == *sid;
            case By::IntId: return n.mHasIntId && n.mIntId == iid;
        }
        return false;
    }
    static Match All() { return {}; }
    static Match Of(const Object* o) {
        Match m;
        m.by = By::Target;
        m.target = o;
        return m;
    }
    static Match Of(const std::string& s) {
        Match m;
        m.by = By::StringId;
        m.sid = &s;
        return m;
    }
    static Match Of(int i) {
        Match m;
        m.by = By::IntId;
        m.iid = i;
        return m;
    }
};

// --- Instances and frame hook -------------------------------------------------

TweenEngine& TweenEngine::Main() {
    static TweenEngine s_main("Tweens");
    RegisterModule();
    return s_main;
}

TweenEngine& TweenEngine::Legacy() {
    static TweenEngine s_legacy("Legacy Tweens");
    RegisterModule();
    return s_legacy;
}

void TweenEngine::RegisterModule() {
    static bool s_registered = false;
    if (s_registered) return;
    // The hooks look the engines up only when they run, so registering does not build either of
    // them.
    s_registered = true;
    // Order -10: tweens before animators (order 0) in the same phase.
    Player::AddHook(
        FramePhase::AfterUpdate,
        [] {
            // Main goes first, so when both engines drive one property in a frame, the Legacy
            // value is written last.
            Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
            Legacy().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        },
        -10);
    Player::AddResetHandler([] {
        Main().Clear();
        Legacy().Clear();
    });
}

ENGINE_ON_LINK(TweenEngine) { TweenEngine::RegisterModule(); }

TweenEngine::TweenEngine(std::string name) : mName(std::move(name)) {}

TweenEngine::~TweenEngine() {
    // Destroying a callback may run code that calls back into this engine. The raised count keeps
    // Compact away from the lists while they are emptied.
    ++mBusy;
    for (auto& n : mActive)
        if (n) n->MarkKilledSilently();
    mActive.clear();
    mGraveyard.clear();
}

void TweenEngine::Init(bool showCountInName) {
    mShowCount = showCountInName;
    GameObject* go = mManager.Get();
    // A later call reuses the manager while it is alive and makes a new one only after it is gone.
    if (!go) {
        go = GameObject::Create(mName);
        Object::DontDestroyOnLoad(go);
        mManager = go;
    }
    // No real count equals -1, so RefreshName writes the name even if the number has not changed
    // since it was last shown.
    mShownCount = -1;
    if (!mShowCount) go->SetName(mName);
    RefreshName();
}

GameObject* TweenEngine::ManagerObject() const { return mManager.Get(); }

void TweenEngine::RefreshName() {
    if (!mShowCount) return;
    // After a compaction the list holds exactly the running tweens.
    int count = mBusy == 0 ? static_cast<int>(mActive.size()) : TotalActive();
    // The name is formatted and set only when the count changes, not on each frame.
    if (count == mShownCount) return;
    mShownCount = count;
    if (GameObject* go = mManager.Get()) go->SetName(fmt::format("{} ({})", mName, count));
}

// --- Creation -----------------------------------------------------------------

void TweenEngine::AddNode(const std::shared_ptr<TweenNode>& node, float duration) {
    // SequenceNode::Accept compares this pointer to refuse children from another engine, so it
    // must be set before the node is handed out.
    node->mEngine = this;
    node->mDuration = SafeDuration(duration);
    // A sequence keeps the Linear ease from its constructor; the default ease would otherwise bend
    // its timeline on top of the children's own eases.
    if (!node->IsSequence()) node->mEase = mDefaultEase;
    mActive.push_back(node);
}

void TweenEngine::Guard(const TweenHandle& h, Object* owner) {
    if (auto n = h.Lock()) {
        n->mGuard = Ref<Object>(owner);
        n->mTarget = Ref<Object>(owner);
        // With no owner the node is marked as lost, and UpdateNode kills it before it moves at
        // all.
        if (!owner) n->mTargetLost = true;
    }
}

// The MakeValue overloads differ only in the value type, so a change to one belongs in the others
// too.
Tween TweenEngine::MakeValue(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    auto n = MakeNode<ValueTween<float>>(std::move(get), std::move(set), end);
    AddNode(n, duration);
    return Tween(std::shared_ptr<TweenNode>(n));
}

Tween TweenEngine::MakeValue(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    auto n = MakeNode<ValueTween<int>>(std::move(get), std::move(set), end);
    AddNode(n, duration);
    return Tween(std::shared_ptr<TweenNode>(n));
}

Tween TweenEngine::MakeValue(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                             float duration) {
    auto n = MakeNode<ValueTween<Vector2>>(std::move(get), std::move(set), end);
    AddNode(n, duration);
    return Tween(std::shared_ptr<TweenNode>(n));
}

Tween TweenEngine::MakeValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                             float duration) {
    auto n = MakeNode<ValueTween<Vector3>>(std::move(get), std::move(set), end);
    AddNode(n, duration);
    return Tween(std::shared_ptr<TweenNode>(n));
}

Tween TweenEngine::MakeValue(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    auto n = MakeNode<ValueTween<Color>>(std::move(get), std::move(set), end);
    AddNode(n, duration);
    return Tween(std::shared_ptr<TweenNode>(n));
}

// Reduces to a float tween on the alpha. Both wrappers capture get: one reads the start value, the
// other fills in the remaining channels before each write.
Tween TweenEngine::ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration) {
    std::function<float()> getAlpha = [get]() { return get ? get().a : 0.0f; };
    std::function<void(float)> setAlpha = [get, set](float a) {
        if (!set) return;
        // With no getter, the other channels come from a default Color.
        Color c = get ? get() : Color{};
        c.a = a;
        set(c);
    };
    return MakeValue(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween TweenEngine::Move(Transform* t, const Vector3& to, float duration, bool local) {
    if (!t) return {};
    Ref<Transform> ref(t);
    Tween tw = local ? MakeValue(TransformGetter(ref, &GetLocalPosition), TransformSetter(ref, &SetLocalPosition), to,
                                 duration)
                     : MakeValue(TransformGetter(ref, &GetPosition), TransformSetter(ref, &SetPosition), to, duration);
    // MakeValue knows only the two functions. Guard adds the transform as the target, which
    // look-ups by target compare against.
    Guard(tw, t);
    return tw;
}

Tween TweenEngine::MoveBy(Transform* t, const Vector3& by, float duration, bool local) {
    return Move(t, by, duration, local).SetRelative(true);
}

Tween TweenEngine::Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    if (!t) return {};
    auto n = MakeNode<RotateTween>(t, euler, mode, local);
    AddNode(n, duration);
    Tween tw{std::shared_ptr<TweenNode>(n)};
    Guard(tw, t);
    return tw;
}

Tween TweenEngine::RotateBy(Transform* t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    // SetRelative can follow creation because RotateTween reads mRelative in Startup, not in its
    // constructor. A turn by 90 that starts at 30 ends at 120.
    return Rotate(t, euler, duration, mode, local).SetRelative(true);
}

Tween TweenEngine::Scale(Transform* t, const Vector3& to, float duration) {
    if (!t) return {};
    Ref<Transform> ref(t);
    Tween tw = MakeValue(TransformGetter(ref, &GetLocalScale), TransformSetter(ref, &SetLocalScale), to, duration);
    Guard(tw, t);
    return tw;
}

Sequence TweenEngine::MoveRotateScale(Transform* t, const Vector3& position, const Vector3& euler, const Vector3& scale,
                                      float duration, bool local, RotateMode mode) {
    if (!t) return {};
    // Linear parts under the sequence's ease give each part that ease.
    Sequence s = NewSequence();
    // The parts share one start and one duration, so they run side by side. Insert marks each as
    // nested, which takes it out of this engine's own updates.
    s.Insert(0.0f, Move(t, position, duration, local).SetEase(Ease::Linear));
    s.Insert(0.0f, Rotate(t, euler, duration, mode, local).SetEase(Ease::Linear));
    s.Insert(0.0f, Scale(t, scale, duration).SetEase(Ease::Linear));
    // Set here because AddNode leaves a sequence's ease alone.
    s.SetEase(mDefaultEase);
    // The nested parts are skipped by look-ups, so the sequence itself has to carry the target.
    Guard(s, t);
    return s;
}

Tween TweenEngine::Path(Transform* t, std::vector<Vector3> waypoints, float duration, const PathOptions& options) {
    if (!t) return {};
    auto n = MakeNode<PathTween>(t, std::move(waypoints), options);
    AddNode(n, duration);
    Tween tw{std::shared_ptr<TweenNode>(n)};
    Guard(tw, t);
    return tw;
}

Tween TweenEngine::Timer(float duration) {
    auto n = MakeNode<SingleTween>();
    AddNode(n, duration);
    // Must follow AddNode, which sets the default ease.
    n->mEase = Ease::Linear;
    return Tween(std::shared_ptr<TweenNode>(n));
}

Tween TweenEngine::DelayedCall(float seconds, TweenCallback fn) { return Timer(seconds).OnComplete(std::move(fn)); }

Sequence TweenEngine::NewSequence() {
    auto n = MakeNode<SequenceNode>();
    // The length starts at 0 and grows as items and intervals are added.
    AddNode(n, 0.0f);
    return Sequence(std::shared_ptr<TweenNode>(n));
}

// --- Update -------------------------------------------------------------------

void TweenEngine::Update(float scaledDt, float unscaledDt) {
    // A callback that calls Update again gets no second step: time moves on once per outer call.
    if (mUpdating) return;
    mUpdating = true;
    ++mBusy;
    // A negative, NaN or infinite step counts as 0, so time stands still for that frame.
    const double sdt = scaledDt > 0.0f && std::isfinite(scaledDt) ? scaledDt : 0.0;
    const double udt = unscaledDt > 0.0f && std::isfinite(unscaledDt) ? unscaledDt : 0.0;
    // Tweens created by callbacks during this pass start on the next update.
    const size_t count = mActive.size();
    for (size_t i = 0; i < count && i < mActive.size(); ++i) {
        // The raw pointer outlives a reallocation of mActive when a callback adds tweens, since
        // the node itself does not move and mBusy holds back its removal.
        TweenNode* n = mActive[i].get();
        if (n) UpdateNode(*n, sdt, udt);
    }
    --mBusy;
    mUpdating = false;
    // Compact comes first, so that RefreshName can take the count from the list size.
    Compact();
    RefreshName();
}

void TweenEngine::UpdateNode(TweenNode& n, double sdt, double udt) {
    if (n.mKilled || n.mNested || n.mPaused) return;
    if (n.mTargetLost) {
        KillNode(n);
        return;
    }
    double dt = n.mUnscaled ? udt : sdt;
    if (!n.mDelayDone) {
        n.mDelayElapsed += dt;
        // Added-up frame steps can land a hair below the delay; without the tolerance the tween
        // would wait one more frame.
        if (n.mDelayElapsed + kDelayEps < static_cast<double>(n.mDelay)) return;
        // The part of the step beyond the delay goes into playing. With a delay of 0.5 and steps
        // of 0.3, the second step reaches 0.6 and leaves 0.1. The max covers the case where the
        // tolerance ended the delay slightly early.
        dt = std::max(0.0, n.mDelayElapsed - static_cast<double>(n.mDelay));
        n.mDelayDone = true;
    }
    n.mPlayTime += dt;
    n.GotoTime(n.mPlayTime);
    if (n.mKilled) return;
    if (n.mTargetLost || n.mComplete) KillNode(n);
}

void TweenEngine::CompleteNode(TweenNode& n) {
    // mCompleting stops a callback fired on the way to the end from starting the same completion
    // again.
    if (n.Stopped() || n.mComplete || n.mCompleting) return;
    n.mCompleting = true;
    // A tween still waiting jumps to its end as well, so the rest of its delay is dropped.
    n.mDelayDone = true;
    // An endless tween finishes the loop it is in.
    if (n.mLoops < 0) n.mLoops = static_cast<int>(std::min<int64_t>(n.mLoop + 1, std::numeric_limits<int>::max()));
    // Relies on the finite loop count set just above. An endless tween in its third loop has mLoop
    // 2, so mLoops becomes 3 and the jump goes to the end of that loop.
    n.mPlayTime = n.TotalDuration();
    n.GotoTime(n.mPlayTime);
    n.mCompleting = false;
}

void TweenEngine::KillNode(TweenNode& n) {
    if (n.mKilled) return;
    // Marked before the callback fires, so an OnKill that kills the same tween again returns at
    // the check above and does not fire twice.
    n.MarkKilledSilently();
    TweenNode::Fire(n.mOnKill);
}

void TweenEngine::KillFromHandle(TweenNode& n, bool complete) {
    // A nested tween is driven by its sequence and can't be killed through its own handle.
    if (n.mKilled || n.mNested) return;
    // Completing already (a callback on the way to the end asked again).
    if (complete && n.mCompleting) return;
    ++mBusy;
    if (complete) CompleteNode(n);
    KillNode(n);
    --mBusy;
    // Does nothing while an outer Update or kill still holds mBusy; that outer call then clears
    // the list itself.
    Compact();
}

// --- Control ------------------------------------------------------------------

int TweenEngine::KillMatching(const Match& m, bool complete) {
    ++mBusy;
    int killed = 0;
    // Tweens created by completions on the way are not part of this kill.
    const size_t count = mActive.size();
    for (size_t i = 0; i < count && i < mActive.size(); ++i) {
        TweenNode* n = mActive[i].get();
        // Tweens already ended by a callback earlier in this walk are skipped and not counted.
        if (!n || n->mKilled || n->mNested || !m(*n)) continue;
        ++killed;
        if (complete && n->mCompleting) continue;  // its completion in progress ends it
        if (complete) CompleteNode(*n);
        KillNode(*n);
    }
    --mBusy;
    Compact();
    return killed;
}

// Only flags change and no callback runs, so the walk needs no mBusy. Tweens already in the
// requested state are counted too.
int TweenEngine::PauseMatching(const Match& m, bool paused) {
    int changed = 0;
    for (auto& p : mActive) {
        TweenNode* n = p.get();
        if (!n || n->mKilled || n->mNested || !m(*n)) continue;
        n->mPaused = paused;
        ++changed;
    }
    return changed;
}

bool TweenEngine::AnyMatching(const Match& m) const {
    for (const auto& p : mActive) {
        const TweenNode* n = p.get();
        if (n && !n->mKilled && !n->mNested && m(*n)) return true;
    }
    return false;
}

int TweenEngine::Kill(const Object* target, bool complete) {
    // Null is turned away here, before it can be compared with tweens that have no target.
    return target ? KillMatching(Match::Of(target), complete) : 0;
}
int TweenEngine::Kill(const std::string& id, bool complete) { return KillMatching(Match::Of(id), complete); }
int TweenEngine::Kill(int id, bool complete) { return KillMatching(Match::Of(id), complete); }
int TweenEngine::KillAll(bool complete) { return KillMatching(Match::All(), complete); }
// Completing is a kill with complete set: the tween jumps to its end and is then removed, so it
// can't be played again.
int TweenEngine::Complete(const Object* target) { return target ? KillMatching(Match::Of(target), true) : 0; }
int TweenEngine::Complete(const std::string& id) { return KillMatching(Match::Of(id), true); }
int TweenEngine::Complete(int id) { return KillMatching(Match::Of(id), true); }
int TweenEngine::CompleteAll() { return KillMatching(Match::All(), true); }
int TweenEngine::Pause(const Object* target) { return target ? PauseMatching(Match::Of(target), true) : 0; }
int TweenEngine::Pause(const std::string& id) { return PauseMatching(Match::Of(id), true); }
int TweenEngine::Pause(int id) { return PauseMatching(Match::Of(id), true); }
int TweenEngine::PauseAll() { return PauseMatching(Match::All(), true); }
int TweenEngine::Play(const Object* target) { return target ? PauseMatching(Match::Of(target), false) : 0; }
int TweenEngine::Play(const std::string& id) { return PauseMatching(Match::Of(id), false); }
int TweenEngine::Play(int id) { return PauseMatching(Match::Of(id), false); }
int TweenEngine::PlayAll() { return PauseMatching(Match::All(), false); }
bool TweenEngine::IsTweening(const Object* target) const { return target && AnyMatching(Match::Of(target)); }
bool TweenEngine::IsTweening(const std::string& id) const { return AnyMatching(Match::Of(id)); }
bool TweenEngine::IsTweening(int id) const { return AnyMatching(Match::Of(id)); }

int TweenEngine::TotalPlaying() const {
    int c = 0;
    for (const auto& p : mActive)
        if (p && !p->mKilled && !p->mNested && !p->mPaused) ++c;
    return c;
}

// Counts by flags because, during a walk, the list still holds killed and nested nodes that
// Compact has yet to remove.
int TweenEngine::TotalActive() const {
    int c = 0;
    for (const auto& p : mActive)
        if (p && !p->mKilled && !p->mNested) ++c;
    return c;
}

// --- Housekeeping -------------------------------------------------------------

void TweenEngine::Compact() {
    // An outer walk is using indices into mActive, so removal waits for the call that brings mBusy
    // back to 0.
    if (mBusy > 0) return;
    // w is the next slot to fill. For A, a killed B and C, A stays, B goes to the graveyard, C
    // moves to slot 1 and the size becomes 2. The order of the kept nodes, which is the update
    // order, does not change.
    size_t w = 0;
    for (size_t i = 0; i < mActive.size(); ++i) {
        std::shared_ptr<TweenNode>& p = mActive[i];
        if (!p || p->mKilled || p->mNested) {
            // Nested nodes leave the list here too, but live on through the pointer held by their
            // sequence's item.
            if (p) mGraveyard.push_back(std::move(p));
            continue;
        }
        if (w != i) mActive[w] = std::move(p);
        ++w;
    }
    mActive.resize(w);
    if (mGraveyard.empty()) return;
    // Released outside the list walk: destroying callbacks may run arbitrary code.
    ++mBusy;
    // Code run by these destructors may kill more tweens. With mBusy raised, the Compact that
    // follows returns at once and can't add to mGraveyard while it is being cleared; those nodes
    // wait for a later Compact.
    mGraveyard.clear();
    --mBusy;
}

void TweenEngine::Clear() {
    for (auto& p : mActive)
        if (p) p->MarkKilledSilently();
    // These values repeat the member initialisers in the header, so the two must be changed
    // together.
    mDefaultEase = Ease::OutQuad;
    mAutoOverwrite = false;
    mShowCount = false;
    mShownCount = -1;
    // When called from a callback this returns at once, and the outer walk skips the marked nodes
    // and removes them at its end. The manager object is kept.
    Compact();
}

}  // namespace engine
