#pragma once
// The horse dress-up scene as the game ships it (data/scenes/P002.json on the
// game's data folder), driven headless: preferences in a temporary folder, a
// seeded random source, the advertising stand-ins, and a recorder of
// scene-change requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "minigames/care/P002Horse.h"
#include "minigames/care/P002Scene.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"

namespace p002test {

constexpr float kFrame = 1.0f / 60.0f;

class P002Test : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene from its data; the page wakes with it. Null on failure.
    NORVA::P002Scene* LoadScene();
    // Loads the scene and steps until the list has slid in and opened a tab.
    NORVA::P002Scene* LoadAndArrive();
    // A fresh engine on the same preference folder (the store is closed and reopened).
    void RestartEngine(bool reopenPrefs);

    static void Steps(int frames);
    static void StepSeconds(float seconds);

    // The cell of an item key in the page's list; null when there is none.
    NORVA::ScrollItem* Cell(const std::string& key) const;
    // Screen pixel of a world point through the scene's UI camera / main camera.
    engine::Vector2 UIScreenOf(const engine::Vector3& world) const;
    static engine::Vector2 MainScreenOf(const engine::Vector3& world);
    // A tap (down, one frame, up) on the cell's icon through the UI camera.
    void TapCell(const std::string& key);

    // The requests made through the page base, as "name via loading".
    std::vector<std::string> mRequests;
    // Interstitial shows counted when each request was made.
    std::vector<int> mInterstitialsAtRequest;
    NORVA::P002Scene* mPage = nullptr;
    TempFolder mPrefs{"p002_prefs"};  // removed with the fixture
    const std::filesystem::path& mPrefsFolder = mPrefs.Path();
    std::filesystem::path mPreviousData;
    engine::Random mRandom{12345u};

private:
    void StartEngine();
};

}  // namespace p002test
