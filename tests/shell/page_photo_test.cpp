// The page base's photo, banner anchor and menus: the parts built in the
// awake step, the delayed photo, capture failures, closing the photo popup,
// and the hub's popup menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "framework/capture/QDCapture.h"
#include "framework/QDUtils.h"
#include "framework/capture/Snapshot.h"
#include "framework/StringsTemplate.h"
#include "shell/dialogs/NVSnapshot.h"
#include "shell/menus/PopupMenu.h"
#include "shell/page_test_support.h"

namespace {

using engine::GameObject;
using NORVA::PBase;
using NORVA::QDUtils;

// Null reads as inactive, so a false result covers both a missing object and one that is switched
// off.
bool Active(const GameObject* go) { return go && go->ActiveSelf(); }

// Records what the photo steps see; exposes the page base's parts.
template <typename Base>
class PhotoProbe : public Base {
public:
    using PBase::AutoInitSnapShot;
    using PBase::CreateGameMenu;
    using PBase::CreatePopupMenu;
    using PBase::OnCheckAdTimer;
    using PBase::OnClickTakePhoto;
    using PBase::ShowAds;

    // The cast gives null both when the page has no panel and when the held object is not a
    // Snapshot, so callers test the result before using it.
    NORVA::Snapshot* Panel() const { return dynamic_cast<NORVA::Snapshot*>(this->mSnapshot.Get()); }
    GameObject* Watermark() const { return this->mSnapshotWaterMark.Get(); }
    GameObject* GameMenu() const { return this->mGameMenu.Get(); }
    GameObject* PopupMenuObject() const { return this->mPopupMenu.Get(); }
    engine::UIAnchor* AdsAnchor() const { return this->mAdsReferenceAnchor.Get(); }
    // The page keeps ownership of the texture. This is a borrowed pointer that goes stale once the
    // page lets the capture go.
    engine::Texture2D* Capture() const { return this->captureTex.get(); }

    std::vector<double> shots;             // times DoSnapshot ran
    std::vector<std::string> afterStates;  // "adsMask touchMask" as the capture ends
    int goHome = 0;

