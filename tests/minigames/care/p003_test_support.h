#pragma once
// The bath scene as the game ships it (data/scenes/P003.json), driven
// headless: preferences in a temporary folder, a seeded random source, the
// advertising stand-ins and a recorder of scene-change requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "minigames/care/P003Scene.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"

namespace NORVA {
class DragObject;
class TrayContainer;
}  // namespace NORVA

namespace p003test {

constexpr float kFrame = 1.0f / 60.0f;
using State = NORVA::P003Scene::E_P003State;

class P003Test : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene from the data folder in use; the page wakes with it.
    NORVA::P003Scene* LoadScene();
    // Loads the scene and steps until the first tray has arrived (2.5 s).
    NORVA::P003Scene* LoadAndArrive();
    // Reads the game's data through a copy of its folder in which `missing`
    // (a path below data/) is left out; the copy links everything else.
    void UseDataWithout(const std::string& missing);

    static void Steps(int frames);
    static void StepSeconds(float seconds);

    NORVA::TrayContainer* Tray(State s) const { return mPage ? mPage->GetTray(s) : nullptr; }
    // The tray's tool.
    NORVA::DragObject* Tool(State s) const;
    // Whether the tray's tool takes touches (its collider is on).
    bool ToolTouchable(State s) const;
    // Marks the current step done and runs the step machine's change.
    void FinishCurrentAndAdvance();
    // A hit record on `collider` at `point` (with texture coordinates).
    static engine::RaycastHit Hit(engine::Collider* collider, const engine::Vector3& point,
                                  const engine::Vector2& uv = {});
    // Plays of a sound key's clip so far.
    static int Plays(const std::string& clip);
    static bool Logged(const std::string& part);

    std::vector<std::string> mRequests;
    NORVA::P003Scene* mPage = nullptr;
    TempFolder mPrefs{"p003_prefs"};  // removed with the fixture
    const std::filesystem::path& mPrefsFolder = mPrefs.Path();
    std::filesystem::path mPreviousData;
    std::filesystem::path mDataCopy;
    std::filesystem::path mDataFolder;
    engine::Random mRandom{2024u};
};

}  // namespace p003test
