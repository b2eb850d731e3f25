/*
 * Runs a page from Awake to scene change. Awake puts up a full-screen mask that blocks touches and
 * starts a repeating check; once loading has ended, the check lifts the mask and reports the load.
 * In Awake, Start and the loaded step the page does its own work first and then tells its proxies.
 * GotoScene is the way out and puts the mask back up, and the back key leads there or to the quit
 * question.
 */
#include "shell/PBase.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/LoadingScene.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(PBase)

void PBase::Reflect(engine::TypeBuilder<PBase>& b) {
    // InvokeRepeating and CancelInvoke reach this method by its string, so a rename has to change
    // the name here and in both calls.
    b.Method("OnIsLoadingCheck", &PBase::OnIsLoadingCheck);
    b.Method("DoSnapshot", &PBase::DoSnapshot);
    b.Method("SetSceneTouchEnable", &PBase::SetSceneTouchEnable);
}

// Only the Script part is copied. The mask, the proxies and the loaded flag are not carried over,
// so a copy builds its own mask in Awake.
PBase::PBase(const PBase& other) : engine::Script(other) {}

PBase::~PBase() = default;

PBase* PBase::Instance() { return s_instance.Get(); }

// The static flag lets the reset handler be added once, however often a scene change handler is
// set. A reset clears the scene change handler but not the flag, so setting one afterwards adds no
// second reset.
void PBase::InstallReset() {
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    engine::Player::AddResetHandler([] { s_sceneChangeHandler = nullptr; });
}

// An empty handler sends GotoScene back to its LoadingScene route.
void PBase::SetSceneChangeHandler(SceneChangeHandler handler) {
    InstallReset();
    s_sceneChangeHandler = std::move(handler);
}

// ---- engine moments -------------------------------------------------------

void PBase::Awake() {
    s_instance = this;
    engine::Application::SetTargetFrameRate(60);
    // Comes before the ForEachProxy call below, so that proxies added in this hook also get
    // OnNotifySuperAwake.
    OnNotifyAddProxy();
    engine::TweenEngine& legacy = engine::TweenEngine::Legacy();
    legacy.Init(true);
    legacy.SetAutoOverwrite(false);
    // The first check comes one interval after Awake, not at once, and the checks repeat until
    // OnIsLoadingCheck cancels them.
    InvokeRepeating("OnIsLoadingCheck", kLoadingCheckInterval, kLoadingCheckInterval);
    AutoInitEventMask();
    CloseTheMultiTouch();
    SuperAwake();
    ForEachProxy([](PBaseProxy& p) { p.OnNotifySuperAwake(); });
}

void PBase::Start() {
    SuperStart();
    if (GameObject* root = GameObject::Find(kUIRootName)) root->GetTransform()->SetLocalPosition({90.0f, 90.0f, 0.0f});
    ForEachProxy([](PBaseProxy& p) { p.OnNotifySuperStart(); });
}

void PBase::LateUpdate() { HandleBackKey(); }

// SuperDestroy runs while the tweens still exist. After it both tween engines are emptied as a
// whole, so tweens started outside this page end here too.
void PBase::OnDestroy() {
    SuperDestroy();
    engine::TweenEngine::Legacy().KillAll();
    engine::TweenEngine::Main().KillAll(false);
    QDSound2D::StopAllEffect();
}

// ---- base steps -------------------------------------------------------------

void PBase::SuperAwake() {
    AutoInitSnapShot();
    AutoInitSnapShotWatermark();
    AutoInitTopAnchor();
}

void PBase::SuperStart() {
    engine::Camera* cam = engine::UICamera::mainCamera();
    if (!cam) return;
    cam->SetNearClipPlane(0.0f);
    cam->SetFarClipPlane(10.0f);
    if (engine::Transform* t = cam->GetTransform()) t->SetLocalPosition({0.0f, 0.0f, -800.0f});
}

void PBase::OnLoaded() {
    if (engine::Component* snapshot = mSnapshot.Get()) snapshot->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void PBase::SuperDestroy() {}

void PBase::AutoInitSnapShot() {}
void PBase::AutoInitSnapShotWatermark() {}
void PBase::OnNotifyAddProxy() {}
void PBase::OnNotifySnapshotBefore() {}
void PBase::OnNotifySnapshotAfter() {}
void PBase::OnNotifySnapshotClose() {}
void PBase::CreateGameMenu(const std::string& /*prefabName*/) {}
void PBase::CreatePopupMenu() {}
void PBase::DoSnapshot() {}
void PBase::AutoInitTopAnchor() {}

void PBase::ClickGoHome() { GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName); }

// ---- operations -------------------------------------------------------------

void PBase::GotoScene(const std::string& sceneName, const std::string& loadingSceneName) {
    HideAds();
    // A handler that is set takes over the whole change, and LoadingScene is then not called.
    if (s_sceneChangeHandler)
        s_sceneChangeHandler(sceneName, loadingSceneName, kSceneFadeTime);
    else
        LoadingScene::GotoScene(sceneName, loadingSceneName, kSceneFadeTime);
    // Once the page has loaded, the check that lifts the mask no longer runs, so the mask stays up
    // until something calls SetSceneTouchEnable(true) or the page goes.
    SetSceneTouchEnable(false);
}

