#pragma once
#include <string>

#include "components/drag/DragObject.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/UISprite.h"

namespace NORVA {

class NVPopupMenu;

// The game's wrapper of the corner menu on the same template: a full-screen
// dim mask while the menu is open (touching it closes the menu), click sounds
// and the game's events for the go-home and photo buttons.
class PopupMenu : public engine::Script {
    ENGINE_TYPE(PopupMenu, engine::Script)
public:
    using EventParamNull = engine::Event<void()>;

    static inline const std::string kTemplatePath = "UI/Base/Prefabs/PopupMenu";
    static inline const std::string kMaskName = "Mask";
    static inline const std::string kMaskSprite = "none";
    static inline const std::string kButtonSound = "Common:button";
    static constexpr float kMaskAlpha = 0.3f;
    static constexpr float kMaskFadeTime = 0.3f;
    static constexpr int kMaskDepthBelowMenu = 50;

    PopupMenu() = default;

    EventParamNull OnClickGoHome;
    EventParamNull OnClickTakePhoto;
    EventParamNull OnMenuOpen;
    EventParamNull OnMenuClose;

    // The receiver of the menu's click notifications, by the toolkit's
    // current button's name.
    void OnPopupMenuClick(NVPopupMenu* popupMenu);

    DragObject* GetMask() const { return mMask.Get(); }
    engine::UISprite* GetMaskSprite() const { return mMaskSprite.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BuildMask(NVPopupMenu* menu);
    void OnOpenMenuHandler();
    void OnCloseMenuHandler();
    bool OnMaskTouchBegin(DragObject* sender);

    engine::Ref<DragObject> mMask;
    engine::Ref<engine::UISprite> mMaskSprite;
    engine::Ref<NVPopupMenu> mMenu;  // the menu subscribed to
};

}  // namespace NORVA
