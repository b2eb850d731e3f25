/*
 * Drives the horse bath as a chain of steps, each with its own tool tray. Initialize looks up the
 * scene objects, dresses and dirties the horse, wires each tray's drag events to that step's
 * handlers and slides in the first tray. CompleteStep marks a tray finished and celebrates; when
 * the tool then goes back, SharedGoback schedules ChangeNextState, which swaps the trays, and
 * OnStateEnter switches on what the new step needs. mCurState, the tray list indexed by step and
 * the effects in ParticleDic are shared by these parts, so the lookups must come before the first
 * ChangeState.
 */
#include "minigames/care/P003Scene.h"

#include <algorithm>
#include <cmath>

#include "characters/DefaultDressupTemplate.h"
#include "components/drag/DragObject.h"
#include "components/entity/AnimatorEntity.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "minigames/care/P003GigtBubble.h"
#include "minigames/care/P003Horse.h"
#include "minigames/care/P003Perfume.h"
#include "minigames/care/P003tips.h"
#include "shell/coins/FlyHeart.h"
#include "shell/widgets/TrayContainer.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using State = P003Scene::E_P003State;

namespace {

const std::string kSoundBath = "P003:001";
const std::string kSoundDust = "P003:002";
const std::string kSoundFoam = "P003:003";
const std::string kSoundPerfume = "P003:004";
const std::string kSoundChange = "P003:005";
const std::string kSoundFinish = "Particles:finish";

// Sizes both the tray list and the handler table in RegisterTools. A step added to the enum
// therefore needs its own tray and table row; a row left out would be filled with null handlers.
constexpr int kTrayCount = static_cast<int>(State::Count);
constexpr float kShakeInterval = 2.0f;
constexpr float kFingerInterval = 3.0f;
constexpr float kFingerOffInterval = 5.0f;
constexpr float kWiggleStep = 0.1f;
constexpr float kWiggleAngle = 20.0f;
// Larger than the horse's own kBoxSize and kBoxCenter: in height those span 1.1 to 2.1 (1.6 plus
// and minus 0.5), these 0.5 to 3.5 (2 plus and minus 1.5).
const Vector3 kPerfumeColliderSize{2.0f, 3.0f, 4.0f};
const Vector3 kPerfumeColliderCenter{0.0f, 2.0f, 0.3f};

int Index(State s) { return static_cast<int>(s); }

// The steps whose tool wiggles while it waits in the tray. Entering a step, picking the tool up
// and putting it back all ask here, so that a wiggle is started and stopped for the same steps.
bool WigglesInStep(State s) { return s == State::Tree || s == State::Dust || s == State::Bubble; }

}  // namespace

ENGINE_IMPLEMENT_TYPE(P003Scene)

void P003Scene::Reflect(engine::TypeBuilder<P003Scene>& b) {
    b.Field("BrushBlock", &P003Scene::BrushBlock);
    b.Field("HorseRotateSpeed", &P003Scene::HorseRotateSpeed);
    b.Field("BubbleMinScale", &P003Scene::BubbleMinScale);
    b.Field("BubbleMaxScale", &P003Scene::BubbleMaxScale);
    b.Field("SpawnFrequency", &P003Scene::SpawnFrequency);
    b.Field("AreaRate", &P003Scene::AreaRate);
    b.Field("ToolsOffset", &P003Scene::ToolsOffset);
    // Invoke and InvokeRepeating below pass some of these names as strings, so renaming such a
    // method means changing the string here and at the call.
    b.Method("OnClickNextBtn", &P003Scene::OnClickNextBtn);
    b.Method("ChangeNextState", &P003Scene::ChangeNextState);
    b.Method("PlayBathSound", &P003Scene::PlayBathSound);
    b.Method("SetPlayedSound", &P003Scene::SetPlayedSound);
    b.Method("InitGiftBubble", &P003Scene::InitGiftBubble);
    b.Method("DoSnapshot", &P003Scene::DoSnapshot);
}

P003Scene::P003Scene() = default;
P003Scene::~P003Scene() = default;

// ---- page steps --------------------------------------------------------------------

void P003Scene::SuperAwake() {
    PMiniGame::SuperAwake();
    Initialize();
}

void P003Scene::SuperStart() {
    PMiniGame::SuperStart();
    AutoInitRightTopButton();
}

void P003Scene::OnLoaded() { PMiniGame::OnLoaded(); }

void P003Scene::OnExit() { PMiniGame::OnExit(); }

void P003Scene::SuperDestroy() {
    PMiniGame::SuperDestroy();
    // The pooled gift bubbles die with the scene.
    P003GigtBubble::ResetBubbleQueue();
}

