/*
 * Runs a pair of tap targets from display to removal, reporting grades through onTouchNodeCallback
 * and the end through onTouchNodeDestroy. Awake binds the children and hides the node; ShowNode
 * places them and starts both halo tweens, after which either a touch or a halo's end drives each
 * half. mTouchScale is the shared record: negative means untapped, otherwise it holds the halo
 * scale at the tap. Callbacks may remove the node, so code that continues after one checks a Ref
 * to itself first.
 */
#include "minigames/care/DoubleTouchNode.h"

#include <cmath>

#include "components/touch/NGUIEventDelegate.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDUtils.h"
#include "minigames/care/SingleTouchNode.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(DoubleTouchNode)

void DoubleTouchNode::Reflect(engine::TypeBuilder<DoubleTouchNode>& b) {
    b.Field("haloDuration", &DoubleTouchNode::haloDuration);
    b.Field("offsetScale", &DoubleTouchNode::offsetScale);
    b.Method("HideNode", &DoubleTouchNode::HideNode);
    b.Method("Pause", &DoubleTouchNode::Pause);
    b.Method("Resume", &DoubleTouchNode::Resume);
    b.Method("DestroyTouchNode", &DoubleTouchNode::DestroyTouchNode);
    b.Method("TouchNode0TimeUp", &DoubleTouchNode::TouchNode0TimeUp);
    b.Method("TouchNode1TimeUp", &DoubleTouchNode::TouchNode1TimeUp);
}

DoubleTouchNode::~DoubleTouchNode() = default;

void DoubleTouchNode::Awake() {
    GameObject* go = GetGameObject();
    for (size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        GameObject* halo = QDUtils::FindGameObjectByName(go, kHaloPrefix + n);
        mHalo[i] = halo ? halo->GetTransform() : nullptr;
        mIcon[i] = QDUtils::FindGameObjectByName(go, kIconPrefix + n);
        // A missing child is only logged; later code checks each reference, so the other half can
        // still work.
        if (!halo || !mIcon[i].Get())
            engine::Debug::LogError("DoubleTouchNode: \"" + go->GetName() + "\" lacks \"" + kHaloPrefix + n +
                                    "\" or \"" + kIconPrefix + n + "\"");
        if (GameObject* icon = mIcon[i].Get())
            if (auto* touch = icon->GetComponent<NGUIEventDelegate>())
                touch->OnTouchBegin.Add(this, &DoubleTouchNode::OnTouchBegin);
        mTouchScale[i] = kUntapped;
    }
    mChainLightning = QDUtils::FindGameObjectByName(go, kChainName);
    // Runs last because it collapses the halos found in the loop above.
    HideNode();
}

void DoubleTouchNode::ShowNode(const Vector3& position0, const Vector3& position1, int stage) {
    // Both icons take the stage's sprite named after icon 0's.
    if (GameObject* icon0 = mIcon[0].Get()) {
        if (auto* sprite0 = icon0->GetComponent<engine::UISprite>()) {
            // The name is worked out once, before the loop changes icon 0's sprite; deriving it
            // again inside the loop would start from an already changed name.
            const std::string name = SingleTouchNode::StageSpriteName(sprite0->GetSpriteName(), stage);
            for (auto& icon : mIcon)
                if (GameObject* go = icon.Get())
                    if (auto* sprite = go->GetComponent<engine::UISprite>()) sprite->SetSpriteName(name);
        }
    }
    GetGameObject()->SetActive(true);
    const Vector3 positions[2] = {position0, position1};
    for (size_t i = 0; i < 2; ++i) {
        if (Transform* halo = mHalo[i].Get()) halo->SetPosition(positions[i]);
        if (GameObject* icon = mIcon[i].Get()) icon->GetTransform()->SetPosition(positions[i]);
    }
    PlaceChain(position0, position1);
    // The tween callbacks hold a Ref rather than a raw pointer, so a halo that ends after the node
    // is gone does nothing.
    const Ref<DoubleTouchNode> self(this);
    SingleTouchNode::StartHalo(mHalo[0].Get(), haloDuration, [self] {
        if (DoubleTouchNode* node = self.Get()) node->TouchNode0TimeUp();
    });
    SingleTouchNode::StartHalo(mHalo[1].Get(), haloDuration, [self] {
        if (DoubleTouchNode* node = self.Get()) node->TouchNode1TimeUp();
    });
}

// The chain spans the two icons: centred between them, as wide as their
// distance, turned along the line that joins them.
void DoubleTouchNode::PlaceChain(const Vector3& position0, const Vector3& position1) {
    GameObject* chain = mChainLightning.Get();
    if (!chain) return;
    chain->SetActive(true);
    Transform* t = chain->GetTransform();
    t->SetPosition((position0 + position1) * 0.5f);
    Transform* parent = t->GetParent();
    // Width and angle are set in the chain's local space, so both ends are converted to the
    // parent's space first; world distances would be wrong under a scaled parent. For local ends
    // (0, 0) and (300, 400), the width is 500 and the angle about 53 degrees.
    const Vector3 a = parent ? parent->InverseTransformPoint(position0) : position0;
    const Vector3 b = parent ? parent->InverseTransformPoint(position1) : position1;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    t->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(dy, dx) * engine::Mathf::Rad2Deg});
    if (auto* widget = chain->GetComponent<engine::UIWidget>())
        widget->SetWidth(static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy))));
}

