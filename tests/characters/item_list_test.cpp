// The tabbed item list: set-up from the tabs and the catalogue, the state
// routine's order of precedence, the new-sign preference, tab changes, the
// one-second refresh and the refresh after a click, and the slide-in step
// that opens the tab of the first new item.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "framework/progress/GameProgressData.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/scroll/ScrollCheckBox.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::PlayerPrefs;
using engine::Vector2;
using engine::Vector3;
using NORVA::QDUtils;
using NORVA::ScrollCheckBox;
using NORVA::ScrollContainer;
using NORVA::ScrollItem;
using NORVA::ScrollItemTemplate;
using State = NORVA::ScrollItem::State;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The clip counted in the mixer's log to tell how many times a tab change was heard.
constexpr const char* kTabClip = "Common_006";

// Adding one half rounds to the nearest frame, so a quotient just below a whole number is not cut
// down: 0.95 s gives 57 frames and 0.1 s gives 6.
void Seconds(float s) { Player::StepFrames(static_cast<int>(s / kDt + 0.5f), kDt); }

// Writes the sign under the key the list itself reads: 0 means no longer new, and an absent key
// counts as new. It does not save, so with a store in a folder the value can still be lost on
// close.
void SetSign(const std::string& key, int v) { PlayerPrefs::SetInt(ScrollContainer::kNewSignPrefix + key, v); }

// A list built in code: "List" (panel + ScrollContainer) with "Types" (a
// vertical scroll view of tabs 100 apart, its window 100 tall) and one
// vertical page per tab (window 400 tall). Preferences live in memory unless
// a folder is given.
struct ListRig {
    uitest::UIScene scene;
    ScrollContainer* list = nullptr;
    std::vector<ScrollCheckBox*> tabs;
    std::vector<GameObject*> pages;
    std::vector<std::string> typeChanges;
    // Read by the AnswerWorn listener at the time of the query, so a test may change it between
    // refreshes.
    std::string worn;

    // Pass prefsReady as true when the caller has already reset the player and opened its
    // preferences. Otherwise the constructor opens a fresh store, and signs written beforehand
    // would be lost.
    explicit ListRig(const std::vector<std::string>& types, bool prefsReady = false) {
        if (!prefsReady) {
            Player::ResetAll();
            PlayerPrefs::OpenInMemory();
        }
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        scene = uitest::BuildUIScene();

        // The whole tree is built inside one awake batch, so the list wakes with its fields filled
        // in and its tabs and pages in place. Without the batch it could set itself up before the
        // lines below have run.
        engine::World::Get().BeginAwakeBatch();
        GameObject* go = uitest::AddPanel(scene.root, "List", 10)->GetGameObject();
        list = go->AddComponent<ScrollContainer>();
        list->ScrollItemPrefabPath = "UI/ItemList/ScrollItem";
        list->ItemOffset = Vector3(0.0f, 150.0f, 0.0f);
        list->ItemSpace = 130.0f;
        list->ItemDragValue = Vector2(-50.0f, 0.0f);
        engine::UIPanel* typesPanel = uitest::AddPanel(go, "Types", 11);
        typesPanel->SetClipping(engine::UIClipping::SoftClip);
        // The window is as tall as one tab step, so a rig with several tabs overflows it and the
        // tab row has room to scroll.
        typesPanel->SetBaseClipRegion(engine::Vector4(0.0f, 0.0f, 120.0f, 100.0f));
        typesPanel->GetGameObject()->AddComponent<engine::UIScrollView>()->SetMovement(
            engine::UIScrollMovement::Vertical);
        for (size_t i = 0; i < types.size(); ++i) {
            GameObject* tabGo = GameObject::Create("Tab_" + types[i], typesPanel->GetTransform());
            tabGo->SetLayer(uitest::kUILayer);
            // Tabs go downwards in the order of types: index 0 at y = 0, index 2 at y = -200.
            tabGo->GetTransform()->SetLocalPosition(Vector3(0.0f, -100.0f * static_cast<float>(i), 0.0f));
            tabGo->AddComponent<engine::UIWidget>()->SetDimensions(110, 90);
            ScrollCheckBox* tab = tabGo->AddComponent<ScrollCheckBox>();
            tab->ScrollItemKey = types[i];
            engine::UIPanel* page = uitest::AddPanel(go, "Page_" + types[i], 12);
            page->SetClipping(engine::UIClipping::SoftClip);
            page->SetBaseClipRegion(engine::Vector4(0.0f, 0.0f, 140.0f, 400.0f));
            page->GetGameObject()->AddComponent<engine::UIScrollView>()->SetMovement(
                engine::UIScrollMovement::Vertical);
            // The link from a tab to its page has to be made before the batch ends, because the
            // list fills the pages with cells during set-up.
            tab->TargetPage = page->GetGameObject();
            tabs.push_back(tab);
            pages.push_back(page->GetGameObject());
        }
        engine::World::Get().EndAwakeBatch();
        // Connected after set-up, so only later changes are recorded. The listener holds the rig's
        // address, so the rig must stay where it was built and must not be copied or moved while
        // the list is in use.
        list->OnTypeChange.Add([this](const std::string& t) { typeChanges.push_back(t); });
    }
    // Kept apart from the constructor so that a test can also run a list to which nobody reports a
    // worn item.
    void AnswerWorn() {
        list->OnQueryItem.Add([this](const std::string&) { return worn; });
    }
    std::vector<State> States(const std::string& type) const {
        std::vector<State> out;
        for (ScrollItem* i : list->GetScrollItems(type)) out.push_back(i->GetCurState());
        return out;
    }
    // Uses at(), so a cell that does not exist throws and fails the test instead of reading past
    // the end.
    ScrollItem* Cell(const std::string& type, size_t i) const { return list->GetScrollItems(type).at(i); }
};

