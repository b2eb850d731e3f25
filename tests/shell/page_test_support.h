#pragma once
// Pages and a proxy that record the steps they run, and a fixture with a UI
// scene, an in-memory progress store, a recording native host and a recorder
// of scene-change requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/ui_fixture.h"
#include "framework/NativeRecorder.h"
#include "shell/pages/PBase.h"
#include "shell/pages/PBaseProxy.h"
#include "shell/pages/PMiniGame.h"
#include "fixtures/EngineTest.h"

namespace pagetest {

// The steps in the order they ran.
std::vector<std::string>& Journal();
// Scene-change requests in the order made.
std::vector<std::string>& Requests();

class ProbeProxy : public NORVA::PBaseProxy {
    ENGINE_TYPE(ProbeProxy, NORVA::PBaseProxy)
public:
    ProbeProxy() = default;
    void OnNotifySuperAwake() override;
    void OnNotifySuperStart() override;
    void OnNotifyLoaded() override;
};

// A page directly on the page base.
class ProbeBasePage : public NORVA::PBase {
    ENGINE_TYPE(ProbeBasePage, NORVA::PBase)
public:
    static inline NORVA::PageNumber s_page = NORVA::PageNumber::MainPage;

    ProbeBasePage() = default;

    using PBase::AddProxy;
    using PBase::ClearProxies;
    using PBase::FindProxy;
    using PBase::RemoveProxy;

protected:
    NORVA::PageNumber GetPageNum() override { return s_page; }
    void OnNotifyAddProxy() override;
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    void AutoInitSnapShot() override;
    void AutoInitSnapShotWatermark() override;
    void AutoInitTopAnchor() override;
};

// A mini-game page.
class ProbeMiniPage : public NORVA::PMiniGame {
    ENGINE_TYPE(ProbeMiniPage, NORVA::PMiniGame)
public:
    static inline NORVA::PageNumber s_page = NORVA::PageNumber::P001;
    // Whether OnNotifyAddProxy adds the proxy "Probe" (twice).
    static inline bool s_addProxies = false;
    // Whether the start step binds the next button.
    static inline bool s_bindNextButton = false;
    // The loaded step's time.
    double loadedAt = -1.0;

    ProbeMiniPage() = default;

    using PMiniGame::OnClickGoback;
    using PMiniGame::OnClickNextBtn;
    using PMiniGame::OnExcCompleteGame;
    void OpenMultiTouch() { OpenTheMultiTouch(); }

protected:
    NORVA::PageNumber GetPageNum() override { return s_page; }
    void OnNotifyAddProxy() override;
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    void AutoInitSnapShot() override;
    void AutoInitSnapShotWatermark() override;
    void AutoInitTopAnchor() override;
    void CreateGameMenu(const std::string& prefabName) override;
    void OnExit() override;
};

// A page with its own next-button handler, which does not chain.
class OwnNextPage : public ProbeMiniPage {
    ENGINE_TYPE(OwnNextPage, ProbeMiniPage)
public:
    OwnNextPage() = default;

protected:
    void OnClickNextBtn() override;
};

class PageTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh engine and scene within one test.
    void Restart();

    // Adds a page of type T on a new object "PBase" (it wakes at once).
    template <typename T>
    T* MakePage() {
        return engine::GameObject::Create("PBase")->AddComponent<T>();
    }
    static void StepSeconds(float seconds);

    uitest::UIScene mScene;
    apptest::NativeRecorder mNative;
    std::filesystem::path mPrevData;
};

}  // namespace pagetest
