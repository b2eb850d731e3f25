#pragma once
// The pipe game played by a bot on the bundled data: data/scenes/PipeGame.json
// loaded headless on a seeded random source with preferences in memory. The
// bot looks ahead of the cutter: it holds for rings and "Inverse Obstacle",
// lets go before an "Obstacle" and before a block wider than the cutter's
// size, starts each game from the menu and restarts after each result. It
// tallies games won and lost, the score, the level, rings cut, blocks made and
// freed and props made. The pipe benchmark times it; a test pins its figures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "pipe/GameManagerPipe.h"
#include "pipe/Pipe.h"
#include "pipe/PipeGenerator.h"
#include "pipe/PlayerControllerPipe.h"
#include "pipe/PropPool.h"

namespace pipebench {

class PipeBot {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    // How far above the cutter's top edge the bot reacts (the cutter moves
    // 1/6 of a unit a frame, and a touch takes effect the frame after it).
    static constexpr float kLookAhead = 0.7f;
    // Seconds on the menu and on a result panel before the bot goes on.
    static constexpr float kMenuWait = 0.5f;
    static constexpr float kResultWait = 1.0f;

    struct Figures {
        int won = 0;
        int lost = 0;
        int bestScore = 0;
        int level = 1;
        int ringsCut = 0;
        int blocksMade = 0;
        int blocksFreed = 0;
        int propsMade = 0;
        long frames = 0;
    };

    // What the bot did with the touch this frame (for a script of it).
    enum class Touch { None, Down, Up, TapStart, TapRestart };

    // With `tapButtons` the bot taps the screens' buttons ("StartBtn",
    // "RestartBtn") where it would otherwise call the manager.
    explicit PipeBot(uint32_t seed, bool tapButtons = false) : mRandom(seed), mTapButtons(tapButtons) {
        engine::Player::ResetAll();
        engine::Debug::SetCapture(false);  // a long run would keep every log line
        engine::AudioMixer::SetLogging(false);  // and a log of every sound started
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::SceneManager::Initialize(GAME_DATA_DIR);
        engine::Random::SetGlobal(&mRandom);
        engine::SceneManager::LoadScene("PipeGame");
        engine::Player::Step(kDt);
    }
    ~PipeBot() {
        engine::Random::SetGlobal(nullptr);
        engine::Player::ResetAll();
        engine::PlayerPrefs::Close();
        engine::Debug::SetCapture(true);  // the engine's default
        engine::Debug::ClearCapture();
    }
    PipeBot(const PipeBot&) = delete;
    PipeBot& operator=(const PipeBot&) = delete;

    bool IsReady() const { return PipeGame::GameManagerPipe::Instance() != nullptr; }

    // Decides, feeds the touch and runs one frame.
    Touch Step() {
        const Touch touch = Decide();
        engine::Player::Step(kDt);
        Tally();
        ++mFigures.frames;
        return touch;
    }
    // Decides and feeds the touch without running the frame (the caller does).
    Touch Decide() {
        using State = PipeGame::GameManagerPipe::GameState;
        PipeGame::GameManagerPipe* gm = PipeGame::GameManagerPipe::Instance();
        if (!gm) return Touch::None;
        mWaited += kDt;
        if (gm->gameState == State::Menu) {
            if (mWaited < kMenuWait) return Touch::None;
            mWaited = 0.0f;
            if (!mTapButtons) {
                gm->StartGame();
                return Touch::None;
            }
            Tap("StartBtn");
            return Touch::TapStart;
        }
        if (gm->gameState == State::GameOver) {
            if (mHolding) return SetHolding(false);
            if (mWaited < kResultWait) return Touch::None;
            mWaited = 0.0f;
            Leave(*gm);
            return mTapButtons ? Touch::TapRestart : Touch::None;
        }
        mWaited = 0.0f;
        return SetHolding(WantsToCut(*gm));
    }