// Takes the picture without the tips. They are switched back on afterwards only in the steps where
// OnStateEnter shows them, Bubble to Perfume, so both ranges have to change together. The hint is
// fetched again after the base call instead of trusting the pointer from before it.
void P003Scene::DoSnapshot() {
    const bool hideTips = mCurState >= State::Bubble && mCurState <= State::Perfume;
    P003tips* hint = tips.Get();
    if (hideTips && hint) hint->SetTipsEnable(false);
    PBase::DoSnapshot();
    if (hideTips && (hint = tips.Get())) hint->SetTipsEnable(true);
}

void P003Scene::OnClickNextBtn() {
    TolvaneAdsManager::showInterstitialAdTolvane();
    GotoScene(PageNumberName(PageNumber::P001), kLoadingSceneName);
    OnExit();
}

// ---- set-up ----------------------------------------------------------------------------

void P003Scene::Initialize() {
    // The roots and the effect container; of several effects with one name the first wins.
    mUIRoot = GameObject::Find(kUIRootName);
    mArt = GameObject::Find(kArtName);
    GameObject* uiRoot = mUIRoot.Get();
    GameObject* art = mArt.Get();
    // Only logged: set-up carries on, and the parts that depend on the missing root are left out
    // one by one.
    if (!uiRoot || !art) Debug::LogError("P003Scene: no \"" + kUIRootName + "\" or \"" + kArtName + "\"");
    ParticleDic.clear();
    if (GameObject* container = QDUtils::FindGameObjectByName(art, kParticleContainerName)) {
        Transform* t = container->GetTransform();
        for (int i = 0; i < t->GetChildCount(); ++i) {
            GameObject* child = t->GetChild(i)->GetGameObject();
            if (ParticleDic.contains(child->GetName())) continue;
            engine::ParticleSystem* effect = child->GetComponent<engine::ParticleSystem>();
            // A child without a particle system does not claim its name, so a later child with the
            // same name can still be taken.
            if (!effect) continue;
            // Effects stay still until a step plays them; the fog is started again by InitFog.
            effect->Stop();
            ParticleDic.emplace(child->GetName(), effect);
        }
    } else {
        Debug::LogError("P003Scene: no \"" + kParticleContainerName + "\" under \"" + kArtName + "\"");
    }

    GiftBubblePanelParent = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kGiftBubblePanelName);

    // The horse: its component sets itself up as it is added.
    if (GameObject* horseObject = QDUtils::FindGameObjectByName(art, kHorseName)) {
        P003Horse* horse = horseObject->AddComponent<P003Horse>();
        mHorse = horse;
        // Set after AddComponent has run the horse's own set-up, so that set-up sees the default
        // speed and must not depend on this value.
        horse->RotateSpeed = HorseRotateSpeed;
        mHorseBody = QDUtils::FindGameObjectByName(horseObject, kHorseBodyName);
    } else {
        Debug::LogError("P003Scene: no \"" + kArtName + "/" + kHorseName + "\"");
    }
    GameObject* horseObject = mHorse.Get() ? mHorse->GetGameObject() : nullptr;

    InitHorseCloth();

    // No tattoo shows in the bath.
    for (const std::string* name : {&kTattooBackName, &kTattooFrontName}) {
        GameObject* tattoo = QDUtils::FindGameObjectByNameInAllChildren(art, *name);
        auto* r = tattoo ? tattoo->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
        engine::Material* m = r ? r->GetMaterial() : nullptr;
        if (!m) continue;
        // When the clean texture does not load, the tattoo keeps the texture it has.
        if (std::shared_ptr<engine::Texture2D> clean = engine::Texture2D::Load(kCleanTexture))
            m->SetMainTexture(engine::AssetRef<engine::Texture>(clean));
    }

    // InitSkin has to come first: it sets mHorseSkinMaterial, into which InitDustLayer puts the
    // dust picture.
    InitSkin();
    InitDustLayer();

    // Uses the tips component if the scene already has one, otherwise adds it to the object of
    // that name. The tips stay hidden until OnStateEnter reaches a step in which the horse can be
    // turned.
    if (P003tips* hint = QDUtils::FindComponent<P003tips>(horseObject, kTipsName)) {
        tips = hint;
    } else if (GameObject* tipsObject = QDUtils::FindGameObjectByNameInAllChildren(horseObject, kTipsName)) {
        tips = tipsObject->AddComponent<P003tips>();
    }
    if (P003tips* hint = tips.Get()) hint->SetTipsEnable(false);

    // The tilt reference, worked out once.
    GameObject* refer = QDUtils::FindGameObjectByNameInAllChildren(art, kReferWaterPosName);
    engine::Camera* main = engine::Camera::Main();
    // Kept in screen pixels because the tools are drawn by a UI camera and the marker by the main
    // one; screen space is where DragOutAndLean can compare the two. The value holds as long as
    // the main camera and the marker stay where they are.
    if (refer && main) ReferWaterPos = main->WorldToScreenPoint(refer->GetTransform()->GetPosition());

    GameObject* water = QDUtils::FindGameObjectByNameInAllChildren(art, kWaterColliderName);
    WaterColliderTF = water ? water->GetTransform() : nullptr;
    GameObject* center = QDUtils::FindGameObjectByNameInAllChildren(uiRoot, kScreenCenterName);
    mHeartOrigin = center ? center->GetTransform() : nullptr;

    InitFog();

    mTrayContainer.clear();
    for (int n = 0; n < kTrayCount; ++n) {
        TrayContainer* tray = QDUtils::FindComponent<TrayContainer>(uiRoot, kTrayPrefix + std::to_string(n));
        if (!tray) Debug::LogError("P003Scene: no tray \"" + kTrayPrefix + std::to_string(n) + "\"");
        // A missing tray still gets its null entry. Skipping it would shift the later trays and
        // break the rule that the index in this list is the step's number.
        mTrayContainer.emplace_back(tray);
    }

    mBubbleRoot = QDUtils::FindGameObjectByNameInAllChildren(art, kBubbleRootName);
    // Needs the tray list and ParticleDic filled, and has to precede ChangeState so that the
    // handlers are attached before the first tray slides in.
    RegisterTools();

    ChangeState(State::Tree, kFirstTrayDelay);
    Invoke("PlayBathSound", 0.1f);
    TempBubbles.assign(1, nullptr);
}

