// The six tool steps of the bath page: twigs, dust, foam, rinse, dryer and perfume.
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/drag/DragObject.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIPanel.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "minigames/care/P003Bubble.h"
#include "minigames/care/P003GigtBubble.h"
#include "minigames/care/P003Horse.h"
#include "minigames/care/P003Perfume.h"
#include "minigames/care/P003Scene.h"
#include "minigames/care/P003TreeBranch.h"
#include "shell/widgets/TrayContainer.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using State = P003Scene::E_P003State;

namespace {

const std::string kSoundTwig = "P003:006";
const std::string kSoundFoamMade = "P003:007";
const std::string kSoundDryer = "P003:009";
const std::string kSoundDust = "Particles:dust";
const std::string kSoundWater = "Particles:water";
const std::string kSoundSpray = "Particles:perfume";

constexpr float kTwigFallSpeed = 1.0f;
constexpr float kTwigSpinSpeed = 360.0f;
constexpr float kFoundSoundPause = 0.5f;
constexpr float kFingerInterval = 3.0f;
constexpr float kFingerOffInterval = 5.0f;
// Alpha at or below this counts as already erased, so rubbing a bare pixel again no longer adds to
// `pointCount`.
constexpr float kAlphaVisible = 0.001f;

// A true modulo: negative indices wrap to the far edge, as a repeating texture does.
int Wrap(int i, int n) {
    // In C++ the remainder keeps the sign of `i`, so -3 % 512 gives -3 and the next line turns it
    // into 509; 515 gives 3 directly. `n` must be above zero.
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Both ends are excluded, so a yaw of exactly 210 is not inside the range 210 to 330.
bool InOpenRange(float v, float lo, float hi) { return v > lo && v < hi; }

}  // namespace

// ---- twigs ----------------------------------------------------------------------------------

bool P003Scene::OnTreebrushTouchBegin(DragObject* sender) {
    if (GameObject* panel = GiftBubblePanelParent.Get())
        if (auto* p = panel->GetComponent<engine::UIPanel>()) p->SetDepth(kGiftBubblePanelDepthTree);
    SharedTouchBegin(sender, State::Tree);
    return false;
}

bool P003Scene::OnTreebrushMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, false);
    CastWorkingRay(sender);
    TwigsAtHits(mHits, sender);
    return false;
}

// Works on the hits it is given, then runs the end check even when no twig was hit. That lets the
// step end on a move that touches nothing.
void P003Scene::TwigsAtHits(const std::vector<engine::RaycastHit>& hits, DragObject* tool) {
    // Only the first twig hit is handled.
    for (const engine::RaycastHit& hit : hits) {
        GameObject* go = hit.GetGameObject();
        if (!go || go->GetName() != kTreeBranchName) continue;
        if (P003TreeBranch* twig = go->GetComponent<P003TreeBranch>()) TouchTwig(twig, tool);
        break;
    }
    P003Horse* horse = mHorse.Get();
    // The counts are read after `TouchTwig`, which may just have lowered one of them. A missing
    // horse gives 0 and 0, which counts as a horse without twigs.
    const int left = horse ? horse->mLeftTreeBranchNumber : 0;
    const int right = horse ? horse->mRightTreeBranchNumber : 0;
    if (left <= 0 && right <= 0) CompleteStep(State::Tree);
}

// Enforces the flank order through the two counters on the horse. With 3 left and 4 right twigs,
// touching a right one does nothing until the left count has gone 3, 2, 1, 0; after that each
// accepted right twig lowers the right count.
void P003Scene::TouchTwig(P003TreeBranch* twig, DragObject* tool) {
    P003Horse* horse = mHorse.Get();
    if (!twig || !horse) return;
    if (twig->IsLeftTreeBranch && horse->mLeftTreeBranchNumber > 0) {
        // The outer test needs a count above zero, so this reaches zero once and the turn is not
        // repeated by later twigs.
        if (--horse->mLeftTreeBranchNumber == 0) {
            // The near flank is bare: show the far one, and the brush goes back at once.
            TurnHorse(false);
            if (tool) tool->GoBack(true);
        }
    } else if (!twig->IsLeftTreeBranch && horse->mLeftTreeBranchNumber <= 0) {
        --horse->mRightTreeBranchNumber;
    } else {
        return;  // a far-flank twig stays while near-flank twigs remain
    }
    // Reached only by a twig that was just counted, so the falling twigs and the counters stay in
    // step.
    twig->Fall(kTwigFallSpeed, kTwigSpinSpeed);
    Common::PlaySoundEffect(kSoundTwig);
}

