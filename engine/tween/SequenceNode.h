#pragma once
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/tween/TweenNode.h"

namespace engine {

// Internal: a timeline of nested tweens, sequences and callbacks. Nested
// nodes are owned here and moved by this node only. Items can be added until
// the sequence starts; the layout is fixed when an item is added.
// Incremental loops play as Restart loops.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() : TweenNode(Kind::Sequence) { mEase = Ease::Linear; }

    // False (and nothing changes) when this sequence can no longer be edited
    // or the child cannot be nested (already started, killed, nested, from
    // another engine, or this sequence itself).
    bool Insert(double at, const std::shared_ptr<TweenNode>& child);
    bool Append(const std::shared_ptr<TweenNode>& child);
    bool Join(const std::shared_ptr<TweenNode>& child);
    bool Prepend(const std::shared_ptr<TweenNode>& child);
    bool InsertCallback(double at, TweenCallback fn);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);

    bool CanEdit() const { return !mInitialised && !mKilled && !mNested; }
    void MarkKilledSilently() override;

protected:
    bool Startup() override { return true; }
    void ApplyLoop(double pos, int64_t loop) override;
    void BeginLoop(bool forward) override;

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenNode> tween;  // null for a callback
        TweenCallback callback;
    };

    bool Accept(const std::shared_ptr<TweenNode>& child) const;
    void Adopt(TweenNode& child);
    void Place(Item item);
    void ShiftAll(double by);
    // Moves the children from the current sequence time to `to`.
    void MoveTo(double to, bool fireCallbacks);

    std::vector<Item, PoolAllocator<Item>> mItems;  // by start time, then insertion order
    double mLastStart = 0.0;
    double mSeqTime = -1.0;  // -1: nothing passed yet in this loop
};

}  // namespace engine
