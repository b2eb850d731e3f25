/*
 * Builds and runs a corner menu: a main button that slides a row and a column of buttons out of
 * its own position, plus outside buttons that shift to make room. Awake creates the buttons from
 * the name lists, and the list order fixes each button's place. Clicks arrive in OnButtonClick,
 * which toggles the menu, switches the sound or tells ClickTarget. ToggleMenu flips m_opened and
 * leads to _OpenMenu or _CloseMenu, which move buttons through MoveButton. Listeners may destroy
 * the menu during a call, so the code after them checks a weak reference first.
 */
#include "shell/menus/NVPopupMenu.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISprite.h"
#include "framework/QDNGUITools.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(NVPopupMenu)

void NVPopupMenu::Reflect(engine::TypeBuilder<NVPopupMenu>& b) {
    b.Field("ANIMATION_TIME", &NVPopupMenu::ANIMATION_TIME);
    b.Field("ButtonPosition", &NVPopupMenu::ButtonPosition);
    b.Field("ButtonDepth", &NVPopupMenu::ButtonDepth);
    b.Field("ButtonAtlas", &NVPopupMenu::ButtonAtlas, [](NVPopupMenu& m, const nlohmann::json& j) {
        m.ButtonAtlas = j.is_string() ? engine::UIAtlas::Find(j.get<std::string>()) : nullptr;
    });
    b.Field("ButtonMain", &NVPopupMenu::ButtonMain);
    b.Field("ButtonMainOpened", &NVPopupMenu::ButtonMainOpened);
    b.Field("ButtonHorizontal", &NVPopupMenu::ButtonHorizontal);
    b.Field("ButtonVertical", &NVPopupMenu::ButtonVertical);
    b.Field("ButtonHorizontalOutSide", &NVPopupMenu::ButtonHorizontalOutSide);
    b.Field("ButtonVerticalOutSide", &NVPopupMenu::ButtonVerticalOutSide);
    b.Field("ButtonMusic", &NVPopupMenu::ButtonMusic);
    b.Field("ButtonMusicMute", &NVPopupMenu::ButtonMusicMute);
    b.Field("ButtonMoreGame", &NVPopupMenu::ButtonMoreGame);
    b.Field("ButtonSpace", &NVPopupMenu::ButtonSpace);
    b.Field("ButtonPosOffset", &NVPopupMenu::ButtonPosOffset);
    b.Field("ClickAudioClip", &NVPopupMenu::ClickAudioClip);
    b.Field("ClickTarget", &NVPopupMenu::ClickTarget);
    b.Field("ClickTargetMethod", &NVPopupMenu::ClickTargetMethod);
    b.Field("ClickAnimation", &NVPopupMenu::ClickAnimation, [](NVPopupMenu& m, const nlohmann::json& j) {
        // The menu keeps its own copy of the loaded clip. A value that is not a string, or a clip
        // that does not load, leaves this null, and BuildButton then adds no animation.
        m.ClickAnimation = nullptr;
        if (!j.is_string()) return;
        if (auto c = engine::AnimationClip::Load(j.get<std::string>()))
            m.ClickAnimation = std::make_shared<engine::AnimationClip>(*c);
    });
    b.Method("OpenMenu", &NVPopupMenu::OpenMenu);
    b.Method("CloseMenu", &NVPopupMenu::CloseMenu);
    b.Method("ToggleMenu", &NVPopupMenu::ToggleMenu);
    b.Method("RemoveButton", &NVPopupMenu::RemoveButton);
    b.Method("OnButtonClick", &NVPopupMenu::OnButtonClick);
    b.Method("OnMuteCallback", &NVPopupMenu::OnMuteCallback);
}

// ---- Layout -----------------------------------------------------------------

NVPopupMenu::Side NVPopupMenu::GetSide() const {
    const engine::UIAnchor* anchor = GetComponent<engine::UIAnchor>();
    return anchor ? anchor->GetSide() : Side::Center;
}

