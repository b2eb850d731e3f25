#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"

namespace NORVA {

// A corner menu built at run time from sprite names: a main button in the
// corner named by the screen anchor on the same object, a row and a column of
// buttons that slide out of it, outside rows pushed outward while it is open,
// an optional more-games button and a music button that follows the sound
// player's mute state. Clicks are reported by calling ClickTargetMethod on
// ClickTarget's components with the menu as argument; the toolkit's current
// button names the clicked button.
class NVPopupMenu : public engine::Script {
    ENGINE_TYPE(NVPopupMenu, engine::Script)
public:
    using EventOpenMenu = engine::Event<void()>;
    using EventCloseMenu = engine::Event<void()>;
    using Side = engine::UIAnchor::Side;

    NVPopupMenu() = default;

    // ---- Settings -------------------------------------------------------------
    float ANIMATION_TIME = 0.2f;
    engine::Vector2 ButtonPosition;
    int ButtonDepth = 500;
    engine::UIAtlasPtr ButtonAtlas;
    std::string ButtonMain;
    std::string ButtonMainOpened;
    std::vector<std::string> ButtonHorizontal;
    std::vector<std::string> ButtonVertical;
    std::vector<std::string> ButtonHorizontalOutSide;
    std::vector<std::string> ButtonVerticalOutSide;
    std::string ButtonMusic;
    std::string ButtonMusicMute;
    std::string ButtonMoreGame;
    int ButtonSpace = 10;
    engine::Vector2 ButtonPosOffset;
    // Clip path played through the sound player on every click.
    std::string ClickAudioClip;
    engine::Ref<engine::GameObject> ClickTarget;
    std::string ClickTargetMethod;
    engine::AnimationClipPtr ClickAnimation;

    static inline const std::string kHorizontalOutSideName = "HorizontalOutSide";
    static inline const std::string kVerticalOutSideName = "VerticalOutSide";
    static inline const std::string kClickAnimationName = "ClickAni";

    // The menu most recently created (null once it is gone).
    static NVPopupMenu* Current() { return s_current.Get(); }

    EventOpenMenu OnOpenMenu;
    EventCloseMenu OnCloseMenu;

    bool IsOpened() const { return m_opened; }
    void OpenMenu(bool clickCallback);
    void CloseMenu(bool clickCallback);
    void ToggleMenu(bool clickCallback);
    void RemoveButton(const std::string& name);
    void InitPopupMenu();

    void SetDpOffset(const engine::Vector2& dp);
    void SetPixelOffset(const engine::Vector2& px);
    engine::Vector2 GetPixelOffset() const;

    void OnButtonClick();
    void OnCloseMenuComplete(engine::GameObject* button);
    void OnMuteCallback(bool isMute);

    // ---- Layout (local positions under the menu's object) --------------------
    // The anchor's side (Center without an anchor).
    Side GetSide() const;
    engine::Vector2 GetOrigin() const { return m_originPosition; }
    engine::Vector2 GetButtonSize() const { return m_buttonSize; }
    engine::Vector3 RowButtonPosition(int index, bool open) const;
    engine::Vector3 ColumnButtonPosition(int index, bool open) const;
    engine::Vector3 RowOutSidePosition(int index, bool open) const;
    engine::Vector3 ColumnOutSidePosition(int index, bool open) const;
    engine::Vector3 MoreGamePosition(bool open) const;
    // The main button's place from its sprite size for a side.
    static engine::Vector2 CornerOrigin(Side side, int width, int height);
    // +1 / -1 along the row and the column for a corner, 0 for other sides.
    static int RowSign(Side side);
    static int ColumnSign(Side side);

    engine::GameObject* GetMainButton() const { return m_buttonMain.Get(); }
    engine::GameObject* GetMoreGameButton() const { return m_buttonMoreGame.Get(); }
    engine::GameObject* GetHorizontalOutSide() const { return m_horizontalOutSideGo.Get(); }
    engine::GameObject* GetVerticalOutSide() const { return m_verticalOutSideGo.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void _OpenMenu(bool clickCallback);
    void _CloseMenu(bool clickCallback);
    engine::GameObject* BuildButton(engine::GameObject* parent, const std::string& name, int depth);
    void RefreshMusicButton();
    void NotifyClickTarget();
    void MoveButton(engine::GameObject* button, const engine::Vector3& to, bool opening, bool hideAtEnd);
    void PlaceOutSideButtons(bool open, bool animate);
    engine::GameObject* FindChild(const std::string& name) const;

    static inline engine::Ref<NVPopupMenu> s_current;

    bool m_opened = false;
    bool m_subscribedMute = false;
    engine::Ref<engine::GameObject> m_buttonMain;
    engine::Ref<engine::UIButton> m_buttonMainUIButton;
    engine::Vector2 m_buttonSize;
    engine::Vector2 m_originPosition;
    engine::Ref<engine::UISprite> m_buttonMainSprite;
    engine::Ref<engine::UISprite> m_buttonMainOpenedSprite;
    engine::Ref<engine::UISprite> m_buttonMusicSprite;
    engine::Ref<engine::UISprite> m_buttonMusicMuteSprite;
    engine::Ref<engine::GameObject> m_buttonMoreGame;
    engine::Ref<engine::GameObject> m_horizontalOutSideGo;
    engine::Ref<engine::GameObject> m_verticalOutSideGo;
};

}  // namespace NORVA