    // The time is noted before chaining to the base, so an attempt that fails to produce a photo
    // still counts as a shot.
    void DoSnapshot() override {
        shots.push_back(engine::Time::TimeAsDouble());
        Base::DoSnapshot();
    }
    // The state is sampled before the base handler runs, so nothing that handler switches back can
    // alter what is recorded.
    void OnNotifySnapshotAfter() override {
        GameObject* mask = GameObject::Find("UI Root/AdsMask");
        // The strip in these tests hangs below Screen_Bottom rather than straight under the root,
        // so the path lookup misses it and the search by name has to find it. With no strip at all
        // the pointer stays null and is recorded as "ads-off".
        if (!mask) mask = QDUtils::FindGameObjectByNameInAllChildren(GameObject::Find("UI Root"), "AdsMask");
        afterStates.push_back(std::string(Active(mask) ? "ads-on" : "ads-off") +
                              (Active(this->GetEventMaskObject()) ? " blocked" : " open"));
        Base::OnNotifySnapshotAfter();
    }
    // Counts the call and still chains, so a test can check both that the override was reached and
    // that the base made its scene-change request.
    void ClickGoHome() override {
        ++goHome;
        Base::ClickGoHome();
    }
};

class PhotoMiniPage : public PhotoProbe<NORVA::PMiniGame> {
    ENGINE_TYPE(PhotoMiniPage, NORVA::PMiniGame)
public:
    PhotoMiniPage() = default;

protected:
    NORVA::PageNumber GetPageNum() override { return NORVA::PageNumber::P002; }
};

class PhotoHubPage : public PhotoProbe<NORVA::PBase> {
    ENGINE_TYPE(PhotoHubPage, NORVA::PBase)
public:
    // Static because the page wakes inside MakePage, before a test holds a pointer on which it
    // could set a member. It outlives the page, so Prepare puts it back to Main.
    static inline NORVA::PageNumber s_page = NORVA::PageNumber::Main;
    PhotoHubPage() = default;

protected:
    NORVA::PageNumber GetPageNum() override { return s_page; }
};

ENGINE_IMPLEMENT_TYPE_EMPTY(PhotoMiniPage)
ENGINE_IMPLEMENT_TYPE_EMPTY(PhotoHubPage)

class PagePhotoTest : public pagetest::PageTest {
protected:
    // The base set-up has to come first: it builds mScene, and Prepare parents the anchors to that
    // scene's root.
    void SetUp() override {
        PageTest::SetUp();
        Prepare(true);
    }
    // The scene parts a page expects: the top-left and bottom anchors and,
    // when asked, a main camera to capture.
    void Prepare(bool withCamera) {
        PhotoHubPage::s_page = NORVA::PageNumber::Main;
        // Restart empties the recorded native calls but leaves the canned answers alone, so they
        // are dropped here to keep one test case's banner replies out of the next.
        mNative.answers.clear();
        topLeft = AddAnchor("Screen_TopLeft", engine::UIAnchor::Side::TopLeft);
        bottom = AddAnchor("Screen_Bottom", engine::UIAnchor::Side::Bottom);
        if (withCamera) {
            GameObject* camGo = GameObject::Create("Main Camera");
            // The tag marks this as the main camera. The case prepared without this object is the
            // one that expects the capture to fail.
            camGo->SetTag("MainCamera");
            camGo->AddComponent<engine::Camera>();
        }
    }
    GameObject* AddAnchor(const std::string& name, engine::UIAnchor::Side side) {
        GameObject* go = GameObject::Create(name, mScene.root->GetTransform());
        go->AddComponent<engine::UIAnchor>()->SetSide(side);
        return go;
    }
    // Makes a mini-game page and runs 0.2 s of frames, about 12 at 1/60 s, so that its loaded step
    // is over before the test acts. The check is not fatal: the page is returned even if loading
    // did not finish.
    PhotoMiniPage* LoadedMiniPage() {
        PhotoMiniPage* page = MakePage<PhotoMiniPage>();
        StepSeconds(0.2f);
        EXPECT_TRUE(page->IsPageLoaded());
        return page;
    }
    // Gives null both when the child is missing and when it has no button component. Click reports
    // either case as a failure.
    static engine::UIButton* ButtonOf(GameObject* parent, const std::string& child) {
        GameObject* go = QDUtils::FindGameObjectByNameInAllChildren(parent, child);
        return go ? go->GetComponent<engine::UIButton>() : nullptr;
    }
    // Runs the button's delegates directly, without going through touch input, so a raised event
    // mask does not stop it. UIButton::current is set around the call for handlers that ask which
    // button fired. A null button fails the test but returns only from this helper, and the caller
    // carries on.
    static void Click(engine::UIButton* button) {
        ASSERT_NE(button, nullptr);
        engine::UIButton::current = button;
        engine::EventDelegate::Execute(button->onClick);
        engine::UIButton::current = engine::Ref<engine::UIButton>();
    }
    int NativeCalls(int action, const std::string& param) const {
        int n = 0;
        // Adds 1 for a call where both the action and the parameter match, since the comparison
        // yields a bool.
        for (const auto& c : mNative.calls) n += c.first == action && c.second == param;
        return n;
    }
    // The tests read this count as the sign that a photo went through: it is 1 after a good shot
    // and stays 0 after a failed one.
    int UseCamera() const { return NativeCalls(QDUtils::ACTION_VOID_UMENG, "useCamera"); }

    // Both anchors belong to the current scene. After a Restart they point at objects of the old
    // one until Prepare runs again.
    GameObject* topLeft = nullptr;
    GameObject* bottom = nullptr;
};

// No frame is stepped before the first group of checks, so whatever they find was built while the
// component was being added.
TEST_F(PagePhotoTest, AwakeBuildsPanelWatermarkAnchorAndGameMenu) {
    PhotoMiniPage* page = MakePage<PhotoMiniPage>();

    NORVA::Snapshot* panel = page->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGameObject()->GetName(), "Snapshot");
    EXPECT_EQ(panel->GetTransform()->GetParent(), mScene.root->GetTransform());
    ASSERT_NE(NORVA::NVSnapshot::Current(), nullptr);
    EXPECT_EQ(NORVA::NVSnapshot::Current()->GetGameObject(), panel->GetGameObject());