// The direction in which rows grow away from the corner: 1 is rightwards from a left corner, -1 is
// leftwards from a right one. Sides that are not corners give 0, which _OpenMenu takes as no
// direction to open.
int NVPopupMenu::RowSign(Side side) {
    switch (side) {
        case Side::BottomLeft:
        case Side::TopLeft: return 1;
        case Side::TopRight:
        case Side::BottomRight: return -1;
        default: return 0;
    }
}

// The vertical counterpart of RowSign: 1 is upwards from a bottom corner, -1 is downwards from a
// top one.
int NVPopupMenu::ColumnSign(Side side) {
    switch (side) {
        case Side::BottomLeft:
        case Side::BottomRight: return 1;
        case Side::TopLeft:
        case Side::TopRight: return -1;
        default: return 0;
    }
}

// Puts the main button's centre half its size plus one unit inside the corner. The halves use
// integer division, so a 65 by 64 sprite gives 33 and 33, and at the bottom right the origin is
// (-33, 33). Sides that are not corners get the bottom-left signs.
Vector2 NVPopupMenu::CornerOrigin(Side side, int width, int height) {
    const float a = static_cast<float>(width / 2 + 1);
    const float b = static_cast<float>(height / 2 + 1);
    switch (side) {
        case Side::BottomRight: return {-a, b};
        case Side::TopRight: return {-a, -b};
        case Side::TopLeft: return {a, -b};
        default: return {a, b};
    }
}

// Closed buttons all sit on the origin; open ones stand index + 1 steps away, since the main
// button holds step 0. At a left corner with origin x 33, width 64, ButtonSpace 4 and no offset,
// the step is 68, so index 0 lands at 101 and index 1 at 169.
Vector3 NVPopupMenu::RowButtonPosition(int index, bool open) const {
    const Vector2& o = m_originPosition;
    if (!open) return {o.x, o.y, 0.0f};
    const float step = m_buttonSize.x + static_cast<float>(ButtonSpace) + ButtonPosOffset.x;
    return {o.x + static_cast<float>(RowSign(GetSide()) * (index + 1)) * step, o.y, 0.0f};
}

// Works as RowButtonPosition does, but along y with the button height, ButtonPosOffset.y and the
// column direction.
Vector3 NVPopupMenu::ColumnButtonPosition(int index, bool open) const {
    const Vector2& o = m_originPosition;
    if (!open) return {o.x, o.y, 0.0f};
    const float step = m_buttonSize.y + static_cast<float>(ButtonSpace) + ButtonPosOffset.y;
    return {o.x, o.y + static_cast<float>(ColumnSign(GetSide()) * (index + 1)) * step, 0.0f};
}

// Outside buttons start right beside the main button when closed and beyond the row when open.
// With two row buttons, index 0 moves from step 1 to step 3. The count comes from
// ButtonHorizontal, so removing a row button also pulls these closer. The step leaves out
// ButtonPosOffset.
Vector3 NVPopupMenu::RowOutSidePosition(int index, bool open) const {
    const int k = open ? static_cast<int>(ButtonHorizontal.size()) + 1 : 1;
    const float step = m_buttonSize.x + static_cast<float>(ButtonSpace);
    const Vector2& o = m_originPosition;
    return {o.x + static_cast<float>(RowSign(GetSide()) * (index + k)) * step, o.y, 0.0f};
}

// The column version: ButtonVertical gives the number of steps to clear when open.
Vector3 NVPopupMenu::ColumnOutSidePosition(int index, bool open) const {
    const int k = open ? static_cast<int>(ButtonVertical.size()) + 1 : 1;
    const float step = m_buttonSize.y + static_cast<float>(ButtonSpace);
    const Vector2& o = m_originPosition;
    return {o.x, o.y + static_cast<float>(ColumnSign(GetSide()) * (index + k)) * step, 0.0f};
}

// This button uses the first outside slot of the column.
Vector3 NVPopupMenu::MoreGamePosition(bool open) const { return ColumnOutSidePosition(0, open); }

// ---- Building -----------------------------------------------------------------

