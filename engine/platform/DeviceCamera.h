#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"
#include "engine/runtime/AsyncOperation.h"

namespace engine {

class Texture2D;

// One camera of the device as the platform lists it.
struct WebCamDevice {
    std::string name;
    bool isFrontFacing = false;
};

// A live camera picture: a texture of the requested size that, while it
// plays, takes a new frame from its device at the requested rate of game time
// (checked in the engine's after-update hook). Frames come from the device's
// pictures when a test gave some, else from a generated test picture (colour
// bars with a white bar that moves with the frame number). Made and held by
// std::shared_ptr like any texture; a texture destroyed while playing stops.
class WebCamTexture : public Texture {
    ENGINE_TYPE(WebCamTexture, Texture)
public:
    // Sizes are clamped to [1, 8192]; a rate of 0 or less means 30.
    WebCamTexture(const std::string& deviceName, int requestedWidth, int requestedHeight, float requestedFPS);
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;
    ~WebCamTexture() override;

    const std::string& GetDeviceName() const { return mDeviceName; }
    float GetRequestedFPS() const { return mFPS; }

    // Starts the feed; a device the platform does not list gives no frames.
    void Play();
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // The angle (degrees, clockwise) the picture must be turned to stand upright.
    int GetVideoRotationAngle() const;
    // True in a frame in which a new picture arrived.
    bool DidUpdateThisFrame() const { return mUpdatedFrame == mHookSerial && mHookSerial != 0; }
    // Frames delivered since the first Play.
    int GetFrameCount() const { return mFramesDelivered; }
    // Number of the last frame delivered (frames counted from Play at the rate).
    int GetFrameNumber() const { return mFrameNumber; }

    Color32 GetPixel32(int x, int y) const;
    std::span<const Color32> GetPixels32() const { return mPixels; }

    // For the platform's hook: advances the feed by the frame's game time.
    void Advance(float deltaTime, unsigned long long hookSerial);
    // For the platform's reset: the feed stops without a frame.
    void ForceStop() { mPlaying = false; }

protected:
    Color ReadTexel(int x, int y) const override;

private:
    void Deliver(int frameNumber);
    void DrawGenerated(int frameNumber);
    void DrawPicture(const Texture2D& picture);

    std::string mDeviceName;
    float mFPS = 30.0f;
    bool mPlaying = false;
    double mElapsed = 0.0;
    double mNextDue = 0.0;
    int mFrameNumber = -1;
    int mFramesDelivered = 0;
    unsigned long long mUpdatedFrame = 0;
    unsigned long long mHookSerial = 0;
    std::vector<Color32> mPixels;
    std::vector<int> mColumnMap;
    int mColumnMapWidth = -1;
};

// The device's cameras and camera permission. This build has no camera: the
// service is a scriptable stand-in. Its start-up state, which the executable
// uses, lists a rear camera "Rear Camera" and a front camera "Front Camera"
// and grants permission on the next after-update hook.
class DeviceCamera {
public:
    static inline const std::string kRearName = "Rear Camera";
    static inline const std::string kFrontName = "Front Camera";

    static const std::vector<WebCamDevice>& Devices();
    static void SetDevices(std::vector<WebCamDevice> devices);

    // How the next permission requests end: granted or refused after that
    // many after-update hooks (0: the next one).
    static void SetPermissionScript(bool granted, int frames);
    // A request that completes as scripted; HasUserAuthorization then tells the answer.
    static AsyncOperationPtr RequestUserAuthorization();
    static bool HasUserAuthorization();
    static int RequestCount();

    // Pictures a device's feed shows in turn, one per frame (scaled to the
    // texture's size); an empty list brings back the generated picture.
    static void SetPictures(const std::string& deviceName, std::vector<std::shared_ptr<const Texture2D>> pictures);
    static const std::vector<std::shared_ptr<const Texture2D>>* Pictures(const std::string& deviceName);
    // The rotation a device's feed reports (0 by default).
    static void SetVideoRotationAngle(const std::string& deviceName, int degrees);
    static int VideoRotationAngle(const std::string& deviceName);
    static bool HasDevice(const std::string& deviceName);

    // Feeds now playing (for the hook and for tests).
    static int PlayingCount();

    // Back to the start-up state (also run by Player::ResetAll): playing feeds stop.
    static void Reset();

    // For WebCamTexture.
    static void AddPlaying(WebCamTexture* texture);
    static void RemovePlaying(WebCamTexture* texture);
};

}  // namespace engine
