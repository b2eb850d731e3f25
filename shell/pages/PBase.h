#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "framework/Common.h"
#include "shell/pages/PBaseProxy.h"
#include "shell/pages/PageNumber.h"

namespace engine {
class Texture2D;
class UIAnchor;
class UIPanel;
}  // namespace engine

namespace NORVA {

// The page controller every scene holds exactly one of. It turns the engine's
// moments into ordered virtual steps that pages override and chain to (base
// step first):
//
//   created:  Instance = this; 60 frames per second; OnNotifyAddProxy; the
//             legacy tween engine is set up; "OnIsLoadingCheck" repeats every
//             0.1 s; the touch mask is built; multi-touch is switched off;
//             SuperAwake; proxies' OnNotifySuperAwake.
//   start:    SuperStart; "UI Root" moves to (90, 90, 0); proxies'
//             OnNotifySuperStart.
//   waiting:  the loaded check runs every 0.1 s until no scene change is
//             under way, then once: mask off, OnLoaded, proxies' OnNotifyLoaded.
//   frames:   the back key (escape released) acts per page.
//   destroy:  SuperDestroy; every tween of both tween engines killed; every
//             sound effect stopped.
//
// The engine moments themselves are final: pages override the steps.
class PBase : public engine::Script {
    ENGINE_TYPE(PBase, engine::Script)
public:
    static constexpr float kLoadingCheckInterval = 0.1f;
    static constexpr float kSceneFadeTime = 0.5f;
    static constexpr int kEventMaskDepth = 999;
    static constexpr float kEventMaskSize = 9999.0f;
    static inline const std::string kUIRootName = "UI Root";
    static inline const std::string kEventMaskName = "Event Mask";
    static inline const std::string kLoadingSceneName = "LoadingScene";
    // The photo panel, its watermark and the menus.
    static inline const std::string kSnapshotTemplate = "UI/Prefabs/Base/Snapshot";
    static inline const std::string kSnapshotName = "Snapshot";
    static inline const std::string kSnapshotWaterMarkTemplate = "UI/Prefabs/Base/SnapshotWaterMark";
    static inline const std::string kSnapshotWaterMarkName = "SnapshotWaterMark";
    static inline const std::string kGameMenuParentPath = "UI Root/Screen_TopLeft";
    static inline const std::string kGameMenuName = "GameMenu";
    static inline const std::string kPopupMenuName = "PopupMenu";
    static inline const std::string kAdsReferenceAnchorPath = "UI Root/Screen_Bottom";
    static inline const std::string kAdsMaskName = "AdsMask";
    static inline const std::string kCameraClip = "camera";
    static inline const std::string kWatermarkFolder = "[Multi-Language Textures]/";
    static constexpr float kSnapshotDelay = 0.15f;
    static constexpr float kAdTimerDelay = 0.1f;
    static constexpr float kAdTimerRate = 0.25f;
    static constexpr float kAdsUpdateRate = 0.03f;
    static constexpr float kCameraClipVolume = 0.5f;

    // Where scene-change requests go: LoadingScene::GotoScene unless replaced
    // (tools and tests). An empty handler restores the scene change; a reset
    // of the player does too.
    using SceneChangeHandler =
        std::function<void(const std::string& sceneName, const std::string& loadingSceneName, float fadeTime)>;
    static void SetSceneChangeHandler(SceneChangeHandler handler);

    ~PBase() override;

    // The page created last; null once it has been destroyed.
    static PBase* Instance();

    // Leaves the scene: hides the banner, requests the change through the
    // loading scene, blocks touches. A request during a change is dropped by
    // the change, but the banner is still hidden and touches blocked.
    void GotoScene(const std::string& sceneName, const std::string& loadingSceneName);
    // Touch mask off when enabled, on when not.
    void SetSceneTouchEnable(bool enable);
    // The scene name of this page.
    std::string QueryCurrentPage();
    // Tweens the main camera to `dest`'s position and rotation over
    // `duration` with `ease`; `callback` runs when the rotation arrives.
    void MoveCamera(engine::GameObject* dest, float duration, engine::TweenCallback callback, engine::Ease ease);

    // The touch mask's object (null before the creation step).
    engine::GameObject* GetEventMaskObject() const;
    // Whether the loaded step has run.
    bool IsPageLoaded() const { return mLoaded; }

protected:
    PBase() = default;

