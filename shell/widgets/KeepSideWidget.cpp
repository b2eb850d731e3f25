/*
 * Puts an object next to a named screen anchor and then slides it or fades its widget. A Side
 * value picks both the anchor's path and a pair of signs; the signs scale the half-size of the
 * object's widget bounds, which gives the shown or the hidden local position. The slides use the
 * stored side and aim at local positions, so they match the screen edge only while the object sits
 * under its anchor, which PlaceToSide sees to. Positions are worked out again from the current
 * bounds on every call.
 */
#include "shell/widgets/KeepSideWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(KeepSideWidget)

void KeepSideWidget::Reflect(engine::TypeBuilder<KeepSideWidget>& b) {
    b.Field("autoPlaceMove", &KeepSideWidget::autoPlaceMove);
    // Accepts a number or a name. A name that matches no side leaves the field as it was, while a
    // number is stored without a range check, which is why CalcPosition tests the range itself.
    b.Field("side", &KeepSideWidget::side, [](KeepSideWidget& w, const nlohmann::json& j) {
        if (j.is_number_integer()) {
            w.side = static_cast<Side>(j.get<int>());
        } else if (j.is_string()) {
            // Relies on Center being the last enumerator and on the values running from 0 without
            // gaps.
            for (int i = 0; i <= static_cast<int>(Side::Center); ++i)
                if (SideName(static_cast<Side>(i)) == j.get<std::string>()) w.side = static_cast<Side>(i);
        }
    });
    b.Field("offset", &KeepSideWidget::offset);
}

std::string KeepSideWidget::SideName(Side s) {
    switch (s) {
        case Side::BottomLeft: return "BottomLeft";
        case Side::Left: return "Left";
        case Side::TopLeft: return "TopLeft";
        case Side::Top: return "Top";
        case Side::TopRight: return "TopRight";
        case Side::Right: return "Right";
        case Side::BottomRight: return "BottomRight";
        case Side::Bottom: return "Bottom";
        case Side::Center: return "Center";
    }
    // Reached only by a value cast from outside the enum; PlaceToSide takes the empty name to mean
    // that there is no anchor.
    return {};
}

// A sign of 1 puts the box's centre half a size to the right of or above the anchor point, -1 to
// the left or below. Left is (1, 0) when shown, so the box's left edge touches the anchor, and
// (-1, 0) when hidden, so its right edge does. The corners flip only y and so leave vertically.
// Center gives the same place for both states.
Vector2 KeepSideWidget::SideSigns(Side s, bool isShowed) {
    switch (s) {
        case Side::BottomLeft: return isShowed ? Vector2(1, 1) : Vector2(1, -1);
        case Side::Left: return isShowed ? Vector2(1, 0) : Vector2(-1, 0);
        case Side::TopLeft: return isShowed ? Vector2(1, -1) : Vector2(1, 1);
        case Side::Top: return isShowed ? Vector2(0, -1) : Vector2(0, 1);
        case Side::TopRight: return isShowed ? Vector2(-1, -1) : Vector2(-1, 1);
        case Side::Right: return isShowed ? Vector2(-1, 0) : Vector2(1, 0);
        case Side::BottomRight: return isShowed ? Vector2(-1, 1) : Vector2(-1, -1);
        case Side::Bottom: return isShowed ? Vector2(0, 1) : Vector2(0, -1);
        case Side::Center: return Vector2(0, 0);
    }
    return Vector2(0, 0);
}

void KeepSideWidget::Start() {
    // The object starts in its hidden place, so a later MoveIn has a distance to cover.
    if (autoPlaceMove) PlaceToSide(side, false);
}

Vector2 KeepSideWidget::CalcPosition(bool isShowed) const {
    const int s = static_cast<int>(side);
    // A side read as a number may lie outside the enum; the result is then the bare offset, with
    // no bounds taken into account.
    if (s < 0 || s > static_cast<int>(Side::Center)) return offset;
    const engine::Transform* t = GetTransform();
    const engine::Bounds b = engine::UIMath::CalculateRelativeWidgetBounds(t);
    const Vector2 sign = SideSigns(side, isShowed);
    // Subtracting the centre makes up for a pivot that is not in the middle of the box. With
    // centre x 10, half-width 50, side Left and no offset, shown gives -10 + 50 = 40 and hidden
    // gives -10 - 50 = -60. At scale 1 the box then spans 0 to 100 or -100 to 0 around the anchor.
    return Vector2(-b.center.x + sign.x * b.extents.x + offset.x, -b.center.y + sign.y * b.extents.y + offset.y);
}