void P003Scene::InitHorseCloth() {
    P003Horse* horse = mHorse.Get();
    if (!horse) return;
    GameObject* horseObject = horse->GetGameObject();
    // The bath always shows the default tail and mane, never the player's outfit.
    const DefaultDressupTemplate* tail = DefaultDressupTemplate::Tem("horse:Horsetail");
    GameObject* tailAnchor = QDUtils::FindGameObjectByNameInAllChildren(horseObject, kHorsetailName);
    if (tail && tailAnchor) QDUtils::InstantiatePrefab(tail->ResName, tailAnchor, true);

    const DefaultDressupTemplate* mane = DefaultDressupTemplate::Tem("horse:Mane");
    GameObject* bip = QDUtils::FindGameObjectByNameInAllChildren(horseObject, kBip001Name);
    // Unlike the tail, which simply hangs on its anchor, the mane needs the skeleton, so without
    // the bone root none is made.
    if (!mane || !bip) return;
    GameObject* made = QDUtils::InstantiatePrefab(mane->ResName);
    if (!made) return;
    std::vector<Transform*> bones;
    // Collects every transform from the bone root down, the root included; returning true keeps
    // the walk going into the children.
    bip->GetTransform()->VisitSubtree([&bones](Transform* t) {
        bones.push_back(t);
        return true;
    });
    // The mane is joined to the horse only if a renderer comes back from the skinning.
    if (engine::SkinnedMeshRenderer* r = QDUtils::Skin2Skeleton(made, bones))
        r->GetTransform()->SetParent(horseObject->GetTransform(), true);
}

void P003Scene::InitSkin() {
    GameObject* body = mHorseBody.Get();
    auto* r = body ? body->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    // Two materials are required because the dirt goes into slot 1 below; with fewer, list[1]
    // would be out of range.
    if (!r || r->GetMaterialCount() < 2) {
        Debug::LogError("P003Scene: the horse's \"" + kHorseBodyName + "\" has no skinned renderer with two materials");
        return;
    }
    std::shared_ptr<engine::Material> dirty = engine::Material::Load(kDirtyMaterial);
    if (!dirty) {
        Debug::LogError("P003Scene: no material \"" + kDirtyMaterial + "\"");
        return;
    }
    std::vector<engine::AssetRef<engine::Material>> list;
    // The whole list is copied and handed back with slot 1 replaced, so the other materials of the
    // body stay as they were.
    for (engine::Material* m : r->GetSharedMaterials()) list.emplace_back(m);
    list[1] = engine::AssetRef<engine::Material>(dirty);
    r->SetSharedMaterials(std::move(list));
    // Read back from the renderer after the swap, so that later changes of texture and blend go to
    // the material the renderer gives out, not to the loaded asset held in `dirty`. It stays null
    // if anything above failed, and the users of the skin check for that.
    mHorseSkinMaterial = r->GetMaterials()[1];
}

void P003Scene::InitDustLayer() {
    // A writable copy of the dust picture: the brush lowers its alpha.
    std::shared_ptr<engine::Texture2D> source = engine::Texture2D::Load(kDirtyTexture);
    // A picture without pixels is treated like a missing one, as there would be nothing to brush
    // away.
    if (!source || source->GetWidth() <= 0 || source->GetHeight() <= 0) {
        Debug::LogError("P003Scene: no dust texture \"" + kDirtyTexture + "\"; the dust step counts as clean");
        mHorseDust.reset();
        return;
    }
    // Copied pixel for pixel (the same as a round trip through PNG, without the encoding).
    auto copy = std::make_shared<engine::Texture2D>(source->GetWidth(), source->GetHeight());
    if (!copy->SetPixels32(source->GetPixels32())) {
        Debug::LogError("P003Scene: the dust texture could not be copied; the dust step counts as clean");
        return;
    }
    mHorseDust = copy;
    if (engine::Material* skin = mHorseSkinMaterial.Get()) {
        // The skin gets the very texture object held in mHorseDust, not a further copy, so that
        // brushing works on the picture the horse wears.
        skin->SetTexture(kWaterProperty, engine::AssetRef<engine::Texture>(mHorseDust));
        skin->SetFloat(kLerpProperty, 1.0f);
    }
}

