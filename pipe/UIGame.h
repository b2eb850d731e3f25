/*
 * Holds references to the display's parts, bound by field name in Reflect, and setters through
 * which the game pushes its values in.
 */
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"

namespace PipeGame {

// The in-game display: level, score, progress fill and bonus.
class UIGame : public engine::Script {
    ENGINE_TYPE(UIGame, engine::Script)
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    // Disabled while the bonus is 1 or less.
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Animator> bonusAnim;
    // Gets its trigger only while active and enabled.
    engine::Ref<engine::Animator> finishArrowAnim;

    void SetScore(int value);
    void SetLevel(int value);
    void SetFill(float amount);
    void SetBonus(int bonus);
    void ShowFinishArrow();
};

}  // namespace PipeGame
