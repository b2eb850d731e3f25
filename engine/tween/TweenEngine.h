#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class GameObject;
class Transform;
class TweenNode;

template <typename V>
concept TweenValue = std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, Vector2> ||
    std::is_same_v<V, Vector3> || std::is_same_v<V, Color>;

// Runs property tweens, timers and sequences. There are two process-wide
// engines, Main() and Legacy(), each with its own tweens and kill-alls; the
// frame loop advances both after Update (tweens before animators) and
// Player::ResetAll clears them.
//
// Tweens start on the first update after they are created (start values are
// read when the delay is over) and are removed when they end. Conflicting
// tweens are never overwritten: two tweens on one property both run, and the
// one updated later in a frame wins. Look-ups by target or id see top-level
// tweens and sequences only, not tweens nested in a sequence. Every callback
// may create, kill or complete tweens, this one included.
class TweenEngine {
public:
    static TweenEngine& Main();
    static TweenEngine& Legacy();
    // Registers the frame hook and the reset handler (once; Main() and
    // Legacy() call it).
    static void RegisterModule();

    // A separate engine that nobody updates but its owner (tests, tools).
    explicit TweenEngine(std::string name);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Creates, once, a manager object kept across scene loads, named after
    // the engine; with showCountInName its name carries the number of
    // running tweens, e.g. "Tweens (3)", updated when the number changes.
    void Init(bool showCountInName);
    GameObject* ManagerObject() const;
    // Stored only: conflicting tweens are never overwritten.
    void SetAutoOverwrite(bool on) { mAutoOverwrite = on; }
    bool AutoOverwrite() const { return mAutoOverwrite; }
    // The ease of tweens that do not set one (and of Ease::Unset). OutQuad
    // unless changed.
    void SetDefaultEase(Ease ease) { mDefaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
    Ease DefaultEase() const { return mDefaultEase; }

    // --- Values through a getter and a setter (float, int, Vector2, Vector3, Color).
    // The type of `end` picks the kind: pass 1.0f, not 1, for a float tween.
    template <TweenValue V>
    Tween To(std::type_identity_t<std::function<V()>> get, std::type_identity_t<std::function<void(V)>> set, V end,
             float duration) {
        return MakeValue(std::move(get), std::move(set), end, duration);
    }
    // The same on a member of an object: get(owner) and set(owner, value) may
    // be member function pointers or callables. The owner is the tween's
    // target, and the tween ends without touching it once it is destroyed.
    template <typename Owner, typename Getter, typename Setter, TweenValue V>
    requires std::is_base_of_v<Object, Owner> Tween To(Owner* owner, Getter get, Setter set, V end, float duration);
    // Only the alpha of a colour; the other channels are read back each update.
    Tween ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration);
    template <typename Owner, typename Getter, typename Setter>
    requires std::is_base_of_v<Object, Owner> Tween ToAlpha(Owner* owner, Getter get, Setter set, float endAlpha,
                                                            float duration);