void P003Scene::InitFog() {
    if (engine::ParticleSystem* fog = GetEffect(kFogEffect)) fog->Play();
}

void P003Scene::RegisterTools() {
    using Handler = bool (P003Scene::*)(DragObject*);
    using MoveHandler = bool (P003Scene::*)(DragObject*, Vector2);
    struct Row {
        Handler begin;
        MoveHandler moving;
        Handler end;
        Handler goback;
    };
    // Row n serves tray n, so the rows must stand in the order of the step enum. Each row holds
    // begin, moving, end and go-back, in the order of the fields above.
    static const Row rows[kTrayCount] = {
        {&P003Scene::OnTreebrushTouchBegin, &P003Scene::OnTreebrushMoving, &P003Scene::OnTreebrushTouchEnd,
         &P003Scene::OnTreebrushGoback},
        {&P003Scene::OnDustTouchBegin, &P003Scene::OnDustMoving, &P003Scene::OnDustTouchEnd, &P003Scene::OnDustGoback},
        {&P003Scene::OnBubbleTouchBegin, &P003Scene::OnBubbleMoving, &P003Scene::OnBubbleTouchEnd,
         &P003Scene::OnBubbleGoback},
        {&P003Scene::OnWaterTouchBegin, &P003Scene::OnWaterMoving, &P003Scene::OnWaterTouchEnd,
         &P003Scene::OnWaterGoback},
        {&P003Scene::OnWipeTouchBegin, &P003Scene::OnWipeMoving, &P003Scene::OnWipeTouchEnd, &P003Scene::OnWipeGoback},
        {&P003Scene::OnPerfumeTouchBegin, &P003Scene::OnPerfumeMoving, &P003Scene::OnPerfumeTouchEnd,
         &P003Scene::OnPerfumeGoback},
    };
    for (int n = 0; n < kTrayCount; ++n) {
        TrayContainer* tray = mTrayContainer[static_cast<size_t>(n)].Get();
        // Already logged in Initialize; the other trays are still wired.
        if (!tray) continue;
        tray->OnTouchBegin.Add(this, rows[n].begin);
        tray->OnTouchEnd.Add(this, rows[n].end);
        tray->OnMoving.Add(this, rows[n].moving);
        tray->OnGoBack.Add(this, rows[n].goback);
        GameObject* trayObject = tray->GetGameObject();
        if (n == Index(State::Water)) {
            // The shower's spray waits for the first touch.
            GameObject* spray = QDUtils::FindGameObjectByNameInAllChildren(trayObject, kShowerWaterName);
            if (auto* effect = spray ? spray->GetComponent<engine::ParticleSystem>() : nullptr) effect->Stop();
            else Debug::LogWarning("P003Scene: the shower has no \"" + kShowerWaterName + "\" effect");
        } else if (n == Index(State::Wipe)) {
            // The blower's effect sits on its tray and not in the effect container, so it is added
            // here for GetEffect to find. An effect already registered under that name is kept.
            if (!ParticleDic.contains(kBlowerEffect))
                if (auto* effect = trayObject->GetComponentInChildren<engine::ParticleSystem>(true))
                    ParticleDic.emplace(kBlowerEffect, effect);
        } else if (n == Index(State::Perfume)) {
            if (auto* perfume = trayObject->GetComponentInChildren<P003Perfume>(true))
                perfume->OnPerfumeFinish.Add(this, &P003Scene::OnPerfumeFinish);
            else Debug::LogError("P003Scene: the perfume tray has no P003Perfume");
            PerfumeAni = trayObject->GetComponentInChildren<engine::Animation>(true);
        }
    }
}

// ---- step machine ----------------------------------------------------------------------

TrayContainer* P003Scene::GetTray(State state) const {
    // Gives null both for a state outside the list and for a tray that was not found at set-up, so
    // callers need just one check.
    const int n = Index(state);
    if (n < 0 || n >= static_cast<int>(mTrayContainer.size())) return nullptr;
    return mTrayContainer[static_cast<size_t>(n)].Get();
}

TrayContainer* P003Scene::CurrentTray() const { return GetTray(mCurState); }

P003Horse* P003Scene::GetHorse() const { return mHorse.Get(); }

bool P003Scene::IsTrayFinished(State state) const {
    TrayContainer* tray = GetTray(state);
    // A step without a tray does not count as finished.
    return tray && tray->mIsFinish;
}

