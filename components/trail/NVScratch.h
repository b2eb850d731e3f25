/*
 * Joins three things: settings that can be changed at run time, the drag handlers called by the
 * UI, and the pools of renders that do the drawing. The handlers put points into a render and
 * raise the events, and the post-render step draws what has gathered. The component owns its
 * renders, and the two pools grow on demand without shrinking.
 */
#pragma once
#include <memory>
#include <vector>

#include "components/trail/NVScratchRender.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class UIWidget;
}  // namespace engine

namespace NORVA {

class NVScratch;
using EventTriggerHit = engine::Event<void(engine::Vector2, engine::Vector2, engine::GameObject*)>;
using EventMoving = engine::Event<void(NVScratch*, engine::Vector2)>;
using EventDrag = engine::Event<void(NVScratch*)>;

// Swipe trails on a camera: a ribbon behind each dragging finger (drag
// notifications arrive through a screen-filling trigger box in front of the
// camera), one-off hit trails between two points, an optional fingertip
// effect, and a report when a swipe crosses a target object. Trails are drawn
// after the camera has rendered.
class NVScratch : public engine::Script, public engine::IUIEventHandler {
    ENGINE_TYPE(NVScratch, engine::Script)
public:
    NVScratch();

    // Scales the ribbon's half-width as a fraction of the screen. The side at point index i is i /
    // 12 of this, so with 0.015 the widest possible point, index 10, reaches 0.0125 to each side.
    float ScratchWith = 0.015f;
    engine::Color TopColor = engine::Color(1.0f, 0.19f, 0.0f, 0.78f);
    engine::Color BottomColor = engine::Color(1.0f, 0.19f, 0.0f, 0.78f);
    engine::Color MidColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float ZValue = 0.0f;
    // How far the tip runs ahead of the newest point, as a fraction of the screen.
    float ForwardLength = 0.02f;
    // Seconds between two dropped points, not the life of the whole trail.
    float DieoutTime = 0.02f;
    // Smallest half-width, which keeps the old end of the ribbon from thinning to nothing.
    float MinWith = 0.001f;
    float HitPlaneDis = 100.0f;
    engine::Ref<engine::GameObject> HitTarget;
    engine::Ref<engine::ParticleSystem> Effect;

    // Arguments are the movement as a fraction of the screen, the hit point in pixels, and the
    // target.
    EventTriggerHit OnTriggerHit;
    EventMoving OnScratchDragMoving;
    // Raised before a render is claimed, whereas OnScratchDragEnd is raised after the release.
    EventDrag OnScratchDragBegin;
    EventDrag OnScratchDragEnd;

    bool IsEnable() const { return mIsEnable; }
    void SetIsEnable(bool on);
    void Clear();
    void AddScratch(engine::Vector2 star, engine::Vector2 end);
    void AddScratch(engine::Vector2 star, engine::Vector2 end, float with, float forwardLength,
                    const engine::Color& bottomColor, const engine::Color& topColor, const engine::Color& midColor,
                    float zvalue, float dieoutTime, float minWith);
    void Follow2DObject(engine::UIWidget* follower);
    void Follow2DObject(engine::UIWidget* follower, engine::Vector2 followOffsetInGL);

    int RenderCount() const { return static_cast<int>(mRenders.size()); }
    // The index is not checked; it must lie in 0 to RenderCount() - 1.
    NVScratchRender& RenderAt(int i) { return *mRenders[static_cast<size_t>(i)]; }
    int HitScratchCount() const { return static_cast<int>(mHitScratchs.size()); }
    NVScratchRender& HitScratchAt(int i) { return *mHitScratchs[static_cast<size_t>(i)]; }
    // Null until Awake has run.
    engine::Material* ScratchMaterial() const { return mMaterial.get(); }

    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

protected:
    void Awake() override;
    void Start() override;
    bool WantsPostRender() const override { return true; }
    void OnPostRender() override;

    void SetRendersProperties(NVScratchRender& render);
    NVScratchRender& GenerateFreeRenderInScratchRenderList(std::vector<std::unique_ptr<NVScratchRender>>& list);
    NVScratchRender& GetFreeRender() { return GenerateFreeRenderInScratchRenderList(mRenders); }
    NVScratchRender& GetFreeHitScratch() { return GenerateFreeRenderInScratchRenderList(mHitScratchs); }
    NVScratchRender* GetCurrentRenderByTouchID(int tag);
    void RefreshEffectPosition(engine::Vector2 screenPosition, engine::ParticleSystem* emiterr);

private:
    // One material, shared by the renders of both pools.
    std::shared_ptr<engine::Material> mMaterial;
    // Held by pointer so that references handed out by the pool survive growth of the vector. The
    // front element is the one that follows a widget.
    std::vector<std::unique_ptr<NVScratchRender>> mRenders;
    std::vector<std::unique_ptr<NVScratchRender>> mHitScratchs;
    // Empty until Start adds the box.
    engine::Ref<engine::BoxCollider> mBoxCollider;
    bool mIsEnable = true;
    engine::Ref<engine::UIWidget> mFollow2DObject;
    // Fraction of the screen, scaled to pixels at each use.
    engine::Vector2 mFollowOffset;
};

}  // namespace NORVA
