/*
 * Keeps a transform scaled so that the screen height spans activeHeight() UI units, and converts
 * screen pixels to those units for callers. Awake, OnEnable, Start and Update all lead to
 * UpdateScale, so a new Screen size or a changed setting takes effect by the next Update without
 * the setters doing any work. Enabled roots also register in a file-wide list, which OnDisable and
 * the destructor both leave through Unlist.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UIJson.h"

namespace engine {
namespace {
// Raw pointers that own nothing; a root must leave the list before it dies, which the destructor
// ensures.
std::vector<UIRoot*> s_roots;
const char* const kScalingNames[] = {"PixelPerfect", "FixedSize", "FixedSizeOnMobiles"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIRoot)

void UIRoot::Reflect(TypeBuilder<UIRoot>& b) {
    b.Field("scalingStyle", &UIRoot::mScalingStyle,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadEnum(j, kScalingNames, r.mScalingStyle); });
    b.Field("manualHeight", &UIRoot::mManualHeight,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadNumber(j, r.mManualHeight); });
    b.Field("manualWidth", &UIRoot::mManualWidth,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadNumber(j, r.mManualWidth); });
    b.Field("minimumHeight", &UIRoot::mMinimumHeight,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadNumber(j, r.mMinimumHeight); });
    b.Field("maximumHeight", &UIRoot::mMaximumHeight,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadNumber(j, r.mMaximumHeight); });
    b.Field("fitWidth", &UIRoot::mFitWidth,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadBool(j, r.mFitWidth); });
    b.Field("fitHeight", &UIRoot::mFitHeight,
            [](UIRoot& r, const nlohmann::json& j) { uijson::ReadBool(j, r.mFitHeight); });
}

UIRoot::~UIRoot() { Unlist(); }

const std::vector<UIRoot*>& UIRoot::List() { return s_roots; }

void UIRoot::Unlist() {
    // OnDisable followed by the destructor gets here twice, and the flag makes the second call do
    // nothing.
    if (!mListed) return;
    mListed = false;
    s_roots.erase(std::remove(s_roots.begin(), s_roots.end(), this), s_roots.end());
}

void UIRoot::Awake() { UpdateScale(); }
void UIRoot::OnEnable() {
    if (!mListed) {
        mListed = true;
        s_roots.push_back(this);
    }
    UpdateScale();
}
void UIRoot::OnDisable() { Unlist(); }
void UIRoot::Start() { UpdateScale(); }
void UIRoot::Update() { UpdateScale(); }

int UIRoot::activeHeight() const {
    const int sw = std::max(1, Screen::Width());
    const int sh = std::max(1, Screen::Height());
    // Forcing minH to at least 1 and maxH to at least minH keeps the range valid for std::clamp,
    // whose behaviour is undefined when the bounds are reversed.
    const int minH = std::max(1, mMinimumHeight);
    const int maxH = std::max(minH, mMaximumHeight);
    if (mScalingStyle == UIRootScaling::PixelPerfect) return std::clamp(sh, minH, maxH);
    const int manualH = std::max(1, mManualHeight);
    const int manualW = std::max(1, mManualWidth);
    // Units of height that make the screen manualWidth units wide: 1334 on a 1024 x 768 screen
    // gives 1334 * 768 / 1024 = 1000.5, rounded to 1001. Working in double avoids int overflow in
    // the product.
    auto byWidth = [&] { return std::max(1, static_cast<int>(std::lround(static_cast<double>(manualW) * sh / sw))); };
    if (mFitWidth && mFitHeight) {
        const double aspect = static_cast<double>(sw) / sh;
        const double manualAspect = static_cast<double>(manualW) / manualH;
        // A screen narrower than the manual shape would cut off its sides, so the height grows
        // until the width fits. 1024 x 768 has aspect 1.33, below 1334 / 750 = 1.78, and takes
        // byWidth().
        return aspect < manualAspect ? byWidth() : manualH;
    }
    if (mFitWidth) return byWidth();
    return manualH;
}

float UIRoot::GetPixelSizeAdjustment(int height) const {
    height = std::max(1, height);
    if (mScalingStyle == UIRootScaling::PixelPerfect) {
        const int minH = std::max(1, mMinimumHeight);
        const int maxH = std::max(minH, mMaximumHeight);
        // Above the maximum, one pixel covers less than a unit: 1536 / 2048 = 0.75.
        if (height > maxH) return static_cast<float>(maxH) / static_cast<float>(height);
        if (height < minH) return static_cast<float>(minH) / static_cast<float>(height);
        return 1.0f;
    }
    return static_cast<float>(activeHeight()) / static_cast<float>(height);
}

float UIRoot::pixelSizeAdjustment() const { return GetPixelSizeAdjustment(Screen::Height()); }

UIRoot* UIRoot::FindRoot(const GameObject* go) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent())
        if (UIRoot* r = t->GetGameObject()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

float UIRoot::GetPixelSizeAdjustment(const GameObject* go) {
    const UIRoot* r = FindRoot(go);
    return r ? r->pixelSizeAdjustment() : 1.0f;
}

void UIRoot::UpdateScale() {
    Transform* t = GetTransform();
    if (!t) return;
    const float s = 2.0f / static_cast<float>(std::max(1, activeHeight()));
    const Vector3 want(s, s, s);
    const Vector3 have = t->GetLocalScale();
    // Only on a real change: a write would invalidate every cache below the root.
    if (std::fabs(have.x - s) > 1e-9f || std::fabs(have.y - s) > 1e-9f || std::fabs(have.z - s) > 1e-9f)
        t->SetLocalScale(want);
}

}  // namespace engine