bool P003Scene::OnTreebrushTouchEnd(DragObject* /*sender*/) {
    SharedTouchEnd();
    return false;
}

bool P003Scene::OnTreebrushGoback(DragObject* sender) {
    // From now on the dust, foam and shower rays hit the baked body mesh.
    if (IsTrayFinished(State::Tree))
        if (P003Horse* horse = mHorse.Get()) horse->RefreshMeshCollider(kHorseBodyName);
    SharedGoback(sender, State::Tree);
    return false;
}

// ---- dust -----------------------------------------------------------------------------------

double P003Scene::DustShare() const {
    // Infinity makes both `AreaRate` comparisons pass, so a missing or empty dust picture cannot
    // hold the step up.
    const engine::Texture2D* dust = mHorseDust.get();
    if (!dust) return std::numeric_limits<double>::infinity();
    // One side is widened to 64 bits before the multiplication, so the area of a large picture
    // does not overflow an int.
    const int64_t area = int64_t{dust->GetWidth()} * dust->GetHeight();
    if (area <= 0) return std::numeric_limits<double>::infinity();
    // `pointCount` counts visits, not distinct pixels. A fully opaque pixel goes 1, 0.7, 0.4, 0.1,
    // 0 and so counts four times, which means the share can rise above 1 and the `AreaRate` limits
    // have to be chosen on that scale.
    return static_cast<double>(pointCount) / static_cast<double>(area);
}

int P003Scene::EraseDust(const Vector2& p) {
    engine::Texture2D* dust = mHorseDust.get();
    // A `lastUV` of (0, 0) stands for "no previous point". The first rub then erases nothing, and
    // `RubDust` stores its point as the start of the next segment.
    if (!dust || (lastUV.x == 0.0f && lastUV.y == 0.0f)) return 0;
    const float dx = std::fabs(p.x - lastUV.x);
    const float dy = std::fabs(p.y - lastUV.y);
    // A horizontal move (or none) would divide by zero below; it erases nothing.
    if (dy == 0.0f) return 0;
    const float brush = static_cast<float>(BrushBlock);
    // Splits the brush radius along the direction of the move: (e, t) is a vector of length
    // `brush` parallel to the segment. With brush 20 and a move of dx 3, dy 4, o is 0.75, t is
    // sqrt(400 / 1.5625) = 16 and e is 12.
    const float o = dx / dy;
    const float t = std::sqrt(brush * brush / (o * o + 1.0f));
    const float e = o * t;
    // The scanned box is the segment's own box widened by e and t at both ends. It may reach past
    // the picture, and `Wrap` folds those indices back in just before the pixel is read.
    const int i0 = static_cast<int>(std::min(p.x, lastUV.x) - e);
    const int i1 = static_cast<int>(std::max(p.x, lastUV.x) + e);
    const int j0 = static_cast<int>(std::min(p.y, lastUV.y) - t);
    const int j1 = static_cast<int>(std::max(p.y, lastUV.y) + t);
    const int x1 = static_cast<int>(p.x), y1 = static_cast<int>(p.y);
    const int x2 = static_cast<int>(lastUV.x), y2 = static_cast<int>(lastUV.y);
    const int w = dust->GetWidth(), h = dust->GetHeight();
    int lowered = 0;
    for (int i = i0; i < i1; ++i) {
        for (int j = j0; j < j1; ++j) {
            // Distance to the segment, not to its end points, gives the stroke an even width with
            // round ends. A pixel exactly `BrushBlock` away is left alone.
            if (PointToSegDist(i, j, x1, y1, x2, y2) >= BrushBlock) continue;
            const int u = Wrap(i, w), v = Wrap(j, h);
            engine::Color c = dust->GetPixel(u, v);
            if (c.a <= kAlphaVisible) continue;
            pointCount += 1.0f;
            // The last step would go below zero (0.1 - 0.3), so it is held at 0.
            c.a = std::max(0.0f, c.a - kDustAlphaStep);
            dust->SetPixel(u, v, c);
            ++lowered;
        }
    }
    return lowered;
}

