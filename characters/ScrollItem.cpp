/*
 * Runs one cell of the list: its badges and the touch handling of its icon. Generate creates the
 * cell and attaches its row, Awake finds the widgets and binds the icon's DragObject, and Start
 * hides the badges before the first refresh. SetCurState only marks the cell dirty; OnDoRefresh
 * does the fading. A touch goes from OnIconTouchBegin through OnIconMoving, which may pull the
 * icon out of the list, to OnIconTouchEnd and, for a returning icon, OnIconGoback. The
 * DragObject's CanDragMove is the shared sign that the icon is out and follows the finger.
 */
#include "characters/ScrollItem.h"

#include <cmath>

#include "characters/ScrollItemTemplate.h"
#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIBoxColliderHelper.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::UICamera;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kCollisionIconName = "collisionIcon";
constexpr int kCollisionIconDepth = 2;

// Uses the touch being handled, or the last recorded position when there is none.
Vector2 CurrentTouchPos() {
    if (const engine::MouseOrTouch* t = UICamera::currentTouch) return t->pos;
    return UICamera::lastTouchPosition;
}

void SetAlpha(engine::UIWidget* w, float a) {
    if (w) w->SetAlpha(a);
}

}  // namespace

ENGINE_IMPLEMENT_TYPE(ScrollItem)

void ScrollItem::Reflect(engine::TypeBuilder<ScrollItem>& b) {
    b.Field("moveMinDistance", &ScrollItem::moveMinDistance);
    b.Field("index", &ScrollItem::index);
    b.Field("key", &ScrollItem::key);
    b.Field("mDragValue", &ScrollItem::mDragValue);
}

// Null when the parent, the prefab instance or the component is missing. A prefab without a
// ScrollItem gets one added.
ScrollItem* ScrollItem::Generate(const std::string& prefabPath, const std::string& dressKey, Transform* parent,
                                 const Vector3& localPos, const Vector2& dragValue) {
    if (!parent) return nullptr;
    GameObject* go = QDUtils::InstantiatePrefab(prefabPath, parent->GetGameObject(), true);
    if (!go) return nullptr;
    go->GetTransform()->SetLocalPosition(localPos);
    ScrollItem* item = go->GetComponent<ScrollItem>();
    if (!item) item = go->AddComponent<ScrollItem>();
    if (!item) return nullptr;
    // Template is set only once the component exists, so Awake must not depend on it; Start is the
    // first to read it. It may be null, and the other methods test for that.
    item->Template = ScrollItemTemplate::Tem(dressKey);
    item->mDragValue = dragValue;
    item->key = dressKey;
    return item;
}

// ---- Creation ------------------------------------------------------------------

void ScrollItem::Awake() {
    GameObject* go = GetGameObject();
    Transform* t = GetTransform();
    Transform* parent = t->GetParent();
    // A pulled-out icon is hung here, one level above the cell's parent. For cells made by
    // ScrollContainer the parent is the tab's page, so the icon leaves the scrolling content.
    mBoxsRoot = parent ? parent->GetParent() : nullptr;

    // A prefab may lack some of these widgets: the alpha, show and hide helpers all ignore null.
    mNew = QDUtils::FindComponent<engine::UISprite>(go, "New");
    mGetFree = QDUtils::FindComponent<engine::UISprite>(go, "GetFree");
    mIcon = QDUtils::FindComponent<engine::UISprite>(go, "Icon");
    mSelected = QDUtils::FindComponent<engine::UISprite>(go, "Selected");
    mLevelBox = QDUtils::FindComponent<engine::UISprite>(go, "Level");
    mLevelLab = QDUtils::FindComponent<engine::UILabel>(go, "LevelLab");
    mCostBox = QDUtils::FindComponent<engine::UISprite>(go, "Cost");
    mCostLab = QDUtils::FindComponent<engine::UILabel>(go, "CostLab");

    // The separator line stays in the list when the cell's icon leaves it.
    if (GameObject* split = QDUtils::FindGameObjectByName(go, "Split"); split && parent)
        split->GetTransform()->SetParent(parent, true);

    engine::UISprite* icon = mIcon.Get();
    if (!icon) return;
    // A DragObject already on the prefab's icon is reused with its settings; only the two values
    // below are forced.
    DragObject* drag = icon->GetGameObject()->GetComponent<DragObject>();
    if (!drag) drag = icon->GetGameObject()->AddComponent<DragObject>();
    if (drag) {
        drag->IsSmoothMove = true;
        drag->TouchIncreaseZorder = 0;
        BindIconDrag(drag);
    }
    // Remembered because the icon's depth may change later; CloneIcon gives this depth to the
    // copy.
    originDepth = icon->GetDepth();
}

