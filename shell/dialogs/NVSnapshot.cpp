/*
 * Shows a photo in a framed popup after a flash: ShowSnapshot fits photo, frame and buttons and
 * starts the flash, its end calls OnCameraEffectComplete, and after a short delay
 * SetSnapshotVisible opens the frame. The pending step is either the flash in mFlash or the
 * delayed call, so StopFlash drops both before a new photo, a close or the destruction. Awake must
 * run first, since it finds the parts and measures the photo area.
 */
#include "shell/dialogs/NVSnapshot.h"

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UITexture.h"
#include "framework/QDScreenFade.h"
#include "framework/sound/QDSound2D.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;

ENGINE_IMPLEMENT_TYPE(NVSnapshot)

void NVSnapshot::Reflect(engine::TypeBuilder<NVSnapshot>& b) {
    b.Method("OnButtonClick", &NVSnapshot::OnButtonClick);
    // Invoke and CancelInvoke use this name as a string, so it must change in all of them
    // together.
    b.Method("SetSnapshotVisible", &NVSnapshot::SetSnapshotVisible);
    b.Method("CloseSnapshot", &NVSnapshot::CloseSnapshot);
    b.Field("ButtonClickTarget", &NVSnapshot::ButtonClickTarget);
    b.Field("ButtonClickTargetMethod", &NVSnapshot::ButtonClickTargetMethod);
    b.Field("ButtonClickAudioClip", &NVSnapshot::ButtonClickAudioClip);
}

NVSnapshot::~NVSnapshot() = default;

NVSnapshot* NVSnapshot::Current() { return s_current.Get(); }

// Visits the direct children of the frame whose names start with kButtonPrefix; without a frame it
// does nothing.
template <typename Fn>
void NVSnapshot::ForEachFrameButton(Fn fn) {
    Transform* frame = m_snapshotBgTransform.Get();
    if (!frame) return;
    // A copy: a handler may reparent or destroy children.
    const std::vector<Transform*> children = frame->Children();
    for (Transform* child : children) {
        GameObject* go = child ? child->GetGameObject() : nullptr;
        if (go && go->GetName().starts_with(kButtonPrefix)) fn(*go);
    }
}

void NVSnapshot::Awake() {
    Transform* self = GetTransform();
    if (Transform* mask = self->Find(kBackdropName)) {
        m_maskSprite = mask->GetGameObject()->GetComponent<engine::UITexture>();
        mask->GetGameObject()->SetActive(false);
        // Kept at the hidden alpha so that ShowSnapshot can switch the backdrop on before the
        // reveal brings it to full alpha.
        if (engine::UITexture* backdrop = m_maskSprite.Get()) backdrop->SetAlpha(kHiddenBackdropAlpha);
    }
    if (Transform* frame = self->Find(kFrameName)) {
        m_snapshotBgTransform = frame;
        frame->GetGameObject()->SetActive(false);
        m_snapshotBgDefaultScale = frame->GetLocalScale();
    }
    if (Transform* photo = self->Find(kPhotoPath)) {
        m_snapshotTransform = photo;
        m_snapshotUITexture = photo->GetGameObject()->GetComponent<engine::UITexture>();
        if (engine::UITexture* widget = m_snapshotUITexture.Get()) {
            // The size is stored with the scale worked in, because ShowSnapshot sets the scale to
            // 1: 800 x 600 at scale 0.5 becomes a 400 x 300 area, the same size on screen.
            const engine::Vector3 scale = photo->GetLocalScale();
            m_textureMaxWidth = static_cast<int>(static_cast<float>(widget->GetWidth()) * scale.x);
            m_textureMaxHeight = static_cast<int>(static_cast<float>(widget->GetHeight()) * scale.y);
        }
    }
    // Must follow the search for the frame, whose children it walks.
    ForEachFrameButton([this](GameObject& button) {
        if (auto* ui = button.GetComponent<engine::UIButton>())
            engine::EventDelegate::Add(ui->onClick, this, "OnButtonClick");
    });
    s_current = this;
}

void NVSnapshot::OnDestroy() {
    StopFlash();
    // A newer popup may have taken s_current over in its own Awake, and an older one going must
    // not clear it.
    if (s_current.Get() == this) s_current = engine::Ref<NVSnapshot>();
}

bool NVSnapshot::IsFrameVisible() const {
    Transform* frame = m_snapshotBgTransform.Get();
    return frame && frame->GetGameObject()->ActiveSelf();
}