bool P003Scene::OnDustTouchBegin(DragObject* sender) {
    SharedTouchBegin(sender, State::Dust);
    return false;
}

bool P003Scene::OnDustMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, false);
    CastWorkingRay(sender);
    DustAtHits(mHits, sender);
    return false;
}

// Rubs at the accepted hits and then tests the finishing share `AreaRate.y`. On a 512 by 512
// picture a limit of 1.5 would need 393216 pixel visits.
void P003Scene::DustAtHits(const std::vector<engine::RaycastHit>& hits, DragObject* tool) {
    engine::Texture2D* dust = mHorseDust.get();
    GameObject* body = mHorseBody.Get();
    if (dust && body) {
        const float width = static_cast<float>(dust->GetWidth());
        for (const engine::RaycastHit& hit : hits) {
            auto* mesh = dynamic_cast<engine::MeshCollider*>(hit.collider);
            // The hit has to come from the body's own non-convex mesh collider, because its
            // texture coordinates choose which pixels are erased.
            if (!mesh || mesh->GetGameObject() != body || mesh->IsConvex()) continue;
            // Both coordinates are scaled by the width: the dust picture is square.
            RubDust(Vector2(hit.textureCoord.x * width, hit.textureCoord.y * width), hit.point, tool);
        }
    }
    // The finished test keeps the fade from being started again on each later move. The tray
    // itself is tested too, because a missing tray reads as unfinished and would let the fade
    // restart every time.
    if (DustShare() >= AreaRate.y && GetTray(State::Dust) && !IsTrayFinished(State::Dust)) {
        // The rest of the dust layer fades out.
        engine::TweenEngine::Main().To(this, &P003Scene::GetTempAlpha, &P003Scene::SetTempAlpha, 0.0f, kDustFadeTime);
        CompleteStep(State::Dust);
    }
}

void P003Scene::RubDust(const Vector2& p, const Vector3& hitPoint, DragObject* tool) {
    engine::Texture2D* dust = mHorseDust.get();
    if (!dust) return;
    // The tool is kept as a Ref and looked up again at the end, after the effect and the turn have
    // run, instead of trusting the raw pointer across those calls.
    const engine::Ref<DragObject> toolRef(tool);
    // `EraseDust` stands first in the condition, so dust is still rubbed off after the step is
    // finished; only the puff and its sound are held back. A stroke of exactly 200 visits gives no
    // puff.
    if (EraseDust(p) > kDustPuffPixels && !IsTrayFinished(State::Dust)) {
        PlayEffect(kDustEffect, hitPoint);
        Common::PlaySoundEffect(kSoundDust);
    }
    // Must come after `EraseDust`, which draws from the old `lastUV` to `p`. It is set even when
    // nothing was erased, so the next segment starts here.
    lastUV = p;
    // The pixel changes of the whole stroke are applied in one go, not once per pixel.
    dust->Apply();
    // `AreaRate.x` is the share at which the horse shows its other side. The flag makes this
    // happen once, although the share stays above the limit from then on.
    if (!IsDustTurned && DustShare() >= AreaRate.x) {
        IsDustTurned = true;
        TurnHorse(true);
        if (DragObject* t = toolRef.Get()) t->GoBack(true);
    }
}

bool P003Scene::OnDustTouchEnd(DragObject* /*sender*/) {
    SharedTouchEnd();
    return false;
}