// Resetting the player is left to ListRig, or to the test itself when it passes prefsReady or
// builds no rig. A new test that does neither would run on the state left by the one before.
class ItemListTest : public EngineTest {
protected:
    // Sound starts are counted over the whole log, so those of an earlier test have to be cleared
    // first.
    void SetUp() override { engine::AudioMixer::ClearLog(); }
    void TearDown() override {
        EngineTest::TearDown();
        // Replaces whatever store the test had open, so a folder store does not stay in use after
        // a test that ended early.
        PlayerPrefs::OpenInMemory();
    }
};

TEST_F(ItemListTest, TabsAndCellsFollowTheChildrenAndTheCatalogue) {
    // Capture starts before the rig is built, because the warning about the repeated tab is logged
    // during set-up.
    engine::Debug::SetCapture(true);
    engine::Debug::ClearCapture();
    ListRig r({"Glove", "Photo", "Glove"});
    // The third tab repeats Glove and is left out: types stay unique, in tab order, and the cells
    // go to the page of the first Glove tab.
    EXPECT_EQ(r.list->GetTypes(), (std::vector<std::string>{"Glove", "Photo"}));
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "second tab of type Glove"), 1);
    const std::vector<ScrollItem*> gloves = r.list->GetScrollItems("Glove");
    ASSERT_EQ(gloves.size(), 20u);
    for (size_t i = 0; i < gloves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gloves[i]->key, ScrollItemTemplate::RowsOfType("Glove")[i]->key);
        EXPECT_EQ(gloves[i]->GetTransform()->GetParent()->GetGameObject(), r.pages[0]);
        // Cells run down the page (the tab row scrolls vertically).
        const Vector3 p = gloves[i]->GetTransform()->GetLocalPosition();
        // The first cell sits at the item offset and the others step down by the item space: y =
        // 150, 20, -110 and so on.
        EXPECT_FLOAT_EQ(p.y, 150.0f - 130.0f * static_cast<float>(i));
        EXPECT_EQ(gloves[i]->GetDragValue().x, -50.0f);
    }
    EXPECT_EQ(gloves.front()->key, "Glove_01");
    EXPECT_EQ(gloves.back()->key, "Glove_20");
    EXPECT_EQ(r.list->GetScrollItems("Photo").size(), 4u);
    // A type without a tab gives an empty list, not an error.
    EXPECT_TRUE(r.list->GetScrollItems("Crown").empty());
    // Pages start hidden and transparent; no tab is open.
    for (GameObject* page : {r.pages[0], r.pages[1]}) {
        EXPECT_FALSE(page->ActiveSelf());
        EXPECT_EQ(page->GetComponent<engine::UIPanel>()->GetAlpha(), 0.0f);
    }
    EXPECT_EQ(r.list->GetCurItemType(), "");
    engine::Debug::SetCapture(false);
}

