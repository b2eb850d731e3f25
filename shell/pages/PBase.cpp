/*
 * Runs the life of a game page: touch blocking, loading, photos, the ad banner, menus and scene
 * changes. Awake builds an active touch mask and starts a repeating check; once loading is over,
 * OnIsLoadingCheck lifts the mask and tells the page and its proxies. Photos and scene changes
 * block touches with the same mask. Delayed and repeated work is started by method name, so those
 * methods have to be registered in Reflect. Proxies hear of awake, start and loaded after the
 * page's own step has run.
 */
#include "shell/pages/PBase.h"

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
#include "engine/render/Texture2D.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "framework/capture/QDCapture.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/capture/Snapshot.h"
#include "framework/StringsTemplate.h"
#include "shell/loading/LoadingScene.h"
#include "shell/dialogs/NVSnapshot.h"
#include "shell/menus/PopupMenu.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(PBase)

void PBase::Reflect(engine::TypeBuilder<PBase>& b) {
    // Invoke, InvokeRepeating and CancelInvoke name their methods by string, and CreateGameMenu
    // binds its buttons the same way, so a renamed method has to change here and at those calls.
    b.Method("OnIsLoadingCheck", &PBase::OnIsLoadingCheck);
    b.Method("DoSnapshot", &PBase::DoSnapshot);
    b.Method("OnClickTakePhoto", &PBase::OnClickTakePhoto);
    b.Method("OnCheckAdTimer", &PBase::OnCheckAdTimer);
    b.Method("AdsUpdate", &PBase::AdsUpdate);
    b.Method("SetSceneTouchEnable", &PBase::SetSceneTouchEnable);
}

PBase::~PBase() = default;

PBase* PBase::Instance() { return s_instance.Get(); }

void PBase::InstallReset() {
    // Keeps the reset handler from being registered again each time a scene change handler is set.
    // After a player reset the scene change handler is empty and GotoScene falls back to
    // LoadingScene.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    engine::Player::AddResetHandler([] { s_sceneChangeHandler = nullptr; });
}

void PBase::SetSceneChangeHandler(SceneChangeHandler handler) {
    InstallReset();
    s_sceneChangeHandler = std::move(handler);
}

// ---- engine moments -------------------------------------------------------

