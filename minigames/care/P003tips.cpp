/*
 * Steps the turn and the fade of the hint's sprites once per Update, using the sprite list and
 * alpha step that OnEnable prepares whenever the object is shown.
 */
#include "minigames/care/P003tips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P003tips)

void P003tips::Reflect(engine::TypeBuilder<P003tips>& b) {
    b.Field("mTipsEnable", &P003tips::mTipsEnable);
    b.Field("speed", &P003tips::speed);
    b.Method("SetTipsEnable", &P003tips::SetTipsEnable);
    b.Copy(&P003tips::IsBack);
    b.Copy(&P003tips::spriteAlpha);
}

void P003tips::SetTipsEnable(bool enable) {
    mTipsEnable = enable;
    GetGameObject()->SetActive(enable);
}

void P003tips::OnEnable() {
    // Only alpha is non-zero, so adding or subtracting col leaves the sprites' red, green and blue
    // alone. A later change of speed reaches col at the next OnEnable.
    col = engine::Color(0.0f, 0.0f, 0.0f, speed);
    renders.clear();
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>()) renders.emplace_back(r);
}

void P003tips::Update() {
    if (!mTipsEnable) return;
    GetTransform()->Rotate({0.0f, 1.0f, 0.0f}, true);
    // One step a frame, not a second: the pulse follows the frame rate.
    spriteAlpha += IsBack ? -speed : speed;
    for (const engine::Ref<engine::SpriteRenderer>& ref : renders)
        if (engine::SpriteRenderer* r = ref.Get()) r->SetColor(IsBack ? r->GetColor() - col : r->GetColor() + col);
    // spriteAlpha only decides when to reverse; the sprites' own alphas are stepped separately.
    if (IsBack && spriteAlpha <= 0.0f) IsBack = false;
    else if (!IsBack && spriteAlpha >= 1.0f) IsBack = true;
}

}  // namespace NORVA