// One cell's state after the routine, for each line of the precedence.
TEST_F(ItemListTest, StateRoutineOrderOfPrecedence) {
    struct Case {
        const char* name;
        // Marks the rows named as given. Their price of 80 does not make them Costed: without a
        // sign they come out as New.
        bool locked;
        int costed;
        const char* level;
        bool worn;
        bool bought;
        int sign;         // stored new sign before, -1 absent
        int levelAnswer;  // -1: no level listener
        // Decides whether a cell that is not worn may keep a selection it already had; the last
        // two rows differ in this flag alone.
        bool multi;
        State before;
        State expected;
        int signAfter;  // -1 absent
    };
    // Read from the strongest rule down: worn, then not owned, then level, then new. A level that
    // is too low also sets the sign back to 1: with level 5 required, an answer of 3 and a stored
    // 0, the cell becomes LevelLimit and the sign 1. So an item worn before can show as new again
    // after the level is reached.
    const Case cases[] = {
        {"worn beats not owned", false, 120, "", true, false, -1, -1, false, State::Normal, State::Selected, 0},
        {"free", false, 0, "", false, false, -1, -1, false, State::Selected, State::Normal, -1},
        {"priced, not bought", false, 120, "", false, false, -1, -1, false, State::Normal, State::Costed, -1},
        {"not owned beats level", false, 120, "5", false, false, -1, 3, false, State::Normal, State::Costed, -1},
        {"priced, bought", false, 120, "", false, true, -1, -1, false, State::Normal, State::Normal, -1},
        {"given, new", true, 80, "", false, false, -1, -1, false, State::Normal, State::New, -1},
        {"given, worn once", true, 80, "", false, false, 0, -1, false, State::New, State::Normal, 0},
        {"level beats given", true, 80, "5", false, false, 0, 3, false, State::Normal, State::LevelLimit, 1},
        {"free, level below", false, 0, "5", false, false, 0, 3, false, State::Normal, State::LevelLimit, 1},
        {"free, level reached, new", false, 0, "5", false, false, -1, 5, false, State::Normal, State::New, -1},
        {"free, level, no listener", false, 0, "5", false, false, 0, -1, false, State::Normal, State::Normal, 0},
        {"bought with level, new sign", false, 120, "5", false, true, -1, 9, false, State::Normal, State::Normal, -1},
        {"multiple choice stays selected", false, 120, "", false, true, -1, -1, true, State::Selected, State::Selected,
         -1},
        {"single choice loses selection", false, 120, "", false, true, -1, -1, false, State::Selected, State::Normal,
         -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new rig per row opens an empty store. All rows share Case_Key, so a sign left by one
        // row would otherwise change the next one's result.
        ListRig r({"Skin"});
        const ScrollItemTemplate row("Case_Key", "Skin", false, false, "Icon_color_01", "Icon_color_01", "", "", "",
                                     k.multi, k.locked, k.costed, k.level);
        ScrollItem* cell = r.Cell("Skin", 0);
        // The cell keeps a pointer to this local row, so the row must live until the state has
        // been read. No frames are stepped here, so the timed refresh does not run on it either.
        cell->Template = &row;
        // The cell holds its own copy of the key and of the multiple-choice flag, so both must be
        // brought in line with the replaced row.
        cell->key = row.key;
        cell->canMultipleChoice = k.multi;
        cell->SetCurState(k.before);
        // When the item is not worn the answer names another item, so the comparison of keys is
        // tested and not just the lack of an answer.
        r.worn = k.worn ? "Case_Key" : "Skin_03";
        r.AnswerWorn();
        if (k.bought) NORVA::GameProgressData::Instance()->PurchasedByCoin("Case_Key");
        if (k.sign >= 0) SetSign("Case_Key", k.sign);
        // With -1 no listener is added at all. The row without a listener then shows that a
        // required level is ignored when nobody can report the player's level.
        if (k.levelAnswer >= 0) r.list->OnQueryLevel.Add([&k] { return k.levelAnswer; });
        r.list->ResetItemState("Skin");
        EXPECT_EQ(cell->GetCurState(), k.expected);
        const std::string pref = ScrollContainer::kNewSignPrefix + "Case_Key";
        // Checks for the key first, because a plain read could not tell an absent sign from a
        // stored one.
        EXPECT_EQ(PlayerPrefs::HasKey(pref) ? PlayerPrefs::GetInt(pref) : -1, k.signAfter);
    }
}

TEST_F(ItemListTest, CatalogueStatesOnAFirstVisitAndAfterWearing) {
    ListRig r({"Skin"});
    r.AnswerWorn();
    // No sign is stored yet, so both given items count as new.
    r.list->ResetItemState("Skin");
    // Skin_01 free, Skin_02 given, Skin_03 priced, Skin_04 given.
    EXPECT_EQ(r.States("Skin"), (std::vector<State>{State::Normal, State::New, State::Costed, State::New}));
    r.worn = "Skin_02";
    r.list->ResetItemState("Skin");
    EXPECT_EQ(r.States("Skin"), (std::vector<State>{State::Normal, State::Selected, State::Costed, State::New}));
    r.worn = "";
    NORVA::GameProgressData::Instance()->PurchasedByCoin("Skin_03");
    r.list->ResetItemState("Skin");
    // Skin_02 was worn, which stored its sign as 0, so it returns to Normal and not to New.
    // Skin_03 is now bought, and Skin_04 was never worn and stays New.
    EXPECT_EQ(r.States("Skin"), (std::vector<State>{State::Normal, State::Normal, State::Normal, State::New}));
}

// Wearing an item marks it not new on every refresh; the store is written and
// saved only when the stored sign changes.
TEST_F(ItemListTest, NewSignIsWrittenAndSavedOnlyOnChange) {
    // The process id keeps test runs at the same time out of each other's folder; leftovers under
    // the same name are removed before use.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("item_list_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The rig is told that preferences are ready, so the reset and the opening of the folder have
    // to happen here, in this order.
    Player::ResetAll();
    PlayerPrefs::Open(dir);
    {
        ListRig r({"Skin"}, true);
        r.AnswerWorn();
        // Stored as not new but never saved.
        SetSign("Skin_04", 0);
        r.worn = "Skin_04";
        r.list->SetItemType("Skin");
        Seconds(3.0f);  // three refreshes
        // Shows that the refreshes did reach the worn cell. Without this, the absent key below
        // could simply mean that no refresh ran.
        EXPECT_EQ(r.Cell("Skin", 3)->GetCurState(), State::Selected);
    }
    PlayerPrefs::Close();  // drops what was not saved
    PlayerPrefs::Open(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("IsNewSign_Skin_04")) << "an unchanged sign was written again and saved";

    {
        Player::ResetAll();
        ListRig r({"Skin"}, true);
        r.AnswerWorn();
        r.worn = "Skin_02";
        // Opening the tab refreshes its cells at once. No frame is stepped afterwards, so the sign
        // found after reopening was both written and saved by this call.
        r.list->SetItemType("Skin");
    }
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("IsNewSign_Skin_02", 1), 0) << "a changed sign is saved at once";
    EXPECT_FALSE(ScrollContainer::IsNewSign("Skin_02"));
    // The earlier 0 was dropped with the unsaved store, and an absent key reads as new.
    EXPECT_TRUE(ScrollContainer::IsNewSign("Skin_04"));
    // The store is closed before its folder is removed, so it no longer works on files that are
    // about to go.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(ItemListTest, TabChangePlaysTheTabSoundAndRaisesTypeChangeOnce) {
    ListRig r({"Skin", "Photo"});
    // Calls the tab's click handler directly, so no touch input, camera or hit test takes part.
    r.tabs[1]->OnClickUnSelecteBtn();
    EXPECT_EQ(engine::AudioMixer::CountStarts(kTabClip), 1);
    EXPECT_EQ(r.typeChanges, (std::vector<std::string>{"Photo"}));
    EXPECT_EQ(r.list->GetCurItemType(), "Photo");
    EXPECT_TRUE(r.tabs[1]->IsChoosed);
    EXPECT_TRUE(r.tabs[1]->GetIsSelected());
    EXPECT_TRUE(r.pages[1]->ActiveSelf());
    // The page that was not opened is checked after one more step.
    uitest::Step();
    EXPECT_FALSE(r.pages[0]->ActiveSelf());

    // The open tab again: nothing.
    r.tabs[1]->OnClickSelecteBtn();
    EXPECT_EQ(engine::AudioMixer::CountStarts(kTabClip), 1);
    EXPECT_EQ(r.typeChanges.size(), 1u);

    r.tabs[0]->OnClickUnSelecteBtn();
    EXPECT_EQ(engine::AudioMixer::CountStarts(kTabClip), 2);
    // The sound and the event come once per real change: the repeated click on Photo added
    // neither, so two changes give two of each.
    EXPECT_EQ(r.typeChanges, (std::vector<std::string>{"Photo", "Skin"}));
    EXPECT_FALSE(r.tabs[1]->GetIsSelected());
}

