#pragma once
// The training's tests: the tap nodes on a code-built UI root with the node
// templates of the game's data, and the training scene as the game ships it
// (data/scenes/P006.json), driven headless with a scripted random source,
// preferences in a temporary folder and a recorder of scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"
#include "fixtures/ui_fixture.h"
#include "minigames/care/DoubleTouchNode.h"
#include "minigames/care/P006Scene.h"
#include "minigames/care/SingleTouchNode.h"
#include "minigames/care/TouchNodeManager.h"

namespace p006test {

constexpr float kFrame = 1.0f / 60.0f;
using Grade = NORVA::TouchNodeManager::E_TouchGrade;

void Steps(int frames);
void StepSeconds(float seconds);

// A tap (down, one frame, up, one frame) at an object's screen point
// through the camera that draws its layer.
void TapObject(const engine::GameObject* go, int finger = 0);

// The tap nodes on a UI root of their own: a manager 1000 x 400 units wide
// at the root's centre, its reports recorded.
class TouchNodeTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches the manager on with every draw scripted: the wait's unit value,
    // then r, then the node's place (unit values of x and y, per icon).
    void ScriptSpawn(float waitUnit, int r, std::vector<float> placeUnits = {});
    // The live nodes under the manager.
    std::vector<NORVA::SingleTouchNode*> Singles() const;
    std::vector<NORVA::DoubleTouchNode*> Doubles() const;
    // An icon's x in the manager's local space.
    float LocalX(const engine::GameObject* icon) const;

    uitest::UIScene mUI;
    NORVA::TouchNodeManager* mManager = nullptr;
    engine::ScriptedRandom mRandom{777u};
    std::vector<std::pair<std::string, Grade>> mReports;  // (icon name, grade)
    std::filesystem::path mPreviousData;
};

// The training scene from its data.
class TrainingSceneTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene and steps past the loaded check; the level popup is up.
    NORVA::P006Scene* LoadScene();
    // Loads, taps `levelButton` and the help popup's `helpButton`, and steps
    // until the horse waits for taps in phase 1.
    NORVA::P006Scene* StartTraining(const std::string& levelButton, const std::string& helpButton = "YesBtn");
    // Every node a single one from now on.
    void OnlySingles(int draws = 400);
    // Waits up to `seconds` for an active node icon and taps it; false when none came.
    bool TapNextIcon(float seconds = 3.0f);
    engine::GameObject* NextButton() const;
    int Param(const std::string& name) const;
    bool HorseIn(const std::string& state) const;

    NORVA::P006Scene* mPage = nullptr;
    engine::ScriptedRandom mRandom{4242u};
    std::vector<std::string> mRequests;
    std::vector<std::pair<std::string, Grade>> mReports;
    TempFolder mPrefs{"p006_prefs"};  // removed with the fixture
    const std::filesystem::path& mPrefsFolder = mPrefs.Path();
    std::filesystem::path mPreviousData;
};

}  // namespace p006test
