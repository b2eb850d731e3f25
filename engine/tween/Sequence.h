#pragma once
#include "engine/tween/TweenOptions.h"

namespace engine {

// Handle to a sequence: a timeline of tweens, intervals and callbacks that
// plays as one tween. Appended tweens become owned by the sequence (they are
// no longer updated, found or controlled on their own). Items can be added
// until the sequence starts; later additions, and tweens that already
// started, belong to another sequence or another engine, are ignored. A
// sequence's default ease is Linear; its ease maps the whole timeline.
// Killing a sequence ends its nested tweens without their own OnKill.
class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    const Sequence& Append(const TweenHandle& tween) const;
    const Sequence& AppendInterval(float seconds) const;
    const Sequence& AppendCallback(TweenCallback fn) const;
    // At the start of the last added tween.
    const Sequence& Join(const TweenHandle& tween) const;
    const Sequence& Insert(float atSeconds, const TweenHandle& tween) const;
    const Sequence& InsertCallback(float atSeconds, TweenCallback fn) const;
    // Everything already placed moves later by the tween's length (or the interval).
    const Sequence& Prepend(const TweenHandle& tween) const;
    const Sequence& PrependInterval(float seconds) const;

private:
    friend class TweenEngine;
    explicit Sequence(const std::shared_ptr<TweenNode>& node) : TweenOptions<Sequence>(node) {}
};

}  // namespace engine
