#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

// The desktop platform: a window (SDL2) that shows what the cameras draw and
// turns the mouse and keyboard into the touches and keys a phone would give.
//
// - The window opens at the screen's size (Screen), scaled down to fit the
//   desktop; resizing it is a screen-size change (the screen is the window's
//   size divided by that scale), as a device rotation would be.
// - Each frame, in the render phase, every camera draws once through the
//   software rasterizer into the screen buffer, which the window then shows;
//   pictures read that buffer, so nothing draws twice.
// - The left mouse button is touch 0 (press, move, release). The right button
//   held with the left is a second finger (touch 1) at the pointer's mirror
//   image through the screen's centre, so that moving the pointer towards or
//   away from the centre pinches. Positions are screen pixels, origin bottom-left.
// - Escape is the back key, F10 (or the keyboard's menu key) the menu key;
//   letters, digits, arrows, space, return, tab and backspace pass as themselves.
// - The close button and Ctrl+Q ask the application to quit.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether the environment names a display to open a window on (DISPLAY
    // or WAYLAND_DISPLAY).
    static bool HasDisplay();

    // Opens the window and hooks it into the frame's render phase; false with
    // `error` set when no window can be opened.
    bool Open(const std::string& title, std::string& error);
    bool IsOpen() const { return mWindow != nullptr; }
    void Close();

    // Handles the window's pending events (call between frames): mouse and
    // keys become input for the next frame, a resize changes the screen size,
    // a close request quits.
    void PumpEvents();

    // Draws every camera into the screen buffer and shows it (the render
    // phase does this each frame once the window is open).
    void DrawFrame();

    // The window's current pixels, RGBA rows top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    // Window pixels per screen pixel: the window's size is the screen's times this.
    float Scale() const { return mScale; }
    // Screen position (origin bottom-left) of a window pixel (origin top-left).
    Vector2 ScreenPoint(int windowX, int windowY) const;
    SDL_Window* Handle() const { return mWindow; }

private:
    void Present();
    void HandleEvent(const SDL_Event& e);
    void Resized(int windowWidth, int windowHeight);
    void CancelTouches();

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    int mWindowWidth = 1;
    int mWindowHeight = 1;
    float mScale = 1.0f;
    float mScaleX = 1.0f;  // window pixels per screen pixel of each side, as opened
    float mScaleY = 1.0f;
    int mRenderHook = 0;
    bool mVideoStarted = false;  // this window started SDL's video system
    bool mTouching = false;      // touch 0 is down (left button)
    bool mSecondFinger = false;  // touch 1 is down (right button with the left)
    bool mRightHeld = false;
};

}  // namespace engine