void NVPopupMenu::Awake() {
    InitPopupMenu();
    // The menu that woke last is the current one.
    s_current = this;
    QDSound2D::OnMuteCallback.Add(this, &NVPopupMenu::OnMuteCallback);
    m_subscribedMute = true;
}

void NVPopupMenu::OnDestroy() {
    if (m_subscribedMute) QDSound2D::OnMuteCallback.Remove(this, &NVPopupMenu::OnMuteCallback);
    m_subscribedMute = false;
    // Cleared only if it still points here, so destroying an older menu does not drop a newer one.
    if (s_current.Get() == this) s_current = engine::Ref<NVPopupMenu>();
}

// Every button reports to OnButtonClick, which tells them apart by object or name. Returns null
// when the button could not be made, and callers have to allow for that.
GameObject* NVPopupMenu::BuildButton(GameObject* parent, const std::string& name, int depth) {
    GameObject* button = QDNGUITools::AddButton(parent, ButtonAtlas, name, depth, this, "OnButtonClick");
    if (!button) return nullptr;
    if (ClickAnimation) {
        auto* anim = button->AddComponent<engine::Animation>();
        anim->AddClip(ClickAnimation, kClickAnimationName);
    }
    // The music button carries two sprites, of which RefreshMusicButton shows one. This needs both
    // names; without a mute sprite the button keeps its single look.
    if (!ButtonMusic.empty() && name == ButtonMusic && !ButtonMusicMute.empty()) {
        GameObject* spriteGo = QDUtils::FindGameObjectByName(button, name);
        m_buttonMusicSprite = spriteGo ? spriteGo->GetComponent<engine::UISprite>() : nullptr;
        m_buttonMusicMuteSprite = QDNGUITools::AddSprite(button, ButtonAtlas, ButtonMusicMute, depth);
        RefreshMusicButton();
    }
    return button;
}

// Builds nothing without an atlas or a main button name. The main button comes first because its
// sprite size sets m_buttonSize and the origin, and every later position is computed from those
// two.
void NVPopupMenu::InitPopupMenu() {
    if (!ButtonAtlas || ButtonMain.empty()) return;
    GameObject* go = GetGameObject();

    // 1. The main button and the origin.
    GameObject* main = BuildButton(go, ButtonMain, ButtonDepth);
    if (!main) return;
    m_buttonMain = main;
    m_buttonMainUIButton = main->GetComponent<engine::UIButton>();
    GameObject* mainSpriteGo = QDUtils::FindGameObjectByName(main, ButtonMain);
    m_buttonMainSprite = mainSpriteGo ? mainSpriteGo->GetComponent<engine::UISprite>() : nullptr;
    const engine::UISprite* mainSprite = m_buttonMainSprite.Get();
    const int w = mainSprite ? mainSprite->GetWidth() : 0;
    const int h = mainSprite ? mainSprite->GetHeight() : 0;
    m_buttonSize = Vector2(static_cast<float>(w), static_cast<float>(h));
    // A ButtonPosition of exactly (0, 0) stands for no set position and selects the corner
    // placement.
    if (ButtonPosition.x == 0.0f && ButtonPosition.y == 0.0f) m_originPosition = CornerOrigin(GetSide(), w, h);
    else m_originPosition = ButtonPosition;
    main->GetTransform()->SetLocalPosition(Vector3(m_originPosition.x, m_originPosition.y, 0.0f));
    if (!ButtonMainOpened.empty()) {
        m_buttonMainOpenedSprite = QDNGUITools::AddSprite(main, ButtonAtlas, ButtonMainOpened, ButtonDepth);
        if (engine::UISprite* s = m_buttonMainOpenedSprite.Get()) s->GetGameObject()->SetActive(false);
    }

    // 2. Row and column buttons, hidden at the origin.
    const Vector3 origin(m_originPosition.x, m_originPosition.y, 0.0f);
    for (const std::vector<std::string>* list : {&ButtonHorizontal, &ButtonVertical}) {
        // The depth restarts for each list and drops before each use: with a ButtonDepth of 10 the
        // buttons get 9, 8 and so on, all below the main button they slide out from.
        int depth = ButtonDepth;
        for (const std::string& name : *list) {
            GameObject* b = BuildButton(go, name, --depth);
            if (!b) continue;
            b->GetTransform()->SetLocalPosition(origin);
            b->SetActive(false);
        }
    }

    // 3-4. Outside rows, visible at their closed places.
    GameObject* vertical = engine::UIFactory::AddChild(go, kVerticalOutSideName);
    m_verticalOutSideGo = vertical;
    {
        int depth = ButtonDepth;
        for (const std::string& name : ButtonVerticalOutSide) BuildButton(vertical, name, --depth);
    }
    GameObject* horizontal = engine::UIFactory::AddChild(go, kHorizontalOutSideName);
    m_horizontalOutSideGo = horizontal;
    {
        int depth = ButtonDepth;
        for (const std::string& name : ButtonHorizontalOutSide) BuildButton(horizontal, name, --depth);
    }

    // 5. More games.
    if (!ButtonMoreGame.empty()) m_buttonMoreGame = BuildButton(go, ButtonMoreGame, ButtonDepth);
    // Placed at once, without tweens, since the menu starts closed.
    PlaceOutSideButtons(false, false);
}

