#pragma once
#include <memory>

#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/platform/DeviceCamera.h"

namespace NORVA {

// Shows the live picture of the device's rear or front camera as the main
// texture of this object's renderer material. A start asks for camera
// permission, picks the camera and plays it at the screen's size; a picture
// the device reports upside down (180 degrees) is flipped back by a negative
// vertical scale.
class CamDeviceController : public engine::Script {
    ENGINE_TYPE(CamDeviceController, engine::Script)
public:
    enum class E_CamDeviceType { eRear = 0, eFrontFacing = 1, eTypeCount = 2 };

    static constexpr float kRequestedFPS = 40.0f;
    // With no camera at all the sequence starts over after this pause, at
    // most this many attempts in a row.
    static constexpr float kRetryDelay = 1.0f;
    static constexpr int kMaxAttempts = 10;

    CamDeviceController() = default;

    // The feed now shown; null until the first start.
    std::shared_ptr<engine::WebCamTexture> webcamTexture;
    E_CamDeviceType mCamDeviceType = E_CamDeviceType::eRear;
    engine::Vector3 mOriginalScale{0.0f, 0.0f, 0.0f};

    void ShowWebCamera(E_CamDeviceType camType);
    // Alternates rear and front, then starts.
    void SwitchWebCamera();
    // Stops the feed; the texture stays assigned.
    void HideWebCamera();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The start-up sequence; `attempt` counts the starts over for want of a camera.
    engine::Routine CallWebCamera(int attempt);
    void ShowWebCameraByIndex(int camType);
};

}  // namespace NORVA