TEST_F(ItemListTest, OpenTabRefreshesEverySecondAndRightAfterAClick) {
    ListRig r({"Skin", "Photo"});
    r.AnswerWorn();
    r.list->SetItemType("Skin");
    EXPECT_EQ(r.Cell("Skin", 0)->GetCurState(), State::Normal);

    // The repeating refresh runs at 1 s, 2 s, ... after creation.
    r.worn = "Skin_01";
    // 57 frames, just short of the refresh at 1 s; the next 6 frames reach 1.05 s and cross it.
    // The margins of 0.05 s keep the checks clear of rounding in the frame time.
    Seconds(0.95f);
    EXPECT_EQ(r.Cell("Skin", 0)->GetCurState(), State::Normal);
    Seconds(0.1f);
    EXPECT_EQ(r.Cell("Skin", 0)->GetCurState(), State::Selected);
    r.worn = "";
    // Brings the time to 1.95 s, so the cell still shows the old answer although nothing is worn
    // any more; 0.1 s later the refresh at 2 s has run.
    Seconds(0.9f);
    EXPECT_EQ(r.Cell("Skin", 0)->GetCurState(), State::Selected);
    Seconds(0.1f);
    EXPECT_EQ(r.Cell("Skin", 0)->GetCurState(), State::Normal);
    // Only the open tab is recomputed.
    EXPECT_EQ(r.Cell("Photo", 0)->GetCurState(), State::Normal);
    // A state set by hand serves as a marker. The next second crosses the refresh at 3 s, and the
    // marker survives because Photo is not the open tab.
    r.Cell("Photo", 0)->SetCurState(State::Costed);
    Seconds(1.0f);
    EXPECT_EQ(r.Cell("Photo", 0)->GetCurState(), State::Costed);

    // A click refreshes at once, but only when the scene listens to clicks.
    ScrollItem* cell = r.Cell("Skin", 0);
    r.worn = "Skin_01";
    // Invokes the cell's own event. The list hears it, but nobody listens to OnItemClick yet, so
    // the cell stays Normal although the worn item has changed.
    cell->OnClick.Invoke(cell);
    EXPECT_EQ(cell->GetCurState(), State::Normal);
    int clicks = 0;
    r.list->OnItemClick.Add([&clicks](ScrollItem*) { ++clicks; });
    cell->OnClick.Invoke(cell);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cell->GetCurState(), State::Selected);
}