Vector2 KeepSideWidget::CalcShowLocalPosition() const { return CalcPosition(true); }

Vector2 KeepSideWidget::CalcHideLocalPosition() const { return CalcPosition(false); }

void KeepSideWidget::PlaceToSide(Side newSide, bool isShowed) {
    // Stored before the position is worked out, because CalcPosition reads the member and not the
    // argument.
    side = newSide;
    const std::string name = SideName(newSide);
    GameObject* anchor = name.empty() ? nullptr : GameObject::Find(kAnchorPathPrefix + name);
    if (!anchor) {
        engine::Debug::LogError("KeepSideWidget: no screen anchor " + kAnchorPathPrefix + name);
    } else {
        QDUtils::AddChild(anchor, GetGameObject(), true);
    }
    // Runs even when the anchor was not found: the object then keeps its parent and is placed
    // relative to that.
    const Vector2 p = isShowed ? CalcShowLocalPosition() : CalcHideLocalPosition();
    GetTransform()->SetLocalPosition(Vector3(p.x, p.y, 0.0f));
}

void KeepSideWidget::MoveTo(const Vector2& to, float duration, engine::Ease ease, EventKeepSideWidget callback,
                            float delay) {
    engine::Transform* t = GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Ends an earlier slide of this transform first, so that two tweens do not write its position
    // at once.
    tweens.Kill(t);
    engine::Tween tween = tweens.Move(t, Vector3(to.x, to.y, 0.0f), duration, true).SetEase(ease).SetDelay(delay);
    if (callback) {
        // The callback may come due after the component is gone; the reference is checked then,
        // and the callback is skipped if it is null.
        const engine::Ref<KeepSideWidget> self(this);
        tween.OnComplete([self, callback] {
            if (KeepSideWidget* w = self.Get()) callback(w);
        });
    }
}

// The target is fixed at the call, before the delay runs, so a change of size during the delay
// does not move it. It comes from a virtual method, which lets a subclass choose another place.
void KeepSideWidget::MoveIn(float duration, engine::Ease ease, EventKeepSideWidget callback, float delay) {
    MoveTo(CalcShowLocalPosition(), duration, ease, std::move(callback), delay);
}

void KeepSideWidget::MoveOut(float duration, engine::Ease ease, EventKeepSideWidget callback, float delay) {
    MoveTo(CalcHideLocalPosition(), duration, ease, std::move(callback), delay);
}

void KeepSideWidget::FadeTo(float alpha, float duration, engine::Ease ease, EventKeepSideWidget callback) {
    engine::UIWidget* widget = GetComponent<engine::UIWidget>();
    // Without a widget the fade ends here and the callback is not called.
    if (!widget) {
        engine::Debug::LogError("KeepSideWidget: a fade needs a widget on " + GetGameObject()->GetName());
        return;
    }
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    tweens.Kill(widget);
    // Not registered under the widget: a later fade does not stop this one.
    const engine::Ref<engine::UIWidget> ref(widget);
    // Both accessors go through the reference, so if the widget goes away during the fade, reads
    // give 0 and writes are dropped.
    engine::Tween tween = tweens.To<float>(
        [ref]() -> float {
            const engine::UIWidget* w = ref.Get();
            return w ? w->GetAlpha() : 0.0f;
        },
        [ref](float a) {
            if (engine::UIWidget* w = ref.Get()) w->SetAlpha(a);
        },
        alpha, duration);
    tween.SetEase(ease);
    const engine::Ref<KeepSideWidget> self(this);
    tween.OnComplete([self, callback] {
        if (KeepSideWidget* w = self.Get(); w && callback) callback(w);
    });
}

void KeepSideWidget::FadeIn(float duration, engine::Ease ease, EventKeepSideWidget callback) {
    FadeTo(1.0f, duration, ease, std::move(callback));
}

void KeepSideWidget::FadeOut(float duration, engine::Ease ease, EventKeepSideWidget callback) {
    FadeTo(0.0f, duration, ease, std::move(callback));
}

}  // namespace NORVA
