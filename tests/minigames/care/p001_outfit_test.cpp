// The outfit chosen on the princess dress-up page is what the next visit
// shows, also after the preference store has been closed and reopened.
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

using State = NORVA::ScrollItem::State;

class P001OutfitTest : public P001Test {};

TEST_F(P001OutfitTest, ChosenOutfitIsRestoredAfterThePreferencesAreReopened) {
    OpenScene();
    Click("Dress", "Dress_08");
    Seconds(0.5f);
    Click("Hair", "Hair_03");
    Seconds(0.5f);
    // Left by the back button: nothing is taken off.
    engine::Player::ResetAll();
    ReopenPrefs();

    EXPECT_EQ(Saved("Dress"), "Dress_08");
    OpenScene();
    EXPECT_EQ(Role()->QueryDress("Dress"), "Dress_08");
    EXPECT_EQ(Role()->QueryDress("Hair"), "Hair_03");
    EXPECT_EQ(Page()->QueryScrollItemKeyByType("Dress"), "Dress_08");
    List()->SetItemType("Dress");
    List()->RefreshCurScrollList();
    EXPECT_EQ(Cell("Dress", "Dress_08")->GetCurState(), State::Selected);
}

}  // namespace
}  // namespace p001test
