/*
 * Lays items out on a timeline while the sequence can be edited, then plays it by moving mSeqTime.
 * ApplyLoop turns a loop position into timeline time, and MoveTo passes that time on to the
 * children and callbacks it crosses. BeginLoop resets the children between loops.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool SequenceNode::Accept(const std::shared_ptr<TweenNode>& child) const {
    if (!CanEdit() || !child || child.get() == this) return false;
    if (child->mEngine != mEngine || child->mNested || child->mInitialised || child->Stopped()) return false;
    return true;
}

void SequenceNode::Adopt(TweenNode& child) {
    child.mNested = true;
    // An endless child has no finite length to lay out, so it plays once.
    if (child.mLoops < 0) child.mLoops = 1;
}

void SequenceNode::Place(Item item) {
    // upper_bound puts the item after those with an equal start, so ties play in the order they
    // were added.
    auto it =
        std::upper_bound(mItems.begin(), mItems.end(), item.start, [](double s, const Item& i) { return s < i.start; });
    // Read before the item is moved from. A start of 2 with a delay of 0.5 and a span of 1 ends at
    // 3.5.
    double end = item.start + (item.tween ? item.tween->mDelay + item.tween->SpanInSequence() : 0.0);
    mItems.insert(it, std::move(item));
    if (end > mDuration) mDuration = end;
}

void SequenceNode::ShiftAll(double by) {
    for (Item& i : mItems) i.start += by;
    mLastStart += by;
    mDuration += by;
}

bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& child) {
    // Written as !(at >= 0.0) so that NaN is refused too.
    if (!Accept(child) || !(at >= 0.0) || !std::isfinite(at)) return false;
    Adopt(*child);
    mLastStart = at;
    Place(Item{at, child, {}});
    return true;
}

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& child) { return Insert(mDuration, child); }

bool SequenceNode::Join(const std::shared_ptr<TweenNode>& child) { return Insert(mLastStart, child); }

bool SequenceNode::Prepend(const std::shared_ptr<TweenNode>& child) {
    if (!Accept(child)) return false;
    Adopt(*child);
    // The shift comes before Place, or the new child would move as well. Prepending 1 s to a 2 s
    // sequence gives a duration of 3.
    ShiftAll(child->mDelay + child->SpanInSequence());
    mLastStart = 0.0;
    Place(Item{0.0, child, {}});
    return true;
}

bool SequenceNode::InsertCallback(double at, TweenCallback fn) {
    if (!CanEdit() || !(at >= 0.0) || !std::isfinite(at)) return false;
    Place(Item{at, nullptr, std::move(fn)});
    return true;
}

bool SequenceNode::AppendInterval(double seconds) {
    if (!CanEdit() || !(seconds > 0.0) || !std::isfinite(seconds)) return false;
    // No item is stored: only the end moves, so the next Append starts later.
    mDuration += seconds;
    return true;
}

bool SequenceNode::PrependInterval(double seconds) {
    if (!CanEdit() || !(seconds > 0.0) || !std::isfinite(seconds)) return false;
    ShiftAll(seconds);
    return true;
}

void SequenceNode::MarkKilledSilently() {
    mKilled = true;
    for (Item& i : mItems)
        if (i.tween) i.tween->MarkKilledSilently();
}

void SequenceNode::ApplyLoop(double pos, int64_t loop) {
    if (!TargetsAlive()) {
        mTargetLost = true;
        return;
    }
    double p = pos;
    // Odd Yoyo loops run backwards: with a duration of 4, position 1 becomes 3.
    if (mLoopType == LoopType::Yoyo && (loop & 1)) p = mDuration - pos;
    double st = p;
    if (!IsLinear() && mDuration > 0.0) {
        float e = EaseValue(static_cast<float>(p / mDuration));
        st = e == 1.0f ? mDuration : mDuration * static_cast<double>(e);
    }
    MoveTo(st, true);
}

void SequenceNode::BeginLoop(bool forward) {
    // A Yoyo loop begins where the last one ended, so nothing is reset.
    if (mLoopType == LoopType::Yoyo) return;
    if (forward) {
        // A new loop: everything back to its start, then play from zero.
        MoveTo(0.0, false);
        if (Stopped()) return;
        // Callbacks need a start greater than mSeqTime, so -1 lets one at 0 fire again.
        mSeqTime = -1.0;
    } else {
        // Back into the previous loop, which ended with everything at its end.
        mSeqTime = -1.0;
        // With mSeqTime at -1 this takes the forward branch, which also starts children that have
        // not run yet.
        MoveTo(mDuration, false);
    }
}

void SequenceNode::MoveTo(double to, bool fire) {
    const double from = mSeqTime;
    if (to >= from) {
        for (size_t i = 0; i < mItems.size(); ++i) {
            Item& it = mItems[i];
            if (it.start > to) break;
            if (!it.tween) {
                if (it.start > from) {
                    // Set before the callback runs, so a sequence stopped by it keeps the time it
                    // had reached.
                    mSeqTime = it.start;
                    if (fire) Fire(it.callback);
                    if (Stopped()) return;
                }
                continue;
            }
            TweenNode& c = *it.tween;
            if (c.Stopped()) continue;
            double cs = it.start + c.mDelay;
            if (to < cs) continue;
            double local = std::min(to - cs, c.SpanInSequence());
            // A child already in place is left alone, but one not yet started must still be moved,
            // even to 0.
            if (c.mInitialised && c.mElapsed == local) continue;
            if (it.start > from) mSeqTime = it.start;
            c.GotoTime(local);
            if (Stopped()) return;
        }
    } else {
        for (size_t i = mItems.size(); i-- > 0;) {
            Item& it = mItems[i];
            if (!it.tween) {
                // The bounds mirror the forward ones: a callback at 3 fires on arriving at 3, not
                // on leaving it.
                if (it.start >= to && it.start < from) {
                    mSeqTime = it.start;
                    if (fire) Fire(it.callback);
                    if (Stopped()) return;
                }
                continue;
            }
            TweenNode& c = *it.tween;
            if (c.Stopped() || !c.mInitialised) continue;
            double cs = it.start + c.mDelay;
            // Children that start after the new time are clamped to 0, back at their start values.
            double local = std::clamp(to - cs, 0.0, c.SpanInSequence());
            if (c.mElapsed == local) continue;
            c.GotoTime(local);
            if (Stopped()) return;
        }
    }
    mSeqTime = to;
}

}  // namespace engine
