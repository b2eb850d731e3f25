/*
 * Checks a full-screen fade: a cloned template with its own camera and a quad whose material alpha
 * is animated. Static ShowScreenFade creates the object, the first stepped frame lays out the quad
 * and starts the fade, and the callback follows once the fade and any wait are over. Calling the
 * instance form on an existing fade restarts it in either direction. Tests read the result from
 * the quad's scale, the material's colour, the callback's time and, in one case, rendered pixels.
 * The fixture gives each test its own data folder and a known screen size.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/QDScreenFade.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Color;
using NORVA::QDScreenFade;
using Mode = QDScreenFade::FadeMode;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

// A data folder of its own holding the game's fade template.
class FadeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be read before SetDataFolder replaces it; TearDown puts it back so that later
        // tests find the usual folder.
        mPrevious = engine::Application::DataFolder();
        // The counter separates tests within one process and the process id separates test
        // programs running at the same time, so none of them deletes a folder another is using.
        static int counter = 0;
        mData =
            fs::temp_directory_path() / ("fade_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // A folder may remain from an earlier process that had the same id.
        fs::remove_all(mData);
        fs::create_directories(mData / "resources/Prefabs");
        fs::copy_file(fs::path(GAME_DATA_DIR) / "resources/Prefabs/_CameraScreenFade.json",
                      mData / "resources/Prefabs/_CameraScreenFade.json");
        engine::Application::SetDataFolder(mData);
        engine::Screen::SetResolution(1334, 750);
        // Keeps log messages so that tests can count them by level and text.
        engine::Debug::SetCapture(true);
    }
    void TearDown() override {
        // The base fixture is torn down while the data folder still exists; the folder is restored
        // and deleted afterwards.
        EngineTest::TearDown();
        engine::Application::SetDataFolder(mPrevious);
        // With an error code, a failed deletion is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(mData, ec);
    }

    static void Step(int frames = 1) { engine::Player::StepFrames(frames, kDt); }
    static float Alpha(QDScreenFade* f) { return f->GetQuadRenderer()->GetMaterial()->GetColor().a; }

    fs::path mData;
    fs::path mPrevious;
};

TEST_F(FadeTest, CreatesTheTemplateAtTheSceneRootWithTheGivenCameraDepth) {
    QDScreenFade* fade = QDScreenFade::CreateScreenFadeObject(42.0f);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(fade->GetName(), "_CameraScreenFade(Clone)");
    ASSERT_NE(fade->GetFadeCamera(), nullptr);
    EXPECT_FLOAT_EQ(fade->GetFadeCamera()->GetDepth(), 42.0f);
    ASSERT_NE(fade->GetQuad(), nullptr);
    EXPECT_EQ(fade->GetQuad()->GetGameObject()->GetName(), "_ScreenFade");
    ASSERT_NE(fade->GetQuadRenderer(), nullptr);
    EXPECT_NE(fade->GetQuadRenderer()->GetSharedMaterial(), nullptr);
    // Two fades never share the material whose colour they fade.
    QDScreenFade* other = QDScreenFade::CreateScreenFadeObject(1.0f);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->GetQuadRenderer()->GetMaterial(), fade->GetQuadRenderer()->GetMaterial());
}

TEST_F(FadeTest, AMissingTemplateGivesNullAndAnError) {
    // Removed before the first fade is made in this test, so creation has to look for the file and
    // fail. The caller gets null, not an exception.
    fs::remove(mData / "resources/Prefabs/_CameraScreenFade.json");
    EXPECT_EQ(QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Black(), 0.5f, nullptr, 100.0f), nullptr);
    EXPECT_GE(engine::Debug::CountContaining(engine::LogLevel::Error, "QDScreenFade"), 1);
}

TEST_F(FadeTest, PlainColourScalesTheQuadToCoverTheViewAndClearsThePicture) {
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Red(), 0.0f, nullptr, 100.0f);
    ASSERT_NE(fade, nullptr);
    // Planted before the first frame, since layout happens on that frame and has to remove a
    // picture when the fade is a plain colour.
    auto leftover = std::make_shared<engine::Texture2D>(4, 4);
    fade->GetQuadRenderer()->GetMaterial()->SetMainTexture(leftover);
    Step();
    const engine::Vector3 s = fade->GetQuad()->GetLocalScale();
    EXPECT_FLOAT_EQ(s.x, 20.0f);
    EXPECT_FLOAT_EQ(s.y, 20.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
    EXPECT_EQ(fade->GetQuadRenderer()->GetMaterial()->GetMainTexture(), nullptr);
}

// The expected size scales the picture by the larger of the two screen-to-picture ratios. For
// 2048x512 on 1334x750 these are 0.651 and 1.465, so both sides grow by 1.465 to 3000x750. For a
// quarter turn, screen width and height are swapped first: 2048x1024 on a 750x1334 screen is
// fitted to 1334x750, where 0.732 beats 0.651 and gives 1500x750.
struct LayoutCase {
    const char* label;
    int screenW, screenH;
    int pictureW, pictureH;
    float rotation;
    float expectW, expectH;  // quad size in screen pixels, before the turn
};

// Takes the parameter through WithParamInterface because FadeTest already brings in the gtest base
// class; TestWithParam would add a second one.
class FadeLayoutTest : public FadeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FadeLayoutTest, PictureCoversTheScreen) {
    const LayoutCase& c = GetParam();
    // Set before the fade is made, so that the layout on the first frame sees this size.
    engine::Screen::SetResolution(c.screenW, c.screenH);
    auto picture = std::make_shared<engine::Texture2D>(c.pictureW, c.pictureH);
    QDScreenFade* fade =
        QDScreenFade::ShowScreenFade(Mode::FadeOut, Color::White(), picture, c.rotation, 0.0f, 0.0f, nullptr, 100.0f);
    ASSERT_NE(fade, nullptr);
    Step();
    engine::Camera* cam = fade->GetFadeCamera();
    // The conversion below holds only for an orthographic camera, whose view is twice its
    // orthographic size high at any distance. Dividing by the screen height gives units per pixel.
    ASSERT_TRUE(cam->IsOrthographic());
    // World units per screen pixel of the orthographic fade camera.
    const float unit = 2.0f * cam->GetOrthographicSize() / static_cast<float>(c.screenH);
    const engine::Vector3 s = fade->GetQuad()->GetLocalScale();
    // The template sits far from the scene, so world positions carry some float error.
    EXPECT_NEAR(s.x / unit, c.expectW, 0.25f);
    EXPECT_NEAR(s.y / unit, c.expectH, 0.25f);
    // Euler angles are compared in the range 0 to 360, so -90 becomes 270 and 90 becomes 450, then
    // 90 again.
    EXPECT_NEAR(fade->GetQuad()->GetLocalEulerAngles().z, std::fmod(c.rotation + 360.0f, 360.0f), 1e-3f);
    EXPECT_EQ(fade->GetQuadRenderer()->GetMaterial()->GetMainTexture(), picture.get());
    // The picture keeps its aspect and, after its turn, reaches every screen edge.
    EXPECT_NEAR(s.x / s.y, static_cast<float>(c.pictureW) / static_cast<float>(c.pictureH), 1e-3f);
    const float rad = c.rotation * 3.14159265f / 180.0f;
    const float halfW = 0.5f * s.x / unit, halfH = 0.5f * s.y / unit;
    // Absolute values make these the weights with which each half side adds to the half extent
    // along a screen axis, whatever the sign of the turn.
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    // For a turned or upright picture, its box is its footprint; require it to cover.
    if (cs < 1e-3f || sn < 1e-3f) {
        // At -90 degrees cs is about 0 and sn about 1, so the 1334x750 quad reaches 375 across and
        // 667 up, exactly half of the 750x1334 screen. The 0.25 pixel absorbs float error in such
        // exact fits.
        EXPECT_GE(halfW * cs + halfH * sn + 0.25f, c.screenW * 0.5f);
        EXPECT_GE(halfW * sn + halfH * cs + 0.25f, c.screenH * 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FadeLayoutTest,
                         ::testing::Values(
                             // Upright: the larger of the two fit ratios wins.
                             LayoutCase{"WideOnLandscape", 1334, 750, 2048, 512, 0.0f, 3000.0f, 750.0f},
                             LayoutCase{"TallOnLandscape", 1334, 750, 512, 2048, 0.0f, 1334.0f, 5336.0f},
                             LayoutCase{"WideOnPortrait", 750, 1334, 1024, 512, 0.0f, 2668.0f, 1334.0f},
                             // Turned a quarter: fitted in the turned frame (1334 wide, 750 high).
                             LayoutCase{"WideOnPortraitTurned90", 750, 1334, 2048, 1024, 90.0f, 1500.0f, 750.0f},
                             LayoutCase{"TallOnPortraitTurned90", 750, 1334, 512, 2048, 90.0f, 1334.0f, 5336.0f},
                             LayoutCase{"ExactOnPortraitTurnedMinus90", 750, 1334, 1334, 750, -90.0f, 1334.0f, 750.0f},
                             LayoutCase{"WideOnPortraitTurned270", 750, 1334, 2048, 1024, 270.0f, 1500.0f, 750.0f},
                             // 45 degrees lays out in the upright frame.
                             LayoutCase{"WideOnLandscape45", 1334, 750, 2048, 512, 45.0f, 3000.0f, 750.0f}),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.label); });

// FadeIn brings the cover in, from transparent to opaque, and FadeOut takes it away; the names
// refer to the cover and not to the scene behind it.
struct ModeCase {
    Mode mode;
    float startAlpha, endAlpha;
};

class FadeModeTest : public FadeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FadeModeTest, AlphaRunsFromStartToEndOverTheFadeTime) {
    const ModeCase& c = GetParam();
    int calls = 0;
    QDScreenFade* seen = nullptr;
    double calledAt = -1.0;
    // An alpha of 0.5 matches neither end of the fade, so a result of exactly 0 or 1 shows that
    // the tint's own alpha is not used.
    const Color tint(0.2f, 0.4f, 0.6f, 0.5f);
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        c.mode, tint, 1.0f,
        [&](QDScreenFade* f) {
            ++calls;
            seen = f;
            calledAt = engine::Time::TimeAsDouble();
        },
        100.0f);
    ASSERT_NE(fade, nullptr);
    Step();  // first frame: laid out, start colour, tween begins
    const float first = Alpha(fade);
    EXPECT_NEAR(first, c.startAlpha, 0.05f);
    Step(29);  // half-way
    const float middle = Alpha(fade);
    // The loose, uneven bounds only ask that the fade is well under way and not finished, so an
    // eased curve passes as well as a linear one.
    EXPECT_GT(std::fabs(middle - c.startAlpha), 0.3f);
    EXPECT_GT(std::fabs(middle - c.endAlpha), 0.05f);
    EXPECT_EQ(calls, 0);
    // Makes 62 frames in total. A 1 s fade that begins on the first frame needs about 61, so it
    // has ended by now.
    Step(32);  // past the end
    EXPECT_FLOAT_EQ(Alpha(fade), c.endAlpha);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, fade);
    // The extra frame is there because the fade starts on the first stepped frame and not in
    // ShowScreenFade. The margin of 2.5 frames allows for the callback landing on a frame
    // boundary.
    EXPECT_NEAR(calledAt, 1.0 + kDt, 2.5 * kDt);
    // The cover keeps the fade colour; only its alpha is the fade's.
    const Color end = fade->GetQuadRenderer()->GetMaterial()->GetColor();
    EXPECT_FLOAT_EQ(end.r, tint.r);
    EXPECT_FLOAT_EQ(end.g, tint.g);
    EXPECT_FLOAT_EQ(end.b, tint.b);
    // Another second of frames shows that the callback is not repeated and the final alpha holds.
    Step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Alpha(fade), c.endAlpha);
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeModeTest,
                         ::testing::Values(ModeCase{Mode::FadeIn, 0.0f, 1.0f}, ModeCase{Mode::FadeOut, 1.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) {
                             return i.param.mode == Mode::FadeIn ? std::string("FadeIn") : std::string("FadeOut");
                         });

TEST_F(FadeTest, NothingHappensBeforeTheFirstFrame) {
    int calls = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeIn, Color::Black(), 0.0f, [&](QDScreenFade*) { ++calls; }, 100.0f);
    ASSERT_NE(fade, nullptr);
    // Even a fade time of zero leaves the material alone until a frame has run.
    EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);  // the template's colour
    EXPECT_EQ(calls, 0);
}

TEST_F(FadeTest, ZeroTimeShowsTheEndAtOnceAndCallsBackOnALaterFrame) {
    int calls = 0;
    uint64_t frame = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeIn, Color::Black(), 0.0f,
        [&](QDScreenFade*) {
            ++calls;
            frame = engine::Time::FrameCount();
        },
        100.0f);
    Step();
    // The end colour is already visible on the first frame, but the callback waits one more. Code
    // that reacts to the callback therefore runs after a frame with the full cover.
    EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
    EXPECT_EQ(calls, 0);
    const uint64_t firstFrame = engine::Time::FrameCount();
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame, firstFrame + 1);
    Step(10);
    EXPECT_EQ(calls, 1);
}

// The wait is extra time after the fade, during which the end colour stays and the callback is
// held back.
struct WaitCase {
    const char* label;
    float fadeTime;
    float waitTime;
};

class FadeWaitTest : public FadeTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(FadeWaitTest, CallbackComesAfterTheFadeAndTheWait) {
    const WaitCase& c = GetParam();
    double calledAt = -1.0;
    int calls = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeOut, Color::White(), nullptr, 0.0f, c.fadeTime, c.waitTime,
        [&](QDScreenFade*) {
            ++calls;
            calledAt = engine::Time::TimeAsDouble();
        },
        100.0f);
    ASSERT_NE(fade, nullptr);
    const double due = kDt + c.fadeTime + c.waitTime;  // the fade starts on the first frame
    // Stops two frames early. For 0.5 s of fade and 0.5 s of wait, due is about 1.017 s and this
    // reaches 0.983 s; the four frames below then go two frames past it.
    engine::Player::StepSeconds(static_cast<float>(due - 2 * kDt), kDt);
    EXPECT_EQ(calls, 0) << "called back at " << calledAt;
    engine::Player::StepSeconds(static_cast<float>(4 * kDt), kDt);
    EXPECT_EQ(calls, 1);
    // Checks the moment itself, since the count alone would accept any frame in the four-frame
    // window.
    EXPECT_NEAR(calledAt, due, 2.5 * kDt);
    EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Waits, FadeWaitTest,
                         ::testing::Values(WaitCase{"TweenThenWait", 0.5f, 0.5f},
                                           WaitCase{"ImmediateThenWait", 0.0f, 0.5f},
                                           WaitCase{"TweenNoWait", 0.5f, 0.0f}),
                         [](const ::testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.label); });

TEST_F(FadeTest, WithoutACallbackTheFadeCompletesSilently) {
    QDScreenFade* fade =
        QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Black(), nullptr, 0.0f, 0.25f, 0.25f, nullptr, 100.0f);
    ASSERT_NE(fade, nullptr);
    // Fade and wait take 0.5 s together, so this runs well past the moment a callback would have
    // been due.
    engine::Player::StepSeconds(1.0f, kDt);
    EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, ""), 0);
}

TEST_F(FadeTest, InstanceFormKeepsOrReplacesTheFadeTime) {
    int first = 0, second = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeIn, Color::Black(), 0.5f, [&](QDScreenFade*) { ++first; }, 100.0f);
    // The first fade has to be over before the instance form is tried, so that the opaque cover
    // and the first callback's count are settled; the two ASSERT lines below stop the test
    // otherwise.
    engine::Player::StepSeconds(1.0f, kDt);
    ASSERT_EQ(first, 1);
    ASSERT_FLOAT_EQ(Alpha(fade), 1.0f);

    // -1 keeps 0.5 s: the uncover starts at once from alpha 1 and ends half a second later.
    fade->ShowScreenFade(
        Mode::FadeOut, [&](QDScreenFade*) { ++second; }, -1.0f);
    EXPECT_FLOAT_EQ(fade->m_fadeTime, 0.5f);
    // Read without a step in between: on a fade that is already laid out, the instance form sets
    // the start colour within the call.
    EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
    // 0.3 s of a 0.5 s fade leaves it partly transparent, and the next 0.3 s brings the total to
    // 0.6 s, past the end.
    engine::Player::StepSeconds(0.3f, kDt);
    EXPECT_GT(Alpha(fade), 0.0f);
    EXPECT_LT(Alpha(fade), 1.0f);
    EXPECT_EQ(second, 0);
    engine::Player::StepSeconds(0.3f, kDt);
    EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);

    // Any other time replaces it; 0 makes it immediate (call back next frame).
    fade->ShowScreenFade(
        Mode::FadeIn, [&](QDScreenFade*) { ++second; }, 0.0f);
    EXPECT_FLOAT_EQ(fade->m_fadeTime, 0.0f);
    // With a time of zero the end colour is also set within the call, while the callback still
    // needs a frame.
    EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
    Step();
    // Both instance calls count in the same variable, so 2 means one callback from each.
    EXPECT_EQ(second, 2);
}

TEST_F(FadeTest, FadingAgainSupersedesTheFadeUnderWay) {
    int first = 0, second = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeIn, Color::Black(), 1.0f, [&](QDScreenFade*) { ++first; }, 100.0f);
    engine::Player::StepSeconds(0.5f, kDt);
    fade->ShowScreenFade(
        Mode::FadeOut, [&](QDScreenFade*) { ++second; }, 0.25f);
    // The new fade starts from its own start alpha of 1, not from the half-way value the old one
    // had reached.
    EXPECT_FLOAT_EQ(Alpha(fade), 1.0f);
    // The old fade had 0.5 s left, so 1.5 s would have been enough for its callback too. A count
    // of zero shows it was dropped.
    engine::Player::StepSeconds(1.5f, kDt);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
}

TEST_F(FadeTest, InstanceFormBeforeTheFirstFrameFadesOnceOnThatFrame) {
    int calls = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Black(), 0.5f, nullptr, 100.0f);
    fade->ShowScreenFade(
        Mode::FadeOut, [&](QDScreenFade*) { ++calls; }, 0.0f);
    // The second request replaces the first before anything was laid out, so the first frame shows
    // the end of an immediate FadeOut, alpha 0, and not the start of the 0.5 s FadeIn.
    Step();
    EXPECT_FLOAT_EQ(Alpha(fade), 0.0f);
    engine::Player::StepSeconds(1.0f, kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeTest, ReleaseDestroysTheFadeAndNoCallbackFollows) {
    int calls = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeIn, Color::Black(), nullptr, 0.0f, 0.5f, 0.5f, [&](QDScreenFade*) { ++calls; }, 100.0f);
    // These references turn empty when their objects are destroyed, which makes it possible to
    // test for destruction after Release; the raw pointer must not be used by then.
    engine::Ref<engine::GameObject> root(fade->GetGameObject());
    engine::Ref<engine::Camera> camera(fade->GetFadeCamera());
    engine::Ref<engine::Transform> quad(fade->GetQuad());
    // Counted while the fade's camera exists, so a proper release lowers the number by one.
    const int camerasBefore = engine::Camera::AllCamerasCount();
    engine::Player::StepSeconds(0.25f, kDt);
    fade->Release();
    // Destruction is checked after a frame, so callers should not count on the objects being gone
    // as soon as Release returns.
    Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(camera);
    EXPECT_FALSE(quad);
    EXPECT_EQ(engine::Camera::AllCamerasCount(), camerasBefore - 1);
    // Longer than the 1 s of fade and wait together, so a callback left pending would show up.
    engine::Player::StepSeconds(2.0f, kDt);
    EXPECT_EQ(calls, 0);
}

TEST_F(FadeTest, ReleaseFromTheCallbackIsSafe) {
    engine::Ref<engine::GameObject> root;
    int calls = 0;
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        Mode::FadeOut, Color::Black(), 0.25f,
        [&](QDScreenFade* f) {
            ++calls;
            f->Release();
            // A second Release inside the same callback has to be harmless, and the fade must
            // still be usable for that call.
            f->Release();
        },
        100.0f);
    // Set in time although the callback destroys the object, because no callback runs before the
    // first frame.
    root = fade->GetGameObject();
    engine::Player::StepSeconds(1.0f, kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(root);
}

TEST_F(FadeTest, OnScreenTheFadeCoversTheSceneCameraWithItsColourOrPicture) {
    engine::Screen::SetResolution(160, 90);
    auto* scene = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    scene->SetClearFlags(engine::CameraClearFlags::SolidColor);
    scene->SetBackgroundColor(Color::Blue());
    // Reads the centre pixel of the 160x90 screen; the corner pixels checked separately show that
    // the cover reaches the edges.
    auto screen = [] { return engine::RenderTexture::ScreenBuffer().GetPixel(80, 45); };

    QDScreenFade* fade = QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Red(), 0.0f, nullptr, 100.0f);
    Step();
    // Drawing is requested explicitly after the step, so the pixels reflect the state the frame
    // has left.
    engine::Rasterizer::DrawAll();
    EXPECT_EQ(screen(), Color::Red());
    EXPECT_EQ(engine::RenderTexture::ScreenBuffer().GetPixel(0, 0), Color::Red());
    fade->ShowScreenFade(Mode::FadeOut, nullptr, 0.0f);
    // No step is needed here: the immediate FadeOut has already made the cover transparent, so the
    // scene camera's blue shows through.
    engine::Rasterizer::DrawAll();
    EXPECT_EQ(screen(), Color::Blue());
    fade->Release();

    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    picture->Fill(Color::Green());
    // The white tint leaves the picture's green unchanged, and the quarter turn checks that a
    // rotated quad still covers the far corner at 159, 89.
    QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::White(), picture, 90.0f, 0.0f, 0.0f, nullptr, 100.0f);
    Step();
    engine::Rasterizer::DrawAll();
    EXPECT_EQ(screen(), Color::Green());
    EXPECT_EQ(engine::RenderTexture::ScreenBuffer().GetPixel(159, 89), Color::Green());
}

TEST_F(FadeTest, TheFadeObjectIsNotKeptAcrossSceneLoads) {
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(Mode::FadeIn, Color::Black(), 0.0f, nullptr, 100.0f);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->GetGameObject()->IsKeptAcrossLoads());
}

}  // namespace