// The sense is inverted: enabling touches switches the mask off. Without a mask the call does
// nothing.
void PBase::SetSceneTouchEnable(bool enable) {
    if (GameObject* mask = GetEventMaskObject()) mask->SetActive(!enable);
}

GameObject* PBase::GetEventMaskObject() const {
    engine::UIPanel* panel = mEventMask.Get();
    return panel ? panel->GetGameObject() : nullptr;
}

std::string PBase::QueryCurrentPage() { return PageNumberName(GetPageNum()); }

// The position and angles of dest are read once, so the camera does not follow a dest that moves
// later. Without a main camera or a dest nothing starts and the callback is not run.
void PBase::MoveCamera(GameObject* dest, float duration, engine::TweenCallback callback, engine::Ease ease) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam || !dest) return;
    engine::Transform* t = cam->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Ends an earlier move of the same camera first; otherwise two tweens would write to one
    // transform.
    tweens.Kill(t, false);
    tweens.Move(t, dest->GetTransform()->GetPosition(), duration).SetEase(ease);
    // Both tweens last equally long, so a callback on the rotation alone marks the end of the
    // whole move.
    tweens.Rotate(t, dest->GetTransform()->GetEulerAngles(), duration).SetEase(ease).OnComplete(std::move(callback));
}

void PBase::HideAds() { QDUtils::HideAds(); }

void PBase::OpenTheMultiTouch() {
    for (engine::UICamera* cam : GameObject::FindObjectsOfType<engine::UICamera>(true)) cam->SetAllowMultiTouch(true);
}

void PBase::CloseTheMultiTouch() {
    for (engine::UICamera* cam : GameObject::FindObjectsOfType<engine::UICamera>(true)) cam->SetAllowMultiTouch(false);
}

void PBase::AutoInitEventMask() {
    // A mask built before goes as a whole: its collider alone would keep blocking.
    if (GameObject* old = GetEventMaskObject()) engine::Object::Destroy(old);
    GameObject* root = GameObject::Find(kUIRootName);
    GameObject* maskObject = engine::UIFactory::AddChild(root, kEventMaskName);
    engine::UIPanel* panel = maskObject->AddComponent<engine::UIPanel>();
    panel->SetDepth(kEventMaskDepth);
    // The mask starts active, which blocks touches from Awake until OnIsLoadingCheck finds the
    // loading done.
    maskObject->SetActive(true);
    engine::UIWidget* blocker = engine::UIFactory::AddWidget<engine::UIWidget>(maskObject);
    engine::BoxCollider* box = blocker->GetGameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize({kEventMaskSize, kEventMaskSize, 0.0f});
    mEventMask = panel;
}

void PBase::OnIsLoadingCheck() {
    // Waits while a scene change is still running. The mLoaded test lets the steps below run once
    // per page, even if the method is called again.
    if (LoadingScene::IsLoading || mLoaded) return;
    mLoaded = true;
    // The mask goes down before OnLoaded and the proxies run, so either of them can put it up
    // again and have it stay.
    if (GameObject* mask = GetEventMaskObject()) mask->SetActive(false);
    CancelInvoke("OnIsLoadingCheck");
    OnLoaded();
    ForEachProxy([](PBaseProxy& p) { p.OnNotifyLoaded(); });
}

// Going back climbs one level at a time: from P003 to Main, from Main to MainPage, and on MainPage
// the quit question comes up. Pages that are not listed ignore the key, and so does a running
// scene change.
void PBase::HandleBackKey() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || LoadingScene::IsLoading) return;
    switch (GetPageNum()) {
        case PageNumber::TitleVideo:
        case PageNumber::Main:
            GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName);
            break;
        case PageNumber::MainPage:
            QDUtils::CallAction_Void(QDUtils::ACTION_VOID_CONFIRM_QUIT, "");
            break;
        case PageNumber::P001:
        case PageNumber::P002:
        case PageNumber::P003:
        case PageNumber::P006:
        case PageNumber::P007:
            GotoScene(PageNumberName(PageNumber::Main), kLoadingSceneName);
            break;
        default:
            break;
    }
}

// ---- proxies ------------------------------------------------------------------

PBaseProxy* PBase::FindProxy(const std::string& name) const {
    // Null comes back both for an unknown name and for an entry whose proxy no longer exists.
    for (const auto& entry : mPBaseProxies)
        if (entry.first == name) return entry.second.Get();
    return nullptr;
}

// Destroys the proxy's whole game object, not just the component. Only the first entry with the
// name goes, and the return right after erase keeps the invalid iterator from being used.
void PBase::RemoveProxy(const std::string& name) {
    for (auto it = mPBaseProxies.begin(); it != mPBaseProxies.end(); ++it) {
        if (it->first != name) continue;
        if (PBaseProxy* p = it->second.Get()) engine::Object::Destroy(p->GetGameObject());
        mPBaseProxies.erase(it);
        return;
    }
}

void PBase::ClearProxies() {
    for (auto& entry : mPBaseProxies)
        if (PBaseProxy* p = entry.second.Get()) engine::Object::Destroy(p->GetGameObject());
    mPBaseProxies.clear();
}

}  // namespace NORVA
