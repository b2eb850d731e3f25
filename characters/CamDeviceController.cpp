/*
 * Shows the picture of a device camera on the material of the object's renderer. Showing or
 * switching records the wanted camera type and starts the CallWebCamera coroutine, which asks for
 * permission, stops the previous picture, picks a device and plays a new texture. Update then
 * keeps the object's scale matched to the picture's rotation, working from the scale saved in
 * Start. Hiding the camera or destroying the object stops the texture.
 */
#include "characters/CamDeviceController.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

using engine::DeviceCamera;
using engine::Vector3;
using engine::WebCamDevice;

ENGINE_IMPLEMENT_TYPE(CamDeviceController)

void CamDeviceController::Reflect(engine::TypeBuilder<CamDeviceController>& b) {
    // The name "ShowWebCamera" is bound to the integer version, not to the C++ method of that
    // name, which takes the enum.
    b.Method("ShowWebCamera", &CamDeviceController::ShowWebCameraByIndex);
    b.Method("SwitchWebCamera", &CamDeviceController::SwitchWebCamera);
    b.Method("HideWebCamera", &CamDeviceController::HideWebCamera);
}

void CamDeviceController::ShowWebCamera(E_CamDeviceType camType) {
    // The type is stored in the object, not passed along: the coroutine reads it after the
    // permission wait, so a later call can still change which camera a waiting one opens.
    mCamDeviceType = camType;
    StartCoroutine(CallWebCamera(1));
}

void CamDeviceController::ShowWebCameraByIndex(int camType) {
    // Only 1 selects the front camera; every other number, 0 and negatives included, selects the
    // rear one.
    ShowWebCamera(camType == 1 ? E_CamDeviceType::eFrontFacing : E_CamDeviceType::eRear);
}

void CamDeviceController::SwitchWebCamera() {
    // The remainder brings the type after the last one back to 0.
    const int next = (static_cast<int>(mCamDeviceType) + 1) % static_cast<int>(E_CamDeviceType::eTypeCount);
    mCamDeviceType = static_cast<E_CamDeviceType>(next);
    StartCoroutine(CallWebCamera(1));
}

void CamDeviceController::HideWebCamera() {
    // The stopped texture is kept, so Update goes on adjusting the scale; showing again builds a
    // new one.
    if (webcamTexture) webcamTexture->Stop();
}

void CamDeviceController::Start() { mOriginalScale = GetTransform()->GetLocalScale(); }

void CamDeviceController::Update() {
    if (!webcamTexture) return;
    // The flip is always taken from the saved scale, so it does not toggle from frame to frame:
    // (1, 1, 1) gives (1, -1, 1) while the angle is 180 and returns to (1, 1, 1) at any other
    // angle.
    const Vector3 wanted = webcamTexture->GetVideoRotationAngle() == 180
                               ? Vector3(mOriginalScale.x, -mOriginalScale.y, mOriginalScale.z)
                               : mOriginalScale;
    engine::Transform* t = GetTransform();
    if (t->GetLocalScale() != wanted) t->SetLocalScale(wanted);
}

void CamDeviceController::OnDestroy() {
    // The platform would keep a camera running for a texture nobody shows.
    if (webcamTexture) webcamTexture->Stop();
}

engine::Routine CamDeviceController::CallWebCamera(int attempt) {
    engine::Debug::Log("Zaphe CallWebCamera begin");
    const engine::AsyncOperationPtr request = DeviceCamera::RequestUserAuthorization();
    co_await request;
    // A refusal ends the request without a retry, and a picture already playing is left running
    // because the stop comes later.
    if (!DeviceCamera::HasUserAuthorization()) co_return;

    engine::Debug::Log("Zaphe CallWebCamera begin1");
    if (webcamTexture) webcamTexture->Stop();

    const std::vector<WebCamDevice>& devices = DeviceCamera::Devices();
    if (devices.empty()) {
        engine::Debug::Log("Zaphe CallWebCamera error");
        // Starting over at once, without end, would ask for permission every
        // frame on a device that has no camera: pause, and give up in the end.
        if (attempt >= kMaxAttempts) co_return;
        co_await engine::WaitForSeconds{kRetryDelay};
        // Each retry is a new coroutine that starts again from the permission request. Counting
        // begins at 1, so a limit of 3 would mean three looks at the device list with two pauses
        // between them.
        StartCoroutine(CallWebCamera(attempt + 1));
        co_return;
    }

    engine::Debug::Log("Zaphe CallWebCamera begin2");
    const bool wantFront = mCamDeviceType == E_CamDeviceType::eFrontFacing;
    // The first device is the fallback: with only a rear camera present, asking for the front one
    // still shows a picture. Otherwise the first device facing the wanted way wins.
    const WebCamDevice* chosen = &devices.front();
    for (const WebCamDevice& d : devices) {
        if (d.isFrontFacing == wantFront) {
            chosen = &d;
            break;
        }
    }
    const std::string name = chosen->name;
    engine::Debug::Log("Zaphe CallWebCamera begin3" + name);

    engine::Renderer* renderer = GetGameObject()->GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    // Checked before the new texture is made, so no camera is started without a material to show
    // it.
    if (!material) {
        engine::Debug::LogError("CamDeviceController: the object has no renderer with a material to show the camera");
        co_return;
    }
    webcamTexture =
        std::make_shared<engine::WebCamTexture>(name, engine::Screen::Width(), engine::Screen::Height(), kRequestedFPS);
    material->SetMainTexture(webcamTexture);
    webcamTexture->Play();
}

}  // namespace NORVA