// Used for the first icon and for copies made by CloneIcon, so both drive the same handlers.
void ScrollItem::BindIconDrag(DragObject* drag) {
    drag->OnTouchBegin.Add(this, &ScrollItem::OnIconTouchBegin);
    drag->OnMoving.Add(this, &ScrollItem::OnIconMoving);
    drag->OnTouchEnd.Add(this, &ScrollItem::OnIconTouchEnd);
    drag->OnGoBack.Add(this, &ScrollItem::OnIconGoback);
}

void ScrollItem::Start() {
    if (Template) {
        ShowIconSprite(Template->Icon);
        canMultipleChoice = Template->CanMultipleChoice;
    }
    // The badges are made invisible at once, without a fade. The refresh requested at the end then
    // fades in those that the current state needs, even when the state was set before Start.
    SetAlpha(mNew.Get(), 0.0f);
    SetAlpha(mGetFree.Get(), 0.0f);
    SetAlpha(mSelected.Get(), 0.0f);
    SetAlpha(mLevelBox.Get(), 0.0f);
    SetAlpha(mLevelLab.Get(), 0.0f);
    SetAlpha(mCostBox.Get(), 0.0f);
    SetAlpha(mCostLab.Get(), 0.0f);
    // A switched-off object stays unseen whatever its alpha, so a paintbrush cell never shows the
    // Selected badge.
    if (Template && Template->IsPaintbrush)
        if (engine::UISprite* sel = mSelected.Get()) sel->GetGameObject()->SetActive(false);
    Dirty();
}

DragObject* ScrollItem::GetIconDrag() const {
    engine::UISprite* icon = mIcon.Get();
    return icon ? icon->GetGameObject()->GetComponent<DragObject>() : nullptr;
}

bool ScrollItem::CanDrag() const { return Template && Template->CanDrag; }

void ScrollItem::ShowIconSprite(const std::string& spriteName) {
    engine::UISprite* icon = mIcon.Get();
    if (!icon) return;
    // The name comes first, because MakePixelPerfect takes the widget's size from the sprite that
    // is set.
    icon->SetSpriteName(spriteName);
    icon->MakePixelPerfect();
}

// ---- State and badges ------------------------------------------------------------

void ScrollItem::SetCurState(State state) {
    // The container decides states again every second; without this test each pass would request a
    // refresh of an unchanged cell.
    if (state == mCurState) return;
    mCurState = state;
    Dirty();
}

void ScrollItem::ShowElement(engine::UIWidget* element) {
    if (!element) return;
    // The running fade is stopped before the alpha is compared, otherwise a fade-out in progress
    // would still carry the badge to 0. The new fade starts from the alpha reached so far.
    engine::TweenEngine::Main().Kill(element);
    if (element->GetAlpha() == 1.0f) return;
    engine::UITweens::Alpha(element, 1.0f, kFadeDuration);
}

void ScrollItem::HideElement(engine::UIWidget* element) {
    if (!element) return;
    engine::TweenEngine::Main().Kill(element);
    if (element->GetAlpha() == 0.0f) return;
    engine::UITweens::Alpha(element, 0.0f, kFadeDuration);
}

