#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Texture2D;
class UITexture;
}  // namespace engine

namespace NORVA {

// A high-resolution shot of this object's camera, written to
// "<persistent data>/share_main_screenshot.png" after the frame in which it
// was asked for (TakeHiResShot or the key "k").
class ScreenShot : public engine::Script {
    ENGINE_TYPE(ScreenShot, engine::Script)
public:
    ScreenShot() = default;

    static inline engine::Ref<ScreenShot> instance;
    int resWidth = 2550;
    int resHeight = 3300;
    bool takeHiResShot = false;
    engine::Ref<engine::UITexture> RI;

    static constexpr const char* kFileName = "share_main_screenshot.png";

    void TakeHiResShot();
    void LoadImage();
    static std::string ScreenShotName(int width, int height);
    std::string ShotPath() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Texture2D> mLoaded;
};

}  // namespace NORVA