// Finishes a step at most once: true comes back only from the call that sets the flag, so a
// handler may call this repeatedly during a drag without a second celebration. It does not change
// the step; that waits until the tool has gone back to the tray.
bool P003Scene::CompleteStep(State state) {
    TrayContainer* tray = GetTray(state);
    if (!tray || tray->mIsFinish) return false;
    tray->mIsFinish = true;
    Finish();
    return true;
}

// Slides the current tray out, then the new one in, and has OnStateEnter run once the new tray has
// arrived. The first call finds no current step, so it skips the sound and the slide out. If the
// new step has no tray, mCurState still moves on but OnStateEnter is not called.
void P003Scene::ChangeState(State state, float delay) {
    const engine::Ref<P003Scene> self(this);
    auto enter = [self] {
        if (P003Scene* page = self.Get()) page->OnStateEnter();
    };
    TrayContainer* next = GetTray(state);
    if (!next) Debug::LogError("P003Scene: no tray for step " + std::to_string(Index(state)));
    if (mCurState == State::None) {
        if (next) next->MoveIn(enter, delay);
        // Written after MoveIn returns. OnStateEnter reads mCurState, so it relies on the tray
        // reporting its arrival later and not from within MoveIn; the same holds in slideIn below.
        mCurState = state;
        return;
    }
    Common::PlaySoundEffect(kSoundChange);
    TrayContainer* current = CurrentTray();
    // The slide out takes time, and the page or the next tray may be gone when it ends. Both are
    // therefore held as Refs and looked up again inside the callback.
    const engine::Ref<TrayContainer> nextRef(next);
    auto slideIn = [self, nextRef, state, enter] {
        P003Scene* page = self.Get();
        if (!page) return;
        if (TrayContainer* tray = nextRef.Get()) tray->MoveIn(enter, 0.0f);
        page->mCurState = state;
    };
    if (current) current->MoveOut(slideIn, delay);
    else slideIn();
}

void P003Scene::ChangeNextState() {
    const int next = Index(mCurState) + 1;
    if (next <= Index(State::Perfume)) {
        ChangeState(static_cast<State>(next), 0.0f);
        return;
    }
    // After the perfume no step follows: its tray slides out without a callback and mCurState
    // stays at Perfume.
    if (TrayContainer* tray = CurrentTray()) tray->MoveOut(nullptr, 0.0f);
}

void P003Scene::OnStateEnter() {
    switch (mCurState) {
        case State::Perfume: Common::PlaySoundEffect(kSoundPerfume); break;
        case State::Bubble:
            // The first gift bubble comes one second after the tray has arrived, further ones
            // every SpawnFrequency seconds.
            InvokeRepeating("InitGiftBubble", 1.0f, SpawnFrequency);
            Common::PlaySoundEffect(kSoundFoam);
            break;
        case State::Dust: Common::PlaySoundEffect(kSoundDust); break;
        default: break;
    }
    // Assigned on every entry, so the steps before Bubble also switch turning and tips off
    // explicitly.
    const bool canTurn = mCurState >= State::Bubble && mCurState <= State::Perfume;
    if (P003Horse* horse = mHorse.Get()) {
        horse->CanRotateHorse = canTurn;
        if (mCurState == State::Perfume) horse->SetCollider(kPerfumeColliderSize, kPerfumeColliderCenter);
    }
    if (P003tips* hint = tips.Get()) hint->SetTipsEnable(canTurn);
    TrayContainer* tray = CurrentTray();
    if (!tray) return;
    // Started here and not in ChangeState, so the tool does not wiggle while its tray is still
    // sliding in.
    if (WigglesInStep(mCurState))
        if (auto* tool = tray->GetGameObject()->GetComponentInChildren<DragObject>(true))
            SetBrushShakeEnable(tool->GetGameObject(), true, kShakeInterval);
    tray->SetFingerTipEnable(true, kFingerInterval);
}

void P003Scene::Finish() {
    if (engine::ParticleSystem* effect = GetEffect(kFinishEffect)) effect->Play();
    else Debug::LogWarning("P003Scene: no \"" + kFinishEffect + "\" effect");
    Common::PlaySoundEffect(kSoundFinish);
    Transform* origin = mHeartOrigin.Get();
    const engine::Ref<P003Scene> self(this);
    FlyHeart::CreateHeart(origin ? origin->GetPosition() : Vector3(), kHeartValue, [self](float value) {
        P003Scene* page = self.Get();
        // Values below 1 are ignored: a call with 0.5 does nothing, one with 1 goes on to show the
        // button.
        if (!page || value < 1.0f) return;
        GameObject* next = page->nextButton.Get();
        // Each finished step sends a heart, so the button may already be showing from an earlier
        // one; then neither the button nor the panel depth is touched again.
        if (next && next->ActiveSelf()) return;
        page->ShowNextButton();
        if (GameObject* panel = page->GiftBubblePanelParent.Get())
            if (auto* p = panel->GetComponent<engine::UIPanel>()) p->SetDepth(kGiftBubblePanelDepthNext);
    });
}