void ScrollItem::OnDoRefresh() {
    // Each badge label fades with its badge: a widget's alpha does not pass to
    // the widgets below it, so the text would otherwise stay invisible.
    auto level = [this](bool show) {
        if (show) {
            ShowElement(mLevelBox.Get());
            ShowElement(mLevelLab.Get());
        } else {
            HideElement(mLevelBox.Get());
            HideElement(mLevelLab.Get());
        }
    };
    auto cost = [this](bool show) {
        if (show) {
            ShowElement(mCostBox.Get());
            ShowElement(mCostLab.Get());
        } else {
            HideElement(mCostBox.Get());
            HideElement(mCostLab.Get());
        }
    };
    // Each case sets every badge, so the result does not depend on the state before. A new badge
    // has to be added to all the cases.
    switch (mCurState) {
        case State::Normal:
            HideElement(mNew.Get());
            HideElement(mGetFree.Get());
            HideElement(mSelected.Get());
            level(false);
            cost(false);
            break;
        case State::Selected:
            ShowElement(mSelected.Get());
            level(false);
            HideElement(mNew.Get());
            HideElement(mGetFree.Get());
            cost(false);
            break;
        case State::New:
            // The New state shows the GetFree badge; the sprite named New is hidden in every case
            // here.
            ShowElement(mGetFree.Get());
            HideElement(mNew.Get());
            HideElement(mSelected.Get());
            level(false);
            cost(false);
            break;
        case State::LevelLimit:
            level(true);
            HideElement(mNew.Get());
            HideElement(mGetFree.Get());
            HideElement(mSelected.Get());
            cost(false);
            // A LevelCondition of "5" reads "Lv.5"; without a row only "Lv." remains.
            if (engine::UILabel* lab = mLevelLab.Get())
                lab->SetText("Lv." + (Template ? Template->LevelCondition : std::string()));
            break;
        case State::Costed:
            cost(true);
            level(false);
            HideElement(mNew.Get());
            HideElement(mGetFree.Get());
            HideElement(mSelected.Get());
            if (engine::UILabel* lab = mCostLab.Get()) lab->SetText(std::to_string(Template ? Template->Costed : 0));
            break;
    }
}

// ---- Positions ----------------------------------------------------------------------

Vector3 ScrollItem::GetOffsetPos() {
    // The world-space step from the "Offset" child to the icon, zero when there is no such child
    // or text. Adding it to the finger's position puts the child under the finger: with unit
    // scale, no rotation and a child at (0, -40, 0) the result is (0, 40, 0), so the icon sits 40
    // above the touch.
    engine::UISprite* icon = mIcon.Get();
    if (!icon || !Template || Template->Offset.empty()) return Vector3::Zero();
    GameObject* offset = QDUtils::FindGameObjectByName(icon->GetGameObject(), "Offset");
    if (!offset) return Vector3::Zero();
    offset->GetTransform()->SetLocalPosition(QDUtils::ParseVector3String(Template->Offset));
    return icon->GetTransform()->GetPosition() - offset->GetTransform()->GetPosition();
}

// The point used for hit tests while dragging and at the drop. The "Collision" child is placed
// from the row on each call; without it the icon's position serves, and without an icon the
// cell's.
Vector3 ScrollItem::GetCollisionPos() {
    engine::UISprite* icon = mIcon.Get();
    if (!icon) return GetTransform()->GetPosition();
    if (Template && !Template->Collision.empty()) {
        if (GameObject* c = QDUtils::FindGameObjectByName(icon->GetGameObject(), "Collision")) {
            c->GetTransform()->SetLocalPosition(QDUtils::ParseVector3String(Template->Collision));
            return c->GetTransform()->GetPosition();
        }
    }
    return icon->GetTransform()->GetPosition();
}

// ---- Touch handlers --------------------------------------------------------------------

bool ScrollItem::OnIconTouchBegin(DragObject* sender) {
    mIsMoved = false;
    mIsClick = false;
    // Stays the press position for the whole touch, so OnIconMoving measures the total way and not
    // the last step.
    mLastTouchPos = CurrentTouchPos();
    // The icon must not follow the finger yet, since the same movement may be meant to scroll the
    // list; PullOut turns this on.
    if (sender) sender->CanDragMove = false;
    OnTouchBegin.Invoke(this);
    return false;
}

