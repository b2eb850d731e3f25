/*
 * Fills the result panel from the game manager's current values and the stored best score, then
 * shows its won or lost part. It works out no results itself, so the score, reward, progress and
 * best score must be up to date before GameOver is called.
 */
#include "pipe/UIGameOver.h"

#include <string>

#include <fmt/format.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(UIGameOver)

void UIGameOver::Reflect(engine::TypeBuilder<UIGameOver>& b) {
    b.Field("levelText", &UIGameOver::levelText);
    b.Field("scoreText", &UIGameOver::scoreText);
    b.Field("bestScoreText", &UIGameOver::bestScoreText);
    b.Field("rewardText", &UIGameOver::rewardText);
    b.Field("percentsCompleteText", &UIGameOver::percentsCompleteText);
    b.Field("won", &UIGameOver::won);
    b.Field("lost", &UIGameOver::lost);
}

namespace {
// Accepts null, so a panel may leave some texts out.
void Show(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UIGameOver::GameOver(bool playerWon) {
    GameManagerPipe* gm = GameManagerPipe::Instance();
    if (!gm) return;
    Show(levelText.Get(), fmt::format("LEVEL {}", gm->level));
    Show(scoreText.Get(), std::to_string(gm->score));
    Show(bestScoreText.Get(), fmt::format("BEST {}", engine::PlayerPrefs::GetInt("bestScore", 0)));
    // Both parts are set each time, so the one from an earlier result is hidden again.
    SetActive(won.Get(), playerWon);
    SetActive(lost.Get(), !playerWon);
    if (playerWon) {
        Show(rewardText.Get(), std::to_string(gm->reward));
    } else {
        // A progressFill of 0.5 reads "50% CLEARED". The reward text is left as it was on a loss.
        const int percent = engine::detail::FloatToInt(gm->progressFill * 100.0f);
        Show(percentsCompleteText.Get(), fmt::format("{}% CLEARED", percent));
    }
}

}  // namespace PipeGame
