// The interaction components are made from scene data with their settings
// bound by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "components/camera/NVCameraMoveZoom.h"
#include "components/camera/QDMoveZoomScreen.h"
#include "components/fluid/NVFluidWave.h"
#include "components/physics/NVDragRigidBody.h"
#include "components/trail/NVScratch.h"
#include "components/water/Water.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

class SceneDataBindingTest : public EngineTest {};

// The checks read the components straight after the build. No frame is stepped in between, so no
// update can have changed a loaded value.
TEST_F(SceneDataBindingTest, SettingsAreSetByName) {
    // The three component hosts are inactive, and the refs name the first five objects, which have
    // no components. List order matters: the checks below find objects by index, so a new object
    // belongs at the end.
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Pivot"}, {"name": "BL"}, {"name": "TR"}, {"name": "BL2"}, {"name": "TR2"},
        {"name": "Cam", "active": false, "components": [
            {"type": "NVCameraMoveZoom", "GroundHeight": 2, "MinCameraDis": 4, "MaxCameraDis": 40,
             "GroundRegionPolys": [[0, 0], [1, 0], [1, 1]], "ObstacleLayer": 512, "CanZoom": false},
            {"type": "QDMoveZoomScreen", "Player": {"ref": "Pivot"}, "MoveAbleBottomLeft": {"ref": "BL"},
             "MoveAbleTopRight": {"ref": "TR"}, "MoveAbleBottomLeftWhenZoomToMaxY": {"ref": "BL2"},
             "MoveAbleTopRightWhenZoomToMaxY": {"ref": "TR2"}, "ZoomMinY": 3, "ZoomMaxY": 33,
             "MoveAbleBufferDistance": 4},
            {"type": "NVScratch", "ScratchWith": 0.02, "TopColor": [1, 0, 0, 1], "HitTarget": {"ref": "Pivot"},
             "DieoutTime": 0.05}]},
        {"name": "Box", "active": false, "components": [
            {"type": "NVDragRigidBody", "Drag": 4, "Spring": 2.5, "MoveScale": [1, 0, 1], "DragForceMode": 1,
             "IsOpenAntiShake": true},
            {"type": "Water", "TileWidth": 4, "TileScale": 0.5, "WaveDirection": 45}]},
        {"name": "Liquid", "active": false, "components": [
            {"type": "NVFluidWave", "Precision": 8, "PrecisionCircle": 4, "MaxWaveCount": 3, "BaseHeight": 0.5,
             "EdgeLayerMask": 1}]}]})");
    const std::vector<GameObject*> roots = SceneLoader::Build(doc, "test");
    // Indexes up to 7 are read from here on, so a wrong count has to stop the test before it runs
    // past the vector's end.
    ASSERT_EQ(roots.size(), 8u);
    auto* mz = roots[5]->GetComponent<NORVA::NVCameraMoveZoom>();
    ASSERT_NE(mz, nullptr);
    EXPECT_EQ(mz->GroundHeight, 2.0f);
    EXPECT_EQ(mz->MaxCameraDis, 40.0f);
    // Three inner pairs have to give three points; their coordinates are not checked.
    EXPECT_EQ(mz->GroundRegionPolys.size(), 3u);
    EXPECT_EQ(mz->ObstacleLayer, 512);
    EXPECT_FALSE(mz->CanZoom);
    auto* pz = roots[5]->GetComponent<NORVA::QDMoveZoomScreen>();
    ASSERT_NE(pz, nullptr);
    // A ref resolves to the object of that name: Pivot comes first in the list, so index 0, and
    // TR2 below comes fifth, so index 4.
    EXPECT_EQ(pz->Player.Get(), roots[0]);
    EXPECT_EQ(pz->MoveAbleTopRightWhenZoomToMaxY.Get(), roots[4]);
    EXPECT_EQ(pz->ZoomMaxY, 33.0f);
    auto* sc = roots[5]->GetComponent<NORVA::NVScratch>();
    ASSERT_NE(sc, nullptr);
    // 0.02 has no exact binary form, so this exact comparison needs the loaded number to round to
    // the same float as the literal.
    EXPECT_EQ(sc->ScratchWith, 0.02f);
    EXPECT_EQ(sc->TopColor, Color(1, 0, 0, 1));
    EXPECT_EQ(sc->HitTarget.Get(), roots[0]);
    auto* dr = roots[6]->GetComponent<NORVA::NVDragRigidBody>();
    ASSERT_NE(dr, nullptr);
    EXPECT_EQ(dr->Spring, 2.5f);
    EXPECT_EQ(dr->MoveScale, Vector3(1, 0, 1));
    // The data holds the plain number 1, which has to arrive as this enumerator.
    EXPECT_EQ(dr->DragForceMode, ForceMode::Acceleration);
    EXPECT_TRUE(dr->IsOpenAntiShake);
    auto* wa = roots[6]->GetComponent<NORVA::Water>();
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->TileWidth, 4);
    EXPECT_EQ(wa->WaveDirection, 45.0f);
    auto* fw = roots[7]->GetComponent<NORVA::NVFluidWave>();
    ASSERT_NE(fw, nullptr);
    EXPECT_EQ(fw->Precision, 8);
    EXPECT_EQ(fw->MaxWaveCount, 3);
    // Read through a method, although its data key is bound by name like the plain fields.
    EXPECT_EQ(fw->BaseHeight(), 0.5f);
    EXPECT_EQ(fw->EdgeLayerMask, 1);
}

}  // namespace
