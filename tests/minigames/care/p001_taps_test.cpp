// Item taps on the princess dress-up page: the 0.4 s lock-out, the Next
// button at the first accepted tap, priced items worn without coins, and a
// tap on the worn item taking it off.
#include "engine/ui/UIButton.h"
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

using State = NORVA::ScrollItem::State;

class P001TapTest : public P001Test {};

TEST_F(P001TapTest, SecondTapInsideTheLockOutIsDroppedButItsSlotIsRecorded) {
    struct Case {
        float gap;
        bool accepted;
    };
    for (const Case c : {Case{0.3f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.gap);
        Restart();
        OpenScene();

        Click("Hair", "Hair_02");
        EXPECT_FALSE(Page()->CanMakeUp());
        Seconds(c.gap);
        Click("Dress", "Dress_05");

        EXPECT_EQ(Saved("Hair"), "Hair_02");
        EXPECT_EQ(Saved("Dress"), c.accepted ? "Dress_05" : "");
        EXPECT_EQ(Role()->QueryDress("Dress"), c.accepted ? "Dress_05" : "Dress_01");
        // The dropped tap still counts its slot for the reset at Next.
        EXPECT_EQ(Page()->GetDressSetUp(), (std::vector<std::string>{"Hair", "Dress"}));
    }
}

TEST_F(P001TapTest, FirstAcceptedTapShowsNextWhateverTheCellState) {
    // A take-off (Selected) and a level-gated cell both count as accepted taps.
    for (const State state : {State::Selected, State::LevelLimit, State::Normal}) {
        SCOPED_TRACE(static_cast<int>(state));
        Restart();
        OpenScene();
        EXPECT_FALSE(NextShown());
        NORVA::ScrollItem* cell = Cell("Dress", "Dress_08");
        cell->SetCurState(state);
        Click(cell);
        EXPECT_TRUE(NextShown());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ItemBtnClicked", 0), 1);
    }
}

TEST_F(P001TapTest, PricedItemIsWornWithoutTakingCoins) {
    OpenScene();
    const int coins = NORVA::GameProgressData::Instance()->GetCoins();
    NORVA::ScrollItem* priced = Cell("Dress", "Dress_02");
    ASSERT_EQ(priced->GetCurState(), State::Costed);

    Click(priced);
    EXPECT_EQ(NORVA::GameProgressData::Instance()->GetCoins(), coins);
    EXPECT_EQ(Saved("Dress"), "Dress_02");
    EXPECT_EQ(priced->GetCurState(), State::Selected);

    // Once another dress is worn the price shows again.
    Seconds(0.5f);
    Click("Dress", "Dress_05");
    EXPECT_EQ(priced->GetCurState(), State::Costed);
    EXPECT_FALSE(NORVA::GameProgressData::Instance()->IsPurchasedByCoin("Dress_02"));
}

TEST_F(P001TapTest, TappingTheWornItemTakesItOff) {
    OpenScene();
    Click("Dress", "Dress_05");
    ASSERT_EQ(Cell("Dress", "Dress_05")->GetCurState(), State::Selected);
    Seconds(0.5f);
    Click("Dress", "Dress_05");
    EXPECT_EQ(Saved("Dress"), "");
    EXPECT_EQ(Role()->QueryDress("Dress"), "Dress_01");
    EXPECT_NE(Cell("Dress", "Dress_05")->GetCurState(), State::Selected);
}

TEST_F(P001TapTest, PhotoButtonShowsNextOnceAnItemWasEverTappedAndTakesNoPhoto) {
    // The preference outlives visits: a tap in an earlier visit counts.
    engine::PlayerPrefs::SetInt("ItemBtnClicked", 1);
    OpenScene();
    engine::GameObject* photo = engine::GameObject::Find("UI Root/Screen_TopLeft/GameMenu/Photo");
    ASSERT_NE(photo, nullptr);
    ASSERT_FALSE(NextShown());
    engine::EventDelegate::Execute(photo->GetComponent<engine::UIButton>()->onClick);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(Page()->IsInvoking("DoSnapshot"));
    EXPECT_FALSE(Page()->GetEventMaskObject()->ActiveSelf());
}

TEST_F(P001TapTest, RealTouchOnACellWearsItsItem) {
    OpenScene();
    NORVA::ScrollItem* cell = Cell(List()->GetCurItemType(), List()->GetScrollItems(List()->GetCurItemType())[1]->key);
    ASSERT_NE(cell, nullptr);
    Seconds(0.5f);  // the page's scroll hint settles
    engine::Camera* ui = engine::UICamera::mainCamera();
    const engine::Vector3 p = ui->WorldToScreenPoint(cell->GetIcon()->GetTransform()->GetPosition());
    engine::Input::TouchDown(0, {p.x, p.y});
    engine::Player::Step(kFrame);
    engine::Input::TouchUp(0, {p.x, p.y});
    engine::Player::Step(kFrame);
    EXPECT_EQ(Saved(cell->Template->Type), cell->key);
    EXPECT_TRUE(NextShown());
}

}  // namespace
}  // namespace p001test