TEST_F(ItemListTest, CellEventsAreForwarded) {
    ListRig r({"Skin"});
    std::vector<std::string> seen;
    r.list->OnItemTouchBegin.Add([&](ScrollItem*) { seen.push_back("TouchBegin"); });
    r.list->OnItemTouchEnd.Add([&](ScrollItem*) { seen.push_back("TouchEnd"); });
    r.list->OnItemDragOut.Add([&](ScrollItem*) { seen.push_back("DragOut"); });
    r.list->OnItemBack.Add([&](ScrollItem*) { seen.push_back("Back"); });
    // The x value of 7 shows that the position is passed on unchanged along with the event.
    r.list->OnItemDraMove.Add([&](ScrollItem*, Vector3 p) { seen.push_back(p.x == 7.0f ? "Moving7" : "Moving"); });
    ScrollItem* c = r.Cell("Skin", 1);
    // Without a drop listener the list refuses the drop.
    EXPECT_FALSE(c->OnMoveEnd.Invoke(c, Vector3::Zero()));
    // Returns true just for the cell that was dropped, so the check below proves both that the
    // right cell is handed on and that the answer travels back to it.
    r.list->OnItemMoveEnd.Add([&](ScrollItem* i, Vector3) { return i == c; });
    c->OnTouchBegin.Invoke(c);
    c->OnMoving.Invoke(c, Vector3(7.0f, 0.0f, 0.0f));
    c->OnDragOut.Invoke(c);
    EXPECT_TRUE(c->OnMoveEnd.Invoke(c, Vector3::Zero()));
    c->OnReturnBack.Invoke(c);
    c->OnTouchEnd.Invoke(c);
    // The drop is not in the list because its listener records nothing; the other five events
    // appear in the order in which they were invoked.
    EXPECT_EQ(seen, (std::vector<std::string>{"TouchBegin", "Moving7", "DragOut", "Back", "TouchEnd"}));
}

