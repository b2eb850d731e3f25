/*
 * Turns drag notifications into fading ribbons and hit reports. OnDragStart claims a pooled render
 * and tags it with the touch ID, OnDrag finds it by that tag and feeds it points, and OnDragEnd
 * releases it while its points go on fading. OnPostRender draws two pools: finger trails, which
 * take the component's settings anew at each drawing, and hit trails, which keep the settings
 * given to AddScratch. Awake has to run first, since it makes the material and the first render.
 * Trail points are fractions of the screen, while effect positions and hit samples are in pixels.
 */
#include "components/trail/NVScratch.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
const Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
}

ENGINE_IMPLEMENT_TYPE(NVScratch)

void NVScratch::Reflect(engine::TypeBuilder<NVScratch>& b) {
    b.Field("ScratchWith", &NVScratch::ScratchWith);
    b.Field("TopColor", &NVScratch::TopColor);
    b.Field("BottomColor", &NVScratch::BottomColor);
    b.Field("MidColor", &NVScratch::MidColor);
    b.Field("ZValue", &NVScratch::ZValue);
    b.Field("ForwardLength", &NVScratch::ForwardLength);
    b.Field("DieoutTime", &NVScratch::DieoutTime);
    b.Field("MinWith", &NVScratch::MinWith);
    b.Field("HitPlaneDis", &NVScratch::HitPlaneDis);
    b.Field("HitTarget", &NVScratch::HitTarget);
    b.Field("Effect", &NVScratch::Effect);
    b.Method("Clear", &NVScratch::Clear);
}

NVScratch::NVScratch() = default;

void NVScratch::Awake() {
    mMaterial = std::make_shared<engine::Material>(engine::Shader::Find("NVShader/Scratch"));
    // Silence the template effect before the pool is filled, as GetFreeRender copies its object.
    if (engine::ParticleSystem* e = Effect.Get()) e->SetEmissionEnabled(false);
    for (int i = 0; i < 3; ++i) GetFreeRender();
    SetRendersProperties(*mRenders.front());
}

void NVScratch::Start() {
    auto* box = GetGameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(999.0f, 999.0f, 0.0f));
    box->SetCenter(GetTransform()->Forward() * HitPlaneDis);
    // SetIsEnable may have run before the box existed, so the box takes over the stored state
    // here.
    box->SetEnabled(mIsEnable);
    mBoxCollider = box;
}

void NVScratch::SetIsEnable(bool on) {
    mIsEnable = on;
    if (engine::BoxCollider* box = mBoxCollider.Get()) box->SetEnabled(on);
    Clear();
}

// Empties the trails but leaves IsUsed and Tag alone, so a drag in progress keeps its render and
// goes on drawing from its next point.
void NVScratch::Clear() {
    for (auto& r : mRenders) r->Clear();
    for (auto& r : mHitScratchs) r->Clear();
    if (engine::ParticleSystem* e = Effect.Get()) e->SetEmissionEnabled(false);
}

void NVScratch::SetRendersProperties(NVScratchRender& render) {
    render.SetProperties(mMaterial, ScratchWith, ForwardLength, BottomColor, TopColor, MidColor, ZValue, DieoutTime,
                         MinWith);
}

// Hands out a render that is unclaimed and has at most two points, which is too few to draw, so a
// released trail that is still fading is not taken over. The last match in the list wins. Without
// a match a new render is added, with its own silent copy of the effect if one is set.
NVScratchRender& NVScratch::GenerateFreeRenderInScratchRenderList(std::vector<std::unique_ptr<NVScratchRender>>& list) {
    NVScratchRender* found = nullptr;
    for (auto& r : list)
        if (r->PointCount() <= 2 && !r->IsUsed) found = r.get();
    if (found) return *found;
    auto made = std::make_unique<NVScratchRender>();
    if (engine::ParticleSystem* tmpl = Effect.Get()) {
        engine::GameObject* copy = engine::GameObject::Instantiate(tmpl->GetGameObject());
        copy->SetName("ScratchRender--Effect");
        if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) {
            ps->SetEmissionEnabled(false);
            made->Effect = ps;
        }
    }
    list.push_back(std::move(made));
    // The list holds pointers, so this reference stays valid when the list grows later.
    return *list.back();
}