    ASSERT_NE(page->Watermark(), nullptr);
    EXPECT_EQ(page->Watermark()->GetName(), "SnapshotWaterMark");
    EXPECT_EQ(page->Watermark()->GetTransform()->GetParent(), mScene.root->GetTransform());
    EXPECT_FALSE(page->Watermark()->ActiveSelf());

    // Two anchors exist in the scene, so this also shows that the page picked the bottom one and
    // not the top-left one.
    EXPECT_EQ(page->AdsAnchor(), bottom->GetComponent<engine::UIAnchor>());

    GameObject* menu = page->GameMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetName(), "GameMenu");
    EXPECT_EQ(menu->GetTransform()->GetParent(), topLeft->GetTransform());

    // The loaded step puts the panel at the origin.
    panel->GetTransform()->SetLocalPosition({5.0f, 5.0f, 0.0f});
    // The panel was moved away beforehand, so finding it at zero shows that the loaded step placed
    // it and not that it simply started there.
    StepSeconds(0.2f);
    EXPECT_EQ(panel->GetTransform()->GetLocalPosition(), engine::Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(PagePhotoTest, GameMenuButtonsCallThePage) {
    PhotoMiniPage* page = LoadedMiniPage();
    Click(ButtonOf(page->GameMenu(), "Photo"));
    // The tap only schedules the shot. The event mask goes up at once, so touches are already
    // blocked while the delay runs.
    EXPECT_TRUE(page->IsInvoking("DoSnapshot"));
    EXPECT_TRUE(Active(page->GetEventMaskObject()));

    Click(ButtonOf(page->GameMenu(), "Goback"));
    ASSERT_FALSE(pagetest::Requests().empty());
    // A request reads "scene via loading fade", so its first eight characters hold the scene name
    // when that name is MainPage.
    EXPECT_EQ(pagetest::Requests().back().substr(0, 8), "MainPage");
}

TEST_F(PagePhotoTest, SecondBuildReplacesTheFirst) {
    PhotoMiniPage* page = MakePage<PhotoMiniPage>();
    // A Ref reads null once its object is destroyed, which a raw pointer could not show.
    const engine::Ref<NORVA::Snapshot> oldPanel(page->Panel());
    const engine::Ref<GameObject> oldMenu(page->GameMenu());
    page->AutoInitSnapShot();
    page->CreateGameMenu(NORVA::PMiniGame::kGameMenuPrefab);
    // One frame is run before the old references are checked, so a destroy that is put off until
    // the end of the frame counts as well.
    engine::Player::Step(1.0f / 60.0f);
    EXPECT_EQ(oldPanel.Get(), nullptr);
    EXPECT_EQ(oldMenu.Get(), nullptr);
    ASSERT_NE(page->Panel(), nullptr);
    EXPECT_EQ(NORVA::NVSnapshot::Current()->GetGameObject(), page->Panel()->GetGameObject());
    // The rebuilt menu must be the only child; an old menu that was merely hidden would make this
    // 2.
    EXPECT_EQ(topLeft->GetTransform()->GetChildCount(), 1);

    // Only the new panel's close reaches the page, once.
    page->Panel()->OnClickClose.Invoke();
    // A close handler still bound to the old build, or bound twice to the new one, would push this
    // count above 1.
    EXPECT_EQ(mNative.Count(QDUtils::ACTION_VOID_CHARTBOOST), 1);
}

// The second tap must restart the delay rather than add another shot. The taps are 0.1 s apart,
// and the shot time is measured from the second.
TEST_F(PagePhotoTest, TwoTapsApartTakeOnePhotoAfterTheSecond) {
    PhotoMiniPage* page = LoadedMiniPage();
    page->OnClickTakePhoto();
    EXPECT_TRUE(Active(page->GetEventMaskObject()));
    StepSeconds(0.1f);
    const double secondTap = engine::Time::TimeAsDouble();
    page->OnClickTakePhoto();
    StepSeconds(0.1f);
    EXPECT_TRUE(page->shots.empty());
    // A full second is long enough for a shot left over from the first tap to fire too, so a count
    // of one shows that it was replaced.
    StepSeconds(1.0f);
    ASSERT_EQ(page->shots.size(), 1u);
    // Scheduled calls run on frame steps, so the shot may be off by up to one frame of 1/60 s. The
    // extra 1e-6 absorbs rounding.
    EXPECT_NEAR(page->shots[0] - secondTap, PBase::kSnapshotDelay, 1.0 / 60.0 + 1e-6);

    EXPECT_EQ(UseCamera(), 1);
    EXPECT_GE(mNative.Count(QDUtils::_ACTION_VOID_HIDE_ADS), 1);
    EXPECT_FALSE(Active(page->GetEventMaskObject()));
    ASSERT_NE(page->Capture(), nullptr);
    // The page and QDCapture refer to the same texture object, not to two copies of the picture.
    EXPECT_EQ(page->Capture(), NORVA::QDCapture::LastTexture());
    EXPECT_TRUE(NORVA::NVSnapshot::Current()->IsFrameVisible());
}

// Whichever part is missing, the event mask must come down again, or the page would stay deaf to
// touches. No texture may be kept and no use of the camera reported.
TEST_F(PagePhotoTest, PhotoThatCannotBeShownLeavesTouchesOpen) {
    struct Case {
        const char* name;
        bool camera;
        bool popup;
    };
    for (const Case& c : {Case{"no camera", false, true}, Case{"no photo popup", true, false}}) {
        SCOPED_TRACE(c.name);
        // SetUp has already prepared a scene with a camera, so each case starts over; otherwise
        // the "no camera" case would still find one.
        Restart();
        Prepare(c.camera);
        PhotoMiniPage* page = LoadedMiniPage();
        // NVSnapshot sits on the same object as the panel, so destroying that object takes away
        // the popup too. It is done after loading, so the page has already built the panel by
        // itself.
        if (!c.popup) engine::Object::DestroyImmediate(page->Panel()->GetGameObject());

        page->OnClickTakePhoto();
        StepSeconds(0.3f);
        // The probe records the attempt before the base tries it, so a failed capture still gives
        // one entry here.
        ASSERT_EQ(page->shots.size(), 1u);
        EXPECT_FALSE(Active(page->GetEventMaskObject()));
        EXPECT_EQ(page->Capture(), nullptr);
        EXPECT_EQ(NORVA::QDCapture::LastTexture(), nullptr);
        EXPECT_EQ(UseCamera(), 0);

        // A direct call (the popup menu's) fails the same way.
        page->DoSnapshot();
        EXPECT_FALSE(Active(page->GetEventMaskObject()));
    }
}

TEST_F(PagePhotoTest, ClosingThePopupFreesCaptureAndAsksOneFullScreenAd) {
    PhotoMiniPage* page = LoadedMiniPage();
    // Called directly, so there is no delay to wait for. The second that follows gives the popup
    // time to show its frame.
    page->DoSnapshot();
    StepSeconds(1.0f);
    NORVA::NVSnapshot* popup = NORVA::NVSnapshot::Current();
    ASSERT_TRUE(popup->IsFrameVisible());
    ASSERT_NE(NORVA::QDCapture::LastTexture(), nullptr);

    Click(ButtonOf(page->Panel()->GetGameObject(), "ButtonClose"));
    EXPECT_FALSE(popup->IsFrameVisible());
    // The capture is reachable both from QDCapture and from the page, and closing has to clear
    // both.
    EXPECT_EQ(NORVA::QDCapture::LastTexture(), nullptr);
    EXPECT_EQ(page->Capture(), nullptr);
    EXPECT_EQ(NativeCalls(QDUtils::ACTION_VOID_CHARTBOOST, "0"), 1);
    // Together with the count for parameter "0", a total of 1 rules out a second request made with
    // another parameter.
    EXPECT_EQ(mNative.Count(QDUtils::ACTION_VOID_CHARTBOOST), 1);
    EXPECT_EQ(NORVA::Common::GetAdsLastPos(), NORVA::Common::AdsPosition::Bottom);
}

// A strip that was hidden before the photo must stay hidden afterwards, so switching it on without
// checking would fail the second case.
TEST_F(PagePhotoTest, AdsMaskIsOffDuringCaptureAndRestoredAsItWas) {
    for (const bool wasActive : {true, false}) {
        SCOPED_TRACE(wasActive ? "strip shown" : "strip hidden");
        Restart();
        Prepare(true);
        GameObject* strip = GameObject::Create("AdsMask", bottom->GetTransform());
        strip->SetActive(wasActive);
        PhotoMiniPage* page = LoadedMiniPage();
        page->DoSnapshot();
        // Comparing the whole vector also checks that the capture ended exactly once, with the
        // strip off and touches still blocked.
        EXPECT_EQ(page->afterStates, std::vector<std::string>{"ads-off blocked"});
        EXPECT_EQ(strip->ActiveSelf(), wasActive);
        EXPECT_FALSE(Active(page->GetEventMaskObject()));
    }
    // Without any strip the photo still goes through.
    Restart();
    Prepare(true);
    PhotoMiniPage* page = LoadedMiniPage();
    page->DoSnapshot();
    // The use is reported even though there was no strip to hide or restore.
    EXPECT_EQ(UseCamera(), 1);
}

TEST_F(PagePhotoTest, HubPopupMenuRunsThePagesOverrides) {
    PhotoHubPage* page = MakePage<PhotoHubPage>();
    StepSeconds(0.2f);
    page->CreatePopupMenu();
    const engine::Ref<GameObject> first(page->PopupMenuObject());
    // Building again must destroy the earlier menu, so that the root does not end up with two.
    page->CreatePopupMenu();
    engine::Player::Step(1.0f / 60.0f);
    EXPECT_EQ(first.Get(), nullptr);

    GameObject* menu = page->PopupMenuObject();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetName(), "PopupMenu");
    EXPECT_EQ(menu->GetTransform()->GetParent(), mScene.root->GetTransform());

    const std::string& moreGame = NORVA::StringsTemplate::GetText("MoreGame");
    GameObject* moreButton = QDUtils::FindGameObjectByNameInAllChildren(menu, "but_mgame");
    ASSERT_NE(moreButton, nullptr);
    // The text found under "MoreGame" is used as a sprite name, so the button's normal sprite and
    // the sprite looked up from it must both carry it.
    EXPECT_EQ(moreButton->GetComponent<engine::UIButton>()->GetNormalSprite(), moreGame);
    GameObject* moreSprite = QDUtils::FindGameObjectByName(moreButton, "but_mgame");
    ASSERT_NE(moreSprite, nullptr);
    EXPECT_EQ(moreSprite->GetComponent<engine::UISprite>()->GetSpriteName(), moreGame);

    auto* events = menu->GetComponent<NORVA::PopupMenu>();
    ASSERT_NE(events, nullptr);
    // The menu's events must land on the page's virtual methods; the probe's overrides would
    // record nothing if they were bound to the base versions.
    events->OnClickTakePhoto.Invoke();
    EXPECT_EQ(page->shots.size(), 1u);  // at once, no delay
    EXPECT_EQ(UseCamera(), 1);
    events->OnClickGoHome.Invoke();
    EXPECT_EQ(page->goHome, 1);
    ASSERT_FALSE(pagetest::Requests().empty());
    EXPECT_EQ(pagetest::Requests().back().substr(0, 8), "MainPage");
}

