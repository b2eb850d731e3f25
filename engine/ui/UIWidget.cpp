/*
 * Keeps a widget's size, pivot, colour and depth and works out its corners, panel and final alpha
 * on demand. A change of size or pivot goes through GeometryChanged, which bumps a version number
 * and refits the box collider. worldCorners compares that version and the transform's change stamp
 * with those of its last result before computing again, and panel does the like with the panel
 * epoch. Enabled widgets stand in a shared list, entered in OnEnable and left in OnDisable or the
 * destructor.
 */
#include "engine/ui/UIWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIBoxColliderHelper.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIPanel.h"

namespace engine {
namespace {
// Holds plain pointers without owning them; a listed widget's mListIndex is its position here,
// which lets Unlist work without a search.
std::vector<UIWidget*> s_widgets;

const char* const kPivotNames[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                   "Right",   "BottomLeft", "Bottom",   "BottomRight"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(UIWidget)

void UIWidget::Reflect(TypeBuilder<UIWidget>& b) {
    b.Field("depth", &UIWidget::mDepth, [](UIWidget& w, const nlohmann::json& j) { uijson::ReadNumber(j, w.mDepth); });
    b.Field("color", &UIWidget::mColor, [](UIWidget& w, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) w.mColor = j.get<Color>();
    });
    b.Field("alpha", &UIWidget::mColor,
            [](UIWidget& w, const nlohmann::json& j) { uijson::ReadNumber(j, w.mColor.a); });
    b.Field("width", &UIWidget::mWidth, [](UIWidget& w, const nlohmann::json& j) {
        // Goes through SetDimensions so that loaded sizes get the same clamping and geometry
        // update as sizes set from code; unreadable data leaves the width as it was.
        int v = w.mWidth;
        if (uijson::ReadNumber(j, v)) w.SetDimensions(v, w.mHeight);
    });
    b.Field("height", &UIWidget::mHeight, [](UIWidget& w, const nlohmann::json& j) {
        int v = w.mHeight;
        if (uijson::ReadNumber(j, v)) w.SetDimensions(w.mWidth, v);
    });
    b.Field("pivot", &UIWidget::mPivot, [](UIWidget& w, const nlohmann::json& j) {
        UIPivot p = w.mPivot;
        if (uijson::ReadEnum(j, kPivotNames, p)) w.SetPivot(p);
    });
    b.Field("autoResizeBoxCollider", &UIWidget::mAutoResizeBoxCollider,
            [](UIWidget& w, const nlohmann::json& j) { uijson::ReadBool(j, w.mAutoResizeBoxCollider); });
    b.Method("MakePixelPerfect", &UIWidget::MakePixelPerfect);
}

UIWidget::~UIWidget() { Unlist(); }

const std::vector<UIWidget*>& UIWidget::List() { return s_widgets; }

void UIWidget::Awake() { ResizeCollider(); }

void UIWidget::OnEnable() {
    if (mListIndex < 0) {
        mListIndex = static_cast<int32_t>(s_widgets.size());
        s_widgets.push_back(this);
    }
    ResizeCollider();
}

void UIWidget::OnDisable() { Unlist(); }

void UIWidget::Unlist() {
    const int32_t i = mListIndex;
    if (i < 0) return;
    mListIndex = -1;
    if (i >= static_cast<int32_t>(s_widgets.size()) || s_widgets[static_cast<size_t>(i)] != this) return;
    // Fills the gap with the last entry instead of shifting: removing B from [A, B, C, D] gives
    // [A, D, C], and D's index must become 1 for its own removal to work.
    UIWidget* last = s_widgets.back();
    if (last != this) {
        s_widgets[static_cast<size_t>(i)] = last;
        last->mListIndex = i;
    }
    s_widgets.pop_back();
}

void UIWidget::SetDimensions(int w, int h) {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    if (w == mWidth && h == mHeight) return;
    mWidth = w;
    mHeight = h;
    GeometryChanged();
}

void UIWidget::SetPivot(UIPivot p) {
    if (p == mPivot) return;
    mPivot = p;
    GeometryChanged();
}

void UIWidget::GeometryChanged() {
    // Skips 0 on wrap-around, since 0 in mCornersGeometry stands for corners never computed and
    // must not match a live version.
    if (++mGeometryVersion == 0) mGeometryVersion = 1;
    ResizeCollider();
}

void UIWidget::SetAutoResizeBoxCollider(bool on) {
    mAutoResizeBoxCollider = on;
    ResizeCollider();
}

void UIWidget::ResizeCollider() {
    if (!mAutoResizeBoxCollider || !GetGameObject()) return;
    if (BoxCollider* box = GetComponent<BoxCollider>()) UIBoxColliderHelper::UpdateWidgetCollider(box);
}

std::array<Vector3, 4> UIWidget::localCorners() const {
    // With a pivot offset of (0.5, 0.5) and a size of 100 x 40 the corners run from (-50, -20) to
    // (50, 20).
    const Vector2 po = pivotOffset();
    const float x0 = -po.x * static_cast<float>(mWidth);
    const float y0 = -po.y * static_cast<float>(mHeight);
    const float x1 = x0 + static_cast<float>(mWidth);
    const float y1 = y0 + static_cast<float>(mHeight);
    return {Vector3(x0, y0, 0.0f), Vector3(x0, y1, 0.0f), Vector3(x1, y1, 0.0f), Vector3(x1, y0, 0.0f)};
}

Vector3 UIWidget::localCenter() const {
    const auto c = localCorners();
    return (c[0] + c[2]) * 0.5f;
}

const std::array<Vector3, 4>& UIWidget::worldCorners() const {
    const Transform* t = GetTransform();
    if (!t) {
        mWorldCorners = localCorners();
        return mWorldCorners;
    }
    if (mCornersGeometry != mGeometryVersion || mCornersStamp != t->ChangeStamp()) {
        const auto local = localCorners();
        const Matrix4x4& m = t->LocalToWorldMatrix();
        for (size_t i = 0; i < 4; ++i) mWorldCorners[i] = m.MultiplyPoint3x4(local[i]);
        mCornersGeometry = mGeometryVersion;
        mCornersStamp = t->ChangeStamp();
    }
    return mWorldCorners;
}

UIPanel* UIWidget::panel() const {
    const Transform* t = GetTransform();
    if (!t) return nullptr;
    UIPanel* p = mPanel.Get();
    // A null panel may be a valid cached answer. A null from a handle with a non-zero generation,
    // one that once pointed at a panel, forces a new search even when epoch and stamp still match.
    if (mPanelEpoch != UIPanel::Epoch() || mPanelStamp != t->ChangeStamp() || (!p && mPanel.RawGen() != 0)) {
        p = UIPanel::Find(t);
        mPanel = p;
        mPanelEpoch = UIPanel::Epoch();
        mPanelStamp = t->ChangeStamp();
    }
    return p;
}

float UIWidget::finalAlpha() const {
    const UIPanel* p = panel();
    return mColor.a * (p ? p->finalAlpha() : 1.0f);
}

void UIWidget::MakePixelPerfect() {
    Transform* t = GetTransform();
    if (!t) return;
    Vector3 pos = t->GetLocalPosition();
    pos.x = std::round(pos.x);
    pos.y = std::round(pos.y);
    pos.z = std::round(pos.z);
    const Vector3 s = t->GetLocalScale();
    // A scale of (-2, 0, 3) becomes (-1, 1, 1): mirroring in x and y survives, a zero counts as
    // positive, and z is reset whatever its sign.
    const Vector3 unit(s.x < 0.0f ? -1.0f : 1.0f, s.y < 0.0f ? -1.0f : 1.0f, 1.0f);
    if (pos != t->GetLocalPosition()) t->SetLocalPosition(pos);
    if (unit != s) t->SetLocalScale(unit);
}

}  // namespace engine