bool ScrollItem::OnIconMoving(DragObject* sender, Vector2 /*delta*/) {
    if (!sender) return false;
    const Ref<ScrollItem> self(this);
    const Ref<DragObject> drag(sender);
    mIsMoved = true;

    // Movement since the press, along the pull axis (signed) and across it.
    const Vector2 moved = CurrentTouchPos() - mLastTouchPos;
    // A non-zero x makes the pull horizontal, otherwise it is vertical. With a drag value of (80,
    // 0) and a finger moved by (90, 10), 90 is the way along the axis and 10 the way across, both
    // converted by Pixel2Ngui before they are compared.
    const bool axisX = mDragValue.x != 0.0f;
    const float mainMove = QDUtils::Pixel2Ngui(axisX ? moved.x : moved.y);
    const float crossMove = std::fabs(QDUtils::Pixel2Ngui(axisX ? moved.y : moved.x));
    const float reference = axisX ? mDragValue.x : mDragValue.y;
    const bool beyond = GameUtils::CompareAbs(mainMove, reference);

    if (CanDrag()) {
        // CanDragMove is still false only before the pull, so the icon is taken out once per
        // touch. A draggable cell tolerates kDragRowExtraDistance more sideways drift than a fixed
        // one.
        if (!sender->CanDragMove && crossMove < moveMinDistance + kDragRowExtraDistance && beyond) {
            // Priced and level-gated cells cannot be pulled out. The gesture ends the touch and
            // counts as a click, so the listeners can still answer it.
            if (mCurState == State::Normal || mCurState == State::Selected || mCurState == State::New) {
                PullOut(sender);
                if (self.Get()) OnDragOut.Invoke(this);
            } else {
                EndTouch(sender);
                OnClick.Invoke(this);
            }
            return true;
        }
    } else if (crossMove < moveMinDistance && beyond) {
        EndTouch(sender);
        // Further moves of the same touch must not report the click again; OnIconTouchBegin resets
        // the flag.
        if (!mIsClick) {
            mIsClick = true;
            OnClick.Invoke(this);
            if (!self.Get()) return true;
        }
    }

    // Reached on moves after the pull, because the pulling move itself has returned above. The Ref
    // is read again since a listener may have destroyed the icon.
    if (DragObject* d = drag.Get(); d && d->CanDragMove && CanDrag()) OnMoving.Invoke(this, GetCollisionPos());
    return false;
}

void ScrollItem::EndTouch(DragObject* drag) {
    engine::UIScrollView* list = nullptr;
    if (auto* fwd = drag->GetGameObject()->GetComponent<engine::UIDragScrollView>()) list = fwd->GetScrollView();
    drag->RemoveEventFocus();
    // The touch no longer reaches the list either: release its hold so that
    // it springs back within bounds and takes the next touch.
    if (list) list->Press(false);
    // The touch is cut off here, so the icon is put back to its start scale directly.
    drag->GetTransform()->SetLocalScale(drag->GetStartScale());
}

void ScrollItem::SetScrollDragEnabled(bool enabled) {
    engine::UISprite* icon = mIcon.Get();
    if (!icon) return;
    if (auto* fwd = icon->GetGameObject()->GetComponent<engine::UIDragScrollView>()) fwd->SetEnabled(enabled);
}

void ScrollItem::PullOut(DragObject* drag) {
    engine::UISprite* icon = mIcon.Get();
    if (!icon) return;
    GameObject* iconGo = icon->GetGameObject();
    Transform* iconT = icon->GetTransform();
    // A world-space difference, taken while the icon still shows its list sprite and sits in the
    // cell.
    const Vector3 offset = GetOffsetPos();

    // The list is looked up while the icon is still inside it.
    auto* fwd = iconGo->GetComponent<engine::UIDragScrollView>();
    engine::UIScrollView* list = fwd ? fwd->GetScrollView() : nullptr;
    Transform* root = mBoxsRoot.Get();
    // The world position is kept, so the icon does not jump when it changes parent.
    if (root) iconT->SetParent(root, true);
    drag->CanDragMove = true;
    // While the icon is out, the finger must not scroll the list as well; OnIconTouchEnd switches
    // the forwarding back on.
    if (fwd) fwd->SetEnabled(false);
    if (list) list->Press(false);

    // The drag point glides to the finger.
    if (engine::Camera* cam = UICamera::mainCamera()) {
        const Vector2 touch = CurrentTouchPos();
        Vector3 world = cam->ScreenToWorldPoint(Vector3(touch.x, touch.y, 0.0f)) + offset;
        world.z = 0.0f;
        // The icon is now a child of root, so the target is given in root's local space. The z was
        // flattened to 0 in world space before that.
        drag->SetRealPos(root ? root->InverseTransformPoint(world) : world);
    }

    if (!Template) return;
    if (!Template->IconDrag.empty() && Template->IconDrag != icon->GetSpriteName()) ShowIconSprite(Template->IconDrag);

    if (!Template->CollisionIcon.empty()) {
        // The extra sprite is created on the first pull only. OnIconGoback hides it, and later
        // pulls show it again.
        if (GameObject* existing = QDUtils::FindGameObjectByName(iconGo, kCollisionIconName)) {
            existing->SetActive(true);
        } else {
            const std::string& text = Template->CollisionIcon;
            // The sprite name stands before the bar and the local position after it. Without a bar
            // the whole text is the name, because substr(0, npos) takes everything, and the
            // position is zero.
            const size_t bar = text.find('|');
            GameObject* go = GameObject::Create(kCollisionIconName, iconT);
            go->SetLayer(iconGo->GetLayer());
            go->GetTransform()->SetLocalPosition(
                bar == std::string::npos ? Vector3::Zero() : QDUtils::ParseVector3String(text.substr(bar + 1)));
            engine::UISprite* s = go->AddComponent<engine::UISprite>();
            s->SetDepth(kCollisionIconDepth);
            // The icon's atlas is shared, so the named sprite has to be in it.
            s->SetAtlas(icon->GetAtlas());
            s->SetSpriteName(text.substr(0, bar));
            s->MakePixelPerfect();
        }
    }
    // The icon's widgets now belong to the panel above the list (the nearest
    // one up the hierarchy), so the list's clipping no longer cuts them.
}

