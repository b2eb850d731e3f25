// The desktop window on SDL's dummy video driver (no display needed):
// mouse and keys from SDL's event queue become touches and keys, a resize is
// a screen-size change, and the window shows the picture the rasterizer drew.
#include <gtest/gtest.h>

#ifdef GAME_HAVE_WINDOW
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Input;
using engine::KeyCode;
using engine::Screen;
using engine::TouchPhase;
using engine::Vector2;

constexpr float kDt = 1.0f / 60.0f;

class DesktopWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::SetResolution(320, 180);
        std::string error;
        ASSERT_TRUE(mWindow.Open("test", error)) << error;
        ASSERT_FLOAT_EQ(mWindow.Scale(), 1.0f);  // the offscreen desktop fits 320 x 180
    }
    void TearDown() override {
        mWindow.Close();
        EngineTest::TearDown();
    }
    Uint32 Id() const { return SDL_GetWindowID(mWindow.Handle()); }
    void Button(bool down, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = Id();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = Id();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void Key(bool down, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = Id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // The window's events become input of the next frame.
    void Frame() {
        mWindow.PumpEvents();
        engine::Player::Step(kDt);
    }
    static const engine::Touch* TouchOf(int finger) {
        for (const engine::Touch& t : Input::Touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
    static void ExpectTouch(int finger, TouchPhase phase, Vector2 at) {
        const engine::Touch* t = TouchOf(finger);
        ASSERT_NE(t, nullptr) << "touch " << finger;
        EXPECT_EQ(t->phase, phase) << "touch " << finger;
        EXPECT_FLOAT_EQ(t->position.x, at.x) << "touch " << finger;
        EXPECT_FLOAT_EQ(t->position.y, at.y) << "touch " << finger;
    }

    engine::DesktopWindow mWindow;
};

TEST_F(DesktopWindowTest, TheLeftButtonIsTouchZeroAndTheRightWithItASecondFinger) {
    // Window pixels count from the top-left; screen pixels from the bottom-left.
    Button(true, SDL_BUTTON_LEFT, 10, 20);
    Frame();
    ExpectTouch(0, TouchPhase::Began, {10, 159});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Motion(30, 40);
    Frame();
    ExpectTouch(0, TouchPhase::Moved, {30, 139});
    // The second finger mirrors the pointer through the screen's centre.
    Button(true, SDL_BUTTON_RIGHT, 30, 40);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    ExpectTouch(1, TouchPhase::Began, {290, 41});
    Motion(60, 90);
    Frame();
    ExpectTouch(0, TouchPhase::Moved, {60, 89});
    ExpectTouch(1, TouchPhase::Moved, {260, 91});
    // Releasing the left lifts both fingers; a lone right button touches nothing.
    Button(false, SDL_BUTTON_LEFT, 60, 90);
    Frame();
    ExpectTouch(0, TouchPhase::Ended, {60, 89});
    ExpectTouch(1, TouchPhase::Ended, {260, 91});
    Button(false, SDL_BUTTON_RIGHT, 60, 90);
    Motion(70, 90);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // A press and release between two frames is still a tap over two frames.
    Button(true, SDL_BUTTON_LEFT, 5, 5);
    Button(false, SDL_BUTTON_LEFT, 5, 5);
    Frame();
    ExpectTouch(0, TouchPhase::Began, {5, 174});
    Frame();
    ExpectTouch(0, TouchPhase::Ended, {5, 174});
}

TEST_F(DesktopWindowTest, KeysPassAndCloseRequestsQuit) {
    Key(true, SDLK_ESCAPE);
    Key(true, SDLK_F10);
    Key(true, SDLK_a);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));  // the back key
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Menu));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    Key(false, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Key(true, SDLK_q, KMOD_LCTRL);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_TRUE(engine::Application::IsQuitRequested());

    engine::Application::Reset();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = Id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    Frame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DesktopWindowTest, AResizeIsAScreenSizeChange) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    SDL_SetWindowSize(mWindow.Handle(), 200, 300);  // as a device turned upright
    Frame();
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 300);
    EXPECT_EQ(camera->GetPixelWidth(), 200);
    EXPECT_EQ(engine::RenderTexture::ScreenBuffer().GetHeight(), 300);
    // Touches land on the new screen's pixels.
    Button(true, SDL_BUTTON_LEFT, 0, 0);
    Frame();
    ExpectTouch(0, TouchPhase::Began, {0, 299});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(mWindow.ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
}

TEST_F(DesktopWindowTest, AScreenLargerThanTheDesktopIsScaledToFit) {
    mWindow.Close();
    Screen::SetResolution(4000, 2000);
    std::string error;
    ASSERT_TRUE(mWindow.Open("test", error)) << error;
    const float scale = mWindow.Scale();
    ASSERT_LT(scale, 1.0f);
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow.Handle(), &w, &h);
    EXPECT_NEAR(w, 4000 * scale, 1.0);
    EXPECT_NEAR(h, 2000 * scale, 1.0);
    EXPECT_EQ(Screen::Width(), 4000);  // the game keeps its screen; the picture is scaled
    // The window's bottom-left pixel is the screen's; its centre the screen's centre.
    Button(true, SDL_BUTTON_LEFT, 0, h - 1);
    Frame();
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_NEAR(TouchOf(0)->position.x, 0, 1.0 / scale);
    EXPECT_NEAR(TouchOf(0)->position.y, 0, 1.0 / scale);
    Motion(w / 2, h / 2);
    Frame();
    const engine::Touch* t = TouchOf(0);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->position.x, 2000, 1.0 / scale);
    EXPECT_NEAR(t->position.y, 1000, 1.0 / scale);
    // A resize keeps the scale: the screen is the new window size over it.
    SDL_SetWindowSize(mWindow.Handle(), w / 2, h);
    Frame();
    EXPECT_NEAR(Screen::Width(), (w / 2) / scale, 1.0);
    EXPECT_EQ(Screen::Height(), 2000);
}

TEST_F(DesktopWindowTest, TheWindowShowsThePictureTheRasterizerDrew) {
    auto makeCamera = [](const char* name, float depth, engine::Rect rect, engine::Color color) {
        auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
        camera->SetDepth(depth);
        camera->SetRect(rect);
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(color);
    };
    makeCamera("Back", 0, {0, 0, 1, 1}, {0.9f, 0.3f, 0.1f, 1.0f});
    makeCamera("Corner", 1, {0, 0, 0.25f, 0.5f}, {0.2f, 0.6f, 0.35f, 1.0f});  // the bottom-left corner
    Frame();
    const engine::RenderTexture& screen = engine::RenderTexture::ScreenBuffer();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(mWindow.ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 180);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color32 want = engine::Color32::FromColor(screen.GetPixel(x, h - 1 - y));
            const uint8_t* got = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // The corner camera's colour is at the window's bottom-left, the other's at its top-left.
    const engine::Color32 corner = engine::Color32::FromColor({0.2f, 0.6f, 0.35f, 1.0f});
    const uint8_t* bottomLeft = &rgba[(static_cast<size_t>(h - 1) * w) * 4];
    EXPECT_EQ(bottomLeft[1], corner.g);
    EXPECT_NE(rgba[1], corner.g);
}

}  // namespace
#else
TEST(DesktopWindowTest, NotBuiltWithoutSdl2) { GTEST_SKIP() << "this build has no SDL2, so no desktop window"; }
#endif