// Reads the mute state afresh instead of tracking it, so it serves both the first build and later
// changes.
void NVPopupMenu::RefreshMusicButton() {
    const bool mute = QDSound2D::GetMute();
    if (engine::UISprite* s = m_buttonMusicSprite.Get()) s->GetGameObject()->SetActive(!mute);
    if (engine::UISprite* s = m_buttonMusicMuteSprite.Get()) s->GetGameObject()->SetActive(mute);
}

void NVPopupMenu::OnMuteCallback(bool /*isMute*/) { RefreshMusicButton(); }

// ---- Anchor offset ------------------------------------------------------------

void NVPopupMenu::SetDpOffset(const Vector2& dp) { SetPixelOffset(QDUtils::Dp2Pixel(dp)); }

void NVPopupMenu::SetPixelOffset(const Vector2& px) {
    if (auto* anchor = GetComponent<engine::UIAnchor>()) anchor->SetPixelOffset(px);
}

Vector2 NVPopupMenu::GetPixelOffset() const {
    const auto* anchor = GetComponent<engine::UIAnchor>();
    return anchor ? anchor->GetPixelOffset() : Vector2();
}

// ---- Opening and closing --------------------------------------------------------

GameObject* NVPopupMenu::FindChild(const std::string& name) const {
    return QDUtils::FindGameObjectByName(GetGameObject(), name);
}

// Does nothing when already open, so repeated calls neither restart the tweens nor notify the
// target again. CloseMenu mirrors this.
void NVPopupMenu::OpenMenu(bool clickCallback) {
    if (!m_opened) ToggleMenu(clickCallback);
}

void NVPopupMenu::CloseMenu(bool clickCallback) {
    if (m_opened) ToggleMenu(clickCallback);
}

void NVPopupMenu::ToggleMenu(bool clickCallback) {
    const engine::Ref<NVPopupMenu> self(this);
    // Listeners called below see the main button as the current one, even when the menu is toggled
    // from code and not by a click.
    engine::UIButton::current = m_buttonMainUIButton;
    m_opened = !m_opened;
    if (engine::UISprite* opened = m_buttonMainOpenedSprite.Get()) {
        engine::UISprite* closed = m_buttonMainSprite.Get();
        if (closed) closed->GetGameObject()->SetActive(!m_opened);
        opened->GetGameObject()->SetActive(m_opened);
        // The button's press effect has to act on the sprite that is now shown, so its tween
        // target follows the swap.
        engine::UISprite* visible = m_opened ? opened : closed;
        if (engine::UIButton* button = m_buttonMainUIButton.Get(); button && visible)
            button->SetTweenTarget(visible->GetGameObject());
    }
    if (m_opened) _OpenMenu(clickCallback);
    else _CloseMenu(clickCallback);
    // A listener may have destroyed the menu.
    if (clickCallback && self.Get()) NotifyClickTarget();
    engine::UIButton::current = engine::Ref<engine::UIButton>();
}

