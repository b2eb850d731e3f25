/*
 * Puts a dim mask that catches touches below the corner menu and turns the menu's notifications
 * into the game's own events. Start subscribes to the current menu and builds the mask under this
 * object. Opening the menu fades the mask in; closing it fades the mask out and then switches it
 * off; a touch on the mask asks the menu to close. Clicks arrive separately through
 * OnPopupMenuClick, which goes by the clicked button's name.
 */
#include "shell/menus/PopupMenu.h"

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/QDNGUITools.h"
#include "framework/QDUtils.h"
#include "shell/menus/NVPopupMenu.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(PopupMenu)

void PopupMenu::Reflect(engine::TypeBuilder<PopupMenu>& b) {
    // The menu calls its receiver by method name, so this string has to match the menu's
    // ClickTargetMethod setting.
    b.Method("OnPopupMenuClick", &PopupMenu::OnPopupMenuClick);
}

void PopupMenu::Start() {
    NVPopupMenu* menu = NVPopupMenu::Current();
    if (!menu) return;
    // Kept so that OnDestroy unsubscribes from this very menu: Current() may give a newer one by
    // then, or none.
    mMenu = menu;
    menu->OnOpenMenu.Add(this, &PopupMenu::OnOpenMenuHandler);
    menu->OnCloseMenu.Add(this, &PopupMenu::OnCloseMenuHandler);
    BuildMask(menu);
    if (!QDUtils::IsMoreGameEnabled()) menu->RemoveButton("but_mgame");
}

void PopupMenu::OnDestroy() {
    if (NVPopupMenu* menu = mMenu.Get()) {
        menu->OnOpenMenu.Remove(this, &PopupMenu::OnOpenMenuHandler);
        menu->OnCloseMenu.Remove(this, &PopupMenu::OnCloseMenuHandler);
    }
    mMenu = engine::Ref<NVPopupMenu>();
}

void PopupMenu::BuildMask(NVPopupMenu* menu) {
    // With the menu's default button depth of 500 the mask lands at 450, below the buttons.
    engine::UISprite* sprite = QDNGUITools::AddSprite(GetGameObject(), menu->ButtonAtlas, kMaskSprite,
                                                      menu->ButtonDepth - kMaskDepthBelowMenu);
    if (!sprite) return;
    GameObject* maskGo = sprite->GetGameObject();
    sprite->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    maskGo->GetTransform()->SetLocalScale(engine::Vector3(2999.0f, 2999.0f, 1.0f));
    maskGo->SetName(kMaskName);
    mMaskSprite = sprite;
    DragObject* drag = maskGo->AddComponent<DragObject>();
    drag->NoTouchEffect = true;
    drag->CanDragMove = false;
    drag->TouchIncreaseZorder = 0;
    drag->OnTouchBegin.Add(this, &PopupMenu::OnMaskTouchBegin);
    mMask = drag;
    // Being transparent is not enough while the menu is closed: an active mask would still take
    // touches.
    maskGo->SetActive(false);
    drag->SetEnabled(false);
}

bool PopupMenu::OnMaskTouchBegin(DragObject* /*sender*/) {
    // Closing raises OnMenuClose, whose listeners may destroy this object, so mMask is read only
    // after the reference shows that it is still there.
    const engine::Ref<PopupMenu> self(this);
    if (NVPopupMenu* menu = NVPopupMenu::Current()) menu->CloseMenu(true);
    if (!self.Get()) return true;
    if (DragObject* mask = mMask.Get()) mask->RemoveEventFocus();
    return true;
}

void PopupMenu::OnOpenMenuHandler() {
    if (DragObject* mask = mMask.Get()) {
        mask->SetEnabled(true);
        mask->GetGameObject()->SetActive(true);
    }
    if (engine::UISprite* sprite = mMaskSprite.Get()) {
        engine::TweenEngine& tweens = engine::TweenEngine::Main();
        // A fade-out still running would end by switching the mask off under an open menu.
        tweens.Kill(sprite);
        tweens.To(sprite, &engine::UISprite::GetColor, &engine::UISprite::SetColor,
                  engine::Color(0.0f, 0.0f, 0.0f, kMaskAlpha), kMaskFadeTime);
    }
    OnMenuOpen.Invoke();
}

void PopupMenu::OnCloseMenuHandler() {
    if (engine::UISprite* sprite = mMaskSprite.Get()) {
        engine::TweenEngine& tweens = engine::TweenEngine::Main();
        tweens.Kill(sprite);
        // The callback captures a copy of the reference, not this, so it touches no member if this
        // object goes before the fade ends.
        const engine::Ref<DragObject> mask = mMask;
        tweens
            .To(sprite, &engine::UISprite::GetColor, &engine::UISprite::SetColor, engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                kMaskFadeTime)
            .OnComplete([mask] {
                if (DragObject* m = mask.Get()) {
                    m->SetEnabled(false);
                    m->GetGameObject()->SetActive(false);
                }
            });
    }
    // Listeners are told at once, without waiting for the fade to finish.
    OnMenuClose.Invoke();
}

void PopupMenu::OnPopupMenuClick(NVPopupMenu* /*popupMenu*/) {
    const engine::UIButton* button = engine::UIButton::current.Get();
    if (!button) return;
    const std::string& name = button->GetGameObject()->GetName();
    // No button sound in this branch: PBase answers the event with DoSnapshot, which plays the
    // camera clip.
    if (name == "but_take_photo") {
        OnClickTakePhoto.Invoke();
    } else if (name == "but_home") {
        Common::PlaySoundEffect(kButtonSound);
        OnClickGoHome.Invoke();
    } else if (name == "but_menu_open" || name == "but_mic_o" || name == "but_mgame") {
        Common::PlaySoundEffect(kButtonSound);
    } else if (name == "but_info") {
        engine::Debug::Log("here");
    } else if (name == "but_gamecenter") {
        Common::PlaySoundEffect(kButtonSound);
        QDUtils::GameCenterShowLeaderBoard();
    }
}

}  // namespace NORVA