    // --- Transforms. The transform is the target. A null transform gives an empty handle.
    Tween Move(Transform* t, const Vector3& to, float duration, bool local = false);
    Tween MoveBy(Transform* t, const Vector3& by, float duration, bool local = false);
    Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Shortest,
                 bool local = false);
    // Relative to the rotation at the start; full angle by default (360 spins once).
    Tween RotateBy(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::FullAngle,
                   bool local = false);
    Tween Scale(Transform* t, const Vector3& to, float duration);
    Tween Scale(Transform* t, float uniform, float duration) {
        return Scale(t, Vector3(uniform, uniform, uniform), duration);
    }
    // Position, rotation and local scale together, with one ease and one set
    // of options (a sequence whose target is the transform).
    Sequence MoveRotateScale(Transform* t, const Vector3& position, const Vector3& euler, const Vector3& scale,
                             float duration, bool local = false, RotateMode mode = RotateMode::Shortest);
    // From the position at the start through the way-points.
    Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, const PathOptions& options = {});

    // --- Timers and sequences.
    // An empty tween: only duration, delay, loops and callbacks.
    Tween Timer(float duration);
    Tween DelayedCall(float seconds, TweenCallback fn);
    Sequence NewSequence();

    // --- Control. Each returns the number of tweens affected. With complete,
    // a tween first jumps to its end (final values, completion callbacks; an
    // endless one finishes its current loop).
    int Kill(const Object* target, bool complete = false);
    int Kill(const std::string& id, bool complete = false);
    int Kill(int id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const Object* target);
    int Complete(const std::string& id);
    int Complete(int id);
    int CompleteAll();
    int Pause(const Object* target);
    int Pause(const std::string& id);
    int Pause(int id);
    int PauseAll();
    int Play(const Object* target);
    int Play(const std::string& id);
    int Play(int id);
    int PlayAll();
    bool IsTweening(const Object* target) const;
    bool IsTweening(const std::string& id) const;
    bool IsTweening(int id) const;
    // Running top-level tweens that are not paused (a delay counts as running).
    int TotalPlaying() const;
    // Running top-level tweens, paused ones included.
    int TotalActive() const;

    // One frame: scaled time for most tweens, unscaled for time-independent
    // ones. Called by the frame loop for Main() and Legacy().
    void Update(float scaledDt, float unscaledDt);
    // Drops every tween without callbacks and restores the default settings.
    void Clear();

private:
    friend class TweenHandle;
    struct Match;

    Tween MakeValue(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween MakeValue(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    Tween MakeValue(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    Tween MakeValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    Tween MakeValue(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    void AddNode(const std::shared_ptr<TweenNode>& node, float duration);
    // Tween nodes come from the block pool: tweens are made and dropped often.
    template <typename T, typename... A>
    static std::shared_ptr<T> MakeNode(A&&... args) {
        return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<A>(args)...);
    }
    static void Guard(const TweenHandle& h, Object* owner);

    void UpdateNode(TweenNode& n, double scaledDt, double unscaledDt);
    void CompleteNode(TweenNode& n);
    void KillNode(TweenNode& n);
    void KillFromHandle(TweenNode& n, bool complete);
    int KillMatching(const Match& m, bool complete);
    int PauseMatching(const Match& m, bool paused);
    bool AnyMatching(const Match& m) const;
    void Compact();
    void RefreshName();

    std::string mName;
    std::vector<std::shared_ptr<TweenNode>> mActive;
    std::vector<std::shared_ptr<TweenNode>> mGraveyard;  // released after compaction, capacity kept
    int mBusy = 0;                                       // > 0 while updating or running callbacks: removal waits
    bool mUpdating = false;
    Ease mDefaultEase = Ease::OutQuad;
    bool mAutoOverwrite = false;
    bool mShowCount = false;
    int mShownCount = -1;
    Ref<GameObject> mManager;
};

template <typename Owner, typename Getter, typename Setter, TweenValue V>
requires std::is_base_of_v<Object, Owner> Tween TweenEngine::To(Owner* owner, Getter get, Setter set, V end,
                                                                float duration) {
    auto n = MakeNode<MemberValueTween<V, Owner, Getter, Setter>>(Ref<Owner>(owner), get, set, end);
    AddNode(n, duration);
    Tween t{std::shared_ptr<TweenNode>(std::move(n))};
    Guard(t, owner);
    return t;
}

template <typename Owner, typename Getter, typename Setter>
requires std::is_base_of_v<Object, Owner> Tween TweenEngine::ToAlpha(Owner* owner, Getter get, Setter set,
                                                                     float endAlpha, float duration) {
    Ref<Owner> ref(owner);
    Tween t = ToAlpha(std::function<Color()>([ref, get]() -> Color {
                          Owner* o = ref.Get();
                          return o ? static_cast<Color>(std::invoke(get, o)) : Color{};
                      }),
                      std::function<void(Color)>([ref, set](Color c) {
                          if (Owner* o = ref.Get()) std::invoke(set, o, c);
                      }),
                      endAlpha, duration);
    Guard(t, owner);
    return t;
}

}  // namespace engine