// Slides a button to a local position over ANIMATION_TIME, overshooting slightly when opening and
// moving evenly when closing. With hideAtEnd the button is switched off on arrival.
void NVPopupMenu::MoveButton(GameObject* button, const Vector3& to, bool opening, bool hideAtEnd) {
    if (!button) return;
    engine::Transform* t = button->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Without this, reopening during a close would leave the closing tween alive, and its
    // completion would hide a button that has just been opened.
    tweens.Kill(t);
    engine::Tween tween =
        tweens.Move(t, to, ANIMATION_TIME, true).SetEase(opening ? engine::Ease::OutBack : engine::Ease::Linear);
    if (hideAtEnd) {
        // Both are held weakly, because the menu or the button may be destroyed while the move
        // runs.
        const engine::Ref<NVPopupMenu> self(this);
        const engine::Ref<GameObject> target(button);
        tween.OnComplete([self, target] {
            if (NVPopupMenu* menu = self.Get()) menu->OnCloseMenuComplete(target.Get());
        });
    }
}

// Positions follow the child order under each holder, not the name lists, so the remaining buttons
// close up after a removal.
void NVPopupMenu::PlaceOutSideButtons(bool open, bool animate) {
    auto place = [&](GameObject* b, const Vector3& to) {
        if (!b) return;
        if (animate) MoveButton(b, to, open, false);
        else b->GetTransform()->SetLocalPosition(to);
    };
    if (GameObject* holder = m_verticalOutSideGo.Get()) {
        engine::Transform* t = holder->GetTransform();
        int index = 0;  // buttons being removed this frame no longer count
        for (int i = 0; i < t->GetChildCount(); ++i) {
            GameObject* b = t->GetChild(i)->GetGameObject();
            if (!b->IsDestroyRequested()) place(b, ColumnOutSidePosition(index++, open));
        }
    }
    if (GameObject* holder = m_horizontalOutSideGo.Get()) {
        engine::Transform* t = holder->GetTransform();
        int index = 0;
        for (int i = 0; i < t->GetChildCount(); ++i) {
            GameObject* b = t->GetChild(i)->GetGameObject();
            if (!b->IsDestroyRequested()) place(b, RowOutSidePosition(index++, open));
        }
    }
    place(m_buttonMoreGame.Get(), MoreGamePosition(open));
}

void NVPopupMenu::_OpenMenu(bool /*clickCallback*/) {
    const Side side = GetSide();
    // Without both directions the buttons would stay piled on the origin, so nothing is shown and
    // OnOpenMenu is not raised.
    if (RowSign(side) == 0 || ColumnSign(side) == 0) return;
    for (size_t i = 0; i < ButtonHorizontal.size(); ++i) {
        GameObject* b = FindChild(ButtonHorizontal[i]);
        // A missing button leaves its slot empty, because the place comes from the list index.
        if (!b) continue;
        // Activated before the move so that the slide out of the origin is visible.
        b->SetActive(true);
        MoveButton(b, RowButtonPosition(static_cast<int>(i), true), true, false);
    }
    for (size_t i = 0; i < ButtonVertical.size(); ++i) {
        GameObject* b = FindChild(ButtonVertical[i]);
        if (!b) continue;
        b->SetActive(true);
        MoveButton(b, ColumnButtonPosition(static_cast<int>(i), true), true, false);
    }
    PlaceOutSideButtons(true, true);
    OnOpenMenu.Invoke();
}

void NVPopupMenu::_CloseMenu(bool /*clickCallback*/) {
    // The closed position is the origin for rows and columns alike, so index 0 of the row serves
    // every button here.
    for (const std::vector<std::string>* list : {&ButtonHorizontal, &ButtonVertical})
        for (const std::string& name : *list) MoveButton(FindChild(name), RowButtonPosition(0, false), false, true);
    PlaceOutSideButtons(false, true);
    OnCloseMenu.Invoke();
}

