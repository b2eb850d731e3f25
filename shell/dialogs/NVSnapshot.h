#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UITexture.h"
#include "framework/QDScreenFade.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace NORVA {

// The photo popup on the photo panel: a short black flash over the screen,
// then, 0.3 s after the flash, the photo in a frame on a full-screen backdrop,
// the frame sized to the photo's aspect, with the frame's buttons.
//
// The template holds the children "MaskTexture" (backdrop, a UI texture),
// "SnapshotBg" (the frame) with "SnapshotBg/SnapshotTexture" (the photo, a
// UI texture), and the frame's buttons as direct children of "SnapshotBg"
// whose names begin with "Button" ("ButtonClose" closes the popup).
//
// States: hidden -> flashing (ShowSnapshot) -> visible (SetSnapshotVisible)
// -> hidden (ButtonClose or CloseSnapshot).
class NVSnapshot : public engine::Script {
    ENGINE_TYPE(NVSnapshot, engine::Script)
public:
    static inline const std::string kBackdropName = "MaskTexture";
    static inline const std::string kFrameName = "SnapshotBg";
    static inline const std::string kPhotoPath = "SnapshotBg/SnapshotTexture";
    static inline const std::string kButtonPrefix = "Button";
    static inline const std::string kCloseButtonName = "ButtonClose";
    static constexpr float kHiddenBackdropAlpha = 0.01f;
    static constexpr float kFlashTime = 0.5f;
    static constexpr float kFlashCameraDepth = 100.0f;
    static constexpr float kVisibleDelay = 0.3f;
    static constexpr float kClickVolume = 0.5f;

    NVSnapshot() = default;
    ~NVSnapshot() override;

    // The popup created last; null when none lives.
    static NVSnapshot* Current();

    // Shows `texture` in the frame and starts the flash. A null texture is
    // ignored (returns false).
    bool ShowSnapshot(engine::Texture2D* texture);
    // Hides the popup at once; a flash or a pending reveal is dropped.
    void CloseSnapshot();
    // The frame buttons' click handler (the toolkit's current button).
    void OnButtonClick();
    // The same for a button of that name.
    void HandleButton(const std::string& buttonName);
    // The flash's completion: releases it and reveals the photo 0.3 s later.
    void OnCameraEffectComplete(QDScreenFade* fade);
    // Backdrop opaque, frame shown.
    void SetSnapshotVisible();

    bool IsFlashing() const { return mFlash.Get() != nullptr; }
    bool IsFrameVisible() const;
    engine::Transform* GetFrame() const { return m_snapshotBgTransform.Get(); }
    engine::UITexture* GetPhoto() const { return m_snapshotUITexture.Get(); }
    engine::UITexture* GetBackdrop() const { return m_maskSprite.Get(); }
    int GetTextureMaxWidth() const { return m_textureMaxWidth; }
    int GetTextureMaxHeight() const { return m_textureMaxHeight; }
    engine::Vector3 GetFrameDefaultScale() const { return m_snapshotBgDefaultScale; }

    // Settings: the relay of button names and the click sound (a clip name).
    engine::Ref<engine::GameObject> ButtonClickTarget;
    std::string ButtonClickTargetMethod;
    std::string ButtonClickAudioClip;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <typename Fn>
    void ForEachFrameButton(Fn fn);
    void StopFlash();

    static inline engine::Ref<NVSnapshot> s_current;

    engine::Ref<engine::Transform> m_snapshotBgTransform;
    engine::Ref<engine::Transform> m_snapshotTransform;
    engine::Ref<engine::UITexture> m_snapshotUITexture;
    int m_textureMaxWidth = 0;
    int m_textureMaxHeight = 0;
    engine::Vector3 m_snapshotBgDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::UITexture> m_maskSprite;
    engine::Ref<QDScreenFade> mFlash;
};

}  // namespace NORVA
