#pragma once
#include <string>

#include "engine/tween/TweenHandle.h"

namespace engine {

// The fluent options shared by tweens and sequences; each returns the handle
// so calls chain: t.SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete(fn).
// Options set after a tween started take effect from the next update; delay
// and loops of a tween already placed in a sequence keep the layout it got.
template <typename Self>
class TweenOptions : public TweenHandle {
public:
    TweenOptions() = default;

    const Self& SetDelay(float seconds) const {
        DoSetDelay(seconds);
        return Me();
    }
    // Unset picks the engine's default ease. overshoot applies to the Back eases.
    const Self& SetEase(Ease ease, float overshoot = kDefaultBackOvershoot) const {
        DoSetEase(ease, overshoot);
        return Me();
    }
    const Self& SetEase(EaseCurve curve) const {
        DoSetEaseCurve(std::move(curve));
        return Me();
    }
    // loops: 1 plays once, -1 forever (0 counts as 1).
    const Self& SetLoops(int loops, LoopType type = LoopType::Restart) const {
        DoSetLoops(loops, type);
        return Me();
    }
    // Unscaled time instead of scaled time.
    const Self& SetTimeIndependent(bool independent = true) const {
        DoSetTimeIndependent(independent);
        return Me();
    }
    // The end value is an offset from the start value.
    const Self& SetRelative(bool relative = true) const {
        DoSetRelative(relative);
        return Me();
    }
    const Self& SetId(const std::string& id) const {
        DoSetId(id);
        return Me();
    }
    const Self& SetId(int id) const {
        DoSetId(id);
        return Me();
    }
    // Object for look-ups by target; the tween also ends when it is destroyed.
    const Self& SetTarget(Object* target) const {
        DoSetTarget(target);
        return Me();
    }

    const Self& OnStart(TweenCallback fn) const {
        DoSetCallback(Slot::Start, std::move(fn));
        return Me();
    }
    const Self& OnUpdate(TweenCallback fn) const {
        DoSetCallback(Slot::Update, std::move(fn));
        return Me();
    }
    // After each finished loop.
    const Self& OnStepComplete(TweenCallback fn) const {
        DoSetCallback(Slot::StepComplete, std::move(fn));
        return Me();
    }
    const Self& OnComplete(TweenCallback fn) const {
        DoSetCallback(Slot::Complete, std::move(fn));
        return Me();
    }
    // When the tween ends for any reason (after OnComplete when it completed).
    const Self& OnKill(TweenCallback fn) const {
        DoSetCallback(Slot::Kill, std::move(fn));
        return Me();
    }

    const Self& Pause() const {
        DoSetPaused(true);
        return Me();
    }
    const Self& Play() const {
        DoSetPaused(false);
        return Me();
    }
    const Self& TogglePause() const {
        DoTogglePause();
        return Me();
    }

protected:
    explicit TweenOptions(const TweenHandle& h) : TweenHandle(h) {}
    explicit TweenOptions(const std::shared_ptr<TweenNode>& node) : TweenHandle(node) {}

private:
    const Self& Me() const { return static_cast<const Self&>(*this); }
};

}  // namespace engine