    Figures Result() const {
        Figures out = mFigures;
        if (PipeGame::GameManagerPipe* gm = PipeGame::GameManagerPipe::Instance()) {
            out.level = gm->level;
            out.bestScore = std::max(out.bestScore, gm->score);
        }
        AddScene(out);
        return out;
    }

private:
    // The tag and bottom edge of each collider ahead, and whether it asks
    // for a cut: a "Pipe" entry asks to let go when its block is wider than
    // the cutter's size.
    bool WantsToCut(PipeGame::GameManagerPipe& gm) {
        PipeGame::PlayerControllerPipe* cutter = gm.player.Get();
        PipeGame::PipeGenerator* gen = PipeGame::PipeGenerator::Instance();
        if (!cutter || !gen) return false;
        const float top = cutter->GetTransform()->GetPosition().y + 0.5f;
        bool cut = true;
        float nearest = kLookAhead;
        for (const auto& ref : gen->listOfGeneratedPipes) {
            engine::GameObject* block = ref.Get();
            if (!block) continue;
            mColliders.clear();
            block->GetTransform()->VisitSubtree([this](engine::Transform* t) {
                for (engine::Component* c : t->GetGameObject()->GetAllComponents())
                    if (auto* col = dynamic_cast<engine::BoxCollider*>(c); col && col->IsActiveAndEnabled())
                        mColliders.push_back(col);
                return true;
            });
            for (engine::BoxCollider* col : mColliders) {
                const float bottom = col->GetBounds().Min().y;
                const float ahead = bottom - top;
                if (ahead < -0.05f || ahead > nearest) continue;
                engine::GameObject* go = col->GetGameObject();
                bool wants = true;
                if (go->CompareTag("Obstacle")) wants = false;
                else if (go->CompareTag("Pipe"))
                    if (auto* pipe = go->GetComponent<PipeGame::Pipe>())
                        wants = static_cast<int>(pipe->Type()) + 1 <= std::max(cutter->mySize, 1);
                nearest = ahead;
                cut = wants;
            }
        }
        return cut;
    }

    Touch SetHolding(bool hold) {
        if (hold == mHolding) return Touch::None;
        mHolding = hold;
        if (hold) {
            engine::Input::TouchDown(0, engine::Vector2(667.0f, 200.0f));
            return Touch::Down;
        }
        engine::Input::TouchUp(0, engine::Vector2(667.0f, 200.0f));
        return Touch::Up;
    }

    void Leave(PipeGame::GameManagerPipe& gm) {
        AddScene(mFigures);
        mFigures.level = gm.level;
        mSceneBlocks = 0;
        if (mTapButtons) Tap("RestartBtn");
        else gm.Restart();
    }

    static void Tap(const char* button) {
        if (engine::GameObject* go = engine::GameObject::Find(button)) {
            const engine::Vector2 p = engine::InputScript::ScreenPositionOf(go);
            engine::Input::TouchDown(0, p);
            engine::Input::TouchUp(0, p);
        }
    }

    // Blocks and props of the scene that is about to go.
    void AddScene(Figures& out) const {
        PipeGame::PipeGenerator* gen = PipeGame::PipeGenerator::Instance();
        int live = 0;
        if (gen)
            for (const auto& r : gen->listOfGeneratedPipes) live += r.Get() ? 1 : 0;
        out.blocksMade += mSceneBlocks;
        out.blocksFreed += mSceneBlocks - live;
        if (PipeGame::PropPool* pool = PipeGame::PropPool::Instance()) out.propsMade += pool->propAmount;
    }

    void Tally() {
        using State = PipeGame::GameManagerPipe::GameState;
        PipeGame::GameManagerPipe* gm = PipeGame::GameManagerPipe::Instance();
        if (!gm) return;
        if (gm->score > mLastScore && gm->gameState == State::Game) ++mFigures.ringsCut;
        mLastScore = gm->score;
        mFigures.bestScore = std::max(mFigures.bestScore, gm->score);
        if (gm->gameState == State::GameOver && mLastState == State::Game)
            ++(gm->playerWon ? mFigures.won : mFigures.lost);
        mLastState = gm->gameState;
        // The generator lays each block one length above the last, from 0.
        if (PipeGame::PipeGenerator* gen = PipeGame::PipeGenerator::Instance(); gen && gen->pipeLength > 0)
            mSceneBlocks = static_cast<int>(std::lround(gen->lastSpawnPoint.y / static_cast<float>(gen->pipeLength)));
    }

    engine::Random mRandom;
    bool mTapButtons;
    Figures mFigures;
    bool mHolding = false;
    float mWaited = 0.0f;
    int mLastScore = 0;
    PipeGame::GameManagerPipe::GameState mLastState = PipeGame::GameManagerPipe::GameState::Menu;
    int mSceneBlocks = 0;
    std::vector<engine::BoxCollider*> mColliders;
};

}  // namespace pipebench