// Returns null when no drag with this touch ID has claimed a render; released renders carry
// INT_MIN.
NVScratchRender* NVScratch::GetCurrentRenderByTouchID(int tag) {
    for (auto& r : mRenders)
        if (r->Tag == tag) return r.get();
    return nullptr;
}

void NVScratch::RefreshEffectPosition(Vector2 screenPosition, engine::ParticleSystem* emiterr) {
    if (!emiterr) return;
    const engine::Camera* ui = engine::UICamera::mainCamera();
    if (!ui) return;
    emiterr->GetTransform()->SetPosition(ui->ScreenToWorldPoint(Vector3(screenPosition.x, screenPosition.y, 0.0f)));
}

// Both points are fractions of the screen, as for the long form: (0.5, 0.5) is the centre.
void NVScratch::AddScratch(Vector2 star, Vector2 end) {
    AddScratch(star, end, 0.01f, 0.01f, kYellow, kYellow, kYellow, 0.0f, 0.03f, 0.001f);
}

void NVScratch::AddScratch(Vector2 star, Vector2 end, float with, float forwardLength, const Color& bottomColor,
                           const Color& topColor, const Color& midColor, float zvalue, float dieoutTime,
                           float minWith) {
    // A hit trail needs no release: the render's AddScratch leaves IsUsed false, so it is free
    // again once it has faded to two points.
    NVScratchRender& r = GetFreeHitScratch();
    r.SetProperties(mMaterial, with, forwardLength, bottomColor, topColor, midColor, zvalue, dieoutTime, minWith);
    r.AddScratch(star, end);
}

void NVScratch::Follow2DObject(engine::UIWidget* follower) { Follow2DObject(follower, Vector2(0.0f, 0.0f)); }

// Makes the first render's trail and effect follow a widget; a null follower ends this. The offset
// is a fraction of the screen: 0.1 across a width of 1920 moves the trail by 192 pixels.
void NVScratch::Follow2DObject(engine::UIWidget* follower, Vector2 followOffsetInGL) {
    // Stored before the effect is looked up, because OnPostRender extends the trail even when
    // there is no effect.
    mFollow2DObject = follower;
    mFollowOffset = followOffsetInGL;
    engine::ParticleSystem* e = mRenders.empty() ? nullptr : mRenders.front()->Effect.Get();
    if (!e) return;
    if (!follower) {
        e->SetEmissionEnabled(false);
        return;
    }
    e->SetEmissionEnabled(true);
    if (const engine::Camera* ui = engine::UICamera::mainCamera()) {
        const Vector3 s = ui->WorldToScreenPoint(follower->GetTransform()->GetPosition());
        RefreshEffectPosition(Vector2(s.x + mFollowOffset.x * static_cast<float>(engine::Screen::Width()),
                                      s.y + mFollowOffset.y * static_cast<float>(engine::Screen::Height())),
                              e);
    }
}

void NVScratch::OnDragStart() {
    if (!mIsEnable) return;
    // A listener may destroy this component, so it is checked before the members are used again.
    const engine::Ref<NVScratch> self(this);
    OnScratchDragBegin(this);
    if (!self) return;
    NVScratchRender& r = GetFreeRender();
    r.IsUsed = true;
    r.Tag = engine::UICamera::currentTouchID;
    // A reused render can still hold two old points; without this the new ribbon would start from
    // them.
    r.Clear();
}