bool NVSnapshot::ShowSnapshot(engine::Texture2D* texture) {
    if (!texture) return false;
    if (engine::UITexture* photo = m_snapshotUITexture.Get()) {
        photo->SetMainTexture(texture, texture->GetWidth(), texture->GetHeight());
        photo->SetDimensions(m_textureMaxWidth, m_textureMaxHeight);
    }
    if (Transform* photo = m_snapshotTransform.Get()) photo->SetLocalScale({1.0f, 1.0f, 1.0f});

    // The frame keeps its height and takes the width the photo's aspect needs.
    // A photo area without size (a broken template) keeps the frame's shape.
    float ratio = 1.0f;
    if (m_textureMaxWidth > 0 && m_textureMaxHeight > 0 && texture->GetHeight() > 0) {
        const float photoAspect = static_cast<float>(texture->GetWidth()) / static_cast<float>(texture->GetHeight());
        const float areaAspect = static_cast<float>(m_textureMaxWidth) / static_cast<float>(m_textureMaxHeight);
        // A 1600 x 900 photo in a 400 x 300 area gives 1.778 / 1.333 = 1.333, so the frame becomes
        // a third wider.
        ratio = photoAspect / areaAspect;
        // A photo of width 0 would give a ratio of 0, and the button scale below divides by it.
        if (!std::isfinite(ratio) || ratio <= 0.0f) ratio = 1.0f;
    }
    if (Transform* frame = m_snapshotBgTransform.Get()) frame->SetLocalScale({ratio, 1.0f, 0.0f});
    ForEachFrameButton([ratio](GameObject& button) {
        // Buttons inherit the frame's stretch and the inverse undoes it: for a ratio of 1.333,
        // 1.333 x 0.75 = 1.
        button.GetTransform()->SetLocalScale({1.0f / ratio, 1.0f, 1.0f});
    });

    // A flash or reveal of an earlier photo would open the frame before this
    // flash ends: drop both and start again.
    StopFlash();
    // The flash may end after the popup is gone, so its callback holds only a handle.
    const engine::Ref<NVSnapshot> self(this);
    mFlash = QDScreenFade::ShowScreenFade(
        QDScreenFade::FadeMode::FadeOut, engine::Color::Black(), kFlashTime,
        [self](QDScreenFade* fade) {
            if (NVSnapshot* popup = self.Get()) popup->OnCameraEffectComplete(fade);
        },
        kFlashCameraDepth);
    if (!mFlash.Get()) Invoke("SetSnapshotVisible", kVisibleDelay);  // no flash template: reveal as if it had ended

    if (engine::UITexture* backdrop = m_maskSprite.Get()) backdrop->GetGameObject()->SetActive(true);
    return true;
}

void NVSnapshot::StopFlash() {
    CancelInvoke("SetSnapshotVisible");
    if (QDScreenFade* fade = mFlash.Get()) fade->Release();
    mFlash = engine::Ref<QDScreenFade>();
}

void NVSnapshot::OnCameraEffectComplete(QDScreenFade* fade) {
    if (fade) fade->Release();
    // A late call from an earlier flash leaves the handle of a newer one alone.
    if (fade == mFlash.Get()) mFlash = engine::Ref<QDScreenFade>();
    Invoke("SetSnapshotVisible", kVisibleDelay);
}

void NVSnapshot::SetSnapshotVisible() {
    if (engine::UITexture* backdrop = m_maskSprite.Get()) {
        backdrop->GetGameObject()->SetActive(true);
        backdrop->SetAlpha(1.0f);
    }
    if (Transform* frame = m_snapshotBgTransform.Get()) frame->GetGameObject()->SetActive(true);
}

void NVSnapshot::CloseSnapshot() {
    // A pending reveal would reopen the popup just closed.
    StopFlash();
    if (engine::UITexture* backdrop = m_maskSprite.Get()) {
        backdrop->GetGameObject()->SetActive(false);
        // Back to the alpha Awake set, which the next ShowSnapshot starts from.
        backdrop->SetAlpha(kHiddenBackdropAlpha);
    }
    if (Transform* frame = m_snapshotBgTransform.Get()) frame->GetGameObject()->SetActive(false);
}

void NVSnapshot::OnButtonClick() {
    engine::UIButton* button = engine::UIButton::current.Get();
    // Without a current button nothing happens.
    if (GameObject* go = button ? button->GetGameObject() : nullptr) HandleButton(go->GetName());
}

// The popup closes first, then the sound plays and the name is passed on; the close button is
// reported to the target like the others.
void NVSnapshot::HandleButton(const std::string& buttonName) {
    const engine::Ref<NVSnapshot> self(this);
    if (buttonName == kCloseButtonName) CloseSnapshot();
    if (!ButtonClickAudioClip.empty()) QDSound2D::PlayEffect(ButtonClickAudioClip, false, kClickVolume, 0.0f);
    // The steps above may have led to the popup's destruction, and ButtonClickTarget must not be
    // read then.
    if (!self.Get()) return;
    if (GameObject* target = ButtonClickTarget.Get(); target && !ButtonClickTargetMethod.empty())
        target->SendMessage(ButtonClickTargetMethod, buttonName, engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace NORVA