bool P003Scene::OnDustGoback(DragObject* sender) {
    SharedGoback(sender, State::Dust);
    return false;
}

// ---- foam -----------------------------------------------------------------------------------

bool P003Scene::OnBubbleTouchBegin(DragObject* sender) {
    SharedTouchBegin(sender, State::Bubble);
    return false;
}

bool P003Scene::OnBubbleMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, false, false);
    CastWorkingRay(sender);
    P003Horse* horse = mHorse.Get();
    // Without a horse the yaw is 0, which lies outside both flank ranges in `FoamAtHits`, so a
    // blob that is hit blocks new foam.
    FoamAtHits(mHits, horse ? horse->GetTransform()->GetLocalEulerAngles().y : 0.0f);
    return false;
}

// Goes through the hits in the order given. Whichever comes first decides: a body hit within the
// height band makes foam, a blocking blob ends the search without any.
void P003Scene::FoamAtHits(const std::vector<engine::RaycastHit>& hits, float yaw) {
    for (const engine::RaycastHit& hit : hits) {
        GameObject* go = hit.GetGameObject();
        if (!go) continue;
        // The horse and its body part share the name "Horse", so the collider type is what tells
        // the body mesh apart. The band is tested on the world height of the hit.
        if (dynamic_cast<engine::MeshCollider*>(hit.collider) && go->GetName() == kHorseBodyName &&
            InOpenRange(hit.point.y, kFoamBandLow, kFoamBandHigh)) {
            MakeFoam(hit.point, yaw);
            break;
        }
        if (go->GetName() != kBlobName) continue;
        P003Bubble* blob = go->GetComponent<P003Bubble>();
        if (!blob) continue;
        // A blob on the visible flank already sits here: no foam. Far-flank blobs never block.
        if (InOpenRange(yaw, 210.0f, 330.0f)) {
            if (!blob->IsLeft) break;
        } else if (InOpenRange(yaw, 30.0f, 150.0f)) {
            if (blob->IsLeft) break;
        } else {
            break;
        }
    }
    // `BubbleCount` is the sum of the blob scales, not their number. With blobs of scale 0.5, the
    // limit of 150 is reached after 300 blobs, or 150 mirrored pairs.
    if (BubbleCount >= static_cast<float>(BubbleMaxNum)) CompleteStep(State::Bubble);
}

GameObject* P003Scene::MakeBlob(bool isLeft) {
    GameObject* root = mBubbleRoot.Get();
    GameObject* blob = QDUtils::InstantiatePrefab(kBlobPrefix + std::to_string(GameUtils::RandomInt(1, 3)), root, true);
    if (!blob) return nullptr;
    blob->SetName(kBlobName);
    Transform* t = blob->GetTransform();
    t->SetLocalScale(Vector3::One());
    const float s = engine::Random::RangeFloat(BubbleMinScale, BubbleMaxScale);
    engine::TweenEngine::Main().Scale(t, s, kBlobGrowTime);
    P003Bubble* bubble = blob->GetComponent<P003Bubble>();
    if (!bubble) bubble = blob->AddComponent<P003Bubble>();
    bubble->IsLeft = isLeft;
    // The final scale is added at once, while the blob is still growing. `WaterAtHits` later uses
    // this sum as the full amount of foam, so it must not be lowered when blobs wash away.
    BubbleCount += s;
    return blob;
}

