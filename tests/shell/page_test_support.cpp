/*
 * Records what pages do as they wake, start, load and go away, so that tests can compare the order
 * of steps with a list of strings. The probe pages override the page base's steps, write an entry
 * to one shared journal and then mostly chain to the base, while the steps that would build scene
 * parts are replaced by the entry alone. Scene changes are caught by a handler and kept as text
 * instead of being carried out. The fixture rebuilds the engine, the native host, the statics and
 * the UI scene in a fixed order, and its time helper drives the frames.
 */
#include "shell/page_test_support.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/Common.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/loading/LoadingScene.h"
#include "fixtures/EngineTest.h"

namespace pagetest {

using NORVA::PBase;

// Returned by reference so that the pages append to the same list the fixture clears. The static
// is built on first use, which avoids depending on initialisation order between source files.
std::vector<std::string>& Journal() {
    static std::vector<std::string> s_journal;
    return s_journal;
}

std::vector<std::string>& Requests() {
    static std::vector<std::string> s_requests;
    return s_requests;
}

namespace {
std::string Flag(bool b) { return b ? "1" : "0"; }

// One camera that allows multi-touch is enough for false. With no cameras at all the answer is
// true.
bool MultiTouchOff() {
    for (engine::UICamera* cam : engine::GameObject::FindObjectsOfType<engine::UICamera>(true))
        if (cam->GetAllowMultiTouch()) return false;
    return true;
}

// What the creation step has done by the time the page's awake step runs.
std::string AwakeState(PBase& page) {
    // A missing mask is written as mask=0, just like an inactive one.
    engine::GameObject* mask = page.GetEventMaskObject();
    return " mask=" + Flag(mask && mask->ActiveInHierarchy()) + " check=" + Flag(page.IsInvoking("OnIsLoadingCheck")) +
           " single=" + Flag(MultiTouchOff());
}

std::string AddProxyState(PBase& page) {
    return " instance=" + Flag(PBase::Instance() == &page) +
           " fps=" + std::to_string(engine::Application::TargetFrameRate()) +
           " mask=" + Flag(page.GetEventMaskObject() != nullptr);
}
}  // namespace

// ---- ProbeProxy ------------------------------------------------------------------

ENGINE_IMPLEMENT_TYPE_EMPTY(ProbeProxy)

void ProbeProxy::OnNotifySuperAwake() { Journal().push_back("proxy:SuperAwake host=" + Flag(GetHost() != nullptr)); }
void ProbeProxy::OnNotifySuperStart() { Journal().push_back("proxy:SuperStart"); }
void ProbeProxy::OnNotifyLoaded() { Journal().push_back("proxy:Loaded"); }

// ---- ProbeBasePage -----------------------------------------------------------------

ENGINE_IMPLEMENT_TYPE_EMPTY(ProbeBasePage)

void ProbeBasePage::OnNotifyAddProxy() {
    Journal().push_back("OnNotifyAddProxy" + AddProxyState(*this));
    AddProxy<ProbeProxy>("Probe");
}
void ProbeBasePage::SuperAwake() {
    // Written before the base step, so the entry shows only what earlier steps had set up.
    Journal().push_back("SuperAwake" + AwakeState(*this));
    PBase::SuperAwake();
}
void ProbeBasePage::SuperStart() {
    Journal().push_back("SuperStart");
    PBase::SuperStart();
}
void ProbeBasePage::OnLoaded() {
    // The mask is read before the base's loaded step gets a chance to change it, and it is used
    // without a null check, so it has to exist by now.
    Journal().push_back("OnLoaded mask=" + Flag(GetEventMaskObject()->ActiveSelf()));
    PBase::OnLoaded();
}
void ProbeBasePage::SuperDestroy() {
    Journal().push_back("SuperDestroy");
    PBase::SuperDestroy();
}
// This and the next two steps do not chain, so a probe page gets no photo panel, watermark or top
// anchor.
void ProbeBasePage::AutoInitSnapShot() { Journal().push_back("AutoInitSnapShot"); }
void ProbeBasePage::AutoInitSnapShotWatermark() { Journal().push_back("AutoInitSnapShotWatermark"); }
void ProbeBasePage::AutoInitTopAnchor() { Journal().push_back("AutoInitTopAnchor"); }

// ---- ProbeMiniPage -----------------------------------------------------------------

ENGINE_IMPLEMENT_TYPE_EMPTY(ProbeMiniPage)

void ProbeMiniPage::OnNotifyAddProxy() {
    Journal().push_back("OnNotifyAddProxy" + AddProxyState(*this));
    if (s_addProxies) {
        // The same name is added twice on purpose, to let a test see how a duplicate is treated.
        AddProxy<ProbeProxy>("Probe");
        AddProxy<ProbeProxy>("Probe");
    }
}
void ProbeMiniPage::SuperAwake() {
    Journal().push_back("SuperAwake" + AwakeState(*this));
    PMiniGame::SuperAwake();
}
void ProbeMiniPage::SuperStart() {
    Journal().push_back("SuperStart");
    PMiniGame::SuperStart();
    // Bound after the base's start step has run, and only for tests that ask for it.
    if (s_bindNextButton) AutoInitRightTopButton();
}
void ProbeMiniPage::OnLoaded() {
    loadedAt = engine::Time::TimeAsDouble();
    Journal().push_back("OnLoaded mask=" + Flag(GetEventMaskObject()->ActiveSelf()));
    PMiniGame::OnLoaded();
}
void ProbeMiniPage::SuperDestroy() {
    Journal().push_back("SuperDestroy");
    PMiniGame::SuperDestroy();
}
void ProbeMiniPage::AutoInitSnapShot() { Journal().push_back("AutoInitSnapShot"); }
void ProbeMiniPage::AutoInitSnapShotWatermark() { Journal().push_back("AutoInitSnapShotWatermark"); }
void ProbeMiniPage::AutoInitTopAnchor() { Journal().push_back("AutoInitTopAnchor"); }
void ProbeMiniPage::CreateGameMenu(const std::string& prefabName) {
    Journal().push_back("CreateGameMenu " + prefabName);
}
void ProbeMiniPage::OnExit() {
    Journal().push_back("OnExit");
    PMiniGame::OnExit();
}

// ---- OwnNextPage ---------------------------------------------------------------------

ENGINE_IMPLEMENT_TYPE_EMPTY(OwnNextPage)

void OwnNextPage::OnClickNextBtn() { Journal().push_back("own OnClickNextBtn"); }

// ---- fixture -------------------------------------------------------------------------

void PageTest::SetUp() {
    // Saved here and not in Restart: a second Restart within a test would otherwise save the test
    // folder as the one to go back to.
    mPrevData = engine::Application::DataFolder();
    Restart();
}

void PageTest::Restart() {
    // This has to come first, because the lines after it set up state on the fresh engine that a
    // later reset could wipe out.
    engine::Player::ResetAll();
    engine::PlayerPrefs::OpenInMemory();
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    NORVA::Common::ResetAdsState();
    mNative.calls.clear();
    NORVA::QDUtils::SetNativeHost(&mNative);
    Journal().clear();
    Requests().clear();
    ProbeBasePage::s_page = NORVA::PageNumber::MainPage;
    ProbeMiniPage::s_page = NORVA::PageNumber::P001;
    ProbeMiniPage::s_addProxies = false;
    ProbeMiniPage::s_bindNextButton = false;
    PBase::SetSceneChangeHandler([](const std::string& scene, const std::string& loading, float fade) {
        // std::to_string writes six decimals, so 0.5 becomes "0.500000" and is cut to "0.5".
        Requests().push_back(scene + " via " + loading + " " + std::to_string(fade).substr(0, 3));
        Journal().push_back("goto " + scene);
    });
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    engine::GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
    mScene = uitest::BuildUIScene();
}

void PageTest::TearDown() {
    // The host is a member of this fixture, so it is unhooked before the fixture goes away and
    // leaves a dangling pointer.
    NORVA::QDUtils::SetNativeHost(nullptr);
    EngineTest::TearDown();
    engine::Application::SetDataFolder(mPrevData);
}

void PageTest::StepSeconds(float seconds) {
    // Runs whole frames until the time is reached, so 0.21 s takes 13 frames. The 1e-6 slack keeps
    // rounding from adding one more when the time is an exact number of frames.
    const double end = engine::Time::TimeAsDouble() + seconds;
    while (engine::Time::TimeAsDouble() < end - 1e-6) engine::Player::Step(1.0f / 60.0f);
}

}  // namespace pagetest
