/*
 * Shows the software-drawn screen in an SDL window and turns mouse and keyboard events into
 * touches and keys. Open creates the window and hooks DrawFrame into the player's render phase,
 * where each frame is rasterized, converted to bytes and copied to the window. PumpEvents drains
 * the SDL queue, and HandleEvent maps window points to screen points before passing them to Input.
 * The window size and the two side scales taken in Open tie these together: points are mapped by
 * the current size, and a resize sets a new screen resolution through the scales.
 */
#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"

namespace engine {
namespace {
// After the rasterizer's own render hook, so a frame is drawn before it is shown.
constexpr int kRenderHookOrder = 1000;
// The share of the desktop's usable area the window may take at start-up.
constexpr float kDesktopShareX = 0.95f;
constexpr float kDesktopShareY = 0.9f;

KeyCode KeyOf(SDL_Keycode key) {
    // SDL's codes for letters and digits are their ASCII values, and the cast relies on KeyCode
    // using the same ones.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_F10:
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::Menu;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        default: return KeyCode::None;
    }
}

// A channel as the byte pictures store (Color32::FromColor, inlined for the
// frame's million pixels): clamped, then rounded half away from zero; the sum
// is exact in double, so it rounds as lround does.
inline uint32_t ChannelByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    // A channel of 0.5 gives 127.5, which becomes 128.
    return static_cast<uint32_t>(static_cast<double>(channel * 255.0f) + 0.5);
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}
}  // namespace

bool DesktopWindow::HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const std::string& title, std::string& error) {
    if (mWindow) return true;
    // The frame is drawn in software; the window shows it by a plain copy
    // (shared memory on X11), not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Remembered so that Close ends the video system once for each successful start, even if the
    // window itself fails.
    mVideoStarted = true;
    const int sw = Screen::Width(), sh = Screen::Height();
    mScale = 1.0f;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One scale for both sides keeps the proportions, and the 1 keeps a small screen from
        // being enlarged. A 1000x2000 screen on a usable area of 1920x1000 gets min(1, 1.824,
        // 0.45), so the window is 450x900. If the area is unknown, the scale stays 1.
        mScale = std::min({1.0f, kDesktopShareX * static_cast<float>(usable.w) / static_cast<float>(sw),
                           kDesktopShareY * static_cast<float>(usable.h) / static_cast<float>(sh)});
    }
    const int ww = std::max(1, static_cast<int>(std::lround(static_cast<float>(sw) * mScale)));
    const int wh = std::max(1, static_cast<int>(std::lround(static_cast<float>(sh) * mScale)));
    mWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_RESIZABLE);
    if (mWindow) mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!mWindow || !mRenderer) {
        // The message is taken before Close, whose SDL calls could replace it. Close copes with a
        // window that has no renderer yet.
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first Present.
    // It smooths a frame shown at another size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Asks for the real size, since the system need not grant the one requested; the scales below
    // must match what is on the desktop.
    SDL_GetWindowSize(mWindow, &mWindowWidth, &mWindowHeight);
    mScaleX = static_cast<float>(std::max(1, mWindowWidth)) / static_cast<float>(sw);
    mScaleY = static_cast<float>(std::max(1, mWindowHeight)) / static_cast<float>(sh);
    // The hook captures this object, so Close must remove it before the object goes away.
    mRenderHook = Player::AddHook(
        FramePhase::Render, [this] { DrawFrame(); }, kRenderHookOrder);
    return true;
}

void DesktopWindow::Close() {
    // The hook goes first so no frame is drawn into a closing window; then the texture, the
    // renderer and the window, each before what it was made from. Each handle is tested and reset,
    // so Close may run twice or after a failed Open.
    if (mRenderHook) Player::RemoveHook(mRenderHook);
    mRenderHook = 0;
    if (mTexture) SDL_DestroyTexture(mTexture);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    mTexture = nullptr;
    mRenderer = nullptr;
    mWindow = nullptr;
    mTextureWidth = mTextureHeight = 0;
    mTouching = mSecondFinger = mRightHeld = false;
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mVideoStarted = false;
}

Vector2 DesktopWindow::ScreenPoint(int windowX, int windowY) const {
    // Pixel centre to pixel centre, so that at scale 1 a window pixel is exactly a screen pixel.
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, mWindowWidth));
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, mWindowHeight));
    // Window rows count down from the top and screen rows up from the bottom. In a window 100 high
    // at scale 1, row 0 maps to 99 and row 99 to 0.
    return {(static_cast<float>(windowX) + 0.5f) * sx - 0.5f,
            (static_cast<float>(mWindowHeight - windowY) - 0.5f) * sy - 0.5f};
}

