/*
 * Checks what the loaded hub shows and holds: building labels that match the configured language,
 * and a scene file whose references all resolve. The first test reloads the hub for each setting
 * and compares texture pointers; the second loads it once and inspects the log, the page's lists
 * and the spring figures.
 */
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "hub_fixture.h"

using namespace hubtest;
using NORVA::MainScene;

namespace {

class HubLabelsTest : public HubTest {
protected:
    // Walks from building to label, renderer, material and texture, giving null at the first
    // missing link. The caller does not own the result.
    engine::Texture* LabelTexture(int n) const {
        engine::GameObject* label =
            NORVA::QDUtils::FindGameObjectByName(Building("00" + std::to_string(n)), MainScene::kSceneLabelName);
        auto* renderer = label ? label->GetComponent<engine::Renderer>() : nullptr;
        engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
        return material ? material->GetTexture("_MainTex") : nullptr;
    }
};

TEST_F(HubLabelsTest, LabelsComeFromTheFolderOfTheLanguage) {
    struct Case {
        const char* setting;
        bool chinese;
    };
    // A language may be given as a number or a name: 6 and "Chinese" select the Chinese folder, 10
    // and "Japanese" the other one.
    const Case cases[] = {
        {R"({"Language": 6})", true},
        {R"({"Language": "Chinese"})", true},
        {R"({"Language": 10})", false},
        {R"({"Language": "Japanese"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The framework has already run SetUp once, so each case first undoes the previous state.
        TearDown();
        SetUp();
        // Has to follow SetUp, which writes language 10 itself, and precede Load(), when the
        // labels are chosen.
        DataCopy::WriteSetting(c.setting);
        NORVA::SettingReader::Unload();
        ASSERT_NE(Load(), nullptr);
        for (int n = 1; n <= MainScene::kBuildingCount; ++n) {
            SCOPED_TRACE(n);
            // A picture still in use loads as the same object.
            std::shared_ptr<engine::Texture2D> expected =
                engine::Texture2D::Load(MainScene::LabelTexturePath(n, c.chinese));
            // Without this check, a missing picture and a missing label would compare equal as two
            // nulls.
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(LabelTexture(n), expected.get());
            EXPECT_NE(LabelTexture(n), engine::Texture2D::Load(MainScene::LabelTexturePath(n, !c.chinese)).get());
        }
    }
}

// Every object the hub reads is in the scene file, and the file names no
// unknown type or field.
TEST_F(HubLabelsTest, SceneDataIsComplete) {
    MainScene* page = Load();
    ASSERT_NE(page, nullptr);
    for (const engine::LogEntry& e : engine::Debug::Captured()) {
        // Plain messages may mention the scene; only higher levels count as faults.
        if (e.level == engine::LogLevel::Log) continue;
        EXPECT_EQ(e.text.find("Main.json"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("MainScene"), std::string::npos) << e.text;
    }
    EXPECT_NE(page->mSceneScrollview.Get(), nullptr);
    EXPECT_NE(page->mCoinsPackageSplineMotion.Get(), nullptr);
    ASSERT_EQ(page->mSplinePathList.size(), 3u);
    for (auto& path : page->mSplinePathList) EXPECT_NE(path.Get(), nullptr);
    ASSERT_EQ(page->mBuildingSkeletonList.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(page->GetBuilding(i), nullptr) << i;
        // List index and name differ by one: index 0 is "001" and index 6 is "007".
        EXPECT_EQ(page->GetBuilding(i)->GetName(), "00" + std::to_string(i + 1));
    }
    for (const char* figure : {"princess", "Horse"}) {
        engine::GameObject* go =
            NORVA::QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find(MainScene::kArtName), figure);
        ASSERT_NE(go, nullptr) << figure;
        auto springs = go->GetComponentsInChildren<NORVA::SpringSkeleton>(true);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(springs.empty()) << figure;
        for (auto* s : springs) EXPECT_EQ(s->DynamicRatio, 0.0f) << figure;
    }
    EXPECT_NE(NORVA::PlayerCoins::Instance(), nullptr);
}

}  // namespace