TEST_F(ItemListTest, MoveCompleteWithoutNewOpensTheFirstTabWithSound) {
    ListRig r({"Photo", "PhotoPlace"});
    EXPECT_EQ(r.list->GetNewCheckBoxKey(), "");
    // With nothing new to show, the first tab opens just as after a click: with sound, type change
    // event and IsChoosed set. Compare the next test, where a new item is found.
    r.list->MoveComplete();
    EXPECT_EQ(r.list->GetCurItemType(), "Photo");
    EXPECT_EQ(r.typeChanges, (std::vector<std::string>{"Photo"}));
    EXPECT_EQ(engine::AudioMixer::CountStarts(kTabClip), 1);
    EXPECT_TRUE(r.tabs[0]->GetIsSelected());
    EXPECT_TRUE(r.tabs[0]->IsChoosed);
    EXPECT_TRUE(r.pages[0]->ActiveSelf());
}

TEST_F(ItemListTest, MoveCompleteScrollsToTheFirstNewCellByFractions) {
    Player::ResetAll();
    PlayerPrefs::OpenInMemory();
    // No new cell in the first two tabs, and the first two given dresses worn once.
    for (const char* k : {"Skin_02", "Skin_04", "Apple_02", "Grape", "Cake_01", "Cake_02", "Pop_02", "Pop_03", "Pop_04",
                          "Dress_03", "Dress_04"})
        SetSign(k, 0);
    // Passing true keeps the signs stored above; the default would replace the store and make
    // those items new again.
    ListRig r({"Skin", "Food", "Dress", "Makeup", "Hair", "Earring"}, true);
    // Tabs are searched in order. Skin and Food have no new cell left, so the search ends at
    // Dress, index 2, even if later tabs hold new items too.
    ASSERT_EQ(r.list->GetNewCheckBoxKey(), "Dress");
    EXPECT_EQ(r.list->GetNewCheckBoxIndex(), 2);
    // Indexes count from 0 over all cells of the tab, not over the new ones alone.
    EXPECT_EQ(r.list->GetNewItemIndex(), 5);  // Dress_06
    EXPECT_EQ(r.list->GetCurItemType(), "");

    r.list->MoveComplete();
    EXPECT_EQ(r.list->GetCurItemType(), "Dress");
    EXPECT_TRUE(r.tabs[2]->GetIsSelected());
    // Opening the tab of a new item selects it and shows its page, but unlike a click it leaves
    // IsChoosed false, plays no sound and raises no type change.
    EXPECT_FALSE(r.tabs[2]->IsChoosed);
    EXPECT_TRUE(r.pages[2]->ActiveSelf());
    EXPECT_EQ(engine::AudioMixer::CountStarts(kTabClip), 0);
    EXPECT_TRUE(r.typeChanges.empty());

    // Each view springs from its start by the fraction of its content (capped by the overflow).
    auto expectMoved = [](GameObject* view, float fraction) {
        auto* sv = view->GetComponent<engine::UIScrollView>();
        auto* spring = view->GetComponent<engine::SpringPanel>();
        ASSERT_NE(spring, nullptr);
        const float content = sv->bounds().Size().y;
        const float overflow = content - sv->panel()->GetViewSize().y;
        ASSERT_GT(content * fraction, 1.0f);
        // Makes sure that the cap is not reached. If the overflow were smaller than the wanted
        // distance, the target would stop at the end of the content and the check below would not
        // measure the fraction.
        ASSERT_GT(overflow, content * fraction);
        // No frame has run since MoveComplete, so the view is still at its start and the
        // difference is the full distance of the spring.
        EXPECT_NEAR(spring->GetTarget().y - view->GetTransform()->GetLocalPosition().y, content * fraction, 1e-2f);
    };
    // Cell 5 of 30 asks for one sixth of the page's content.
    expectMoved(r.pages[2], 5.0f / 30.0f);
    // Tab 2 of 6 asks for one third. Six tabs 90 tall and 100 apart span 590, so the row moves by
    // about 197.
    expectMoved(r.list->GetTypesScrollView()->GetGameObject(), 2.0f / 6.0f);
}

