/*
 * Gives click feedback for the button on the same object: Start subscribes OnButtonEffect by the
 * name Reflect registers, and a click then plays the animation and the sound, each under its own
 * flag.
 */
#include "shell/widgets/ButtonEffect.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ButtonEffect)

void ButtonEffect::Reflect(engine::TypeBuilder<ButtonEffect>& b) {
    b.Field("NeedAnimation", &ButtonEffect::NeedAnimation);
    b.Field("NeedSoundEffect", &ButtonEffect::NeedSoundEffect);
    b.Method("OnButtonEffect", &ButtonEffect::OnButtonEffect);
}

void ButtonEffect::Start() {
    if (engine::UIButton* button = GetComponent<engine::UIButton>())
        engine::EventDelegate::Add(button->onClick, this, "OnButtonEffect");
}

void ButtonEffect::OnButtonEffect() {
    if (NeedAnimation) {
        engine::Animation* anim = GetComponent<engine::Animation>();
        if (!anim) {
            // Only an object without an Animation gets the component and its own clip copy, on the
            // first animated click. If the clip fails to load, the component stays, so later
            // clicks do not load again.
            anim = GetGameObject()->AddComponent<engine::Animation>();
            if (auto clip = engine::AnimationClip::Load(kClipPath)) {
                engine::AnimationClipPtr copy = engine::AnimationClip::Instantiate(*clip);
                anim->SetClip(copy);
                anim->AddClip(copy, kClipName);
            }
        }
        anim->Play();
    }
    if (NeedSoundEffect) Common::PlaySoundEffect("Common:button");
}

}  // namespace NORVA
