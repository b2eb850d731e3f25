/*
 * Opens the scene tip, pause, coin tip and info dialogs on a minimal page, presses their buttons
 * by name and checks what leaves them. Scene changes land in mRequests through a handler, native
 * calls land in a recorder, and weak references tell when a dialog object is destroyed. Showing
 * and hiding take time, so most tests advance the clock between opening, pressing and checking.
 * Random choices come from a scripted source that the fixture installs globally.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/progress/GameProgressData.h"
#include "framework/native/INativeHost.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "shell/dialogs/CoinTipDialog.h"
#include "shell/dialogs/InfoDialog.h"
#include "shell/pages/PMiniGame.h"
#include "shell/dialogs/PauseDialog.h"
#include "shell/dialogs/SceneTipDialog.h"

namespace {
using engine::GameObject;
using NORVA::PageNumber;

// The smallest page: a mini-game page whose number the test chooses.
class DialogTestPage : public NORVA::PMiniGame {
    ENGINE_TYPE(DialogTestPage, NORVA::PMiniGame)
public:
    // Read on each call of GetPageNum, so a test may change it after the page is created.
    PageNumber page = PageNumber::P002;

protected:
    PageNumber GetPageNum() override { return page; }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(DialogTestPage)

struct HostRecorder : NORVA::INativeHost {
    std::vector<std::pair<int, std::string>> calls;
    void CallAction_Void(int action, const std::string& param) override { calls.emplace_back(action, param); }
    // Answers the version query with a fixed string, which the info dialog test expects to find
    // inside the mail parameter.
    std::string CallAction_Retstr(int action, const std::string&) override {
        return action == NORVA::QDUtils::ACTION_RETSTR_GET_THISAPP_VERSION_NAME ? "1.2.3" : "";
    }
};

class GameDialogTest : public dialogtest::DialogSceneTest {
protected:
    void SetUp() override {
        DialogSceneTest::SetUp();
        // The handler captures the fixture and keeps just the scene name; the other two arguments
        // are dropped.
        NORVA::PBase::SetSceneChangeHandler(
            [this](const std::string& scene, const std::string&, float) { mRequests.push_back(scene); });
        mPage = GameObject::Create("Page")->AddComponent<DialogTestPage>();
        // This field lives on the progress singleton, so it is cleared on both sides of a test to
        // keep one test's choice from narrowing the next one's candidates.
        NORVA::GameProgressData::Instance()->g_SaveRaceNeedScene = 0;
        engine::Random::SetGlobal(&mRandom);
    }
    void TearDown() override {
        // The global source points at a member of this fixture, so it has to be detached before
        // the fixture is destroyed.
        engine::Random::SetGlobal(nullptr);
        // The recorder is a local of the test that installs it, so the host pointer must not carry
        // over to the next test.
        NORVA::QDUtils::SetNativeHost(nullptr);
        NORVA::GameProgressData::Instance()->g_SaveRaceNeedScene = 0;
        DialogSceneTest::TearDown();
    }

    // Clicks the named button of a dialog as the event camera would.
    static void Click(NORVA::PopupBoxBase* dlg, const std::string& button) {
        GameObject* go = NORVA::QDUtils::FindGameObjectByNameInAllChildren(dlg->GetGameObject(), button);
        // A failed ASSERT leaves just this helper; the calling test carries on after it.
        ASSERT_NE(go, nullptr) << button;
        // Calls the button directly, without a screen position or hit test, so it works even while
        // a dialog is still opening. Tests about blocked input have to use uitest::Tap instead.
        go->GetComponent<engine::UIButton>()->OnClick();
    }
    static bool MaskOn(NORVA::PopupBoxBase* p) { return p->GetEventMask()->GetGameObject()->ActiveSelf(); }

    DialogTestPage* mPage = nullptr;
    std::vector<std::string> mRequests;
    engine::ScriptedRandom mRandom;
};

TEST_F(GameDialogTest, SceneTipShowsTheTextAndGoesToThePage) {
    NORVA::SceneTipDialog* dlg = NORVA::SceneTipDialog::ShowDialog(mPage, PageNumber::P007);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetTransform()->GetParent(), mScene.root->GetTransform());
    EXPECT_EQ(dlg->GetPopupMode(), NORVA::PopupBoxBase::PopupMode::ScaleOutbackWithAlpha);
    EXPECT_FLOAT_EQ(dlg->GetMaskAlpha(), 0.45f);
    auto* label = dlg->GetComponentInChildren<engine::UILabel>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), NORVA::StringsTemplate::GetText("SceneTipContent_P007"));
    EXPECT_EQ(engine::Debug::CountContaining("LabelAdapter key:SceneTipContent_P007"), 1);
    // The instance is registered when the show animation ends, not when the dialog is created:
    // null right after ShowDialog, set 0.7 s later.
    EXPECT_EQ(NORVA::SceneTipDialog::GetInstance(), nullptr);
    Advance(0.7f);
    EXPECT_EQ(NORVA::SceneTipDialog::GetInstance(), dlg);

    Click(dlg, "YesBtn");
    EXPECT_EQ(mRequests, (std::vector<std::string>{"P007"}));
    Advance(1.0f);
    EXPECT_TRUE(dlg->GetGameObject()->ActiveSelf());  // stays until the scene goes

    // The dialog outlives its page here, so its button handler has to cope with a page that no
    // longer exists.
    engine::Object::DestroyImmediate(mPage->GetGameObject());
    Click(dlg, "YesBtn");  // the opening page is gone: nothing
    EXPECT_EQ(mRequests.size(), 1u);
}

TEST_F(GameDialogTest, SceneTipCloseButtonsHideAndDestroy) {
    for (const std::string button : {"NoBtn", "Close"}) {
        SCOPED_TRACE(button);
        NORVA::SceneTipDialog* dlg = NORVA::SceneTipDialog::ShowDialog(mPage, PageNumber::P003);
        // The raw dialog pointer dangles after the hide, so destruction is observed through a Ref,
        // which then yields null.
        engine::Ref<GameObject> go(dlg->GetGameObject());
        Advance(0.7f);
        Click(dlg, button);
        // Brackets the hide time: the object still exists 0.5 s after the click and is gone by 0.7
        // s.
        Advance(0.5f);
        EXPECT_TRUE(go.Get());
        Advance(0.2f);
        EXPECT_FALSE(go.Get());
        EXPECT_TRUE(mRequests.empty());
        // The last one started counts as none once destroyed.
        EXPECT_EQ(NORVA::SceneTipDialog::GetInstance(), nullptr);
    }
}

TEST_F(GameDialogTest, ButtonsDoNotRespondWhileTheDialogIsShowing) {
    NORVA::SceneTipDialog* dlg = NORVA::SceneTipDialog::ShowDialog(mPage, PageNumber::P006);
    GameObject* yes = NORVA::QDUtils::FindGameObjectByNameInAllChildren(dlg->GetGameObject(), "YesBtn");
    Advance(0.2f);
    // A real tap goes through the input path, which is what ignores it 0.2 s into the show. The
    // same tap at 0.7 s gets through.
    uitest::Tap(0, uitest::ScreenOf(mScene, yes));
    EXPECT_TRUE(mRequests.empty());
    Advance(0.5f);
    uitest::Tap(0, uitest::ScreenOf(mScene, yes));
    EXPECT_EQ(mRequests, (std::vector<std::string>{"P006"}));
}

TEST_F(GameDialogTest, PauseResumeCallsBackAfterTheHide) {
    std::vector<int> heard;
    NORVA::PauseDialog* dlg = NORVA::PauseDialog::ShowDialog(mPage, [&](int v) { heard.push_back(v); });
    ASSERT_NE(dlg, nullptr);
    engine::Ref<GameObject> go(dlg->GetGameObject());
    Advance(0.7f);
    Click(dlg, "Resume");
    // The callback has to wait for the hide: nothing is heard at 0.4 s, and by 0.7 s it has run
    // once with 1 and the dialog is destroyed.
    Advance(0.4f);
    EXPECT_TRUE(heard.empty());
    Advance(0.3f);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_FALSE(go.Get());
}

TEST_F(GameDialogTest, PauseMainSceneAsksThePageAndStays) {
    // The empty callback is deliberate: the Resume click at the end of the test must cope with
    // having nothing to call.
    NORVA::PauseDialog* dlg = NORVA::PauseDialog::ShowDialog(mPage, {});
    Advance(0.7f);
    Click(dlg, "MainScene");
    EXPECT_EQ(mRequests, (std::vector<std::string>{"Main"}));
    Advance(1.0f);
    EXPECT_TRUE(dlg->IsShowed());
    engine::Object::DestroyImmediate(mPage->GetGameObject());
    Click(dlg, "MainScene");
    // A button whose name the dialog does not know does nothing.
    GameObject* extra = GameObject::Create("Extra", dlg->GetContent()->GetTransform());
    // Wires the extra button to the dialog's own handler by method name, so the click really
    // arrives there and is told apart by the button's name alone.
    engine::EventDelegate::Add(extra->AddComponent<engine::UIButton>()->onClick, dlg, "OnButtonClick");
    Click(dlg, "Extra");
    // Covers both clicks above, the one after the page was destroyed and the one on the unknown
    // button: neither may add a request.
    EXPECT_EQ(mRequests.size(), 1u);
    EXPECT_TRUE(dlg->IsShowed());
    // Resume without a callback hides quietly.
    Click(dlg, "Resume");
    Advance(0.7f);
}

TEST_F(GameDialogTest, CoinTipFlashesAndIsGoneAfterItsFirstFrame) {
    NORVA::CoinTipDialog* dlg = NORVA::CoinTipDialog::ShowDialog(mPage);
    ASSERT_NE(dlg, nullptr);
    engine::Ref<GameObject> go(dlg->GetGameObject());
    Advance(dialogtest::kDt);  // first frame: it starts hiding
    EXPECT_EQ(Clips({"popup", "close"}), (std::vector<std::string>{"popup", "close"}));
    // With the first frame this makes 19 frames. The mask must still be on then, the object must
    // live at 34 frames (19 + 15) and be gone at 40.
    Advance(0.3f);
    EXPECT_TRUE(MaskOn(dlg));
    Advance(0.25f);
    EXPECT_TRUE(go.Get());
    Advance(0.1f);
    EXPECT_FALSE(go.Get());
}

TEST_F(GameDialogTest, CoinTipCandidatesSkipTheLastChosen) {
    struct Case {
        int last;
        std::vector<int> expected;
    };
    // Candidates are 4 to 7 without the last choice. 0 and 8 lie outside that range, so they
    // remove nothing and all four remain.
    const Case cases[] = {
        {5, {4, 6, 7}},
        {0, {4, 5, 6, 7}},
        {4, {5, 6, 7}},
        {8, {4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        NORVA::GameProgressData::Instance()->g_SaveRaceNeedScene = c.last;
        NORVA::CoinTipDialog* dlg = NORVA::CoinTipDialog::ShowDialog(mPage);
        EXPECT_EQ(dlg->GetRandomSceneList(), c.expected) << c.last;
    }
}

TEST_F(GameDialogTest, CoinTipButtons) {
    NORVA::CoinTipDialog* back = NORVA::CoinTipDialog::ShowDialog(mPage);
    // No time is advanced first, because Click does not depend on the show having finished.
    Click(back, "BackMap");
    EXPECT_EQ(mRequests, (std::vector<std::string>{"P007"}));
    for (const std::string button : {"Close", "Cancel"}) {
        NORVA::CoinTipDialog* dlg = NORVA::CoinTipDialog::ShowDialog(mPage);
        engine::Ref<GameObject> go(dlg->GetGameObject());
        Click(dlg, button);
        Advance(0.7f);
        EXPECT_FALSE(go.Get()) << button;
    }
}

// The race-gate draw: open race, nothing chosen yet, or a scene already chosen.
TEST_F(GameDialogTest, CoinTipRaceGateDraw) {
    struct Case {
        int saved;
        int last;       // g_SaveRaceNeedScene before the dialog
        uint32_t draw;  // the scripted random integer
        bool goesToRace;
        int savedAfter;
    };
    // In the last case a draw of 0 would pick 4 from 4, 5, 6, 7, so a saved value that stays 6
    // proves that an earlier choice is kept and not drawn again.
    const Case cases[] = {
        {1, 0, 0, true, 1},
        {0, 0, 2, false, 6},  // candidates 4,5,6,7: index 2
        {0, 5, 1, false, 6},  // candidates 4,6,7: index 1
        {6, 0, 0, false, 6},
    };
    auto* progress = NORVA::GameProgressData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        mRequests.clear();
        // The saved scene and the last-chosen field are separate values, and both are set before
        // the dialog opens.
        progress->SetRaceNeedScene(c.saved);
        progress->g_SaveRaceNeedScene = c.last;
        NORVA::CoinTipDialog* dlg = NORVA::CoinTipDialog::ShowDialog(mPage);
        engine::Ref<GameObject> go(dlg->GetGameObject());
        Advance(dialogtest::kDt);
        // Emptied and loaded after the first frame, so the number pushed here is the next one
        // drawn when JudgeFunction runs, whatever came before.
        mRandom.Clear();
        mRandom.PushInt(c.draw);
        dlg->JudgeFunction();
        EXPECT_EQ(progress->GetRaceNeedScene(), c.savedAfter);
        Advance(0.7f);
        if (c.goesToRace) {
            EXPECT_EQ(mRequests, (std::vector<std::string>{"P007"}));
            // The open race goes straight to its page, so no scene tip may exist, not even an
            // inactive one.
            EXPECT_EQ(engine::GameObject::FindObjectOfType<NORVA::SceneTipDialog>(true), nullptr);
            engine::Object::DestroyImmediate(go.Get());
            continue;
        }
        // Just a fresh draw has to record its result as the last choice; with 6 already saved the
        // field is left unchecked.
        if (c.saved == 0) {
            EXPECT_EQ(progress->g_SaveRaceNeedScene, c.savedAfter);
        }
        EXPECT_FALSE(go.Get());
        auto* tip = engine::GameObject::FindObjectOfType<NORVA::SceneTipDialog>(true);
        ASSERT_NE(tip, nullptr);
        // The follow-up tip must lead to the scene that was saved, and the next check makes sure
        // it was handed the same opening page.
        EXPECT_EQ(static_cast<int>(tip->nextMiniGame), c.savedAfter);
        EXPECT_EQ(tip->curGame.Get(), mPage);
        // Removed at once, or the search by type in a later case could find this tip instead of
        // its own.
        engine::Object::DestroyImmediate(tip->GetGameObject());
    }
}

TEST_F(GameDialogTest, InfoDialogButtonsReachTheNativeHost) {
    HostRecorder host;
    NORVA::QDUtils::SetNativeHost(&host);
    NORVA::InfoDialog* dlg = NORVA::InfoDialog::ShowDialog();
    ASSERT_NE(dlg, nullptr);
    GameObject* icon = NORVA::QDUtils::FindGameObjectByNameInAllChildren(dlg->GetGameObject(), "ItemIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::UISprite>()->GetSpriteName(),
              NORVA::StringsTemplate::GetText("FacebookItemIcon"));
    Advance(0.7f);
    host.calls.clear();  // the page's own requests

    Click(dlg, "ButtonFacebook");
    Click(dlg, "ButtonEmail");
    Click(dlg, "ButtonRate");
    using U = NORVA::QDUtils;
    // The mail parameter ends in the version the recorder returned. Comparing the whole list also
    // fixes the order of the calls and rules out extra ones.
    const std::vector<std::pair<int, std::string>> expected = {
        {U::ACTION_VOID_OPENURL, ""},
        {U::ACTION_VOID_SENDMAIL, "VVV1.2.3"},
        {U::_ACTION_VOID_RATE_PROMPT, ",If you like this game please rate it to keep free updates coming. Thanks!,,0"},
    };
    EXPECT_EQ(host.calls, expected);

    engine::Ref<GameObject> go(dlg->GetGameObject());
    Click(dlg, "ButtonClose");
    Advance(0.7f);
    EXPECT_FALSE(go.Get());
}

}  // namespace