void DesktopWindow::PumpEvents() {
    if (!mWindow) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
    // The second finger is the pointer mirrored through the screen's centre, so one mouse can
    // pinch or twist: on an 800x600 screen, (300, 200) puts it at (500, 400).
    const auto mirror = [](const Vector2& p) {
        return Vector2(static_cast<float>(Screen::Width()) - p.x, static_cast<float>(Screen::Height()) - p.y);
    };
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            // Events of other windows are ignored.
            if (e.window.windowID != SDL_GetWindowID(mWindow)) break;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelTouches();
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const Vector2 p = ScreenPoint(e.button.x, e.button.y);
            // The right button is remembered even when it begins no touch, so the second finger
            // starts whichever button goes down first.
            if (e.button.button == SDL_BUTTON_RIGHT) mRightHeld = true;
            if (e.button.button == SDL_BUTTON_LEFT && !mTouching) {
                mTouching = true;
                Input::TouchDown(0, p);
            }
            // Tested after the left button was handled, so a left press with the right already
            // held puts down both fingers, the first one first.
            if (mTouching && mRightHeld && !mSecondFinger) {
                mSecondFinger = true;
                Input::TouchDown(1, mirror(p));
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (mTouching) {
                const Vector2 p = ScreenPoint(e.motion.x, e.motion.y);
                Input::TouchMove(0, p);
                if (mSecondFinger) Input::TouchMove(1, mirror(p));
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            const Vector2 p = ScreenPoint(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_RIGHT) mRightHeld = false;
            if (e.button.button == SDL_BUTTON_RIGHT && mSecondFinger) {
                // Releasing the right button lifts only the second finger; the first goes on
                // touching until the left button is released.
                mSecondFinger = false;
                Input::TouchUp(1, mirror(p));
            } else if (e.button.button == SDL_BUTTON_LEFT && mTouching) {
                // The second finger exists only with the first.
                if (mSecondFinger) Input::TouchUp(1, mirror(p));
                mTouching = mSecondFinger = false;
                Input::TouchUp(0, p);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = e.key.keysym.sym;
            // Handled before the key mapping, so the quit shortcut does not also reach the game as
            // a press of Q.
            if (e.type == SDL_KEYDOWN && sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                Application::Quit();
                break;
            }
            const KeyCode key = KeyOf(sym);
            // Repeats of a held key are dropped, so holding it counts as one press.
            if (key == KeyCode::None || e.key.repeat) break;
            if (e.type == SDL_KEYDOWN) Input::PressKey(key);
            else Input::ReleaseKey(key);
            break;
        }
        default: break;
    }
}

// Changes the screen's resolution with the window instead of stretching the picture. If an 800x600
// screen opened at 400x300, both scales are 0.5, and widening the window to 500 makes the screen
// 1000x600.
void DesktopWindow::Resized(int windowWidth, int windowHeight) {
    // A window manager may confirm the size the window opened at; the screen stays as it is then.
    if (windowWidth == mWindowWidth && windowHeight == mWindowHeight) return;
    mWindowWidth = std::max(1, windowWidth);
    mWindowHeight = std::max(1, windowHeight);
    // The scale of each side as the window opened, so that a side the resize kept keeps its screen size.
    Screen::SetResolution(static_cast<int>(std::lround(static_cast<float>(mWindowWidth) / mScaleX)),
                          static_cast<int>(std::lround(static_cast<float>(mWindowHeight) / mScaleY)));
}

// Called when the window loses focus, as the button releases that would end the touches may then
// go elsewhere. They are cancelled, not lifted, so Input can tell this from a real release.
void DesktopWindow::CancelTouches() {
    if (mSecondFinger) Input::TouchCancel(1);
    if (mTouching) Input::TouchCancel(0);
    mTouching = mSecondFinger = false;
}

void DesktopWindow::DrawFrame() {
    RenderTexture& screen = RenderTexture::ScreenBuffer();
    // Starts from black, so nothing of the previous frame shows where this one draws nothing.
    screen.Clear(true, true, Color::Black());
    Rasterizer::DrawAll();
    Present();
}

void DesktopWindow::Present() {
    if (!mRenderer) return;
    const RenderTexture& screen = RenderTexture::ScreenBuffer();
    const int w = screen.GetWidth(), h = screen.GetHeight();
    // The texture is kept between frames and replaced only when the screen size changes. If
    // creation fails it stays null, so the next frame tries again.
    if (!mTexture || w != mTextureWidth || h != mTextureHeight) {
        if (mTexture) SDL_DestroyTexture(mTexture);
        // The usual window surface's own layout, so showing it is a plain copy.
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!mTexture) return;
        // The frame's alpha must not blend it with the cleared window behind it.
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
        mTextureWidth = w;
        mTextureHeight = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(mTexture, nullptr, &pixels, &pitch) != 0) return;
    // The buffer's rows run bottom-up; the window's top-down.
    const std::span<const Color> colors = screen.ColorBuffer();
    // A buffer smaller than the stated size would be read past its end. The texture is unlocked
    // before leaving, to pair with the lock above.
    if (colors.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
        SDL_UnlockTexture(mTexture);
        return;
    }
    for (int y = 0; y < h; ++y) {
        // The row is found in bytes because the pitch may exceed four bytes per pixel times the
        // width. With h = 3, buffer row 0 goes to texture row 2.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                static_cast<size_t>(h - 1 - y) * static_cast<size_t>(pitch));
        const Color* src = colors.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const Color& c = src[x];
            // ARGB8888 is a packed 32-bit value with alpha in the top byte, so shifts give the
            // right layout whatever the byte order.
            row[x] = ChannelByte(c.a) << 24 | ChannelByte(c.r) << 16 | ChannelByte(c.g) << 8 | ChannelByte(c.b);
        }
    }
    SDL_UnlockTexture(mTexture);
    SDL_RenderClear(mRenderer);
    // With no rectangles given, the whole texture is stretched over the whole window.
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
}

// Reads back what the renderer holds, at its output size, which differs from the screen's when the
// window was scaled. The bytes run red, green, blue, alpha with no gap between rows; on false, the
// outputs may already have been changed.
bool DesktopWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!mRenderer) return false;
    if (SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

}  // namespace engine