void NVPopupMenu::OnCloseMenuComplete(GameObject* button) {
    // The button was destroyed while it was moving.
    if (!button) return;
    button->SetActive(false);
    // The scale returns to 1 so that the next opening starts at full size.
    button->GetTransform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
}

// Calls ClickTargetMethod on each component of the target that has it, passing this menu as the
// argument. Several components may answer the same click.
void NVPopupMenu::NotifyClickTarget() {
    GameObject* target = ClickTarget.Get();
    if (!target || ClickTargetMethod.empty()) return;
    const std::vector<engine::Component*> components = target->GetAllComponents();
    const engine::Ref<NVPopupMenu> self(this);
    for (engine::Component* c : components) {
        // An earlier call in this loop may have destroyed the menu, and the next one would pass a
        // dead pointer.
        if (!self.Get()) return;
        if (c->HasMethod(ClickTargetMethod))
            c->CallMethod(ClickTargetMethod, engine::Variant(static_cast<engine::Object*>(this)));
    }
}

// ---- Clicks ---------------------------------------------------------------------

void NVPopupMenu::OnButtonClick() {
    // Read first, because ToggleMenu changes and then clears the current button.
    engine::UIButton* button = engine::UIButton::current.Get();
    GameObject* clicked = button ? button->GetGameObject() : nullptr;
    if (!ClickAudioClip.empty()) QDSound2D::PlayEffect(ClickAudioClip, false, 0.5f, 0.0f);
    if (ClickAnimation && clicked)
        if (auto* anim = clicked->GetComponent<engine::Animation>()) anim->Play(kClickAnimationName);
    // ToggleMenu(true) notifies the click target itself; returning here keeps it from being told
    // twice.
    if (clicked && clicked == m_buttonMain.Get()) {
        ToggleMenu(true);
        return;
    }
    if (clicked && !ButtonMusic.empty() && clicked->GetName() == ButtonMusic) {
        const engine::Ref<NVPopupMenu> self(this);
        QDSound2D::SetMute(!QDSound2D::GetMute());
        // Changing the mute state can run listeners, and one of them may have destroyed this menu.
        if (!self.Get()) return;
    }
    NotifyClickTarget();
}

// ---- Removing -------------------------------------------------------------------

namespace {

// Removes only the first match and reports whether there was one, so a duplicate name stays in the
// list.
bool EraseName(std::vector<std::string>& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == name) {
            list.erase(it);
            return true;
        }
    return false;
}

}  // namespace

// Takes a name out of its list and destroys the matching object. The row is tried before the
// column, and the outside lists are searched only when FindChild finds nothing. Erasing the name
// matters as much as destroying the object: the list index and size give the open positions, so
// later buttons move up one step at the next opening.
void NVPopupMenu::RemoveButton(const std::string& name) {
    if (!EraseName(ButtonHorizontal, name)) EraseName(ButtonVertical, name);
    if (GameObject* child = FindChild(name)) {
        // Dropped at once so that the closing below does not start a tween on an object about to
        // be destroyed.
        if (child == m_buttonMoreGame.Get()) m_buttonMoreGame = engine::Ref<GameObject>();
        engine::Object::Destroy(child);
    } else {
        GameObject* holder = nullptr;
        if (EraseName(ButtonHorizontalOutSide, name)) holder = m_horizontalOutSideGo.Get();
        else if (EraseName(ButtonVerticalOutSide, name)) holder = m_verticalOutSideGo.Get();
        if (holder)
            if (GameObject* child = QDUtils::FindGameObjectByName(holder, name)) engine::Object::Destroy(child);
    }
    // An open menu closes after a removal, and the new spacing shows when it is opened again. This
    // also notifies the click target, and it happens even if the name matched nothing.
    if (m_opened) ToggleMenu(true);
}

}  // namespace NORVA