void P003Scene::MakeFoam(const Vector3& point, float yaw) {
    // Foam can still be made after the step is complete, up to this cap. The test comes before a
    // pair is made, so the sum may end above the cap by up to two blob scales.
    if (BubbleCount >= kFoamCap) return;
    if (!mBubbleRoot.Get()) {
        Debug::LogWarning("P003Scene: no \"" + kBubbleRootName + "\"; no foam");
        return;
    }
    // While the flag is set, further pairs are silent, so a quick rub does not start the sound for
    // each of them. `SetPlayedSound` is called by name, so renaming it means changing this string.
    if (!hasPlayedSound) {
        hasPlayedSound = true;
        Invoke("SetPlayedSound", kFoundSoundPause);
        Common::PlaySoundEffect(kSoundFoamMade);
    }
    // Below 180 degrees the touched flank is the left one. At yaw 90 the first blob is marked left
    // and its mirror right.
    GameObject* first = MakeBlob(yaw < 180.0f);
    if (!first) return;
    // The hit point is a world position. Setting it first and then reading the local position
    // converts it into the root's space, where the mirroring is a change of sign: local x 0.4
    // becomes -0.4, y and z stay.
    first->GetTransform()->SetPosition(point);
    if (TempBubbles.empty()) TempBubbles.resize(1);
    TempBubbles[0] = first;
    // The mirror blob on the other flank: the root's local x mirrors across the horse.
    Vector3 local = first->GetTransform()->GetLocalPosition();
    local.x = -local.x;
    if (GameObject* mirror = MakeBlob(yaw >= 180.0f)) mirror->GetTransform()->SetLocalPosition(local);
}

bool P003Scene::OnBubbleTouchEnd(DragObject* /*sender*/) {
    SharedTouchEnd();
    return false;
}

bool P003Scene::OnBubbleGoback(DragObject* sender) {
    // Checked before `SharedGoback`, and only for a finished step, so a tool let go early leaves
    // the dust layer's texture in place.
    if (IsTrayFinished(State::Bubble)) {
        // The wet look replaces the dust layer, unseen until the rinse.
        if (engine::Material* skin = mHorseSkinMaterial.Get()) {
            if (std::shared_ptr<engine::Texture2D> wet = engine::Texture2D::Load(kWaterTexture))
                skin->SetTexture(kWaterProperty, engine::AssetRef<engine::Texture>(wet));
            // `_Lerp` is the strength of the wet look: 0 hides it, the rinse raises it to 1 and
            // the dryer brings it back to 0.
            skin->SetFloat(kLerpProperty, 0.0f);
        }
    }
    SharedGoback(sender, State::Bubble);
    return false;
}

// ---- rinse ----------------------------------------------------------------------------------

engine::ParticleSystem* P003Scene::ToolEffect(DragObject* sender) const {
    return sender->GetGameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
}

bool P003Scene::OnWaterTouchBegin(DragObject* sender) {
    CloseEyes();
    if (TrayContainer* tray = GetTray(State::Water)) tray->SetFingerTipEnable(false, kFingerOffInterval);
    GameObject* spray = QDUtils::FindGameObjectByName(sender->GetGameObject(), kShowerWaterName);
    if (auto* effect = spray ? spray->GetComponent<engine::ParticleSystem>() : nullptr) effect->Play();
    Common::PlaySoundEffect(kSoundWater);
    return false;
}

bool P003Scene::OnWaterMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, false);
    CastWorkingRay(sender);
    WaterAtHits(mHits);
    return false;
}

