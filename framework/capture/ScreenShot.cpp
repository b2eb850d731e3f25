/*
 * Takes a picture of the camera on the same object and can show it again later. TakeHiResShot only
 * raises a flag; LateUpdate sees it, or the key, then draws the camera into an off-screen texture,
 * copies the pixels out and writes them as a PNG. LoadImage reads the same ShotPath file into a
 * texture for the widget in RI, so it shows a new picture only once that LateUpdate has run.
 */
#include "framework/capture/ScreenShot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITexture.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ScreenShot)

void ScreenShot::Reflect(engine::TypeBuilder<ScreenShot>& b) {
    b.Field("resWidth", &ScreenShot::resWidth);
    b.Field("resHeight", &ScreenShot::resHeight);
    b.Field("takeHiResShot", &ScreenShot::takeHiResShot);
    b.Method("TakeHiResShot", &ScreenShot::TakeHiResShot);
    b.Method("LoadImage", &ScreenShot::LoadImage);
}

// The component that started last is the one found through instance.
void ScreenShot::Start() { instance = this; }

std::string ScreenShot::ShotPath() const { return (engine::Application::PersistentDataPath() / kFileName).string(); }

// Builds the text only and creates no folder. The stamp is zero-padded and runs from year to
// second, so names of one size sort by time, and two calls within the same second give the same
// name.
std::string ScreenShot::ScreenShotName(int width, int height) {
    const engine::DateTime t = engine::Clock::Now();
    const std::string stamp =
        fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return fmt::format("{0}/screenshots/screen_{1}x{2}_{3}.png", engine::Application::DataFolder().string(), width,
                       height, stamp);
}

void ScreenShot::TakeHiResShot() {
    // Requests do not queue: several calls before the next LateUpdate give one picture.
    takeHiResShot = true;
    engine::Debug::LogError("takess");
}

void ScreenShot::LateUpdate() {
    if (!takeHiResShot && !engine::Input::GetKeyDown(engine::KeyCode::K)) return;
    engine::Debug::Log(engine::Application::PersistentDataPath().string());
    engine::Camera* cam = GetComponent<engine::Camera>();
    // Each side is clamped on its own: 0 becomes 1, and a side above kMaxSize is cut to it without
    // scaling the other.
    const int w = std::clamp(resWidth, 1, engine::Texture2D::kMaxSize);
    const int h = std::clamp(resHeight, 1, engine::Texture2D::kMaxSize);
    if (cam) {
        engine::UIRenderer::RegisterModule();
        auto rtHolder = std::make_shared<engine::RenderTexture>(w, h, 24);
        engine::RenderTexture& rt = *rtHolder;
        engine::RenderTexture* previousTarget = cam->GetTargetTexture();
        // The target has to be set before DrawCamera, or the picture would go to the camera's
        // usual target.
        cam->SetTargetTexture(&rt);
        auto shotHolder = std::make_shared<engine::Texture2D>(w, h);
        engine::Texture2D& shot = *shotHolder;
        engine::Rasterizer::DrawCamera(*cam);
        engine::RenderTexture* previousActive = engine::RenderTexture::Active();
        // ReadPixels is given no source, so rt has to be the active texture when it runs.
        engine::RenderTexture::SetActive(&rt);
        shot.ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), 0, 0);
        // The camera and the active texture go back to their earlier values before rt is released,
        // so neither keeps pointing at a texture that ends with this block.
        cam->SetTargetTexture(previousTarget);
        engine::RenderTexture::SetActive(previousActive);
        rt.Release();
        // An RGB picture: every texel opaque.
        std::vector<engine::Color32> px = shot.GetPixels32();
        for (auto& p : px) p.a = 255;
        shot.SetPixels32(px);
        const std::vector<uint8_t> png = shot.EncodeToPNG();
        std::ofstream out(ShotPath(), std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        else engine::Debug::LogError("ScreenShot: cannot write " + ShotPath());
    }
    // Reached without a camera or after a failed open too, so a failed request is dropped, not
    // retried on the next frame.
    takeHiResShot = false;
}

void ScreenShot::LoadImage() {
    std::ifstream in(ShotPath(), std::ios::binary);
    // A missing file simply gives no bytes; the blank texture made below is then shown instead.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mLoaded = std::make_shared<engine::Texture2D>(std::clamp(resWidth, 1, engine::Texture2D::kMaxSize),
                                                  std::clamp(resHeight, 1, engine::Texture2D::kMaxSize));
    if (!bytes.empty()) mLoaded->LoadImage(bytes);
    mLoaded->Apply();
    // The widget receives a raw pointer, so mLoaded has to keep the texture alive while it is
    // displayed.
    if (engine::UITexture* ri = RI.Get()) ri->SetMainTexture(mLoaded.get(), mLoaded->GetWidth(), mLoaded->GetHeight());
    engine::Debug::Log("LOAD IMAGE");
}

}  // namespace NORVA