void PBase::Awake() {
    s_instance = this;
    engine::Application::SetTargetFrameRate(60);
    // Runs early so that proxies added here are already in the list when Awake notifies them at
    // its end.
    OnNotifyAddProxy();
    engine::TweenEngine& legacy = engine::TweenEngine::Legacy();
    legacy.Init(true);
    legacy.SetAutoOverwrite(false);
    // Loading is polled: the check cancels itself on the first tick that finds it finished.
    InvokeRepeating("OnIsLoadingCheck", kLoadingCheckInterval, kLoadingCheckInterval);
    // The mask starts active, so it blocks touches until OnIsLoadingCheck lifts it.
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

void PBase::OnDestroy() {
    SuperDestroy();
    engine::TweenEngine::Legacy().KillAll();
    // Kills every tween on the engine, not just the page's own: a camera move from MoveCamera
    // stops here, and so does the popup menu's mask fade.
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
    // The panel may be absent: AutoInitSnapShot leaves mSnapshot null when it finds no Snapshot
    // component.
    if (engine::Component* snapshot = mSnapshot.Get()) snapshot->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void PBase::SuperDestroy() {}

void PBase::OnNotifyAddProxy() {}

// ---- photo ----------------------------------------------------------------------

void PBase::AutoInitSnapShot() {
    // A repeated call replaces the panel. The reference is cleared before the new one is made, so
    // it stays null rather than pointing at the old panel if the template cannot be used.
    if (engine::Component* old = mSnapshot.Get()) engine::Object::Destroy(old->GetGameObject());
    mSnapshot = engine::Ref<engine::Component>();
    GameObject* panel = QDUtils::InstantiatePrefab(kSnapshotTemplate, GameObject::Find(kUIRootName), true);
    if (!panel) return;
    panel->SetName(kSnapshotName);
    Snapshot* snapshot = panel->GetComponent<Snapshot>();
    if (!snapshot) return;
    mSnapshot = snapshot;
    snapshot->OnClickClose.Add(this, &PBase::OnSnapshotClickClose);
}

void PBase::AutoInitSnapShotWatermark() {
    if (GameObject* old = mSnapshotWaterMark.Get()) engine::Object::Destroy(old);
    mSnapshotWaterMark = QDUtils::InstantiatePrefab(kSnapshotWaterMarkTemplate, GameObject::Find(kUIRootName), true);
    if (GameObject* watermark = mSnapshotWaterMark.Get()) {
        watermark->SetName(kSnapshotWaterMarkName);
        watermark->SetActive(false);
    }
}

void PBase::OnClickTakePhoto() {
    // A second press within the delay restarts it, so one photo is taken rather than two.
    CancelInvoke("DoSnapshot");
    Invoke("DoSnapshot", kSnapshotDelay);
    // Blocks touches during the delay as well; OnNotifySnapshotAfter gives them back once the
    // photo is taken.
    SetSceneTouchEnable(false);
}

void PBase::DoSnapshot() {
    // A direct call replaces a photo still scheduled by the button.
    CancelInvoke("DoSnapshot");
    // Hides the banner and the ad strip first, so that the capture comes after they are put away.
    // The strip and touches return right after the popup has been offered the photo; the banner
    // waits until the popup closes, or returns at the end of this method if none was shown.
    OnNotifySnapshotBefore();
    QDSound2D::PlayEffectOneShot(kCameraClip, kCameraClipVolume);
    engine::Texture2D* shot =
        QDCapture::CaptureScreenWithWaterMark3D(kWatermarkFolder + StringsTemplate::GetText("appIcon"), false, -1);
    // Joins the shared ownership the texture already has, so the page keeps the photo alive while
    // the popup is up. A failed capture leaves captureTex empty.
    captureTex = shot ? std::static_pointer_cast<engine::Texture2D>(shot->shared_from_this()) : nullptr;
    NVSnapshot* popup = NVSnapshot::Current();
    const bool shown = popup && popup->ShowSnapshot(shot);
    // Always: a capture that failed must not leave the page untouchable.
    OnNotifySnapshotAfter();
    if (!shown) {
        // No popup will be closed, so undo here what its close would.
        captureTex.reset();
        QDCapture::ReleaseLastScreenshot();
        Common::ShowAdsLastPos();
        return;
    }
    QDUtils::UmengEvent("useCamera", {});
}

void PBase::OnNotifySnapshotBefore() {
    HideAds();
    GameObject* mask = QDUtils::FindGameObjectByNameInAllChildren(GameObject::Find(kUIRootName), kAdsMaskName);
    if (mask && mask->ActiveSelf()) {
        mask->SetActive(false);
        mHiddenAdsMask = mask;
    }
    SetSceneTouchEnable(false);
}

void PBase::OnNotifySnapshotAfter() {
    // Only the strip switched off above comes back: one that was off stays off.
    if (GameObject* mask = mHiddenAdsMask.Get()) mask->SetActive(true);
    // Forgotten after use: otherwise a later photo, taken with the strip already off, would switch
    // it on.
    mHiddenAdsMask = engine::Ref<GameObject>();
    SetSceneTouchEnable(true);
}

void PBase::OnSnapshotClickClose() { OnNotifySnapshotClose(); }

void PBase::OnNotifySnapshotClose() {
    // Our own hold on the photo would keep the freed capture alive.
    captureTex.reset();
    QDCapture::ReleaseLastScreenshot();
    Common::ShowAdsLastPos();
    Common::ShowChartBoost(false, ChartboostLocation::Default);
}

// ---- banner anchor ------------------------------------------------------------------

void PBase::AutoInitTopAnchor() {
    GameObject* anchor = GameObject::Find(kAdsReferenceAnchorPath);
    // Stays null when the scene has no such anchor, and OnCheckAdTimer then leaves the other
    // anchors alone.
    mAdsReferenceAnchor = anchor ? anchor->GetComponent<engine::UIAnchor>() : nullptr;
}

void PBase::ShowAds() {
    const PageNumber page = GetPageNum();
    // These two pages request no banner and start no timer.
    if (page == PageNumber::MainPage || page == PageNumber::TitleVideo) return;
    Common::ShowAds(mAdPos);
    // A second request restarts the timer rather than running two.
    CancelInvoke("OnCheckAdTimer");
    InvokeRepeating("OnCheckAdTimer", kAdTimerDelay, kAdTimerRate);
}

// Compares the reference anchor's vertical offset with the banner's height and keeps AdsUpdate
// running only while the two disagree. With a visible banner 100 high, an offset of 0 starts the
// slide, since 0 is below 99, and an offset of 99 stops it. Once the banner is hidden, an offset
// of 100 starts the slide back, and an offset of 1 or less stops it.
void PBase::OnCheckAdTimer() {
    engine::UIAnchor* anchor = mAdsReferenceAnchor.Get();
    if (!anchor) return;  // no reference anchor: nothing to slide
    const float y = anchor->GetPixelOffset().y;
    const float height = Common::GetAdsRealSize().y;
    const bool visible = Common::IsAdsReallyVisible();
    const auto startSlide = [this] {
        // This runs on every tick that still finds a gap, so without the check the repeats would
        // pile up.
        if (!IsInvoking("AdsUpdate")) InvokeRepeating("AdsUpdate", kAdsUpdateRate, kAdsUpdateRate);
    };
    // The one unit of slack lets an offset that ends just short of the height count as arrived.
    if (y < height - 1.0f && visible) {
        startSlide();
    } else if (y <= 1.0f) {
        CancelInvoke("AdsUpdate");
    } else if (visible) {
        CancelInvoke("AdsUpdate");  // the anchors have reached the banner
    } else {
        startSlide();  // the banner has gone: the anchors slide back
    }
}

void PBase::AdsUpdate() {
    // One step of the slide for the three bottom anchors; OnCheckAdTimer decides when the steps
    // begin and end.
    Common::SetUIAnchorOffsetByAds({"Screen_Bottom", "Screen_BottomRight", "Screen_BottomLeft"});
}

// ---- menus ----------------------------------------------------------------------------

void PBase::CreateGameMenu(const std::string& prefabName) {
    if (GameObject* old = mGameMenu.Get()) engine::Object::Destroy(old);
    mGameMenu = engine::Ref<GameObject>();
    GameObject* menu = QDUtils::InstantiatePrefab(prefabName, GameObject::Find(kGameMenuParentPath), true);
    if (!menu) return;
    menu->SetName(kGameMenuName);
    mGameMenu = menu;
    // A child that is missing or has no UIButton is passed over, so a template may leave out
    // either button.
    const auto bind = [this, menu](const std::string& child, const std::string& method) {
        GameObject* go = QDUtils::FindGameObjectByName(menu, child);
        if (auto* button = go ? go->GetComponent<engine::UIButton>() : nullptr)
            engine::EventDelegate::Add(button->onClick, this, method);
    };
    bind("Goback", "OnClickGoback");
    bind("Photo", "OnClickTakePhoto");
}

void PBase::CreatePopupMenu() {
    if (GameObject* old = mPopupMenu.Get()) engine::Object::Destroy(old);
    mPopupMenu = engine::Ref<GameObject>();
    GameObject* menu = QDUtils::InstantiatePrefab(PopupMenu::kTemplatePath, GameObject::Find(kUIRootName), true);
    if (!menu) return;
    menu->SetName(kPopupMenuName);
    mPopupMenu = menu;
    if (PopupMenu* events = menu->GetComponent<PopupMenu>()) {
        // Goes straight to DoSnapshot, without the delay that OnClickTakePhoto puts before a
        // photo.
        events->OnClickTakePhoto.Add(this, &PBase::DoSnapshot);
        events->OnClickGoHome.Add(this, &PBase::ClickGoHome);
    }
    const std::string& moreGame = StringsTemplate::GetText("MoreGame");
    if (moreGame.empty()) return;  // keep the template's look rather than a blank button
    GameObject* button = QDUtils::FindGameObjectByNameInAllChildren(menu, "but_mgame");
    if (!button) return;
    // The same name is searched for again from the button, this time to reach its sprite. The
    // sprite and the button's normal sprite both get the new name, so the two agree.
    GameObject* spriteGo = QDUtils::FindGameObjectByName(button, "but_mgame");
    if (auto* sprite = spriteGo ? spriteGo->GetComponent<engine::UISprite>() : nullptr) sprite->SetSpriteName(moreGame);
    if (auto* ui = button->GetComponent<engine::UIButton>()) ui->SetNormalSprite(moreGame);
}

void PBase::ClickGoHome() { GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName); }

// ---- operations -------------------------------------------------------------

void PBase::GotoScene(const std::string& sceneName, const std::string& loadingSceneName) {
    // An installed handler takes the place of LoadingScene; on this path the banner goes and
    // touches are blocked whatever the handler does.
    if (s_sceneChangeHandler) {
        HideAds();
        s_sceneChangeHandler(sceneName, loadingSceneName, kSceneFadeTime);
        SetSceneTouchEnable(false);
        return;
    }
    // A refused change (the loader logs why) leaves the page as it was: the
    // banner stays and touches stay on, so the player can choose again.
    if (!LoadingScene::GotoScene(sceneName, loadingSceneName, kSceneFadeTime)) return;
    HideAds();
    SetSceneTouchEnable(false);
}

void PBase::SetSceneTouchEnable(bool enable) {
    // The flag is inverted because the mask blocks: enabling touches switches it off. Without a
    // mask the call does nothing.
    if (GameObject* mask = GetEventMaskObject()) mask->SetActive(!enable);
}

// Null before the mask is built and after it has been destroyed, so callers have to check.
GameObject* PBase::GetEventMaskObject() const {
    engine::UIPanel* panel = mEventMask.Get();
    return panel ? panel->GetGameObject() : nullptr;
}

std::string PBase::QueryCurrentPage() { return PageNumberName(GetPageNum()); }

// Moves and turns the main camera to dest's pose at the same time. Both tweens share the duration
// and the ease, so the callback hangs on the rotation alone and is not run twice. Without a main
// camera or a dest the method returns early and the callback is not run.
void PBase::MoveCamera(GameObject* dest, float duration, engine::TweenCallback callback, engine::Ease ease) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam || !dest) return;
    engine::Transform* t = cam->GetTransform();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // A move still under way would go on pulling the same transform toward its old target.
    tweens.Kill(t, false);
    tweens.Move(t, dest->GetTransform()->GetPosition(), duration).SetEase(ease);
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
    maskObject->SetActive(true);
    engine::UIWidget* blocker = engine::UIFactory::AddWidget<engine::UIWidget>(maskObject);
    // The collider is what catches touches. It sits below the panel's object, so switching that
    // object on or off is enough to block or free the page.
    engine::BoxCollider* box = blocker->GetGameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize({kEventMaskSize, kEventMaskSize, 0.0f});
    mEventMask = panel;
}