// A horse hit does not end the loop, so one move can both start the head shake and wash a blob.
// The loop stops at the first blob, so blobs go one by one.
void P003Scene::WaterAtHits(const std::vector<engine::RaycastHit>& hits) {
    P003Horse* horse = mHorse.Get();
    for (const engine::RaycastHit& hit : hits) {
        GameObject* go = hit.GetGameObject();
        if (!go) continue;
        if (go->GetName() == kHorseName && horse) {
            AnimatorEntity* entity = horse->OldAnimatorEntity();
            const float head = horse->GetTransform()->GetPosition().y + kHeadHeight;
            // The head is whatever lies more than 2.1 above the horse's position: with the horse
            // at height 0.2, a hit must be above 2.3. The playing test keeps the shake from
            // restarting on every move.
            if (entity && hit.point.y > head && !entity->IsPlaying(kAniShake)) {
                entity->PlayAnimation(kAniShake, 0.1f);
                // Removing before adding keeps a single subscription, so `ShakeHead` is not called
                // several times for one completed animation.
                entity->OnAnimationCompleted.Remove(this, &P003Scene::ShakeHead);
                entity->OnAnimationCompleted.Add(this, &P003Scene::ShakeHead);
            }
        } else if (go->GetName() == kBlobName) {
            // The water collider touches the blob, which washes away.
            if (Transform* water = WaterColliderTF.Get()) water->SetPosition(hit.point);
            if (engine::ParticleSystem* splash = GetEffect(kWaterEffect)) {
                splash->GetTransform()->SetPosition(Vector3::Zero());
                splash->Play();
                Common::PlaySoundEffect(kSoundWater);
            }
            break;
        }
    }
    // The wet look grows as the blobs go; exactly 1 once none is left.
    GameObject* root = mBubbleRoot.Get();
    // Blobs are created as children of this root, so its child count is the number still on the
    // horse. Any other object placed under it would keep the rinse from ending.
    const int left = root ? root->GetTransform()->GetChildCount() : 0;
    // Each remaining blob is counted at the smallest scale. With `BubbleCount` 150,
    // `BubbleMinScale` 0.5 and 100 blobs left, the result is (150 - 50) / 150, about 0.67. Without
    // any foam the value is 1, which also avoids dividing by zero.
    const float wet =
        BubbleCount > 0.0f ? (BubbleCount - BubbleMinScale * static_cast<float>(left)) / BubbleCount : 1.0f;
    SetLerp(engine::Mathf::Clamp(wet, 0.0f, 1.0f));
    if (left == 0 && GetTray(State::Water) && !IsTrayFinished(State::Water)) {
        // Stops the spawner that repeats by name; the string has to match the method's name.
        CancelInvoke("InitGiftBubble");
        CompleteStep(State::Water);
    }
}

bool P003Scene::OnWaterTouchEnd(DragObject* sender) {
    GameObject* spray = QDUtils::FindGameObjectByName(sender->GetGameObject(), kShowerWaterName);
    if (auto* effect = spray ? spray->GetComponent<engine::ParticleSystem>() : nullptr) effect->Stop();
    Common::StopSoundEffect(kSoundWater);
    SharedTouchEnd();
    return false;
}

bool P003Scene::OnWaterGoback(DragObject* sender) {
    SharedGoback(sender, State::Water);
    return false;
}

// ---- dryer ----------------------------------------------------------------------------------

bool P003Scene::OnWipeTouchBegin(DragObject* /*sender*/) {
    CloseEyes();
    if (TrayContainer* tray = GetTray(State::Wipe)) tray->SetFingerTipEnable(false, kFingerOffInterval);
    if (engine::ParticleSystem* blower = GetEffect(kBlowerEffect)) blower->Play();
    Common::PlaySoundEffect(kSoundDryer);
    return false;
}

bool P003Scene::OnWipeMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, true);
    // No ray: every move of the dryer dries a little, wherever it is.
    SetLerp(engine::Mathf::Clamp(GetLerp() - kDryStep, 0.0f, 1.0f));
    // From a fully wet 1, steps of 0.005 take about 180 moves to fall below 0.1. The small rest is
    // then set to 0, so no faint wet look remains.
    if (GetLerp() < kDryDone && GetTray(State::Wipe) && !IsTrayFinished(State::Wipe)) {
        SetLerp(0.0f);
        CompleteStep(State::Wipe);
    }
    return false;
}

bool P003Scene::OnWipeTouchEnd(DragObject* /*sender*/) {
    if (engine::ParticleSystem* blower = GetEffect(kBlowerEffect)) blower->Stop();
    Common::StopSoundEffect(kSoundDryer);
    SharedTouchEnd();
    return false;
}

bool P003Scene::OnWipeGoback(DragObject* sender) {
    // Read before `SharedGoback` runs, so the decision below rests on the state in which the tool
    // came back.
    const bool finished = IsTrayFinished(State::Wipe);
    SharedGoback(sender, State::Wipe);
    if (!finished) SetModelChildYaw(sender);
    return false;
}

