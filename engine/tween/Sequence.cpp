/*
 * Forwards each builder call on the handle to the SequenceNode behind it and returns the handle
 * itself, so calls can be chained. An empty handle, or one whose node is not a sequence, makes the
 * call do nothing. The node's true or false result is dropped, so a refused item goes unreported.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceNode.h"

namespace engine {
namespace {
// The IsSequence check is what makes the static_cast valid.
SequenceNode* AsSequence(const std::shared_ptr<TweenNode>& n) {
    return n && n->IsSequence() ? static_cast<SequenceNode*>(n.get()) : nullptr;
}
}  // namespace

const Sequence& Sequence::Append(const TweenHandle& tween) const {
    if (SequenceNode* s = AsSequence(Lock())) s->Append(tween.Lock());
    return *this;
}

const Sequence& Sequence::AppendInterval(float seconds) const {
    if (SequenceNode* s = AsSequence(Lock())) s->AppendInterval(seconds);
    return *this;
}

const Sequence& Sequence::AppendCallback(TweenCallback fn) const {
    // Placed at the current end; mLastStart stays as it was, so a later Join still lines up with
    // the last tween.
    if (SequenceNode* s = AsSequence(Lock())) s->InsertCallback(s->mDuration, std::move(fn));
    return *this;
}

const Sequence& Sequence::Join(const TweenHandle& tween) const {
    if (SequenceNode* s = AsSequence(Lock())) s->Join(tween.Lock());
    return *this;
}

const Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) const {
    if (SequenceNode* s = AsSequence(Lock())) s->Insert(atSeconds, tween.Lock());
    return *this;
}

const Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback fn) const {
    if (SequenceNode* s = AsSequence(Lock())) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

const Sequence& Sequence::Prepend(const TweenHandle& tween) const {
    if (SequenceNode* s = AsSequence(Lock())) s->Prepend(tween.Lock());
    return *this;
}

const Sequence& Sequence::PrependInterval(float seconds) const {
    if (SequenceNode* s = AsSequence(Lock())) s->PrependInterval(seconds);
    return *this;
}

}  // namespace engine