// ---- tool behaviour shared by the steps -------------------------------------------------

void P003Scene::SharedTouchBegin(DragObject* sender, State step) {
    // While the tool is held, the hints pause and the horse keeps its eyes shut; SharedGoback
    // undoes this.
    if (TrayContainer* tray = GetTray(step)) tray->SetFingerTipEnable(false, kFingerOffInterval);
    CloseEyes();
    if (WigglesInStep(step)) SetBrushShakeEnable(sender->GetGameObject(), false, kShakeInterval);
}

// Lets the next drag apply ToolsOffset again.
void P003Scene::SharedTouchEnd() { hasBeingDragOut = false; }

// Decides what follows when the tool is back in its tray. An unfinished step gets its finger tip
// and wiggle back for another try; a finished one is locked and the next step is scheduled.
void P003Scene::SharedGoback(DragObject* sender, State step) {
    OpenEyes();
    TrayContainer* tray = GetTray(step);
    if (tray && tray->mIsFinish) {
        // Focus and collider go at once, because the tool could otherwise be picked up again
        // during the delay before the tray leaves.
        sender->RemoveEventFocus();
        if (auto* collider = sender->GetGameObject()->GetComponent<engine::Collider>()) collider->SetEnabled(false);
        Invoke("ChangeNextState", kNextStateDelay);
        return;
    }
    if (tray) tray->SetFingerTipEnable(true, kFingerInterval);
    if (WigglesInStep(step)) SetBrushShakeEnable(sender->GetGameObject(), true, kShakeInterval);
}

void P003Scene::DragOutAndLean(DragObject* sender, bool leanModelChild, bool lean) {
    // The offset is added on the first move of a drag only. Added on every move, it would push the
    // tool further away each time.
    if (!hasBeingDragOut) {
        hasBeingDragOut = true;
        sender->SetRealPos(sender->GetRealPos() + ToolsOffset);
    }
    if (!lean) return;
    GameObject* tool = sender->GetGameObject();
    engine::Camera* ui = engine::UICamera::FindCameraForLayer(tool->GetLayer());
    if (!ui) return;
    const Vector3 screen = ui->WorldToScreenPoint(tool->GetTransform()->GetPosition());
    // The tool leans according to where it is relative to the marker: up to 100 pixels sideways
    // give a yaw from -45 to 45 degrees, up to 30 pixels in height a pitch from 0 to 15.
    const Vector3 euler =
        FaceToPoint(ReferWaterPos, screen, {-100.0f, 100.0f}, {-30.0f, 30.0f}, {0.0f, 15.0f}, {-45.0f, 45.0f});
    if (!leanModelChild) {
        tool->GetTransform()->SetEulerAngles(euler);
    } else if (GameObject* child = ModelChild(sender)) {
        child->GetTransform()->SetEulerAngles(euler);
    }
}

// The first child of the tool's model. Leaning turns this child while the wiggle turns the model
// above it, so the two do not write to the same transform.
GameObject* P003Scene::ModelChild(DragObject* sender) const {
    GameObject* model = QDUtils::FindGameObjectByName(sender->GetGameObject(), kModelName);
    Transform* t = model ? model->GetTransform() : nullptr;
    if (!t || t->GetChildCount() == 0) {
        Debug::LogWarning("P003Scene: tool \"" + sender->GetGameObject()->GetName() + "\" has no \"" + kModelName +
                          "\" with a child");
        return nullptr;
    }
    return t->GetChild(0)->GetGameObject();
}

void P003Scene::SetModelChildYaw(DragObject* sender) {
    if (GameObject* child = ModelChild(sender)) child->GetTransform()->SetEulerAngles({0.0f, -40.0f, 0.0f});
}

// Shoots a ray from the main camera through the screen point where the tool's working end is
// drawn, and leaves the hits in mHits. True means that the ray was cast, not that it hit
// something, so callers still have to look through mHits. On false the list is empty, because it
// is cleared first.
bool P003Scene::CastWorkingRay(DragObject* sender) {
    mHits.clear();
    GameObject* tool = sender->GetGameObject();
    GameObject* point = QDUtils::FindGameObjectByNameInAllChildren(tool, kColliderPosName);
    engine::Camera* ui = engine::UICamera::FindCameraForLayer(tool->GetLayer());
    engine::Camera* main = engine::Camera::Main();
    if (!point || !ui || !main) {
        if (!point)
            Debug::LogWarning("P003Scene: tool \"" + tool->GetName() + "\" has no \"" + kColliderPosName + "\"");
        return false;
    }
    // The UI camera gives the pixel and the main camera turns that same pixel into a ray, which
    // links the tool on the UI to the horse in the scene.
    const Vector3 screen = ui->WorldToScreenPoint(point->GetTransform()->GetPosition());
    engine::Physics::RaycastNonAlloc(main->ScreenPointToRay(screen), mHits);
    return true;
}

