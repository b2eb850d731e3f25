/*
 * Scales an object in or out on the legacy tween engine. A call first kills the tweens on the
 * object's transform, then takes the current scale as its base and builds one eased tween or a
 * short sequence. Both paths end in the same wrapper, which skips everything if the object is gone
 * and, after a hide, deactivates it before calling back.
 */
#include "shell/dialogs/QDAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {
namespace {
using engine::Ease;
using engine::TweenEngine;
using engine::Vector3;

// Runs the callback with the object when it still exists.
engine::TweenCallback Finish(engine::GameObject* go, QDAction::OnActionDialogCompleteDelegate cb, bool deactivate) {
    engine::Ref<engine::GameObject> ref(go);
    return [ref, cb = std::move(cb), deactivate]() {
        engine::GameObject* g = ref.Get();
        if (!g) return;
        if (deactivate) g->SetActive(false);
        if (cb) cb(g);
    };
}
}  // namespace

void QDAction::ActionShowDialog(engine::GameObject* go, DialogAnimationType type,
                                OnActionDialogCompleteDelegate onCompleteCallback) {
    if (!go) return;
    engine::Transform* t = go->GetTransform();
    TweenEngine& tw = TweenEngine::Legacy();
    tw.Kill(t);
    const Vector3 s = t->GetLocalScale();
    t->SetLocalScale(s * 0.3f);
    engine::TweenCallback done = Finish(go, std::move(onCompleteCallback), false);
    if (type == DialogAnimationType::ScaleEaseBack) {
        tw.Scale(t, s, 0.6f).SetEase(Ease::OutBack).OnComplete(std::move(done));
    } else if (type == DialogAnimationType::Scale) {
        // From a scale of 1 the steps run 0.3 to 1.2, 0.8 and 1, in 0.4 s altogether. The sequence
        // is given the transform as its target so that the Kill at the start of a later call finds
        // it.
        tw.NewSequence()
            .Append(tw.Scale(t, s * 1.2f, 0.2f))
            .Append(tw.Scale(t, s * 0.8f, 0.1f))
            .Append(tw.Scale(t, s, 0.1f))
            .SetTarget(t)
            .OnComplete(std::move(done));
    }
    // Activated only after the scale was reduced, so the object does not flash at full size.
    if (!go->ActiveSelf()) go->SetActive(true);
}

void QDAction::ActionHideDialog(engine::GameObject* go, DialogAnimationType type,
                                OnActionDialogCompleteDelegate onCompleteCallback) {
    if (!go) return;
    engine::Transform* t = go->GetTransform();
    TweenEngine& tw = TweenEngine::Legacy();
    tw.Kill(t);
    const Vector3 s = t->GetLocalScale();
    engine::TweenCallback done = Finish(go, std::move(onCompleteCallback), true);
    if (type == DialogAnimationType::ScaleEaseBack) {
        tw.Scale(t, s * 0.1f, 0.4f).SetEase(Ease::InBack).OnComplete(std::move(done));
    } else if (type == DialogAnimationType::Scale) {
        // From a scale of 1 this swells to 1.3, then drops to 0.1, taking 0.4 s like the eased
        // variant.
        tw.NewSequence()
            .Append(tw.Scale(t, s * 1.3f, 0.2f))
            .Append(tw.Scale(t, s * 0.1f, 0.2f))
            .SetTarget(t)
            .OnComplete(std::move(done));
    }
}

}  // namespace NORVA
