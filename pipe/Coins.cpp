/*
 * Shows the manager's coin count as text, refreshed by the static coin event rather than every
 * frame.
 */
#include "pipe/Coins.h"

#include <string>

#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(Coins)

void Coins::Reflect(engine::TypeBuilder<Coins>& b) {
    b.Field("coinsText", &Coins::coinsText);
    b.Method("UpdateCoins", &Coins::UpdateCoins);
}

// The event does not reach a disabled label, so the text is brought up to date on enabling.
void Coins::OnEnable() {
    GameManagerPipe::OnCoinsChange.Add(this, &Coins::UpdateCoins);
    UpdateCoins();
}

void Coins::OnDisable() { GameManagerPipe::OnCoinsChange.Remove(this, &Coins::UpdateCoins); }

void Coins::UpdateCoins() {
    GameManagerPipe* gm = GameManagerPipe::Instance();
    engine::Text* text = coinsText.Get();
    if (gm && text) text->SetText(std::to_string(gm->coins));
}

}  // namespace PipeGame
