/*
 * Writes values into the in-game texts, fill image and animators when told to. It keeps no copy of
 * them and does not poll the game, so the display is as fresh as the last call. Unset targets are
 * skipped.
 */
#include "pipe/UIGame.h"

#include <string>

#include <fmt/format.h>

#include "engine/scene/JsonRef.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(UIGame)

void UIGame::Reflect(engine::TypeBuilder<UIGame>& b) {
    b.Field("levelText", &UIGame::levelText);
    b.Field("scoreText", &UIGame::scoreText);
    b.Field("bonusText", &UIGame::bonusText);
    b.Field("fillImage", &UIGame::fillImage);
    b.Field("bonusAnim", &UIGame::bonusAnim);
    b.Field("finishArrowAnim", &UIGame::finishArrowAnim);
}

void UIGame::SetScore(int value) {
    if (engine::Text* t = scoreText.Get()) t->SetText(std::to_string(value));
}

void UIGame::SetLevel(int value) {
    if (engine::Text* t = levelText.Get()) t->SetText(fmt::format("LEVEL {}", value));
}

void UIGame::SetFill(float amount) {
    if (engine::Image* image = fillImage.Get()) image->SetFillAmount(amount);
}

void UIGame::SetBonus(int bonus) {
    if (engine::Text* t = bonusText.Get()) {
        // Shown from x2 upwards, since the player controller pays one point per prop for a bonus
        // of 0 and of 1 alike.
        t->SetEnabled(bonus > 1);
        t->SetText(fmt::format("x{}", bonus));
    }
    // Triggered at each call, even when the bonus falls to 0.
    if (engine::Animator* a = bonusAnim.Get(); a && a->IsActiveAndEnabled()) a->SetTrigger("Up");
}

void UIGame::ShowFinishArrow() {
    if (engine::Animator* a = finishArrowAnim.Get(); a && a->IsActiveAndEnabled()) a->SetTrigger("Show");
}

}  // namespace PipeGame