void PBase::OnIsLoadingCheck() {
    // mLoaded makes this a one-time step: a later loading phase does not bring OnLoaded again.
    if (LoadingScene::IsLoading || mLoaded) return;
    mLoaded = true;
    // Lifted before OnLoaded runs, so a page that wants touches blocked at that point can do so
    // there without being undone.
    if (GameObject* mask = GetEventMaskObject()) mask->SetActive(false);
    CancelInvoke("OnIsLoadingCheck");
    OnLoaded();
    ForEachProxy([](PBaseProxy& p) { p.OnNotifyLoaded(); });
}

// Releasing the key goes up one level: from P001 to Main, from Main to MainPage, and on MainPage
// to the quit confirmation. Pages without a case ignore the key, and so does every page while a
// scene is loading.
void PBase::HandleBackKey() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || LoadingScene::IsLoading) return;
    switch (GetPageNum()) {
        case PageNumber::TitleVideo:
        case PageNumber::Main: GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName); break;
        case PageNumber::MainPage: QDUtils::CallAction_Void(QDUtils::ACTION_VOID_CONFIRM_QUIT, ""); break;
        case PageNumber::P001:
        case PageNumber::P002:
        case PageNumber::P003:
        case PageNumber::P006:
        case PageNumber::P007: GotoScene(PageNumberName(PageNumber::Main), kLoadingSceneName); break;
        default: break;
    }
}