void NVScratch::OnDrag(Vector2 delta) {
    if (!mIsEnable) return;
    NVScratchRender* r = GetCurrentRenderByTouchID(engine::UICamera::currentTouchID);
    // No render is found when the drag began while the component was disabled.
    if (!r || !engine::UICamera::currentTouch) {
        Follow2DObject(nullptr);
        return;
    }
    const Vector2 p = engine::UICamera::currentTouch->pos;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    r->AddNewPoint(Vector2(p.x / w, p.y / h));
    // Must come before the emission is switched on below: it stops the first render's effect, and
    // that may be the very one this drag uses.
    Follow2DObject(nullptr);
    if (engine::ParticleSystem* e = r->Effect.Get()) {
        e->SetEmissionEnabled(true);
        RefreshEffectPosition(p, e);
    }
    const engine::Ref<NVScratch> self(this);
    // Listeners get the movement as a fraction of the screen: 96 pixels across a width of 1920 is
    // 0.05.
    const Vector2 force(delta.x / w, delta.y / h);
    OnScratchDragMoving(this, force);
    if (!self) return;
    engine::GameObject* target = HitTarget.Get();
    engine::Camera* cam = engine::Camera::Main();
    if (!target || !cam) return;
    // Samples one pixel apart from the previous touch point to the current one.
    const Vector2 q = p - delta;
    const Vector2 dir = delta.Normalized();
    const float length = delta.Magnitude();
    // With an infinite or NaN length the exit test at the end of the loop would never hold.
    if (!std::isfinite(length)) return;
    for (float t = 0.0f;; t += 1.0f) {
        // Clamping makes the last sample fall on the current point: a length of 2.5 is sampled at
        // 0, 1, 2 and 2.5. A zero length still gives one sample.
        const float at = std::min(t, length);
        const Vector2 sample = q + dir * at;
        if (QDUtils::IsScreenPointHitGameObject(Vector3(sample.x, sample.y, 0.0f), target, cam, true)) {
            // The first sample that hits ends the search, so one drag step reports at most one
            // hit.
            OnTriggerHit(force, sample, target);
            return;
        }
        if (at >= length) return;
    }
}

void NVScratch::OnDragEnd() {
    if (!mIsEnable) return;
    NVScratchRender* r = GetCurrentRenderByTouchID(engine::UICamera::currentTouchID);
    if (!r) return;
    r->IsUsed = false;
    // Drop the tag so that a later touch with the same ID does not find this render. Its points
    // stay and fade out in OnPostRender.
    r->Tag = INT_MIN;
    if (engine::ParticleSystem* e = r->Effect.Get()) e->SetEmissionEnabled(false);
    // Raised last, with no member used afterwards, so a listener may destroy the component.
    OnScratchDragEnd(this);
}

void NVScratch::OnPostRender() {
    // Trails also stop ageing while disabled, since points are dropped inside Render.
    if (!mIsEnable) return;
    // The followed widget adds a point at each drawing, even when it stands still; the repeated
    // points let the ribbon shrink onto it.
    if (engine::UIWidget* follower = mFollow2DObject.Get(); follower && !mRenders.empty()) {
        if (const engine::Camera* ui = engine::UICamera::mainCamera()) {
            const float w = static_cast<float>(engine::Screen::Width());
            const float h = static_cast<float>(engine::Screen::Height());
            const Vector3 s3 = ui->WorldToScreenPoint(follower->GetTransform()->GetPosition());
            const Vector2 s(s3.x + mFollowOffset.x * w, s3.y + mFollowOffset.y * h);
            NVScratchRender& first = *mRenders.front();
            first.AddNewPoint(Vector2(s.x / w, s.y / h));
            RefreshEffectPosition(s, first.Effect.Get());
        }
    }
    for (auto& r : mHitScratchs) r->Render();
    for (auto& r : mRenders) {
        // Copying the settings here lets a change to the public fields show in trails already on
        // screen.
        SetRendersProperties(*r);
        r->Render();
    }
}

}  // namespace NORVA