TEST_F(PagePhotoTest, ShowAdsDoesNothingOnTitlePageAndIntro) {
    for (const NORVA::PageNumber pageNum : {NORVA::PageNumber::MainPage, NORVA::PageNumber::TitleVideo}) {
        SCOPED_TRACE(NORVA::PageNumberName(pageNum));
        Restart();
        Prepare(true);
        // Set after Prepare, which resets it to Main, and before MakePage, because the page wakes
        // while it is being made.
        PhotoHubPage::s_page = pageNum;
        PhotoHubPage* page = MakePage<PhotoHubPage>();
        page->ShowAds();
        EXPECT_FALSE(page->IsInvoking("OnCheckAdTimer"));
        EXPECT_EQ(NORVA::Common::GetAdsLastPos(), NORVA::Common::AdsPosition::Bottom);
    }
    // The contrast case: on a mini-game page the same call does start the timer. Calling it twice
    // shows that a repeat leaves the timer running instead of switching it off.
    PhotoMiniPage* page = LoadedMiniPage();
    page->ShowAds();
    page->ShowAds();
    EXPECT_TRUE(page->IsInvoking("OnCheckAdTimer"));
}

TEST_F(PagePhotoTest, BannerTimerStartsAndStopsTheAnchorSlide) {
    PhotoMiniPage* page = LoadedMiniPage();
    auto* anchor = bottom->GetComponent<engine::UIAnchor>();
    // The second number is the height the anchor has to rise, so the slide aims at an offset of
    // 90.
    mNative.answers[QDUtils::_ACTION_RETSTR_GET_ADS_REAL_SIZE] = "(320,90)";
    struct Case {
        bool visible;
        float offset;
        bool slides;
    };
    // In order on one page: the banner comes, the anchor arrives, the banner
    // goes, the anchor is back.
    for (const Case& c : {Case{true, 0.0f, true}, Case{true, 89.5f, false}, Case{false, 89.5f, true},
                          Case{false, 40.0f, true}, Case{false, 1.0f, false}}) {
        SCOPED_TRACE(std::string(c.visible ? "visible" : "gone") + " at " + std::to_string(c.offset));
        mNative.answers[QDUtils::_ACTION_RETSTR_ADS_REALLY_VISIBLE] = c.visible ? "Y" : "N";
        anchor->SetPixelOffset({0.0f, c.offset});
        // Called by hand with no frame stepped, so the anchor stays at the offset just set and
        // only the decision to slide is tested. A slide begun by one case is still pending when
        // the next one has to stop it.
        page->OnCheckAdTimer();
        EXPECT_EQ(page->IsInvoking("AdsUpdate"), c.slides);
    }
}

