/*
 * Carries a heart to the gauge as a chain in which the end of each tween starts the next step:
 * fade in, flight, arrival sound, fade out, then destruction and the gain. The gauge is therefore
 * raised about 1.4 s after the start (0.3 + 0.8 + 0.3). Show and Hide share FadeHeart, and their
 * continuations hold the heart by handle and stop when it is gone. SetUp must have run before the
 * flight, since it supplies the destination.
 */
#include "shell/coins/FlyHeart.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "shell/coins/HeartProgressBar.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(FlyHeart)

void FlyHeart::Reflect(engine::TypeBuilder<FlyHeart>& b) {
    b.Method("Show", &FlyHeart::Show);
    b.Method("Hide", &FlyHeart::Hide);
    b.Copy(&FlyHeart::mValue);
}

// The list exists before SetUp captures it and must stay the same object: the gauge's listener
// keeps a pointer to this list, so a replaced mOnHide would no longer be called.
FlyHeart::FlyHeart() : mOnHide(std::make_shared<ED_Void_F>()) {}

FlyHeart::~FlyHeart() = default;

FlyHeart* FlyHeart::CreateHeart(const engine::Vector3& origin, float value, std::function<void(float)> callback) {
    GameObject* go = QDUtils::InstantiatePrefab(kTemplatePath, GameObject::Find("UI Root"), true);
    if (!go) return nullptr;
    FlyHeart* heart = go->AddComponent<FlyHeart>();
    // Adding after SetUp has subscribed still works, because the gauge's listener shares this list
    // and does not copy its entries.
    if (callback) heart->mOnHide->Add(std::move(callback));
    heart->mValue = value;
    go->GetTransform()->SetPosition(origin);
    heart->Show();
    return heart;
}

void FlyHeart::Awake() { SetUp(); }

void FlyHeart::SetUp() {
    // A second pass would subscribe again, and the callback would then run twice per change.
    if (mSetUp) return;
    mSetUp = true;
    if (GameObject* gaugeObject = GameObject::Find(HeartProgressBar::kObjectName)) {
        if (HeartProgressBar* gauge = gaugeObject->GetComponent<HeartProgressBar>()) {
            mHeartProgressBar = gauge;
            // Never removed: this heart's callback hears every later change of
            // the gauge. The listener holds the callback list and the gauge by
            // handle, so it is safe after the heart is destroyed.
            gauge->changeFinish.Add([onHide = mOnHide, gaugeRef = engine::Ref<HeartProgressBar>(gauge)] {
                HeartProgressBar* g = gaugeRef.Get();
                if (!g || onHide->Empty()) return;
                onHide->Invoke(g->GetCurProgressBarValue());
            });
        }
        // Read once, so the flight does not follow a gauge that moves later. An object without the
        // component still gives a destination.
        mDestPos = gaugeObject->GetTransform()->GetPosition();
    }
    if (engine::Transform* heart = GetTransform()->Find("Heart")) {
        mHeart = heart->GetGameObject();
        if (auto* sprite = heart->GetGameObject()->GetComponent<engine::UISprite>())
            sprite->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        if (engine::Transform* trail = heart->Find("Trail")) {
            mTrail = trail->GetGameObject();
            mTrail->SetActive(false);
        }
    }
}

void FlyHeart::FadeHeart(float alpha, engine::Ease ease, engine::TweenCallback done) {
    GameObject* heart = mHeart.Get();
    engine::UISprite* sprite = heart ? heart->GetComponent<engine::UISprite>() : nullptr;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    if (sprite) {
        tweens
            .To(sprite, &engine::UIWidget::GetColor, &engine::UIWidget::SetColor,
                engine::Color(1.0f, 1.0f, 1.0f, alpha), kFadeTime)
            .SetEase(ease)
            .OnComplete(std::move(done));
    } else {
        // The wait lasts as long as the fade, so the chain goes on at the same pace without a
        // sprite.
        tweens.Timer(kFadeTime).SetTarget(this).OnComplete(std::move(done));
    }
}

void FlyHeart::Show() {
    SetUp();  // Show may come first while a hierarchy is still being built
    const engine::Ref<FlyHeart> self(this);
    FadeHeart(1.0f, engine::Ease::InOutSine, [self] {
        FlyHeart* h = self.Get();
        if (!h) return;
        if (GameObject* trail = h->mTrail.Get()) trail->SetActive(true);
        GameObject* heart = h->mHeart.Get();
        // Without a "Heart" child the whole object flies.
        engine::Transform* flying = heart ? heart->GetTransform() : h->GetTransform();
        engine::TweenEngine::Main()
            .Move(flying, h->mDestPos, kFlightTime)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([self] {
                if (FlyHeart* arrived = self.Get()) arrived->OnArrived();
            });
    });
}

void FlyHeart::OnArrived() {
    Common::PlaySoundEffect(kArriveSound);
    if (GameObject* trail = mTrail.Get()) trail->SetActive(false);
    Hide();
}

void FlyHeart::Hide() {
    const engine::Ref<FlyHeart> self(this);
    FadeHeart(0.0f, engine::Ease::OutSine, [self] {
        FlyHeart* h = self.Get();
        if (!h) return;
        // Value and gauge are copied out before Destroy, so nothing is read from the heart after
        // it.
        const float value = h->mValue;
        const engine::Ref<HeartProgressBar> gauge = h->mHeartProgressBar;
        engine::Object::Destroy(h->GetGameObject());
        if (HeartProgressBar* g = gauge.Get()) g->IncreaseValue(value);
    });
}

}  // namespace NORVA