    // ---- the page's steps, in slot order ----------------------------------
    virtual void SuperAwake();
    virtual void SuperStart();
    virtual void OnLoaded();
    virtual void SuperDestroy();
    // The photo panel "Snapshot" under "UI Root" (replacing an earlier one),
    // whose close button calls OnSnapshotClickClose.
    virtual void AutoInitSnapShot();
    // The inactive watermark "SnapshotWaterMark" under "UI Root" (replacing an earlier one).
    virtual void AutoInitSnapShotWatermark();
    // Where a page adds its proxies with AddProxy; empty here.
    virtual void OnNotifyAddProxy();
    // Before the capture: banner hidden, "AdsMask" off, touches blocked.
    virtual void OnNotifySnapshotBefore();
    // After it: "AdsMask" back as it was, touches let through.
    virtual void OnNotifySnapshotAfter();
    // The photo popup closed: the capture freed, the banner back at its last
    // place, one full-screen advertisement requested.
    virtual void OnNotifySnapshotClose();
    virtual PageNumber GetPageNum() = 0;
    // The game menu "GameMenu" from `prefabName` under "UI Root/Screen_TopLeft"
    // (replacing an earlier one); its "Goback" button calls "OnClickGoback"
    // and its "Photo" button "OnClickTakePhoto" on this page.
    virtual void CreateGameMenu(const std::string& prefabName);
    // The corner popup menu "PopupMenu" under "UI Root" (replacing an earlier
    // one): its photo event runs DoSnapshot, its home event ClickGoHome; the
    // more-games button shows the localised "MoreGame" sprite.
    virtual void CreatePopupMenu();
    // Takes a photo with the watermark and shows it in the scene's photo
    // popup. Touches are let through again whether or not that succeeds;
    // without a photo to show, the capture is freed and the banner returns.
    // Scheduled by name.
    virtual void DoSnapshot();
    // Goes to the title page.
    virtual void ClickGoHome();
    // The banner's reference anchor: the UI anchor of "UI Root/Screen_Bottom".
    virtual void AutoInitTopAnchor();

    // Asks the native host to hide the banner.
    void HideAds();

    // The photo button: blocks touches and takes the photo 0.15 s later; a
    // tap while one is pending replaces it, so one photo is taken.
    void OnClickTakePhoto();
    // The photo panel's close event.
    void OnSnapshotClickClose();

    // Requests the banner at mAdPos and starts the banner timer (every
    // 0.25 s, first after 0.1 s); nothing on the title page and the intro.
    void ShowAds();
    // The banner timer: starts the anchor slide while the reference anchor
    // is short of a visible banner's height or above 1 pixel without one,
    // and stops it once the anchor has arrived.
    void OnCheckAdTimer();
    // One step of the slide of the bottom anchors toward the banner's height.
    void AdsUpdate();

    // Multi-touch on every UI camera of the scene.
    void OpenTheMultiTouch();
    void CloseTheMultiTouch();

    // Builds the full-screen touch mask: "Event Mask", a panel of depth 999
    // under "UI Root", with a widget child carrying a 9999 x 9999 box
    // collider; active. A mask built before is destroyed first.
    void AutoInitEventMask();

    // The repeating loaded check (scheduled by name).
    void OnIsLoadingCheck();

    // ---- proxies ----------------------------------------------------------
    // Nothing when the name is taken by a live proxy; otherwise a child object
    // "_" + name + "_Proxy" of the page with a new T whose host is this page,
    // recorded under the name. Returns the proxy recorded under the name.
    template <typename T>
    T* AddProxy(const std::string& name);
    void RemoveProxy(const std::string& name);
    void ClearProxies();
    PBaseProxy* FindProxy(const std::string& name) const;

    // ---- fields -------------------------------------------------------------
    // The photo panel (its Snapshot component), its watermark and the last photo.
    engine::Ref<engine::Component> mSnapshot;
    engine::Ref<engine::GameObject> mSnapshotWaterMark;
    std::shared_ptr<engine::Texture2D> captureTex;
    engine::Ref<engine::UIPanel> mEventMask;
    engine::Ref<engine::GameObject> mGameMenu;
    engine::Ref<engine::GameObject> mPopupMenu;
    // The banner side of the page; no page changes it.
    Common::AdsPosition mAdPos = Common::AdsPosition::Bottom;
    engine::Ref<engine::UIAnchor> mAdsReferenceAnchor;
    // In the order added.
    std::vector<std::pair<std::string, engine::Ref<PBaseProxy>>> mPBaseProxies;

    // Engine moments (final: pages override the steps above).
    void Awake() final;
    void Start() final;
    void LateUpdate() final;
    void OnDestroy() final;

private:
    void HandleBackKey();
    template <typename Fn>
    void ForEachProxy(Fn fn);
    static void InstallReset();

    static inline engine::Ref<PBase> s_instance;
    static inline SceneChangeHandler s_sceneChangeHandler;
    bool mLoaded = false;
    // The "AdsMask" that OnNotifySnapshotBefore switched off, to switch back on.
    engine::Ref<engine::GameObject> mHiddenAdsMask;
};

template <typename T>
T* PBase::AddProxy(const std::string& name) {
    static_assert(std::is_base_of_v<PBaseProxy, T>, "a proxy derives from PBaseProxy");
    for (auto it = mPBaseProxies.begin(); it != mPBaseProxies.end(); ++it) {
        if (it->first != name) continue;
        if (PBaseProxy* live = it->second.Get()) return dynamic_cast<T*>(live);
        mPBaseProxies.erase(it);  // its object was destroyed elsewhere: the name is free again
        break;
    }
    engine::GameObject* go = engine::GameObject::Create("_" + name + "_Proxy", GetTransform());
    T* proxy = go->AddComponent<T>();
    proxy->SetHost(this);
    mPBaseProxies.emplace_back(name, engine::Ref<PBaseProxy>(proxy));
    return proxy;
}

template <typename Fn>
void PBase::ForEachProxy(Fn fn) {
    // A copy: a notification may add or remove proxies.
    std::vector<engine::Ref<PBaseProxy>> proxies;
    proxies.reserve(mPBaseProxies.size());
    for (auto& entry : mPBaseProxies) proxies.push_back(entry.second);
    for (auto& ref : proxies)
        if (PBaseProxy* p = ref.Get()) fn(*p);
}

}  // namespace NORVA
