#pragma once
#include <vector>

#include "engine/core/Script.h"

namespace engine {

class GameObject;

enum class UIRootScaling { PixelPerfect, FixedSize, FixedSizeOnMobiles };

// The top of a UI hierarchy (the scene object "UI Root"). It scales its
// transform so that one UI unit is the right number of screen pixels for an
// orthographic UI camera of size 1 below it: the local scale is
// 2 / activeHeight(), so the screen is activeHeight() UI units tall.
//
// Fixed size (the default): the screen is manualHeight units tall whatever
// its pixel height (with fitWidth, manualWidth units wide instead; with both
// fit flags, whichever keeps the whole manual area visible). Pixel perfect:
// one unit per pixel, the height clamped to [minimumHeight, maximumHeight].
class UIRoot : public Script {
    ENGINE_TYPE(UIRoot, Script)
public:
    using Scaling = UIRootScaling;

    UIRoot() = default;
    ~UIRoot() override;

    UIRootScaling GetScalingStyle() const { return mScalingStyle; }
    void SetScalingStyle(UIRootScaling s) { mScalingStyle = s; }
    int GetManualHeight() const { return mManualHeight; }
    void SetManualHeight(int h) { mManualHeight = h; }
    int GetManualWidth() const { return mManualWidth; }
    void SetManualWidth(int w) { mManualWidth = w; }
    int GetMinimumHeight() const { return mMinimumHeight; }
    void SetMinimumHeight(int h) { mMinimumHeight = h; }
    int GetMaximumHeight() const { return mMaximumHeight; }
    void SetMaximumHeight(int h) { mMaximumHeight = h; }
    bool GetFitWidth() const { return mFitWidth; }
    void SetFitWidth(bool on) { mFitWidth = on; }
    bool GetFitHeight() const { return mFitHeight; }
    void SetFitHeight(bool on) { mFitHeight = on; }

    // Height of the screen in UI units for the current Screen size.
    int activeHeight() const;
    // UI units per screen pixel for the current Screen height.
    float pixelSizeAdjustment() const;
    // UI units per pixel for a screen of that pixel height.
    float GetPixelSizeAdjustment(int height) const;
    // The adjustment of the root at or above `go` (1 when there is none).
    static float GetPixelSizeAdjustment(const GameObject* go);
    // The root at or above `go`, or null.
    static UIRoot* FindRoot(const GameObject* go);

    // Applies the scale now (it is also applied every frame when it changed).
    void UpdateScale();

    // Enabled roots on active objects, in enable order.
    static const std::vector<UIRoot*>& List();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Unlist();

    UIRootScaling mScalingStyle = UIRootScaling::FixedSize;
    int mManualHeight = 750;
    int mManualWidth = 1334;
    int mMinimumHeight = 320;
    int mMaximumHeight = 1536;
    bool mFitWidth = false;
    bool mFitHeight = true;
    bool mListed = false;
};

}  // namespace engine