bool ScrollItem::OnIconTouchEnd(DragObject* sender) {
    const Ref<ScrollItem> self(this);
    OnTouchEnd.Invoke(this);
    if (!self.Get() || !sender) return false;
    // A touch without movement is a tap and counts as a click. A touch that moved without pulling
    // the icon out needs nothing more.
    if (!mIsMoved) {
        OnClick.Invoke(this);
        return false;
    }
    if (!sender->CanDragMove) return false;

    // The icon was following the finger: this is a drop.
    if (auto* col = sender->GetGameObject()->GetComponent<engine::Collider>()) col->SetEnabled(false);
    // Cleared before the listeners are asked, so the icon already counts as released while they
    // run.
    sender->CanDragMove = false;
    SetScrollDragEnabled(true);
    const Ref<DragObject> drag(sender);
    if (!OnMoveEnd.Empty()) {
        const bool accepted = OnMoveEnd.Invoke(this, GetCollisionPos());
        // A listener may destroy the cell or the icon, so neither is used again before this test.
        if (!self.Get() || !drag.Get()) return accepted;
        if (accepted) {
            Transform* t = sender->GetTransform();
            engine::TweenEngine& tweens = engine::TweenEngine::Main();
            // Completing a tween may run callbacks, which is why both Refs are tested once more.
            // The rest is then killed so that it cannot work against the scale and rotation tweens
            // below.
            if (!sender->IsSmoothMove) tweens.Complete(t);
            if (!self.Get() || !drag.Get()) return true;
            tweens.Kill(t);
            tweens.Scale(t, 1.0f, kFadeDuration);
            tweens.Rotate(t, Vector3::Zero(), kFadeDuration, engine::RotateMode::Shortest, true);
            OnReturnBack.Invoke(this);
            return true;
        }
    }
    // Not accepted (or nobody to ask): back into the cell, so that the drag
    // component's return lands where the icon was pressed.
    sender->GetTransform()->SetParent(GetTransform(), true);
    return false;
}

bool ScrollItem::OnIconGoback(DragObject* sender) {
    if (!sender) return false;
    // Undoes the switch-off made at the drop, so the icon can be touched again once it is back.
    if (auto* col = sender->GetGameObject()->GetComponent<engine::Collider>()) col->SetEnabled(true);
    engine::UISprite* icon = mIcon.Get();
    if (!icon || !Template) return false;
    // Puts the list picture back after PullOut showed IconDrag. The comparison avoids setting and
    // resizing a sprite that is already right.
    if (Template->CanDrag && icon->GetSpriteName() != Template->Icon) ShowIconSprite(Template->Icon);
    if (!Template->CollisionIcon.empty())
        if (GameObject* c = QDUtils::FindGameObjectByName(icon->GetGameObject(), kCollisionIconName))
            c->SetActive(false);
    return false;
}

// ---- Icon copies ---------------------------------------------------------------------