// ---- perfume --------------------------------------------------------------------------------

void P003Scene::StopPerfume(DragObject* sender) {
    // Shared by leaving the horse and letting go. The clip is cleared as well as stopped; the
    // moving handler starts it again by its name.
    if (engine::Animation* ani = PerfumeAni.Get()) {
        ani->Stop();
        ani->SetClip(nullptr);
    }
    if (engine::ParticleSystem* effect = ToolEffect(sender)) effect->Stop();
    Common::StopSoundEffect(kSoundSpray);
}

bool P003Scene::OnPerfumeTouchBegin(DragObject* /*sender*/) {
    CloseEyes();
    if (TrayContainer* tray = GetTray(State::Perfume)) tray->SetFingerTipEnable(false, kFingerOffInterval);
    return false;
}

bool P003Scene::OnPerfumeMoving(DragObject* sender, Vector2 /*delta*/) {
    DragOutAndLean(sender, true);
    bool onHorse = false;
    // Hits are looked at only when a ray was really cast; a tool without a working point counts as
    // off the horse.
    if (CastWorkingRay(sender)) {
        for (const engine::RaycastHit& hit : mHits) {
            GameObject* go = hit.GetGameObject();
            if (go && go->GetName() == kHorseName) {
                onHorse = true;
                break;
            }
        }
    }
    if (onHorse) {
        if (engine::Animation* ani = PerfumeAni.Get()) {
            // Looping is set before playing, so the spray motion goes on for as long as the tool
            // stays on the horse.
            if (engine::AnimationState* state = ani->GetState(kPerfumeClip)) state->SetWrapMode(engine::WrapMode::Loop);
            ani->Play(kPerfumeClip);
        }
        if (engine::ParticleSystem* effect = ToolEffect(sender)) effect->Play();
        // This runs on every move over the horse, so the sound is started only when it is not
        // already playing.
        if (!Common::IsPlaySoundEffect(kSoundSpray)) Common::PlaySoundEffect(kSoundSpray);
    } else {
        StopPerfume(sender);
    }
    // Spraying counts only while the tool is over the horse, so the state is passed on at each
    // move until the step is finished.
    if (!IsTrayFinished(State::Perfume))
        if (P003Perfume* perfume = sender->GetGameObject()->GetComponent<P003Perfume>())
            perfume->SetPerfumeEnable(onHorse);
    return false;
}

bool P003Scene::OnPerfumeTouchEnd(DragObject* sender) {
    // Switched off first, so spraying no longer counts once the finger is lifted, even if the tool
    // was still over the horse.
    if (P003Perfume* perfume = sender->GetGameObject()->GetComponent<P003Perfume>()) perfume->SetPerfumeEnable(false);
    StopPerfume(sender);
    SharedTouchEnd();
    return false;
}

void P003Scene::OnPerfumeFinish(P003Perfume* /*perfume*/) {
    // The timer may end more than once over the step; the heart is given once.
    CompleteStep(mCurState);
}

bool P003Scene::OnPerfumeGoback(DragObject* sender) {
    const bool finished = IsTrayFinished(State::Perfume);
    SharedGoback(sender, State::Perfume);
    if (!finished) {
        SetModelChildYaw(sender);
        return false;
    }
    // The last step: the whole tray stops taking touches and its hint stops.
    if (TrayContainer* tray = GetTray(State::Perfume)) {
        tray->SetColliderEnable(false);
        tray->SetFingerTipEnable(false, kFingerOffInterval);
    }
    return false;
}

// ---- gift bubbles ---------------------------------------------------------------------------

void P003Scene::InitGiftBubble() {
    GiftBubbleDraw draw = DrawGiftBubble(engine::Random::Global(), foodStringArr);
    // The reward is moved out of `draw`, so `draw.reward` must not be used after this call.
    P003GigtBubble::CreatGigtBubble(draw.icon, draw.amount, draw.isCoins, std::move(draw.reward),
                                    GiftBubblePanelParent.Get());
}

}  // namespace NORVA