void DoubleTouchNode::HideNode() {
    GetGameObject()->SetActive(false);
    // Scale 0 keeps the halos invisible until ShowNode starts them again.
    for (auto& halo : mHalo)
        if (Transform* t = halo.Get()) t->SetLocalScale({0.0f, 0.0f, 0.0f});
}

// Tweens are addressed by halo transform, so only this node's two halos stop. Resume uses the same
// keys to continue them.
void DoubleTouchNode::Pause() {
    for (auto& halo : mHalo)
        if (Transform* t = halo.Get()) engine::TweenEngine::Main().Pause(t);
}

void DoubleTouchNode::Resume() {
    for (auto& halo : mHalo)
        if (Transform* t = halo.Get()) engine::TweenEngine::Main().Play(t);
}

// Uses the single node's formula with this node's own offsetScale, so the tolerance can be tuned
// separately.
float DoubleTouchNode::JudgeRatio(float triggerScale, float referScale) const {
    return SingleTouchNode::Ratio(triggerScale, referScale, offsetScale);
}

int DoubleTouchNode::HalfIndexOf(const std::string& iconName) {
    const size_t cut = iconName.find_last_of('_');
    if (cut == std::string::npos) return -1;
    const std::string number = iconName.substr(cut + 1);
    // The whole remainder must match: "TouchIcon_1" gives 1, but "TouchIcon_01" and
    // "TouchIcon_1(Clone)" give -1.
    if (number == "0") return 0;
    if (number == "1") return 1;
    return -1;
}

void DoubleTouchNode::OnTouchBegin(NGUIEventDelegate* sender) {
    GameObject* icon = sender ? sender->GetGameObject() : nullptr;
    if (!icon) return;
    const int index = HalfIndexOf(icon->GetName());
    if (index < 0) {
        // Without a half there is nothing to grade.
        engine::Debug::LogWarning("DoubleTouchNode: the icon \"" + icon->GetName() +
                                  "\" names no half 0 or 1 after \"_\"; the tap is ignored");
        return;
    }
    // Switched off before the callback runs, so this icon's collider takes no second tap.
    if (auto* box = icon->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    const size_t i = static_cast<size_t>(index);
    Transform* halo = mHalo[i].Get();
    // Storing the scale also marks the half as tapped, so its later time-up reports no Miss.
    // Without a halo the end scale is used, as if the tap came at the last moment.
    mTouchScale[i] = halo ? halo->GetLocalScale().x : SingleTouchNode::kHaloEndScale;
    const float ratio = JudgeRatio(mTouchScale[i], SingleTouchNode::kReferScale);
    const Ref<DoubleTouchNode> self(this);
    if (!onTouchNodeCallback.Empty()) onTouchNodeCallback.Invoke(mIcon[i].Get(), SingleTouchNode::GradeOf(ratio));
    // The grade callback may have destroyed the node; touching members after that would be
    // invalid.
    if (!self.Get()) return;
    // A positive scale on the other half means it was tapped earlier, so this tap completes the
    // pair. If the other half is still at -1, the node stays, even when that half has already
    // timed out; half 1's time-up then removes it.
    if (mTouchScale[1 - i] > 0.0f) DestroyTouchNode();
    if (GameObject* chain = mChainLightning.Get()) chain->SetActive(false);
    if (Transform* t = mHalo[i].Get()) t->GetGameObject()->SetActive(false);
    if (GameObject* tapped = mIcon[i].Get()) tapped->SetActive(false);
}

void DoubleTouchNode::ReportTimeUp(int half) {
    const size_t i = static_cast<size_t>(half);
    // kUntapped is -1, so the sign test separates an untapped half from one whose halo scale was
    // recorded.
    if (mTouchScale[i] < 0.0f && !onTouchNodeCallback.Empty())
        onTouchNodeCallback.Invoke(mIcon[i].Get(), E_TouchGrade::eMiss);
}

void DoubleTouchNode::TouchNode0TimeUp() { ReportTimeUp(0); }

void DoubleTouchNode::TouchNode1TimeUp() {
    // The Miss callback may remove the node itself; the check avoids destroying it a second time.
    const Ref<DoubleTouchNode> self(this);
    ReportTimeUp(1);
    if (self.Get()) DestroyTouchNode();
}

void DoubleTouchNode::DestroyTouchNode() {
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // The halo tweens are killed first so their completions cannot report a time-up for a node
    // that is going away.
    for (auto& halo : mHalo)
        if (Transform* t = halo.Get()) tweens.Kill(t);
    GameObject* go = GetGameObject();
    go->SetActive(false);
    engine::Object::Destroy(go);
    // Listeners get no icon with eDestroy, so they must not read the first argument here.
    onTouchNodeDestroy.Invoke(nullptr, E_TouchGrade::eDestroy);
}

}  // namespace NORVA
