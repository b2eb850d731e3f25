/*
 * Renders small scenes into a 64 x 48 picture and checks single texels to pin down how QDCapture,
 * Snapshot and ScreenShot behave. The fixture builds the camera and folders, a test adds its
 * sprites, labels or textures, a capture call returns the shared texture, and colours are read
 * back from it. QDCapture keeps its last picture in static state, so the save, album and overlay
 * steps work on whatever was captured before them, and the order of calls within a test matters.
 * Time moves through Player::Step or a fixed Clock, not by waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "NativeRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "framework/Common.h"
#include "framework/capture/QDCapture.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/capture/ScreenShot.h"
#include "framework/capture/Snapshot.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;
using NORVA::QDCapture;
namespace fs = std::filesystem;

const Color kSky(0.0f, 0.0f, 1.0f, 1.0f);

// A 64 x 48 screen, a main camera (orthographic, one unit per pixel) that
// clears to blue, and a temporary data and persistent folder.
class CaptureTest : public EngineTest {
protected:
    // The process id in the folder name keeps test processes running side by side apart, and
    // removing the folder first clears what an earlier process with the same id left. The data
    // tree is created here, but "persist" is just set as a path, so code that writes there has to
    // create the folder or have the test do it.
    void SetUp() override {
        EngineTest::SetUp();
        mDir = fs::temp_directory_path() / ("capture_test_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "data" / "resources" / "Test");
        engine::Application::SetDataFolder(mDir / "data");
        engine::Application::SetPersistentDataPath(mDir / "persist");
        engine::Screen::SetResolution(64, 48);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(Vector3(0, 0, -10));
        mCamera = go->AddComponent<engine::Camera>();
        mCamera->SetOrthographic(true);
        // The orthographic size is half the view height, so 24 gives 48 units over 48 pixels. The
        // world origin then lies at pixel (32, 24), from which the texel positions in the tests
        // are worked out.
        mCamera->SetOrthographicSize(24.0f);
        mCamera->SetNearClipPlane(0.3f);
        mCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        mCamera->SetBackgroundColor(kSky);
    }
    // Clock, Application and Screen are static state that tests change, so they are reset here or
    // the next test would inherit them. The folder is removed last, through the error_code
    // overload, so that a failed removal does not throw out of the teardown.
    void TearDown() override {
        mCamera = nullptr;
        EngineTest::TearDown();
        engine::Clock::Reset();
        engine::Application::Reset();
        engine::Screen::Reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    // Pixels lie row by row with row 0 at the bottom. In a 64 wide picture (22, 19) is index 19 *
    // 64 + 22 = 1238. There is no range check, so the caller must stay inside the texture.
    static Color32 At(const engine::Texture2D* t, int x, int y) {
        return t->GetPixels32()[static_cast<size_t>(y) * static_cast<size_t>(t->GetWidth()) + static_cast<size_t>(x)];
    }
    // Compares the three colour channels exactly and leaves alpha out; tests that care about alpha
    // read it themselves. The text in `where` names the spot in the failure message.
    static void ExpectRgb(Color32 c, int r, int g, int b, const char* where) {
        EXPECT_EQ(c.r, r) << where;
        EXPECT_EQ(c.g, g) << where;
        EXPECT_EQ(c.b, b) << where;
    }
    // Stores a one-colour PNG under data/resources/Test, so that a test can name it as a resource
    // without folder or extension: "Mark" becomes "Test/Mark".
    void WritePicture(const std::string& name, int w, int h, const Color& c) {
        engine::Texture2D t(w, h);
        t.Fill(c);
        const auto png = t.EncodeToPNG();
        std::ofstream out(mDir / "data" / "resources" / "Test" / (name + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    fs::path mDir;
    engine::Camera* mCamera = nullptr;
};

// The 20 x 10 sprite is centred on pixel (32, 24), so it covers columns 22 to 41 and rows 19 to
// 28. The probes take two opposite corners and the first column outside, which would show a shift
// of one pixel.
TEST_F(CaptureTest, CaptureShowsSpriteAndLabel) {
    GameObject* s = GameObject::Create("Sprite");
    s->AddComponent<engine::UISprite>()->SetDimensions(20, 10);
    s->GetComponent<engine::UISprite>()->SetColor(Color(1, 0, 0, 1));
    GameObject* l = GameObject::Create("Label");
    l->GetTransform()->SetPosition(Vector3(0, 14, 0));
    auto* label = l->AddComponent<engine::UILabel>();
    label->SetDimensions(60, 16);
    label->SetFontSize(14);
    label->SetText("OK");

    engine::Texture2D* tex = QDCapture::CaptureScreen(false, -1);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->GetWidth(), 64);
    ASSERT_EQ(tex->GetHeight(), 48);
    ExpectRgb(At(tex, 22, 19), 255, 0, 0, "sprite corner");
    ExpectRgb(At(tex, 41, 28), 255, 0, 0, "sprite far corner");
    ExpectRgb(At(tex, 21, 19), 0, 0, 255, "left of sprite");
    ExpectRgb(At(tex, 10, 5), 0, 0, 255, "background");
    EXPECT_EQ(At(tex, 10, 5).a, 255);
    // The label is centred 14 units up, at row 38, and 16 high, so it spans rows 30 to 45, clear
    // of the sprite's top row 28. The background has no red, so texels with strong red here come
    // from the glyphs. A low threshold avoids depending on the exact font shapes.
    int textPixels = 0;
    for (int y = 30; y < 46; ++y)
        for (int x = 0; x < 64; ++x)
            if (At(tex, x, y).r > 128) ++textPixels;
    EXPECT_GT(textPixels, 5);
    EXPECT_TRUE(QDCapture::LastFromFileName().empty());
}

TEST_F(CaptureTest, ReusesTextureAndRestoresCullingMask) {
    GameObject* s = GameObject::Create("Sprite");
    auto* sprite = s->AddComponent<engine::UISprite>();
    sprite->SetDimensions(10, 10);
    sprite->SetColor(Color(1, 0, 0, 1));
    engine::Texture2D* first = QDCapture::CaptureScreen(mCamera, false, -1);
    EXPECT_EQ(mCamera->GetCullingMask(), -1);
    sprite->SetColor(Color(0, 1, 0, 1));
    // The mask 1 << 3 admits layer 3 alone, while the sprite is on layer 0, so the centre shows
    // the background. The camera must get its own mask of -1 back afterwards, or later frames
    // would lose the sprite.
    engine::Texture2D* second = QDCapture::CaptureScreen(mCamera, false, 1 << 3);
    EXPECT_EQ(first, second);
    EXPECT_EQ(mCamera->GetCullingMask(), -1);
    ExpectRgb(At(second, 32, 24), 0, 0, 255, "layer 0 left out by the shot's mask");
    // The result is read through the older pointer `second` on purpose: a new capture of the same
    // size overwrites the one shared texture. A caller that wants to keep a picture has to copy it
    // before the next capture.
    QDCapture::CaptureScreen(mCamera, false, -1);
    ExpectRgb(At(second, 32, 24), 0, 255, 0, "the second picture");
}

TEST_F(CaptureTest, ScreenSizeChangeRemakesTargetAndTexture) {
    QDCapture::CaptureScreen(false, -1);
    // The new size is narrower but taller, so a target kept from the first capture would fit in
    // neither direction. Texel (31, 79) lies far above the old 48 rows and is blue only if the
    // whole new area was rendered.
    engine::Screen::SetResolution(32, 80);
    engine::Texture2D* tex = QDCapture::CaptureScreen(false, -1);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetWidth(), 32);
    EXPECT_EQ(tex->GetHeight(), 80);
    EXPECT_EQ(QDCapture::LastRender()->GetWidth(), 32);
    EXPECT_EQ(QDCapture::LastRender()->GetHeight(), 80);
    ExpectRgb(At(tex, 31, 79), 0, 0, 255, "top-right texel was drawn");
}

TEST_F(CaptureTest, TransparentAfterOpaqueKeepsAlpha) {
    // The background has alpha 0, yet the opaque capture must report 255. The transparent capture
    // comes second to show that the texture left by the opaque one does not force its alpha onto
    // the new picture.
    mCamera->SetBackgroundColor(Color(0, 0, 0, 0));
    EXPECT_EQ(At(QDCapture::CaptureScreen(false, -1), 5, 5).a, 255);
    engine::Texture2D* tex = QDCapture::CaptureScreen(true, -1);
    EXPECT_EQ(At(tex, 5, 5).a, 0);
    EXPECT_TRUE(QDCapture::LastTextureHasAlpha());
}

TEST_F(CaptureTest, NoMainCameraLogsAndGivesNone) {
    // Without the tag no main camera is found. Both capture calls write the same log line, hence
    // the count of 2, and the log is cleared first so that earlier lines don't add to it. With no
    // picture taken, saving returns an empty optional.
    mCamera->GetGameObject()->SetTag("Untagged");
    engine::Debug::ClearCapture();
    EXPECT_EQ(QDCapture::CaptureScreen(false, -1), nullptr);
    EXPECT_EQ(QDCapture::CaptureScreenWithWaterMark3D("Test/Mark", false, -1), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "QDUtils CaptureScreen: not found the mainCamera."),
              2);
    EXPECT_FALSE(QDCapture::SaveLastScreenshot(false).has_value());
}

// The watermark keeps its size in UI units in the bottom-right corner.
class WatermarkScaleTest : public CaptureTest, public ::testing::WithParamInterface<int> {};

TEST_P(WatermarkScaleTest, BottomRightAtUIScale) {
    WritePicture("Mark", 20, 10, Color(1, 0, 0, 1));
    GameObject* rootGo = GameObject::Create("UI Root");
    auto* root = rootGo->AddComponent<engine::UIRoot>();
    root->SetManualHeight(GetParam());
    // The expected size in pixels is the picture's size divided by the root's adjustment. With an
    // adjustment of 1 the mark is 20 x 10 and its top-left texel is (44, 9), with (43, 0) and (63,
    // 10) just outside; with 2 it shrinks to 10 x 5.
    const float adj = root->pixelSizeAdjustment();
    const int w = static_cast<int>(std::lround(20.0f / adj)), h = static_cast<int>(std::lround(10.0f / adj));
    // A perspective main camera, as in the game.
    mCamera->SetOrthographic(false);
    mCamera->SetFieldOfView(60.0f);
    engine::Texture2D* tex = QDCapture::CaptureScreenWithWaterMark3D("Test/Mark", false, -1);
    ASSERT_NE(tex, nullptr);
    ExpectRgb(At(tex, 63, 0), 255, 0, 0, "bottom-right texel");
    ExpectRgb(At(tex, 64 - w, h - 1), 255, 0, 0, "top-left texel of the mark");
    ExpectRgb(At(tex, 63 - w, 0), 0, 0, 255, "left of the mark");
    ExpectRgb(At(tex, 63, h), 0, 0, 255, "above the mark");
    // Whatever the capture hangs under the camera to draw the mark must be gone when the call
    // returns, or it would show up in later frames.
    EXPECT_EQ(mCamera->GetTransform()->GetChildCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WatermarkScaleTest, ::testing::Values(48, 96));

TEST_F(CaptureTest, SavesAndAlbumNamesDoNotCollide) {
    // Saving before a capture has to fail, so this check must stay ahead of the first
    // CaptureScreen call.
    EXPECT_FALSE(QDCapture::SaveLastScreenshot((mDir / "none.png").string(), false));
    QDCapture::CaptureScreen(false, -1);
    const auto temp = QDCapture::SaveLastScreenshot(false);
    ASSERT_TRUE(temp.has_value());
    EXPECT_EQ(fs::path(*temp), mDir / "persist" / "temp" / "screenshot.png");
    EXPECT_TRUE(fs::exists(*temp));

    // Album files are named after the clock to the second. Freezing it makes both saves fall on
    // 20260304050607, so the second one is forced to find another name instead of overwriting the
    // first.
    engine::Clock::SetFixed(engine::DateTime{2026, 3, 4, 5, 6, 7});
    QDCapture::SaveLastScreenshotToSystemAlbum("Quillowmere");
    const std::string first = QDCapture::LastAlbumFile();
    QDCapture::SaveLastScreenshotToSystemAlbum("Quillowmere");
    const std::string second = QDCapture::LastAlbumFile();
    EXPECT_EQ(fs::path(first).filename(), "20260304050607.png");
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));

    // A picture loaded from a file is saved by copying that file.
    ASSERT_TRUE(QDCapture::CaptureFromFile(first));
    // Equal file sizes stand for an unchanged copy of the loaded file.
    EXPECT_TRUE(QDCapture::SaveLastScreenshot((mDir / "copy.png").string(), false));
    EXPECT_EQ(fs::file_size(mDir / "copy.png"), fs::file_size(first));
}

TEST_F(CaptureTest, OverlayWaitsThenDrawsOverTheCapture) {
    engine::Debug::ClearCapture();
    // With no capture to draw over, the call logs an error. Null arguments are enough here because
    // the template is not needed for that.
    QDCapture::AppendWatermarkTemplate(nullptr, nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "Please use CaptureScreen before call me!"), 1);

    QDCapture::CaptureScreen(false, -1);
    // A UI camera on layer 5 that does not clear, and a template with a mark.
    GameObject* uiGo = GameObject::Create("UICamera");
    uiGo->GetTransform()->SetPosition(Vector3(0, 0, -10));
    auto* uiCam = uiGo->AddComponent<engine::Camera>();
    uiCam->SetOrthographic(true);
    uiCam->SetOrthographicSize(24.0f);
    // This camera clears nothing, so what it draws lands on top of the picture already there. Its
    // mask of 1 << 5 limits it to layer 5, where the template's picture and mark are placed below.
    uiCam->SetClearFlags(engine::CameraClearFlags::Nothing);
    uiCam->SetCullingMask(1 << 5);
    uiGo->AddComponent<engine::UICamera>();
    // Built hidden, as a template in a scene starts.
    GameObject* tmpl = GameObject::Create("Watermark");
    tmpl->SetActive(false);
    GameObject* pic = GameObject::Create("Texture", tmpl->GetTransform());
    pic->SetLayer(5);
    pic->AddComponent<engine::UITexture>();
    GameObject* mark = GameObject::Create("Mark", tmpl->GetTransform());
    mark->SetLayer(5);
    // The mark is moved towards the camera and given a higher depth than the picture, so that the
    // picture cannot cover it.
    mark->GetTransform()->SetLocalPosition(Vector3(0, 0, -1));
    auto* markSprite = mark->AddComponent<engine::UISprite>();
    markSprite->SetDimensions(4, 4);
    markSprite->SetColor(Color(0, 1, 0, 1));
    markSprite->SetDepth(10);

    engine::Texture2D* done = nullptr;
    // Starts the overlay with a wait of 0.05 seconds and a camera depth of -10. The template is
    // shown at once and its UITexture gets the last capture, while the callback fires later, from
    // the update below.
    QDCapture::AppendWatermarkTemplate(
        tmpl, [&](engine::Texture2D* t) { done = t; }, 0.05f, -10);
    EXPECT_TRUE(tmpl->ActiveSelf());
    EXPECT_EQ(pic->GetComponent<engine::UITexture>()->GetMainTexture(), QDCapture::LastTexture());
    EXPECT_FLOAT_EQ(uiCam->GetDepth(), -10.0f);
    // LateUpdateAppendWatermark is called by hand after each frame. Three frames of 1/60 come to
    // about 0.05 seconds, which does not yet finish the wait; three more bring it to about 0.1 and
    // the callback must have run.
    for (int i = 0; i < 3; ++i) {
        engine::Player::Step(1.0f / 60);
        NORVA::QDUtils::LateUpdateAppendWatermark();
    }
    EXPECT_EQ(done, nullptr);
    for (int i = 0; i < 3; ++i) {
        engine::Player::Step(1.0f / 60);
        NORVA::QDUtils::LateUpdateAppendWatermark();
    }
    // The finished picture is the shared capture texture, not a new one. The 4 x 4 mark covers
    // columns 30 to 33 and rows 22 to 25, so (32, 24) is green while (5, 5) still shows the
    // captured blue.
    ASSERT_EQ(done, QDCapture::LastTexture());
    EXPECT_FALSE(tmpl->ActiveSelf());
    EXPECT_FALSE(QDCapture::WatermarkInfo().NeedAppendWatermark);
    ExpectRgb(At(done, 32, 24), 0, 255, 0, "the overlay's mark");
    ExpectRgb(At(done, 5, 5), 0, 0, 255, "the capture under it");
}

// Each photo-panel button plays its sound and does its own job with the last
// capture: share and mail pass the saved file to the native host, the album
// button writes a file into the album, close raises the close event.
TEST_F(CaptureTest, SnapshotButtonsPlayTheirSoundAndDoTheirJob) {
    // The clip names in this list begin with the same "Audio/" that is set as the path prefix
    // below. The list is written before the sound component is created.
    std::ofstream(mDir / "data" / "audio_clips.json") << R"({"Audio/button": 1.0, "Audio/close": 1.0})";
    GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    apptest::NativeRecorder host;
    NORVA::QDUtils::SetNativeHost(&host);
    ASSERT_NE(QDCapture::CaptureScreen(mCamera, false, -1), nullptr);
    auto* snap = GameObject::Create("Panel")->AddComponent<NORVA::Snapshot>();
    int closes = 0;
    snap->OnClickClose.Add([&] { ++closes; });

    // Share and mail save the last capture to this default path first, so the path must turn up
    // inside their native request.
    const std::string saved = (mDir / "persist" / "temp" / "screenshot.png").string();
    struct Case {
        const char* button;
        const char* sound;  // "" for none
        int action;         // the native request sent, or -1
        // The exact text expected with the request; unused when action is -1.
        std::string param;
        bool album;
        // How often the close event must fire for this one button.
        int closes;
    };
    // ButtonSave plays the button sound and has none of the other effects checked here. "Other"
    // stands for an unknown name, which must do nothing at all, sound included.
    const Case cases[] = {
        {"ButtonShare", "Common:button", NORVA::QDUtils::ACTION_VOID_UPLOAD_PHOTO_FACEBOOK,
         "730295173604816|" + saved + "|", false, 0},
        {"ButtonEmail", "Common:button", NORVA::QDUtils::ACTION_VOID_SENDMAIL, "It's the funnest Kids game." + saved,
         false, 0},
        {"ButtonPhotos", "Common:button", -1, "", true, 0},
        {"ButtonClose", "Common:close", -1, "", false, 1},
        {"ButtonSave", "Common:button", -1, "", false, 0},
        {"Other", "", -1, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        host.calls.clear();
        closes = 0;
        // A sound that plays changes the last id stored under its name, so comparing ids before
        // and after tells whether this button played it. The album file name is used in the same
        // way.
        const int buttonBefore = NORVA::Common::LastSoundId("Common:button");
        const int closeBefore = NORVA::Common::LastSoundId("Common:close");
        const std::string albumBefore = QDCapture::LastAlbumFile();

        snap->HandleButton(c.button);
        const std::string sound = c.sound;
        EXPECT_EQ(NORVA::Common::LastSoundId("Common:button") != buttonBefore, sound == "Common:button");
        EXPECT_EQ(NORVA::Common::LastSoundId("Common:close") != closeBefore, sound == "Common:close");
        // Keeps the share and mail requests and drops other calls the recorder saw, so that
        // unrelated native traffic does not break the comparison.
        std::vector<std::pair<int, std::string>> requests;
        for (const auto& call : host.calls)
            if (call.first == NORVA::QDUtils::ACTION_VOID_UPLOAD_PHOTO_FACEBOOK ||
                call.first == NORVA::QDUtils::ACTION_VOID_SENDMAIL)
                requests.push_back(call);
        if (c.action >= 0) {
            EXPECT_EQ(requests, (std::vector<std::pair<int, std::string>>{{c.action, c.param}}));
            EXPECT_TRUE(fs::exists(saved));
        } else {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(QDCapture::LastAlbumFile() != albumBefore, c.album);
        if (c.album) {
            EXPECT_TRUE(fs::exists(QDCapture::LastAlbumFile()));
        }
        EXPECT_EQ(closes, c.closes);
    }
    // The recorder is a local variable, so QDUtils must let go of its pointer before the test
    // ends.
    NORVA::QDUtils::SetNativeHost(nullptr);
}

TEST_F(CaptureTest, KeyKWritesOneHighResolutionShotPerPress) {
    auto* shot = mCamera->GetGameObject()->AddComponent<NORVA::ScreenShot>();
    shot->resWidth = 16;
    shot->resHeight = 8;
    // The fixture sets this path without creating the folder, so it is made here before the shot
    // is written into it.
    fs::create_directories(mDir / "persist");
    const fs::path file = mDir / "persist" / "share_main_screenshot.png";
    // The first frame has no key press and must leave no file. After the tap, one frame writes the
    // file; it is then deleted, so that a further frame would reveal a second shot from the same
    // press.
    engine::Player::Step(1.0f / 60);
    EXPECT_FALSE(fs::exists(file));
    engine::Input::TapKey(engine::KeyCode::K);
    engine::Player::Step(1.0f / 60);
    ASSERT_TRUE(fs::exists(file));
    fs::remove(file);
    engine::Player::Step(1.0f / 60);
    EXPECT_FALSE(fs::exists(file));

    // The other way to ask for a shot: the call leaves a request that the next frame carries out,
    // clearing takeHiResShot so that it does not repeat.
    shot->TakeHiResShot();
    engine::Player::Step(1.0f / 60);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(shot->takeHiResShot);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Decoding the PNG shows that the shot has the component's own 16 x 8 size and
    // not the screen's 64 x 48.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D loaded;
    ASSERT_TRUE(loaded.LoadImage(bytes));
    EXPECT_EQ(loaded.GetWidth(), 16);
    EXPECT_EQ(loaded.GetHeight(), 8);
    ExpectRgb(At(&loaded, 3, 3), 0, 0, 255, "the camera's background");
}

}  // namespace