// ---- proxies ------------------------------------------------------------------

PBaseProxy* PBase::FindProxy(const std::string& name) const {
    // The first entry with the name wins. The result is also null when the entry exists but its
    // proxy has been destroyed.
    for (const auto& entry : mPBaseProxies)
        if (entry.first == name) return entry.second.Get();
    return nullptr;
}

// Removes at most one entry, the first with this name, and destroys the proxy's whole game object,
// with any other components on it. An entry whose proxy is already gone is still erased; an
// unknown name changes nothing.
void PBase::RemoveProxy(const std::string& name) {
    for (auto it = mPBaseProxies.begin(); it != mPBaseProxies.end(); ++it) {
        if (it->first != name) continue;
        if (PBaseProxy* p = it->second.Get()) engine::Object::Destroy(p->GetGameObject());
        mPBaseProxies.erase(it);
        // Leaves at once because erase has invalidated the iterator, and another turn of the loop
        // would advance it.
        return;
    }
}

void PBase::ClearProxies() {
    for (auto& entry : mPBaseProxies)
        if (PBaseProxy* p = entry.second.Get()) engine::Object::Destroy(p->GetGameObject());
    // Emptied last, since the entries are what leads to the objects being destroyed.
    mPBaseProxies.clear();
}

}  // namespace NORVA