engine::UISprite* ScrollItem::CloneIcon(bool createEvent) {
    engine::UISprite* icon = mIcon.Get();
    if (!icon) return nullptr;
    // The copy keeps the same name, so it can be found like the first icon, and it becomes a child
    // of the cell.
    engine::UISprite* copy = CloneSprite(icon, GetGameObject(), true, true);
    if (!copy) return nullptr;
    copy->SetDepth(originDepth);
    // Without events the copy is just a picture, and mIcon still refers to the original.
    if (!createEvent) return copy;

    GameObject* copyGo = copy->GetGameObject();
    GameObject* iconGo = icon->GetGameObject();
    if (auto* fwd = iconGo->GetComponent<engine::UIDragScrollView>()) {
        // The list is read before the component is destroyed. Forwarding moves to the copy, so
        // dragging the old icon no longer scrolls the list.
        engine::UIScrollView* list = fwd->GetScrollView();
        engine::Object::Destroy(fwd);
        copyGo->AddComponent<engine::UIDragScrollView>()->SetScrollView(list);
    }
    if (DragObject* drag = copyGo->AddComponent<DragObject>()) {
        drag->IsSmoothMove = true;
        drag->TouchEffectRotationBy = Vector3::Zero();
        drag->TouchEffectPositionBy = Vector3::Zero();
        drag->TouchIncreaseZorder = 0;
        drag->CanDragMove = false;
        BindIconDrag(drag);
    }
    Transform* t = copy->GetTransform();
    // The copy grows from nothing to full size in kFadeDuration; z is 1 from the start.
    t->SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));
    engine::TweenEngine::Main().Scale(t, 1.0f, kFadeDuration);
    // From here on the cell works with the copy, and the former icon is no longer tracked.
    mIcon = copy;
    return copy;
}

// Under a given parent the copy takes that parent's layer and no pose from the source. Without one
// it becomes a sibling of the source with the same layer and local pose. Null only for a null
// source.
engine::UISprite* ScrollItem::CloneSprite(const engine::UISprite* source, GameObject* parent, bool cloneCollider,
                                          bool useSameName) {
    if (!source) return nullptr;
    const GameObject* srcGo = source->GetGameObject();
    const Transform* srcT = source->GetTransform();
    const std::string name = useSameName ? srcGo->GetName() : srcGo->GetName() + "(Clone)";
    GameObject* go = nullptr;
    if (parent) {
        go = GameObject::Create(name, parent->GetTransform());
        go->SetLayer(parent->GetLayer());
    } else {
        go = GameObject::Create(name, srcT->GetParent());
        go->SetLayer(srcGo->GetLayer());
        Transform* t = go->GetTransform();
        t->SetLocalPosition(srcT->GetLocalPosition());
        t->SetLocalRotation(srcT->GetLocalRotation());
        t->SetLocalScale(srcT->GetLocalScale());
    }
    engine::UISprite* s = go->AddComponent<engine::UISprite>();
    s->SetAtlas(source->GetAtlas());
    s->SetSpriteName(source->GetSpriteName());
    s->SetType(source->GetType());
    s->SetDepth(source->GetDepth());
    s->SetEnabled(source->IsEnabled());
    s->SetDimensions(source->GetWidth(), source->GetHeight());
    // An inactive copy gets no collider. Otherwise the source's box is copied with its depth
    // flattened to 0, or, when the source has none, a collider is made to fit the widget and
    // follows its size.
    if (cloneCollider && go->ActiveInHierarchy()) {
        if (const auto* srcBox = srcGo->GetComponent<engine::BoxCollider>()) {
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetCenter(srcBox->GetCenter());
            Vector3 size = srcBox->GetSize();
            size.z = 0.0f;
            box->SetSize(size);
            s->SetAutoResizeBoxCollider(source->GetAutoResizeBoxCollider());
        } else {
            s->SetAutoResizeBoxCollider(true);
            engine::UIBoxColliderHelper::AddWidgetCollider(go);
        }
    }
    return s;
}

void ScrollItem::AddChildToAnotherParent(GameObject* node, GameObject* parent, bool worldPosStay, int depth) {
    if (!node || !parent) return;
    Transform* t = node->GetTransform();
    // When the node is already under that parent its depth is left alone too.
    if (t->GetParent() == parent->GetTransform()) return;
    // A widget belongs to the nearest panel above it, so the move alone
    // changes its panel.
    if (auto* s = node->GetComponent<engine::UISprite>()) s->SetDepth(depth);
    t->SetParent(parent->GetTransform(), worldPosStay);
}

}  // namespace NORVA
