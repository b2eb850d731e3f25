#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class GameObject;

// Keeps its object at a side of the screen (or of a container widget or
// panel): the side's point of the camera's view, moved by relativeOffset (a
// fraction of the view size) and pixelOffset (screen pixels), at the depth
// the object has. It is placed on start and again in LateUpdate whenever the
// screen, the camera, the parent or a setting changed (cheap otherwise).
// With runOnlyOnce it places once and then disables itself.
class UIAnchor : public Script {
    ENGINE_TYPE(UIAnchor, Script)
public:
    enum class Side {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8,
    };

    UIAnchor() = default;

    Side GetSide() const { return mSide; }
    void SetSide(Side s);
    Vector2 GetPixelOffset() const { return mPixelOffset; }
    void SetPixelOffset(const Vector2& px);
    Vector2 GetRelativeOffset() const { return mRelativeOffset; }
    void SetRelativeOffset(const Vector2& r);
    // The camera used (default: the event camera drawing this layer, else the main camera).
    Camera* GetUICamera() const;
    void SetUICamera(Camera* cam);
    // A widget or panel object whose rectangle replaces the screen.
    GameObject* GetContainer() const { return mContainer.Get(); }
    void SetContainer(GameObject* container);
    bool GetRunOnlyOnce() const { return mRunOnlyOnce; }
    void SetRunOnlyOnce(bool once) { mRunOnlyOnce = once; }

    // The side as a viewport fraction: (0, 0) bottom-left .. (1, 1) top-right.
    static Vector2 SideFraction(Side s);

    // Places the object now.
    void Reposition();

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool NeedsUpdate() const;

    Side mSide = Side::Center;
    Vector2 mPixelOffset;
    Vector2 mRelativeOffset;
    Ref<Camera> mUICamera;
    Ref<GameObject> mContainer;
    bool mRunOnlyOnce = false;

    // What the last placement depended on.
    uint32_t mSettingsVersion = 1;
    uint32_t mPlacedSettings = 0;
    int mPlacedScreenW = 0, mPlacedScreenH = 0;
    uint64_t mPlacedCameraStamp = 0, mPlacedParentStamp = 0, mPlacedOwnStamp = 0, mPlacedContainerStamp = 0;
    float mPlacedOrthoSize = 0.0f;
    const void* mPlacedCamera = nullptr;
};

}  // namespace engine