TEST_F(PagePhotoTest, BannerSlideMovesBottomAnchorsThereAndBack) {
    PhotoMiniPage* page = LoadedMiniPage();
    auto* anchor = bottom->GetComponent<engine::UIAnchor>();
    mNative.answers[QDUtils::_ACTION_RETSTR_GET_ADS_REAL_SIZE] = "(320,90)";
    mNative.answers[QDUtils::_ACTION_RETSTR_ADS_REALLY_VISIBLE] = "Y";
    page->ShowAds();
    StepSeconds(2.0f);
    // The slide may stop up to a pixel short of 90 but must not run past it.
    EXPECT_GE(anchor->GetPixelOffset().y, 89.0f);
    EXPECT_LE(anchor->GetPixelOffset().y, 90.0f);
    EXPECT_FALSE(page->IsInvoking("AdsUpdate"));

    mNative.answers[QDUtils::_ACTION_RETSTR_ADS_REALLY_VISIBLE] = "N";
    StepSeconds(2.0f);
    EXPECT_LE(anchor->GetPixelOffset().y, 1.0f);
    EXPECT_FALSE(page->IsInvoking("AdsUpdate"));
    // The check goes on after the slide has ended, so a banner that comes back later would be
    // noticed.
    EXPECT_TRUE(page->IsInvoking("OnCheckAdTimer"));
}

}  // namespace
