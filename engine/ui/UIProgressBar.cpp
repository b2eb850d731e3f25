/*
 * Turns a value from 0 to 1 into the look of a bar: the fill or size of a foreground widget and
 * the position of a thumb. The setters for the widgets, direction and value store their change and
 * then call ForceUpdate, which applies the current fields. SetValue is what runs the onChange
 * handlers; loading a value or changing the direction does not. The foreground's full size is
 * measured before the bar first resizes it.
 */
#include "engine/ui/UIProgressBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
const char* const kFillNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIProgressBar)

void UIProgressBar::Reflect(TypeBuilder<UIProgressBar>& b) {
    b.Field("value", &UIProgressBar::mValue, [](UIProgressBar& p, const nlohmann::json& j) {
        float v = p.mValue;
        if (uijson::ReadNumber(j, v) && std::isfinite(v)) p.mValue = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    });
    b.Field("foregroundWidget", &UIProgressBar::mForeground, [](UIProgressBar& p, const nlohmann::json& j) {
        if (j.is_object()) p.mForeground = j.get<Ref<UIWidget>>();
    });
    b.Field("backgroundWidget", &UIProgressBar::mBackground, [](UIProgressBar& p, const nlohmann::json& j) {
        if (j.is_object()) p.mBackground = j.get<Ref<UIWidget>>();
    });
    b.Field("thumb", &UIProgressBar::mThumb, [](UIProgressBar& p, const nlohmann::json& j) {
        if (j.is_object()) p.mThumb = j.get<Ref<Transform>>();
    });
    b.Field("fillDirection", &UIProgressBar::mFillDirection,
            [](UIProgressBar& p, const nlohmann::json& j) { uijson::ReadEnum(j, kFillNames, p.mFillDirection); });
    b.Field("numberOfSteps", &UIProgressBar::mNumberOfSteps, [](UIProgressBar& p, const nlohmann::json& j) {
        int n = p.mNumberOfSteps;
        if (uijson::ReadNumber(j, n)) p.SetNumberOfSteps(n);
    });
    b.Field("onChange", &UIProgressBar::onChange,
            [](UIProgressBar& p, const nlohmann::json& j) { p.onChange = EventDelegate::FromJson(j); });
    b.Method("ForceUpdate", &UIProgressBar::ForceUpdate);
    // A copied bar needs these too, because its foreground may already be shrunk and measuring it
    // again would take the shrunk size for the full one.
    b.Copy(&UIProgressBar::mFullSize);
    b.Copy(&UIProgressBar::mHaveFullSize);
}

void UIProgressBar::Awake() { ForceUpdate(); }

void UIProgressBar::SetForegroundWidget(UIWidget* w) {
    mForeground = w;
    mHaveFullSize = false;
    ForceUpdate();
}

void UIProgressBar::SetBackgroundWidget(UIWidget* w) {
    mBackground = w;
    mHaveFullSize = false;
    ForceUpdate();
}

void UIProgressBar::SetFillDirection(UIFillAxis d) {
    mFillDirection = d;
    ForceUpdate();
}

void UIProgressBar::SetValue(float v) {
    if (!std::isfinite(v)) return;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // With 5 steps there are 4 gaps, so 0.3 becomes round(1.2) / 4 = 0.25. One step or fewer
    // leaves the value continuous.
    if (mNumberOfSteps > 1) {
        const float steps = static_cast<float>(mNumberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    // An unchanged value stops here, so a handler that sets the same value again doesn't start the
    // handlers over.
    if (std::fabs(v - mValue) < 1e-6f) return;
    mValue = v;
    ForceUpdate();
    if (onChange.empty()) return;
    // Put back afterwards, so a handler that changes another bar finds current pointing at this
    // one again.
    Ref<UIProgressBar> previous = current;
    current = this;
    EventDelegate::Execute(onChange);
    current = previous;
}

Vector2 UIProgressBar::FullSize() const {
    if (const UIWidget* bg = mBackground.Get()) return bg->localSize();
    return mFullSize;
}

void UIProgressBar::ForceUpdate() {
    UIWidget* fg = mForeground.Get();
    if (fg) {
        // Must come before any resizing: measured later, a bar at half value would take its halved
        // width for the full one.
        if (!mHaveFullSize) {
            mFullSize = fg->localSize();
            mHaveFullSize = true;
        }
        const bool horizontal = mFillDirection == UIFillAxis::LeftToRight || mFillDirection == UIFillAxis::RightToLeft;
        auto* sprite = dynamic_cast<UISprite*>(fg);
        if (sprite && sprite->GetType() == UISpriteType::Filled) {
            sprite->SetFillAmount(mValue);
            sprite->SetInvert(mFillDirection == UIFillAxis::RightToLeft || mFillDirection == UIFillAxis::TopToBottom);
        } else {
            // Works from the full size each time, so rounding does not build up: 200 wide at 0.25
            // gives 50.
            const Vector2 full = FullSize();
            if (horizontal) fg->SetWidth(static_cast<int>(std::lround(full.x * mValue)));
            else fg->SetHeight(static_cast<int>(std::lround(full.y * mValue)));
        }
    }
    if (Transform* thumb = mThumb.Get()) {
        if (const UIWidget* bg = mBackground.Get()) {
            // The thumb goes to the value's point along the middle of the background.
            const auto c = bg->worldCorners();
            float f = mValue;
            // f runs from the left or bottom edge, so a value of 0.25 in a reversed direction
            // lands at 0.75.
            if (mFillDirection == UIFillAxis::RightToLeft || mFillDirection == UIFillAxis::TopToBottom) f = 1.0f - f;
            const bool horizontal =
                mFillDirection == UIFillAxis::LeftToRight || mFillDirection == UIFillAxis::RightToLeft;
            const Vector3 p = horizontal ? Vector3::LerpUnclamped((c[0] + c[1]) * 0.5f, (c[2] + c[3]) * 0.5f, f)
                                         : Vector3::LerpUnclamped((c[0] + c[3]) * 0.5f, (c[1] + c[2]) * 0.5f, f);
            // Leaves the transform alone when the thumb is already within a millionth of a unit.
            if ((thumb->GetPosition() - p).SqrMagnitude() > 1e-12f) thumb->SetPosition(p);
        }
    }
}

}  // namespace engine
