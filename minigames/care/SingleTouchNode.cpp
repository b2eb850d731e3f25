/*
 * Runs one timed tap: ShowNode sets the icon and starts a halo sequence on the tween engine, and
 * either a tap or the end of that sequence reports a grade and then calls DestroyTouchNode. The
 * grade goes out through onTouchNodeCallback before the destruction notice goes out through
 * onTouchNodeDestroy. The halo's live scale links the two sides: the tween writes it and
 * OnTouchBegin reads it to judge the tap. Awake has to find the halo and icon before ShowNode can
 * use them.
 */
#include "minigames/care/SingleTouchNode.h"

#include <algorithm>
#include <cmath>

#include "components/touch/NGUIEventDelegate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISprite.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

ENGINE_IMPLEMENT_TYPE(SingleTouchNode)

void SingleTouchNode::Reflect(engine::TypeBuilder<SingleTouchNode>& b) {
    b.Field("haloDuration", &SingleTouchNode::haloDuration);
    b.Field("offsetScale", &SingleTouchNode::offsetScale);
    b.Method("HideNode", &SingleTouchNode::HideNode);
    b.Method("Pause", &SingleTouchNode::Pause);
    b.Method("Resume", &SingleTouchNode::Resume);
    b.Method("DestroyTouchNode", &SingleTouchNode::DestroyTouchNode);
}

SingleTouchNode::~SingleTouchNode() = default;

void SingleTouchNode::Awake() {
    GameObject* go = GetGameObject();
    GameObject* halo = QDUtils::FindGameObjectByName(go, kHaloName);
    mHalo = halo ? halo->GetTransform() : nullptr;
    mIcon = QDUtils::FindGameObjectByName(go, kIconName);
    if (!halo || !mIcon.Get())
        engine::Debug::LogError("SingleTouchNode: \"" + go->GetName() + "\" lacks \"" + kHaloName + "\" or \"" +
                                kIconName + "\"");
    if (GameObject* icon = mIcon.Get())
        if (auto* touch = icon->GetComponent<NGUIEventDelegate>())
            touch->OnTouchBegin.Add(this, &SingleTouchNode::OnTouchBegin);
    HideNode();
}

// The part after the last underscore alone is replaced, so "icon_a_1" with stage 2 becomes
// "icon_a_2".
std::string SingleTouchNode::StageSpriteName(const std::string& current, int stage) {
    const size_t cut = current.find_last_of('_');
    if (cut == std::string::npos) {
        engine::Debug::LogWarning("TouchNode: the icon sprite \"" + current + "\" has no \"_\"; its name is kept");
        return current;
    }
    return current.substr(0, cut + 1) + std::to_string(stage);
}

void SingleTouchNode::StartHalo(Transform* halo, float duration, engine::TweenCallback timeUp) {
    if (!halo) return;
    halo->SetLocalScale({kHaloStartScale, kHaloStartScale, 1.0f});
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Earlier tweens on this halo go first; otherwise two would drive its scale and an old timeUp
    // could still fire.
    tweens.Kill(halo);
    engine::Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Scale(halo, kHaloEndScale, duration).SetEase(engine::Ease::OutCubic));
    seq.AppendCallback(std::move(timeUp));
    seq.SetTarget(halo);
}

void SingleTouchNode::ShowNode(const engine::Vector3& position, int stage) {
    if (GameObject* icon = mIcon.Get())
        if (auto* sprite = icon->GetComponent<engine::UISprite>())
            sprite->SetSpriteName(StageSpriteName(sprite->GetSpriteName(), stage));
    GameObject* go = GetGameObject();
    go->SetActive(true);
    GetTransform()->SetPosition(position);
    const Ref<SingleTouchNode> self(this);
    // The callback holds a Ref and looks the node up when it runs, so it does nothing if the node
    // is gone by then.
    StartHalo(mHalo.Get(), haloDuration, [self] {
        if (SingleTouchNode* node = self.Get()) node->OnHaloTimeUp();
    });
}

void SingleTouchNode::OnHaloTimeUp() {
    const Ref<SingleTouchNode> self(this);
    if (!onTouchNodeCallback.Empty()) onTouchNodeCallback.Invoke(mIcon.Get(), E_TouchGrade::eMiss);
    // A subscriber may destroy the node while handling the Miss, so the node is looked up again
    // before it is used.
    if (self.Get()) DestroyTouchNode();
}

void SingleTouchNode::HideNode() {
    GetGameObject()->SetActive(false);
    if (Transform* halo = mHalo.Get()) halo->SetLocalScale({0.0f, 0.0f, 0.0f});
}

void SingleTouchNode::Pause() {
    if (Transform* halo = mHalo.Get()) engine::TweenEngine::Main().Pause(halo);
}

void SingleTouchNode::Resume() {
    if (Transform* halo = mHalo.Get()) engine::TweenEngine::Main().Play(halo);
}

float SingleTouchNode::Ratio(float triggerScale, float referScale, float offsetScale) {
    // A zero unit would divide by zero: every tap is then as far off as can be.
    if (offsetScale <= 0.0f) return 1.0f;
    // With an offsetScale of 0.3, a halo at 1.6 gives 0.6 / 0.3 / 3 = 0.67, a Good; at 1.3 it
    // gives 0.33, a Perfect. The starting scale of 3 gives 2.22, clamped to 1.
    return std::clamp(std::fabs(triggerScale - referScale) / offsetScale / 3.0f, 0.0f, 1.0f);
}

float SingleTouchNode::JudgeRatio(float triggerScale, float referScale) const {
    return Ratio(triggerScale, referScale, offsetScale);
}

SingleTouchNode::E_TouchGrade SingleTouchNode::GradeOf(float ratio) {
    return ratio < kPerfectRatio ? E_TouchGrade::ePerfect : E_TouchGrade::eGood;
}

void SingleTouchNode::OnTouchBegin(NGUIEventDelegate* sender) {
    Transform* halo = mHalo.Get();
    // Without a halo the tap is judged at the end scale of 0.9, a ratio of about 0.11 with the
    // default offsetScale, hence a Perfect.
    const float ratio = JudgeRatio(halo ? halo->GetLocalScale().x : kHaloEndScale, kReferScale);
    const Ref<SingleTouchNode> self(this);
    if (!onTouchNodeCallback.Empty()) onTouchNodeCallback.Invoke(mIcon.Get(), GradeOf(ratio));
    if (!self.Get()) return;
    // With its collider off, the icon takes no second tap that would be graded again.
    if (GameObject* icon = sender ? sender->GetGameObject() : mIcon.Get())
        if (auto* box = icon->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    DestroyTouchNode();
}

void SingleTouchNode::DestroyTouchNode() {
    // Killing the halo's tweens also drops the pending time-up callback, so a tapped node does not
    // report a Miss as well.
    if (Transform* halo = mHalo.Get()) engine::TweenEngine::Main().Kill(halo);
    GameObject* go = GetGameObject();
    go->SetActive(false);
    engine::Object::Destroy(go);
    onTouchNodeDestroy.Invoke(nullptr, E_TouchGrade::eDestroy);
}

}  // namespace NORVA