TEST_F(ItemListTest, BundledListTemplateBuildsAndOpensItsFirstNewItem) {
    // No rig is built here, so the test itself does the reset, the preferences and the data folder
    // before it loads the prefab.
    Player::ResetAll();
    PlayerPrefs::OpenInMemory();
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    uitest::UIScene scene = uitest::BuildUIScene();
    engine::Debug::SetCapture(true);
    engine::Debug::ClearCapture();
    GameObject* go = QDUtils::InstantiatePrefab("UI/ItemList/DressUpScrollContainer", scene.root, true);
    ASSERT_NE(go, nullptr);
    auto* list = go->GetComponent<ScrollContainer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTypes().size(), 10u);
    EXPECT_EQ(list->GetTypes().front(), "Dress");
    EXPECT_EQ(list->GetScrollItems("Dress").size(), 30u);
    EXPECT_EQ(list->GetNewCheckBoxKey(), "Dress");
    // With no stored signs the first new dress is the third cell, Dress_03; the two before it do
    // not count as new.
    EXPECT_EQ(list->GetNewItemIndex(), 2);
    list->MoveComplete();
    // Must come before the tap, which needs the cell on screen. The time also spans several
    // refreshes, and the cell is still New afterwards: showing an item does not use up its sign.
    Seconds(5.0f);  // the page springs to the new item and fades in
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, ""), 0);
    engine::Debug::SetCapture(false);

    // A tap on the new cell, now in view, reaches the scene.
    std::vector<std::string> clicked;
    list->OnItemClick.Add([&](ScrollItem* i) { clicked.push_back(i->key); });
    ScrollItem* fresh = list->GetScrollItems("Dress").at(2);
    EXPECT_EQ(fresh->GetCurState(), State::New);
    // Goes through the touch input at the icon's place on screen, unlike the tests that invoke
    // cell events, so the page, the collider and the camera all have to work together.
    uitest::Tap(0, uitest::ScreenOf(scene, fresh->GetIcon()->GetGameObject()));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Dress_03"}));

    // The horse list is made the same way.
    engine::Debug::SetCapture(true);
    GameObject* horse = QDUtils::InstantiatePrefab("UI/ItemList/HorseScrollContainer", scene.root, true);
    ASSERT_NE(horse, nullptr);
    auto* horseList = horse->GetComponent<ScrollContainer>();
    ASSERT_NE(horseList, nullptr);
    // The order of types comes from the tabs in the prefab, so moving a tab there changes this
    // list.
    EXPECT_EQ(horseList->GetTypes(), (std::vector<std::string>{"HorseCoat", "Head", "HorseEyes", "Leg", "Mane",
                                                               "Horsetail", "Tattoo", "HorseSkin"}));
    EXPECT_EQ(horseList->GetScrollItems("Tattoo").size(), 16u);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, ""), 0);
    engine::Debug::SetCapture(false);
}

}  // namespace