// Maps a pixel offset linearly to angles, clamped at the edges of the zones. With the zones used
// for leaning, a tool 50 pixels left of the marker and 15 above it gives tX = (100 + 50) / 200 =
// 0.75 and tY = (30 + 15) / 60 = 0.75, hence a yaw of -45 + 90 * 0.75 = 22.5 and a pitch of 15 *
// 0.75 = 11.25 degrees.
Vector3 P003Scene::FaceToPoint(const Vector3& vReferPos, const Vector3& vObjectPos, const Vector2& xPosZone,
                               const Vector2& yPosZone, const Vector2& xRotateZone, const Vector2& yRotateZone) {
    // Only the lower bound is used for the width, so a position zone has to run from -a to a, with
    // a not zero since it ends up in the divisor.
    const float ax = std::fabs(xPosZone.x);
    const float ay = std::fabs(yPosZone.x);
    const float tX = (ax + engine::Mathf::Clamp(vReferPos.x - vObjectPos.x, xPosZone.x, xPosZone.y)) / (2.0f * ax);
    const float tY = (ay + engine::Mathf::Clamp(vObjectPos.y - vReferPos.y, yPosZone.x, yPosZone.y)) / (2.0f * ay);
    return {xRotateZone.x + (xRotateZone.y - xRotateZone.x) * tY, yRotateZone.x + (yRotateZone.y - yRotateZone.x) * tX,
            0.0f};
}

// Distance from a point to a segment, not to the endless line. For the segment (0,0) to (10,0),
// the point (3,4) gives c = 30 and d2 = 100, so the nearest spot is (3,0) and the distance 4. The
// point (13,4) gives c = 130, past the end, and is measured to (10,0): 5.
double P003Scene::PointToSegDist(int x, int y, int x1, int y1, int x2, int y2) {
    // 64-bit products: pixel coordinates far apart must not overflow.
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t px = int64_t{x} - x1, py = int64_t{y} - y1;
    const int64_t c = dx * px + dy * py;
    // The nearest spot is the start. This also catches a segment of length zero, where c is 0, so
    // the division by d2 below cannot be by zero.
    if (c <= 0) return std::sqrt(static_cast<double>(px * px + py * py));
    const int64_t d2 = dx * dx + dy * dy;
    if (c >= d2) {
        const int64_t qx = int64_t{x} - x2, qy = int64_t{y} - y2;
        return std::sqrt(static_cast<double>(qx * qx + qy * qy));
    }
    const double r = static_cast<double>(c) / static_cast<double>(d2);
    const double fx = x1 + static_cast<double>(dx) * r, fy = y1 + static_cast<double>(dy) * r;
    return std::sqrt((x - fx) * (x - fx) + (y - fy) * (y - fy));
}

// Starts or stops the endless wiggle of the tool's model. One round waits intervaltime, swings to
// -20, 20, -20 and 20 degrees and returns to 0, each in 0.1 s; with an interval of 2 s a round
// lasts 2.5 s.
void P003Scene::SetBrushShakeEnable(GameObject* sender, bool isEnable, float intervaltime) {
    GameObject* model = QDUtils::FindGameObjectByName(sender, kModelName);
    mFingerOriginRo = Vector3(0.0f, 0.0f, 0.0f);
    if (!model) {
        Debug::LogWarning("P003Scene: no \"" + kModelName + "\" to wiggle");
        return;
    }
    Transform* t = model->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Removes a wiggle already running, so enabling twice does not leave two on one model. It
    // finds the sequence through the target set at the end of this method.
    tweens.Kill(t);
    if (!isEnable) {
        // The wiggle may have been cut off in mid-swing, so the model is set upright again.
        t->SetLocalEulerAngles(mFingerOriginRo);
        return;
    }
    engine::Sequence seq = tweens.NewSequence();
    seq.AppendInterval(intervaltime);
    for (const float z : {-kWiggleAngle, kWiggleAngle, -kWiggleAngle, kWiggleAngle}) {
        seq.Append(tweens.Rotate(t, {0.0f, 0.0f, z}, kWiggleStep, engine::RotateMode::Shortest, true)
                       .SetEase(engine::Ease::InOutSine));
    }
    seq.Append(tweens.Rotate(t, mFingerOriginRo, kWiggleStep, engine::RotateMode::Shortest, true)
                   .SetEase(engine::Ease::InOutSine));
    seq.SetLoops(-1);
    seq.SetTarget(t);
}

// ---- horse reactions -------------------------------------------------------------------------

void P003Scene::RearmHorseIdles() {
    if (P003Horse* horse = mHorse.Get()) horse->RearmRandomIdle();
}

