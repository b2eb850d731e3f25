/*
 * Drives a CamDeviceController on a feed quad against a scripted device camera. A test sets up
 * devices, permission answers, rotation or pictures, calls the controller, steps frames, and then
 * reads webcamTexture, the captured log lines and the DeviceCamera counters. The usual order is
 * Make, a show or switch call, Settle, then the checks, because the controller acts only after its
 * permission request has been answered in a later frame. DeviceCamera, Debug and Screen are
 * reached through static calls, so a script set in a test applies to whatever feed is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CamDeviceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"
#include "fixtures/feed_quad.h"

using engine::Debug;
using engine::DeviceCamera;
using engine::GameObject;
using engine::Player;
using engine::Vector3;
using NORVA::CamDeviceController;
using CamType = CamDeviceController::E_CamDeviceType;

namespace {

// At 60 steps a second a 40 frame feed gains two pictures every three steps.
constexpr float kDt = 1.0f / 60.0f;

class CamDeviceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetCapture(true);
        // Cleared after the base setup, so the exact line counts in the tests start from zero.
        Debug::ClearCapture();
    }
    CamDeviceController* Make(bool withRenderer = true) {
        GameObject* go = feedtest::MakeFeedQuad("Feed", withRenderer);
        // Set before the step below so that this scale is the one recorded. Three different values
        // let the rotation test see which axis was flipped.
        go->GetTransform()->SetLocalScale({2.0f, 3.0f, 1.0f});
        auto* cam = go->AddComponent<CamDeviceController>();
        Player::Step(kDt);  // Start records the scale
        return cam;
    }
    // A permission request completes in a frame's after-update hook; the
    // sequence goes on in the next frame.
    static void Settle() { Player::StepFrames(2, kDt); }
    static std::string DeviceOf(const CamDeviceController* cam) {
        return cam->webcamTexture ? cam->webcamTexture->GetDeviceName() : std::string("<none>");
    }
};

TEST_F(CamDeviceTest, ShowPicksTheCameraAndPlaysAtScreenSize) {
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eFrontFacing);
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera begin1"), 0);  // waiting for permission
    Settle();
    ASSERT_TRUE(cam->webcamTexture);
    EXPECT_EQ(DeviceOf(cam), DeviceCamera::kFrontName);
    EXPECT_TRUE(cam->webcamTexture->IsPlaying());
    EXPECT_EQ(cam->webcamTexture->GetWidth(), engine::Screen::Width());
    EXPECT_EQ(cam->webcamTexture->GetHeight(), engine::Screen::Height());
    EXPECT_FLOAT_EQ(cam->webcamTexture->GetRequestedFPS(), 40.0f);
    auto* renderer = cam->GetGameObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(renderer->GetMaterial()->GetMainTexture(), cam->webcamTexture.get());
    // The device name follows "begin3" without a space, so this line also shows which device was
    // chosen.
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera begin3Front Camera"), 1);
    for (const char* line : {"Zaphe CallWebCamera begin1", "Zaphe CallWebCamera begin2"})
        EXPECT_EQ(Debug::CountContaining(line), 1) << line;
}

TEST_F(CamDeviceTest, RefusedPermissionEndsSilentlyAndKeepsTheEarlierFeed) {
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    // A copy of the pointer, to tell later whether the controller still holds the very same feed.
    const auto earlier = cam->webcamTexture;
    ASSERT_TRUE(earlier && earlier->IsPlaying());
    Debug::ClearCapture();
    DeviceCamera::SetPermissionScript(false, 3);
    cam->SwitchWebCamera();
    // More frames than Settle gives, so that the scripted refusal has arrived before the checks.
    Player::StepFrames(8, kDt);
    EXPECT_EQ(cam->webcamTexture, earlier);
    EXPECT_TRUE(earlier->IsPlaying());
    // The text matches begin1, begin2 and begin3 alike, so a count of 1 means the sequence stopped
    // before its second line.
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera begin"), 1);  // only the first line
    // The wanted type changes with the request and is not rolled back when permission is refused.
    EXPECT_EQ(cam->mCamDeviceType, CamType::eFrontFacing);
}

TEST_F(CamDeviceTest, DeviceChoiceFallsBackToTheFirstDevice) {
    // Both devices face front, so a request for the rear camera matches neither and takes the
    // first entry.
    DeviceCamera::SetDevices({{"Selfie", true}, {"Selfie 2", true}});
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    EXPECT_EQ(DeviceOf(cam), "Selfie");

    // Two switches come back to the type asked for before, one feed playing.
    DeviceCamera::SetDevices({{"Back", false}, {"Front", true}});
    cam->SwitchWebCamera();
    Settle();
    EXPECT_EQ(DeviceOf(cam), "Front");
    cam->SwitchWebCamera();
    Settle();
    EXPECT_EQ(DeviceOf(cam), "Back");
    EXPECT_EQ(cam->mCamDeviceType, CamType::eRear);
    // Three feeds were started in this test, so each switch has to stop the one before it.
    EXPECT_EQ(DeviceCamera::PlayingCount(), 1);
}

TEST_F(CamDeviceTest, TwoSequencesInFlightLeaveOneFeedPlaying) {
    CamDeviceController* cam = Make();
    DeviceCamera::SetPermissionScript(true, 2);
    cam->ShowWebCamera(CamType::eRear);
    // Called before the first request is answered, so two sequences wait at the same time.
    cam->SwitchWebCamera();
    Player::StepFrames(6, kDt);
    EXPECT_EQ(DeviceCamera::PlayingCount(), 1);
    EXPECT_TRUE(cam->webcamTexture->IsPlaying());
    // Both sequences ran to the end, so the single playing feed comes from stopping the other one,
    // not from dropping a request.
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera begin3"), 2);
}

TEST_F(CamDeviceTest, RotationOf180FlipsAndZeroRestores) {
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    engine::Transform* t = cam->GetTransform();
    DeviceCamera::SetVideoRotationAngle(DeviceCamera::kRearName, 180);
    Settle();
    // Only y changes sign. A sign toggled on each frame would be back at 3 after the two frames of
    // Settle.
    EXPECT_EQ(t->GetLocalScale(), Vector3(2.0f, -3.0f, 1.0f));
    DeviceCamera::SetVideoRotationAngle(DeviceCamera::kRearName, 90);  // not compensated
    Settle();
    EXPECT_EQ(t->GetLocalScale(), Vector3(2.0f, 3.0f, 1.0f));
    // Flipped again first, because after 90 the scale is already upright and 0 would have nothing
    // to restore.
    DeviceCamera::SetVideoRotationAngle(DeviceCamera::kRearName, 180);
    Settle();
    DeviceCamera::SetVideoRotationAngle(DeviceCamera::kRearName, 0);
    Settle();
    EXPECT_EQ(t->GetLocalScale(), Vector3(2.0f, 3.0f, 1.0f));
}

TEST_F(CamDeviceTest, NoDeviceRetriesWithAPauseAndStops) {
    DeviceCamera::SetDevices({});
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Player::StepSeconds(0.5f, kDt);
    // Half a second is 30 frames with a single request, so the pause between attempts is longer
    // than that.
    EXPECT_EQ(DeviceCamera::RequestCount(), 1);
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera error"), 1);
    Player::StepSeconds(20.0f, kDt);
    // Equality checks both sides: all attempts are used up, and none follows in the rest of the 20
    // seconds.
    EXPECT_EQ(DeviceCamera::RequestCount(), CamDeviceController::kMaxAttempts);
    EXPECT_EQ(Debug::CountContaining("Zaphe CallWebCamera error"), CamDeviceController::kMaxAttempts);
    EXPECT_FALSE(cam->webcamTexture);
}

TEST_F(CamDeviceTest, HideBeforeStartDoesNothingAndHideKeepsTheTexture) {
    CamDeviceController* cam = Make();
    cam->HideWebCamera();
    EXPECT_FALSE(cam->webcamTexture);
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    cam->HideWebCamera();
    ASSERT_TRUE(cam->webcamTexture);
    EXPECT_FALSE(cam->webcamTexture->IsPlaying());
    auto* renderer = cam->GetGameObject()->GetComponent<engine::Renderer>();
    // Hiding stops playback only; the stopped texture stays on the material.
    EXPECT_EQ(renderer->GetMaterial()->GetMainTexture(), cam->webcamTexture.get());
}

TEST_F(CamDeviceTest, DestroyedWhilePlayingStopsTheFeed) {
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    // Holds the feed beyond the life of the controller, which must not be touched once it is
    // destroyed.
    const auto feed = cam->webcamTexture;
    GameObject::Destroy(cam->GetGameObject());
    Settle();
    EXPECT_FALSE(feed->IsPlaying());
    EXPECT_EQ(DeviceCamera::PlayingCount(), 0);
}

TEST_F(CamDeviceTest, WithoutARendererNothingStarts) {
    CamDeviceController* cam = Make(false);
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    EXPECT_FALSE(cam->webcamTexture);
    EXPECT_EQ(DeviceCamera::PlayingCount(), 0);
    // Exactly one error, so the missing renderer is reported once and not on each frame.
    EXPECT_EQ(Debug::CountContaining(engine::LogLevel::Error, "no renderer"), 1);
}

TEST_F(CamDeviceTest, FramesArriveAtTheRateAndThePictureShowsTheScriptedFrame) {
    // The feed takes the screen size, so (160, 90) is the centre of both the feed and the rendered
    // screen.
    engine::Screen::SetResolution(320, 180);
    auto red = std::make_shared<engine::Texture2D>(4, 4);
    red->Fill(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    auto blue = std::make_shared<engine::Texture2D>(4, 4);
    blue->Fill(engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    DeviceCamera::SetPictures(DeviceCamera::kRearName, {red, blue});
    CamDeviceController* cam = Make();
    cam->ShowWebCamera(CamType::eRear);
    Settle();
    ASSERT_TRUE(cam->webcamTexture);
    // 40 frames a second of game time: one second at 60 steps gives 40 frames.
    Player::StepFrames(60, kDt);
    EXPECT_NEAR(cam->webcamTexture->GetFrameCount(), 40, 1);
    // The two pictures alternate by frame number, even red and odd blue. The colour is worked out
    // from the number because the count above may be off by one.
    const engine::Color32 expected =
        cam->webcamTexture->GetFrameNumber() % 2 == 0 ? engine::Color32(255, 0, 0) : engine::Color32(0, 0, 255);
    EXPECT_EQ(cam->webcamTexture->GetPixel32(160, 90), expected);

    engine::RenderTexture& screen = engine::RenderTexture::ScreenBuffer();
    // Black matches neither expected colour, so a quad that draws nothing fails the checks below.
    screen.Clear(true, true, engine::Color::Black());
    engine::Rasterizer::DrawAll();
    const engine::Color centre = screen.GetPixel(160, 90);
    EXPECT_NEAR(centre.r, expected.r / 255.0f, 0.02f);
    EXPECT_NEAR(centre.b, expected.b / 255.0f, 0.02f);

    // Without pictures the generated bars come back, white at the left edge.
    DeviceCamera::SetPictures(DeviceCamera::kRearName, {});
    Player::StepFrames(3, kDt);
    // Reads the right edge, where the bars are black. Neither scripted picture holds black, so
    // this proves they are gone.
    EXPECT_EQ(cam->webcamTexture->GetPixel32(cam->webcamTexture->GetWidth() - 1, 0), engine::Color32(0, 0, 0));
}

}  // namespace