// Turns the horse to a fixed yaw on one side or the other while the turn animation plays. When the
// rotation ends, the horse goes back to idle and its random idle timer starts afresh. Horse and
// page are looked up again then, as either may be gone.
void P003Scene::TurnHorse(bool isBack) {
    P003Horse* horse = mHorse.Get();
    if (!horse) return;
    if (AnimatorEntity* entity = horse->OldAnimatorEntity()) entity->PlayAnimation(kAniTurn, 0.1f);
    Transform* t = horse->GetTransform();
    const engine::Ref<P003Scene> self(this);
    const engine::Ref<P003Horse> horseRef(horse);
    engine::TweenEngine::Main()
        .Rotate(t, {0.0f, isBack ? -kTurnYaw : kTurnYaw, 0.0f}, kTurnTime, engine::RotateMode::Shortest, true)
        .OnComplete([self, horseRef] {
            P003Horse* h = horseRef.Get();
            P003Scene* page = self.Get();
            if (!h || !page) return;
            if (AnimatorEntity* entity = h->OldAnimatorEntity()) entity->PlayAnimation(kAniIdle, 0.5f);
            page->RearmHorseIdles();
        });
}

void P003Scene::ShakeHead() {
    P003Horse* horse = mHorse.Get();
    AnimatorEntity* entity = horse ? horse->OldAnimatorEntity() : nullptr;
    if (!entity) return;
    // Taken off the event before idle is played, so that later animations ending do not call this
    // again.
    entity->OnAnimationCompleted.Remove(this, &P003Scene::ShakeHead);
    entity->PlayAnimation(kAniIdle, 0.1f);
    RearmHorseIdles();
}

void P003Scene::SetEyesLayerWeight(float value) {
    // Stored even without an animator, because the eye tweens read their current value from here.
    eyesLayerWeight = value;
    P003Horse* horse = mHorse.Get();
    AnimatorEntity* entity = horse ? horse->OldAnimatorEntity() : nullptr;
    if (engine::Animator* animator = entity ? entity->GetAnimator() : nullptr)
        animator->SetLayerWeight(kEyesLayer, value);
}

// Fades the eye layer to 1 from wherever it is now. The time shrinks with the way left, which
// keeps the pace even: from 0.25 it takes three quarters of kEyesTime, and OpenEyes from the same
// weight one quarter.
void P003Scene::CloseEyes() {
    // A fade still under way would write to the same weight as the new one.
    myTween.Kill();
    const float from = eyesLayerWeight;
    myTween =
        engine::TweenEngine::Main()
            .To(this, &P003Scene::GetEyesLayerWeight, &P003Scene::SetEyesLayerWeight, 1.0f, (1.0f - from) * kEyesTime)
            .SetEase(engine::Ease::OutSine);
}

void P003Scene::OpenEyes() {
    myTween.Kill();
    const float from = eyesLayerWeight;
    myTween = engine::TweenEngine::Main()
                  .To(this, &P003Scene::GetEyesLayerWeight, &P003Scene::SetEyesLayerWeight, 0.0f, from * kEyesTime)
                  .SetEase(engine::Ease::OutSine);
}

void P003Scene::SetTempAlpha(float value) {
    tempAlpha = value;
    SetLerp(value);
}

void P003Scene::SetLerp(float value) {
    if (engine::Material* skin = mHorseSkinMaterial.Get()) skin->SetFloat(kLerpProperty, value);
}

float P003Scene::GetLerp() const {
    engine::Material* skin = mHorseSkinMaterial.Get();
    return skin ? skin->GetFloat(kLerpProperty) : 0.0f;
}

engine::Material* P003Scene::GetHorseSkinMaterial() const { return mHorseSkinMaterial.Get(); }

engine::ParticleSystem* P003Scene::GetEffect(const std::string& name) const {
    auto it = ParticleDic.find(name);
    // Null stands for an unknown name as well as for an effect that has since been destroyed.
    return it == ParticleDic.end() ? nullptr : it->second.Get();
}

// Plays the effect while it travels to pos and stops it on arrival, 0.2 s later.
void P003Scene::PlayEffect(const std::string& effectName, const Vector3& pos) {
    engine::ParticleSystem* effect = GetEffect(effectName);
    if (!effect) {
        Debug::LogWarning("P003Scene: no \"" + effectName + "\" effect");
        return;
    }
    Transform* t = effect->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // The earlier move is ended before Play, since its completion stops this same effect and would
    // cut the new run short.
    tweens.Kill(t, true);
    effect->Play();
    const engine::Ref<engine::ParticleSystem> ref(effect);
    tweens.Move(t, pos, 0.2f).OnComplete([ref] {
        if (engine::ParticleSystem* e = ref.Get()) e->Stop();
    });
}

void P003Scene::PlayBathSound() { Common::PlaySoundEffect(kSoundBath); }

void P003Scene::SetPlayedSound() { hasPlayedSound = false; }

}  // namespace NORVA
